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
cat >"$SESSION/session.sh" <<'SESSION_SCRIPT'
#!/bin/bash
# Runs inside the session: its bus and input method ($1: ibus ENGINE, or fcitx [busy]), then kivrel, `ka`
# and Return typed once its window has the focus, the pen and the copy tool on cell (5,5).
cd "$HOME"
eval "$(dbus-launch --sh-syntax)"
controller() {
    dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller org.fcitx.Fcitx.Controller1.$1 2>/dev/null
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
    for _ in $(seq 300); do grep -q 'Loaded addon mozc' im.log && break; sleep 0.1; done
    export SDL_IM_MODULE=fcitx
else
    ibus-daemon --xim --panel=disable --replace >im.log 2>&1 &
    IM_PID=$!
    for _ in $(seq 100); do ibus engine "$2" 2>/dev/null && break; sleep 0.1; done
    echo "engine: $(ibus engine 2>&1)"
fi
KIVREL_SCALE=1 "$SESSION/kivrel" >kivrel.txt 2>&1 &
P=$!
if [ "$2" = busy ]; then   # Fcitx stops answering for 1.5 s once kivrel's context is made, as while loading
    (for _ in $(seq 500); do controller DebugInfo | grep -q ' program:kivrel ' && break; done
     kill -STOP $IM_PID; sleep 1.5; kill -CONT $IM_PID) &
fi
W=$(timeout 10 xdotool search --sync --onlyvisible --pid $P | head -n1)
for _ in $(seq 100); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$W" ] && break; sleep 0.05; done
if [ "$1" = fcitx ]; then
    # Keys typed before Fcitx has switched on reach kivrel as they are: typing waits until Fcitx reports
    # kivrel's context as the focused one and its state as on (2), twenty seconds at most.
    for _ in $(seq 200); do
        controller DebugInfo | grep ' program:kivrel ' | grep -q ' focus:1' && controller State | grep -q 'int32 2' &&
            break
        sleep 0.1
    done
else
    sleep 0.5   # a person starts typing a moment after the window shows
fi
xdotool type --delay 80 ka
sleep 0.5
xdotool key Return
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$W")"
xdotool mousemove $((X + 5 * 16 + 8)) $((Y + 36 + 5 * 16 + 8)) click 1
sleep 0.3
xdotool mousemove $((X + 460)) $((Y + 18)) click 1   # the copy tool
sleep 0.3
xdotool mousemove $((X + 5 * 16 + 8)) $((Y + 36 + 5 * 16 + 8)) mousedown 1
sleep 0.2
xdotool mouseup 1
for _ in $(seq 50); do [ -n "$(xclip -o -selection clipboard 2>/dev/null)" ] && break; sleep 0.1; done
xclip -o -selection clipboard >copied.txt 2>/dev/null
kill -0 $P 2>/dev/null || { wait $P; echo "kivrel had ended by itself, with status $?"; }
kill $P 2>/dev/null
wait $P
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
