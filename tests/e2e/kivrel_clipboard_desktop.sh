#!/bin/bash
# SPDX-License-Identifier: MIT
# The clipboard both ways with other programs of the desktop. In: text another program copied (xclip)
# pastes into the character box with Ctrl+V and Shift+Insert, and is what the pen draws, also after kivrel
# itself copied something else earlier. Out: after kivrel copied and quit, the text is still on the
# clipboard, kept by a real clipboard manager that owns CLIPBOARD_MANAGER and answers SAVE_TARGETS
# (xfsettingsd of xfce4-settings; it needs a session bus, started here), and quitting stays quick.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_clipboard_desktop
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${X11_TOOL_BIN:?X11_TOOL_BIN must name kivrel_x11_tool}"
for t in xfsettingsd dbus-daemon xwininfo; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
e2e_start_xvfb
e2e_start_load
export LC_ALL=C.UTF-8

clipboard_is() { e2e_wait_clipboard "$1" 5; }   # clipboard_is TEXT: within five seconds
other_program_copies() {   # another program takes the clipboard with TEXT and keeps it until it loses it
    printf '%s' "$1" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    clipboard_is "$1"
}
tool() { e2e_pick_tool "$WID" "$1"; }   # 0 pen ... 5 copy
# draw_and_copy COL ROW: the pen draws the box's character there, the copy tool copies it with the empty
# cell on its right (so the text can only have come from kivrel's copy: the character and "　").
draw_and_copy() {
    tool 0
    e2e_click_cell "$1" "$2"
    tool 5
    e2e_to_cell "$1" "$2" mousedown 1
    e2e_to_cell $(($1 + 1)) "$2" mouseup 1
}
# paste_into_box KEYS: empties the character box's field, then pastes with KEYS; once the field shows
# something else than empty (the paste comes from another program, in its own time).
BOX_FIELD=80x36+160+0
paste_into_box() {
    e2e_click_panel "$WID" "$KV_BOX_FIELD_X"
    xdotool key --delay 40 End BackSpace BackSpace BackSpace
    e2e_caught_up "$WID" || return 1
    e2e_capture "$WID" "$E2E_DIR/box-empty.png" "$BOX_FIELD"
    xdotool key "$1"
    e2e_wait_changed "$WID" "$E2E_DIR/box-now.png" "$E2E_DIR/box-empty.png" 5 "$BOX_FIELD" ||
        e2e_fail "the paste with $1 did not reach the box"
}
start_kivrel() {
    e2e_spawn "$E2E_DIR/kivrel-$1.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
    KIVREL_PID=$E2E_LAST_PID
    e2e_kivrel_shown "$KIVREL_PID" || { echo "FAIL: no main window"; cat "$E2E_DIR/kivrel-$1.txt"; exit 1; }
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
E2E_PIDS+=("$(sed -n 2p "$E2E_DIR/bus.txt")")
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$E2E_DIR/bus.txt")
export DBUS_SESSION_BUS_ADDRESS
e2e_spawn "$E2E_DIR/xfsettingsd.txt" xfsettingsd --no-daemon
e2e_wait_prop root _XSETTINGS_SETTINGS 10 >/dev/null || echo "  (xfsettingsd published no settings yet)"
for n in 1 2 3; do
    start_kivrel "manager-$n"
    draw_and_copy $((n * 2)) 6
    e2e_check "run $n: kivrel copied ●" clipboard_is "●　"
    start=$(date +%s%N)
    e2e_click_panel "$WID" "$KV_QUIT_X"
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
