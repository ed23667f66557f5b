#!/bin/bash
# SPDX-License-Identifier: MIT
# kivrel in a Wayland session on GNOME Shell, run headless (a virtual 2560 x 1600 monitor, its own session
# bus and a private one for the system; input through mutter's remote-desktop interface, screenshots
# through the Shell's), at scale 2. Started as a session starts it, with both DISPLAY and WAYLAND_DISPLAY
# set: the first frame is the X11 first frame enlarged 2 x 2 by whole pixels (0 pixels differ; mutter
# enlarges a 1 x buffer smoothly), a drag on the edge pixels of two cells draws the same frame as on X11,
# the cursor is drawn at whole pixels. Then the scale becomes 3: the window is drawn again whole at 3 x 3,
# a click lands on its cell, and the cursor follows at 3 x 3. Then, in a kivrel started anew, IBus and
# mozc compose a character natively from the start (the text input is asked for again once the window
# has the keyboard). As an ordinary user (nobody when run as root). Runs under load.
# shellcheck disable=SC2046  # at and cell_xy print "X Y", split into two arguments on purpose
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_gnome_scale
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${IMAGE_FIND_BIN:?IMAGE_FIND_BIN must name the picture finder}"
for t in gnome-shell dbus-daemon gsettings; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
/usr/bin/python3 -c 'import dbus' 2>/dev/null || { echo "SKIP: needs python3-dbus"; exit 77; }
e2e_start_xvfb 1024x768
e2e_start_load
export LC_ALL=C.UTF-8

e2e_wl_reference
for n in 2 3; do e2e_wl_enlarged first $n; e2e_wl_enlarged drawn $n; done

SESSION=$(mktemp -d -t kivrel-gnome.XXXXXX)
trap 'e2e_wl_end_session; e2e_cleanup; rm -rf "$SESSION"' EXIT
mkdir -m 700 "$SESSION/run"
mkdir "$SESSION/home"
cp "$KIVREL_BIN" "$SESSION/kivrel"
cp "$(dirname "$0")/gnome_session.py" "$SESSION/gnome_session.py"
mkfifo "$SESSION/input"
mkdir -p "$SESSION/home/.config/mozc"   # mozc in its own input mode from the start, not direct input
cat >"$SESSION/home/.config/mozc/ibus_config.textproto" <<'CONF'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
CONF
as_user=()
if [ "$(id -u)" = 0 ]; then
    chown -R nobody:nogroup "$SESSION"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 755 "$SESSION"
RUN=$SESSION/run
user() {
    "${as_user[@]}" env -i PATH="$PATH" HOME="$SESSION/home" XDG_RUNTIME_DIR="$RUN" LC_ALL=C.UTF-8 NO_AT_BRIDGE=1 \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$RUN/bus" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$RUN/system_bus" "$@"
}
# A session bus, and a bus in place of the system's (mutter asks logind there; nobody answers).
e2e_spawn "$E2E_DIR/bus.txt" user dbus-daemon --session --nofork --address="unix:path=$RUN/bus"
E2E_WL_SESSION_PIDS=("$E2E_LAST_PID")
e2e_spawn "$E2E_DIR/system-bus.txt" user dbus-daemon --session --nofork --address="unix:path=$RUN/system_bus"
E2E_WL_SESSION_PIDS+=("$E2E_LAST_PID")
e2e_wait_socket "$RUN/bus" 5 && e2e_wait_socket "$RUN/system_bus" 5 || { echo "FAIL: no session bus"; exit 1; }
user gsettings set org.gnome.desktop.interface enable-hot-corners false
user gsettings set org.gnome.desktop.input-sources sources "[('ibus', 'mozc-jp')]"   # started by the Shell
e2e_spawn "$E2E_DIR/shell.txt" user gnome-shell --headless --wayland --no-x11 --virtual-monitor 2560x1600
E2E_WL_SESSION_PIDS+=("$E2E_LAST_PID")
shell_up() { [ -S "$RUN/wayland-0" ] && grep -q 'GNOME Shell started' "$E2E_DIR/shell.txt"; }
e2e_wait_for 30 shell_up || { echo "SKIP: GNOME Shell does not come up here"; tail "$E2E_DIR/shell.txt"; exit 77; }

user /usr/bin/python3 "$SESSION/gnome_session.py" <"$SESSION/input" >"$E2E_DIR/gnome_session.txt" 2>&1 &
E2E_PIDS+=($!)
exec 7>"$SESSION/input"
e2e_wait_line "$E2E_DIR/gnome_session.txt" '^ready' 20 >/dev/null || { echo "FAIL: no remote-desktop session"; cat "$E2E_DIR/gnome_session.txt"; exit 1; }
shell_do() {   # shell_do COMMAND: sent, and answered "ok"
    local before
    before=$(e2e_line_count "$E2E_DIR/gnome_session.txt")
    echo "$*" >&7
    e2e_wait_lines "$E2E_DIR/gnome_session.txt" "$before" 4
    tail -n1 "$E2E_DIR/gnome_session.txt" | grep -q '^ok$'
}
shell_do key 1   # Escape: out of the overview the Shell starts in
shell_do scale 2 || { echo "FAIL: scale 2 refused"; tail -n1 "$E2E_DIR/gnome_session.txt"; exit 1; }
N=2
park() { shell_do move 850 530; }   # off the window (bottom right), where its cursor cannot be
park

# kivrel logs the Wayland events it receives (WAYLAND_DEBUG=client): each use of the pointer and the
# keyboard waits until kivrel has received what it sent.
LOG=$E2E_DIR/kivrel.txt
e2e_spawn "$LOG" user env "${E2E_WL_SANITIZERS[@]}" WAYLAND_DEBUG=client DISPLAY="$DISPLAY" WAYLAND_DISPLAY=wayland-0 \
    "$SESSION/kivrel"
KIVREL_PID=$E2E_LAST_PID
# received REGEX COMMAND...: shell_do COMMAND, then kivrel receives one more event matching REGEX.
received() {
    local n regex=$1
    shift
    n=$(e2e_wl_events "$LOG" "$regex")
    shell_do "$@" && e2e_wl_wait_events "$LOG" "$regex" "$n" && return 0
    echo "  kivrel did not receive $*"
    return 1
}
to() { received 'wl_pointer@[0-9]+\.(enter|motion)\(' move $(at "$1" "$2"); }   # to X Y: the pointer there
down() { received 'wl_pointer@[0-9]+\.button\(.*, 1\)' down; }
up() { received 'wl_pointer@[0-9]+\.button\(.*, 0\)' up; }
click_at() { to "$1" "$2" && down && up; }
shoot() { shell_do shot "$SESSION/home/shot.png" ${1:-} && cp "$SESSION/home/shot.png" "$E2E_DIR/shot.png"; }
wait_frame() {   # wait_frame NAME: ref-NAME at N x is on the screen; sets FX FY (screen pixels)
    e2e_wl_wait_frame shoot "$1" "$N" 20
    read -r FX FY <<<"$FOUND"
    [ -n "$FOUND" ]
}
# at X Y: a client point as the pointer's place in points (mutter moves a remote-desktop pointer by
# points, while its layout and screenshots are in screen pixels): the middle of the point's N x N block.
at() { awk -v n=$N -v x=$((FX + N * $1)) -v y=$((FY + N * $2)) 'BEGIN { printf "%.4f %.4f\n", (x + n / 2) / n, (y + n / 2) / n }'; }
click_cell() {   # click_cell C R: on the cell's last point; then ● is in it and not in the next one
    click_at $(($1 * 16 + 15)) $((36 + $2 * 16 + 15))
    park
    e2e_wait_for 5 cell_drawn "$1" "$2"
}
cell_drawn() {
    shoot &&
    [ "$(e2e_pixel "$E2E_DIR/shot.png" $((FX + N * ($1 * 16 + 8))) $((FY + N * (36 + $2 * 16 + 8))))" = 000000 ] &&
        [ "$(e2e_pixel "$E2E_DIR/shot.png" $((FX + N * ($1 * 16 + 24))) $((FY + N * (36 + $2 * 16 + 8))))" = FFFFFF ]
}

e2e_check "the first frame on GNOME at scale 2 is the X11 one enlarged 2 x 2 by whole pixels" wait_frame first
[ -n "$FOUND" ] || { cat "$E2E_DIR/kivrel.txt"; e2e_finish; }
echo "client area at $FX,$FY (screen pixels)"
cp "$E2E_DIR/shot.png" "$E2E_DIR/first.png"

click_at $E2E_WL_TOOL_X $E2E_WL_TOOL_Y
to $E2E_WL_PRESS_X $E2E_WL_PRESS_Y
down
to $E2E_WL_RELEASE_X $E2E_WL_RELEASE_Y
up
park
drawn() { e2e_wait_for 5 drawn_here; }
drawn_here() { shoot && [ "$(e2e_wl_find "$E2E_DIR/shot.png" drawn $N)" = "$FX $FY" ]; }
e2e_check "the drag drew the frame of the same cells as on X11, at 2 x 2 (0 pixels differ)" drawn
cp "$E2E_DIR/shot.png" "$E2E_DIR/drawn.png"
# The cursor's pixels are there once the shot around the pointer holds them, crisp or not.
cursor_shown() {
    shoot cursor && e2e_wl_crisp_cursor "$E2E_DIR/shot.png" $((FX + N * 488 + 1)) $((FY + N * 364 + 1)) $N >/dev/null
}
to 488 364
e2e_wait_for 5 cursor_shown
cp "$E2E_DIR/shot.png" "$E2E_DIR/cursor.png"
e2e_check "the canvas's cursor is drawn at whole pixels" \
    e2e_wl_crisp_cursor "$E2E_DIR/cursor.png" $((FX + 2 * 488 + 1)) $((FY + 2 * 364 + 1)) 2

park
shell_do scale 3
N=3
e2e_check "at scale 3 the window is drawn again whole, 3 x 3 by whole pixels" wait_frame drawn
cp "$E2E_DIR/shot.png" "$E2E_DIR/scale3.png"
e2e_check "... and a click at scale 3 lands on its cell" click_cell 20 15
to 488 364
e2e_wait_for 5 cursor_shown
cp "$E2E_DIR/shot.png" "$E2E_DIR/cursor3.png"
e2e_check "... and the cursor is drawn at 3 x 3" \
    e2e_wl_crisp_cursor "$E2E_DIR/cursor3.png" $((FX + 3 * 488 + 1)) $((FY + 3 * 364 + 1)) 3

click_at 20 18   # 終
e2e_wait_exit "$KIVREL_PID" 10
e2e_check "the quit button ends kivrel with status 0" test "$E2E_STATUS" = 0

# The input method, natively (text-input v3, IBus and mozc under the Shell), from the start: in a new
# kivrel, whose character box has the keyboard with its ● selected, n i, Return commits に in its place;
# the pen draws it at (30, 20), and the copy tool's text of that cell, read by wl-paste, is に.
park
LOG=$E2E_DIR/kivrel-ime.txt
e2e_spawn "$LOG" user env "${E2E_WL_SANITIZERS[@]}" WAYLAND_DEBUG=client DISPLAY="$DISPLAY" WAYLAND_DISPLAY=wayland-0 \
    "$SESSION/kivrel"
KIVREL_PID=$E2E_LAST_PID
# The text input's events: it is entered once the window has the keyboard, the keys show as a
# composition, Return commits it.
TI='zwp_text_input_v3@[0-9]+'
typed() {
    wait_frame first || return 1
    e2e_wl_wait_events "$LOG" "$TI\\.enter\\(" 0 || { echo "  the text input was not entered"; return 1; }
    received "$TI\\.preedit_string\\(\"[^\"]" key 49 23 || return 1
    received "$TI\\.commit_string\\(\"" key 28 || return 1
    click_at $((6 * 40 + 20)) 18
    click_at $((30 * 16 + 8)) $((36 + 20 * 16 + 8))
    click_at $((11 * 40 + 20)) 18
    click_at $((30 * 16 + 8)) $((36 + 20 * 16 + 8))
    e2e_wait_for 3 pasted_ni && return 0
    echo "  wl-paste gave '$(user env WAYLAND_DISPLAY=wayland-0 timeout 5 wl-paste --no-newline 2>&1)'"
    return 1
}
pasted_ni() { [ "$(user env WAYLAND_DISPLAY=wayland-0 timeout 5 wl-paste --no-newline 2>/dev/null)" = "に" ]; }
if command -v ibus-daemon >/dev/null && [ -x /usr/lib/ibus-mozc/ibus-engine-mozc ]; then
    e2e_check "IBus and mozc compose に natively from the start, and it is drawn and copied" typed
else
    e2e_fail "the input method's check needs ibus and ibus-mozc (tools/deps.sh test installs them)"
fi
e2e_end "$KIVREL_PID"
exec 7>&-
e2e_finish
