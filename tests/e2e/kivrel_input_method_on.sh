#!/bin/bash
# SPDX-License-Identifier: MIT
# kivrel asks at start-up for the input method to be switched on for the character box: typing `ka` and
# Return right after start must put か in the box, with each input method at its default settings
# (which start in direct input): IBus with mozc, IBus with anthy, Fcitx 5 with mozc, and Fcitx 5 again,
# stopped for a moment as kivrel starts, as while it loads an engine. The pen then draws the box's
# character at (5,5) and the copy tool's text of that cell must be か (typed ASCII would have been
# replaced by ●). mozc refuses to run as root, so as root each session runs as the user nobody.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_input_method_on
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"

need=()
command -v ibus-daemon >/dev/null || need+=(ibus)
[ -e /usr/share/ibus/component/mozc.xml ] || need+=(ibus-mozc)
[ -e /usr/share/ibus/component/anthy.xml ] || need+=(ibus-anthy)
command -v fcitx5 >/dev/null || need+=(fcitx5)
[ -e /usr/share/fcitx5/addon/mozc.conf ] || need+=(fcitx5-mozc)
command -v dbus-launch >/dev/null || need+=(dbus-x11)
if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" != 0 ]; then echo "SKIP: needs ${need[*]}"; exit 77; fi
    echo "installing ${need[*]}"
    e2e_apt_install "${need[@]}" || { echo "FAIL: could not install ${need[*]}"; exit 1; }
fi
e2e_start_xvfb
e2e_start_load

SESSION=$(mktemp -d /tmp/kivrel-ime-on-XXXXXX)
trap 'e2e_cleanup; rm -rf "$SESSION"' EXIT
cp "$KIVREL_BIN" "$SESSION/kivrel"
cp -r "$E2E_LIB_DIR" "$SESSION/lib"
cat >"$SESSION/session.sh" <<'SESSION_SCRIPT'
#!/bin/bash
# Runs inside the session: its bus and input method ($1: ibus ENGINE, or fcitx [busy]), then kivrel, `ka`
# and Return typed once its window has the focus and the input method is on, the pen and the copy tool
# on cell (5,5). Each step waits, with the scripts' library, for what the one before it shows.
cd "$HOME" || exit 1
source "$SESSION/lib/test_lib.bash"
eval "$(dbus-launch --sh-syntax)"
controller() {
    dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller org.fcitx.Fcitx.Controller1.$1 2>/dev/null
}
kivrel_context() { controller DebugInfo | grep -q ' program:kivrel '; }
fcitx_on_for_kivrel() {
    controller DebugInfo | grep ' program:kivrel ' | grep -q ' focus:1' && controller State | grep -q 'int32 2'
}
# IBus's own bus is watched: its engines tell their input mode there, as their label "Input mode (...)".
monitor_hears() {
    dbus-send --bus="$IBUS_BUS" --type=signal /kivrel/test org.kivrel.Test.Heard 2>/dev/null
    grep -q 'member=Heard' monitor.log
}
if [ "$1" = fcitx ]; then
    mkdir -p .config/fcitx5
    printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=mozc' '' '[Groups/0/Items/0]' \
        'Name=keyboard-us' '' '[Groups/0/Items/1]' 'Name=mozc' '' '[GroupOrder]' '0=Default' >.config/fcitx5/profile
    fcitx5 --replace >im.log 2>&1 &
    IM_PID=$!
    # Fcitx takes its names on the bus first and loads its addons after, answering nothing while it loads
    # one (seconds under load); SDL gives up the input method for good when Fcitx does not answer its
    # first call within 300 ms. So kivrel starts once Fcitx has loaded its default engine, mozc.
    e2e_wait_line im.log 'Loaded addon mozc' 30 >/dev/null || echo "Fcitx did not load mozc within 30 s"
    export SDL_IM_MODULE=fcitx
else
    ibus-daemon --xim --panel=disable --replace >im.log 2>&1 &
    IM_PID=$!
    e2e_wait_for 10 e2e_ibus_engine_is "$2"
    echo "engine: $(ibus engine 2>&1)"
    IBUS_BUS=$(ibus address)
    dbus-monitor --address "$IBUS_BUS" >monitor.log 2>&1 &
    MONITOR_PID=$!
    e2e_wait_for 10 monitor_hears || echo "the monitor of IBus's bus hears nothing"
fi
KIVREL_SCALE=1 "$SESSION/kivrel" >kivrel.txt 2>&1 &
P=$!
if [ "$2" = busy ]; then   # Fcitx stops answering once kivrel's context is made, as while loading an engine
    (e2e_wait_for 20 kivrel_context
     # a time measured: how long Fcitx answers nothing is what this case is about
     kill -STOP $IM_PID; sleep 1.5; kill -CONT $IM_PID) &
    BUSY=$!
fi
W=$(e2e_wait_window $P 20) || echo "no window of kivrel"
e2e_wait_focus "$W" 10 || echo "kivrel's window has no focus"
if [ "$1" = fcitx ]; then
    # Keys typed before Fcitx has switched on reach kivrel as they are: typing waits until Fcitx reports
    # kivrel's context as the focused one and its state as on (2), twenty seconds at most. When Fcitx is
    # stopped for a while, that while is over first: keys typed into a stopped Fcitx are SDL's to give up on
    # (they come through as they are), which is not what the case is about.
    [ -z "${BUSY:-}" ] || wait "$BUSY"
    e2e_wait_for 20 fcitx_on_for_kivrel || echo "Fcitx did not report kivrel's context on within 20 s"
else
    # The same for IBus: kivrel switches its engine to hiragana, which the engine reports on its bus.
    e2e_wait_line monitor.log 'string "Input [Mm]ode \(あ\)"' 20 >/dev/null ||
        echo "IBus's engine did not report hiragana within 20 s"
fi
# The box's field before typing, where the composition shows under it, and cell (5,5), blank.
FIELD=40x15+162+10 UNDER=60x24+150+26 CELL=16x16+80+116
e2e_capture "$W" field.png $FIELD
e2e_capture "$W" under.png $UNDER
e2e_capture "$W" cell.png $CELL
xdotool type --delay 80 ka
# IBus's composition shows under the box. Fcitx shows it in a window of its own, which covers that place
# as it comes and goes; keys reach the input method in the order typed, so Return still follows `ka`.
if [ "$1" != fcitx ]; then
    e2e_wait_changed "$W" composing.png under.png 10 $UNDER || echo "no composition shows under the box"
fi
xdotool key Return
e2e_wait_changed "$W" field-now.png field.png 10 $FIELD || echo "the box shows no committed text"
e2e_client_origin "$W"
e2e_click_cell 5 5
e2e_wait_changed "$W" cell-now.png cell.png 10 $CELL || echo "the pen drew nothing at (5,5)"
e2e_pick_tool "$W" copy
e2e_click_cell 5 5
copied() { [ -n "$(e2e_clipboard)" ]; }
e2e_wait_for 10 copied || echo "nothing was copied"
e2e_clipboard >copied.txt
kill -0 $P 2>/dev/null || { wait $P; echo "kivrel had ended by itself, with status $?"; }
kill $P 2>/dev/null
wait $P
[ -n "${MONITOR_PID:-}" ] && kill "$MONITOR_PID"
kill $IM_PID
wait $IM_PID 2>/dev/null
kill "$DBUS_SESSION_BUS_PID"
SESSION_SCRIPT
chmod -R a+rwX "$SESSION"
chmod 755 "$SESSION"/*.sh "$SESSION/kivrel"

as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
typed() {   # typed NAME IM [ENGINE]: the session's copied text is か
    rm -rf "${SESSION:?}/home"
    mkdir -m 777 "$SESSION/home"
    timeout 60 "${as_user[@]}" env -i PATH="$PATH" HOME="$SESSION/home" DISPLAY="$DISPLAY" SESSION="$SESSION" \
        ASAN_OPTIONS="$ASAN_OPTIONS" LSAN_OPTIONS="$LSAN_OPTIONS" UBSAN_OPTIONS="$UBSAN_OPTIONS" \
        "$SESSION/session.sh" "$2" "$3" >"$E2E_DIR/$1-session.txt" 2>&1
    cp "$SESSION/home/im.log" "$E2E_DIR/$1-im.log" 2>/dev/null
    cp "$SESSION/home/kivrel.txt" "$E2E_DIR/$1-kivrel.txt" 2>/dev/null
    cp "$SESSION/home/monitor.log" "$E2E_DIR/$1-monitor.log" 2>/dev/null
    local picture
    for picture in "$SESSION"/home/*.png; do [ -e "$picture" ] && cp "$picture" "$E2E_DIR/$1-${picture##*/}"; done
    local got
    got=$(cat "$SESSION/home/copied.txt" 2>/dev/null)
    [ "$got" = "か" ] && return 0
    echo "  the box drew '$got', not か"
    return 1
}
e2e_check "IBus with mozc (direct input at launch): ka typed right after start gives か" typed ibus-mozc ibus mozc-jp
e2e_check "IBus with anthy: the same" typed ibus-anthy ibus anthy
e2e_check "Fcitx 5 with mozc (inactive at launch): the same" typed fcitx-mozc fcitx
e2e_check "Fcitx 5 answering nothing for 1.5 s as kivrel starts: the same, once it answers" typed fcitx-busy fcitx busy
e2e_finish
