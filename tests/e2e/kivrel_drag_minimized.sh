#!/bin/bash
# SPDX-License-Identifier: MIT
# A drag cut short by minimizing, under metacity: the line tool pressed on (5,10) and moved to (15,14);
# the window minimized from the window manager; the button released there; the pointer moved to where
# (30,3) would be; the window restored. The release reaches kivrel where it happened, so the line ends
# at (15,14), and the next drag, (2,20) to (10,22), draws its line: the picture must equal the one the
# same two drags make without minimizing, pixel for pixel. Then the same with the window covered by
# another that takes the focus mid-drag.
# shellcheck disable=SC2046  # at and cell_xy print "X Y", split into two arguments on purpose
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_drag_minimized
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${X11_TOOL_BIN:?X11_TOOL_BIN must name kivrel_x11_tool}"
for t in metacity xwininfo xlogo; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
e2e_start_xvfb
e2e_start_load
export LC_ALL=C.UTF-8
e2e_spawn "$E2E_DIR/metacity.txt" metacity --replace
e2e_wait_prop root _NET_SUPPORTING_WM_CHECK 10 >/dev/null || { echo "FAIL: metacity did not start"; exit 1; }

start_kivrel() {
    e2e_spawn "$E2E_DIR/kivrel-$1.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
    KIVREL_PID=$E2E_LAST_PID
    e2e_kivrel_shown "$KIVREL_PID" || { echo "FAIL: no main window"; cat "$E2E_DIR/kivrel-$1.txt"; exit 1; }
    e2e_wait_prop "$WID" _NET_FRAME_EXTENTS 10 >/dev/null
    e2e_client_origin "$WID"
    OX=$CX OY=$CY
}
quit_kivrel() {
    e2e_click_panel "$WID" "$KV_QUIT_X"
    e2e_wait_exit "$KIVREL_PID" 10
    e2e_check "$1: 終 ends kivrel with status 0" test "$E2E_STATUS" = 0
}
cell_xy() { echo $((OX + $1 * 16 + 8)) $((OY + 36 + $2 * 16 + 8)); }
wait_state() { e2e_wait_map_state "$WID" "$1" 5; }   # wait_state STATE: within five seconds
line_tool() { xdotool mousemove $((OX + $(e2e_tool_x line))) $((OY + KV_PANEL_Y)) click 1; }
drag() {   # drag C1 R1 C2 R2: a line drag, a step at a time
    xdotool mousemove $(cell_xy "$1" "$2") mousedown 1
    xdotool mousemove $(cell_xy $((($1 + $3) / 2)) $((($2 + $4) / 2)))
    xdotool mousemove $(cell_xy "$3" "$4") mouseup 1
}
# caught_up: kivrel has handled what came before (and drawn it).
caught_up() { e2e_caught_up "$WID" || e2e_fail "kivrel did not answer a ping"; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
canvas() {   # canvas NAME: the canvas of the main window, with the pointer away
    xdotool mousemove 1010 760
    caught_up
    e2e_capture "$WID" "$E2E_DIR/$1-window.png"
    convert "$E2E_DIR/$1-window.png" -crop 640x400+0+36 +repage "$E2E_DIR/$1.png"
}

# ---- The picture the two drags make when nothing cuts the first short.
start_kivrel reference
line_tool
drag 5 10 15 14
drag 2 20 10 22
canvas reference
quit_kivrel "without minimizing"

# ---- Minimized in the middle of the first drag, released there, the pointer moved on, restored.
start_kivrel minimized
line_tool
xdotool mousemove $(cell_xy 5 10) mousedown 1
xdotool mousemove $(cell_xy 10 12)
xdotool mousemove $(cell_xy 15 14)
caught_up   # the press and the moves handled: mid-drag
xdotool windowminimize "$WID"
e2e_check "the window manager minimized the window mid-drag" wait_state IsUnMapped
xdotool mouseup 1
caught_up
xdotool mousemove $(cell_xy 30 3)
caught_up
xdotool windowactivate "$WID"
e2e_check "... and restored it" wait_state IsViewable
caught_up
drag 2 20 10 22
canvas minimized
e2e_check "the line ends where the button went up, and the next drag draws" \
    e2e_same_pixels "$E2E_DIR/minimized.png" "$E2E_DIR/reference.png"

# ---- Covered mid-drag by another program's window that takes the focus; released there.
xdotool mousemove $((OX + KV_CLEAR_X)) $((OY + KV_PANEL_Y)) click 1   # 消
line_tool
xdotool mousemove $(cell_xy 5 10) mousedown 1
xdotool mousemove $(cell_xy 10 12)
xdotool mousemove $(cell_xy 15 14)
caught_up   # mid-drag
e2e_spawn "$E2E_DIR/xlogo.txt" xlogo -geometry 300x300+$((OX + 200))+$((OY + 150))
LOGO_PID=$E2E_LAST_PID
# xlogo sets no _NET_WM_PID: its window is found by its name.
LOGO=$(e2e_wait_name '^xlogo$' 10) || e2e_fail "xlogo showed no window"
xdotool windowactivate "$LOGO" 2>/dev/null
e2e_wait_for 5 is_active "$LOGO" || e2e_fail "xlogo was not made active"
caught_up   # kivrel has lost the focus
xdotool mouseup 1
caught_up
xdotool mousemove $(cell_xy 30 3)
caught_up
kill "$LOGO_PID"
e2e_wait_gone "$LOGO_PID" 5
xdotool windowactivate "$WID"
e2e_wait_for 5 is_active "$WID" || e2e_fail "kivrel's window was not made active again"
caught_up
drag 2 20 10 22
canvas covered
e2e_check "covered and unfocused mid-drag: the same picture" \
    e2e_same_pixels "$E2E_DIR/covered.png" "$E2E_DIR/reference.png"
quit_kivrel "after the cut-short drags"
e2e_finish
