#!/bin/bash
# SPDX-License-Identifier: MIT
# The clipboard both ways with other programs of the desktop. In: text another program copied (xclip)
# pastes into the character box with Ctrl+V and Shift+Insert, and is what the pen draws, also after kivrel
# itself copied something else earlier. Out: after kivrel copied and quit, the text is still on the
# clipboard, kept by a real clipboard manager that owns CLIPBOARD_MANAGER and answers SAVE_TARGETS
# (xfsettingsd of xfce4-settings; it needs a session bus, started here), and quitting stays quick.
source "$(dirname "$0")/e2e_lib.bash"
source "$(dirname "$0")/e2e_desktop.bash"
e2e_setup kivrel_clipboard_desktop
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
for t in xfsettingsd dbus-daemon xwininfo; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
e2e_start_xvfb
e2e_desktop_load
export LC_ALL=C.UTF-8

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() {   # clipboard_is TEXT: within five seconds
    local i
    for i in $(seq 50); do [ "$(clipboard)" = "$1" ] && return 0; sleep 0.1; done
    echo "  the clipboard holds '$(clipboard)', not '$1'"
    return 1
}
other_program_copies() {   # another program takes the clipboard with TEXT and keeps it until it loses it
    printf '%s' "$1" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    clipboard_is "$1"
}
cell() {   # cell COL ROW [XDOTOOL COMMANDS...]: the pointer to the centre of a cell, then the commands
    local col=$1 row=$2
    shift 2
    xdotool mousemove $((CX + col * 16 + 8)) $((CY + 36 + row * 16 + 8)) "$@"
}
tool() { e2e_click_panel "$WID" $(((6 + $1) * 40 + 20)); sleep 0.2; }   # 0 pen ... 5 copy
# draw_and_copy COL ROW: the pen draws the box's character there, the copy tool copies it with the empty
# cell on its right (so the text can only have come from kivrel's copy: the character and "　").
draw_and_copy() {
    tool 0
    cell "$1" "$2" click 1
    sleep 0.2
    tool 5
    cell "$1" "$2" mousedown 1
    sleep 0.1
    cell $(($1 + 1)) "$2" mouseup 1
    sleep 0.3
}
paste_into_box() {   # paste_into_box KEYS: empties the character box's field, then pastes with KEYS
    e2e_click_panel "$WID" $((4 * 40 + 10))
    xdotool key --delay 40 End BackSpace BackSpace BackSpace "$1"
    sleep 0.3
}
start_kivrel() {
    e2e_spawn "$E2E_DIR/kivrel-$1.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
    KIVREL_PID=$E2E_LAST_PID
    WID=$(timeout 10 xdotool search --sync --onlyvisible --pid "$KIVREL_PID" | head -n1)
    [ -n "$WID" ] || { echo "FAIL: no main window"; cat "$E2E_DIR/kivrel-$1.txt"; exit 1; }
    e2e_client_origin "$WID"
    sleep 0.3
}

# ---- In.
start_kivrel paste
draw_and_copy 3 3
e2e_check "kivrel's own copy: ●" clipboard_is "●　"
other_program_copies "★"
paste_into_box ctrl+v
draw_and_copy 5 3
e2e_check "Ctrl+V took another program's ★ (not kivrel's earlier ●), and the pen drew it" clipboard_is "★　"
other_program_copies "━"
paste_into_box shift+Insert
draw_and_copy 7 3
e2e_check "Shift+Insert took another program's ━" clipboard_is "━　"
e2e_end "$KIVREL_PID"

# ---- Out, through the clipboard manager.
dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$E2E_DIR/bus.txt" || { echo "FAIL: no session bus"; exit 1; }
E2E_PIDS+=($(sed -n 2p "$E2E_DIR/bus.txt"))
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$E2E_DIR/bus.txt")
e2e_spawn "$E2E_DIR/xfsettingsd.txt" xfsettingsd --no-daemon
manager_ready() {
    local i
    for i in $(seq 100); do
        xprop -root _XSETTINGS_SETTINGS 2>/dev/null | grep -qv "not found" && return 0
        sleep 0.1
    done
    return 1
}
manager_ready || echo "  (xfsettingsd published no settings yet)"
for n in 1 2 3; do
    start_kivrel "manager-$n"
    draw_and_copy $((n * 2)) 6
    e2e_check "run $n: kivrel copied ●" clipboard_is "●　"
    start=$(date +%s%N)
    e2e_click_panel "$WID" 20   # 終
    e2e_wait_exit "$KIVREL_PID" 10
    status=$E2E_STATUS
    ms=$((($(date +%s%N) - start) / 1000000))
    echo "  run $n: quit took $ms ms, status $status"
    e2e_check "run $n: the quit button ends kivrel with status 0" test "$status" = 0
    e2e_check "run $n: quitting took less than 2 s" test "$ms" -lt 2000
    e2e_check "run $n: after kivrel ended, ● is still on the clipboard" clipboard_is "●　"
    other_program_copies "x$n"   # the next run starts from someone else's clipboard
done
e2e_finish
