#!/bin/bash
# SPDX-License-Identifier: MIT
# Shift held before the press erases, wherever the keyboard focus was when Shift went down: in the
# character box at start-up, after a character was chosen from its list or typed into it, on the 消
# button, in the about box of ｉ, or in another program's window. Under metacity, with the desktop's repeat set to 250 ms
# and 30 a second: Shift goes down, the pen presses on cell (0, ROW) once Shift has repeated, the
# cursor must turn to the erase cursor (the first repeat after the press reached the canvas), and the
# drag on to (11, ROW) must leave cells 1 to 11 blank (the cell under the press may keep its character).
# Also the probe: the display reports the server's repeat as `xset` set it.
# shellcheck disable=SC2046  # at and cell_xy print "X Y", split into two arguments on purpose
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_shift_held
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${X11_TOOL_BIN:?X11_TOOL_BIN must name the cursor tool}"
: "${PROBE_BIN:?PROBE_BIN must name the kivrel_display_probe binary}"
for t in metacity xwininfo xset xlogo; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
e2e_start_xvfb
e2e_start_load
export LC_ALL=C.UTF-8
xset r rate 250 30

# ---- The display reports the server's repeat, and follows a change made while it runs.
e2e_spawn "$E2E_DIR/probe.txt" "$PROBE_BIN" "$E2E_DIR/probe.png"
PROBE_PID=$E2E_LAST_PID
e2e_wait_line "$E2E_DIR/probe.txt" '^focus 1' 10 >/dev/null
xdotool key r
e2e_check "the probe reads the server's repeat: 250 ms, then every 33 ms" \
    eval 'e2e_wait_line "$E2E_DIR/probe.txt" "^keyrepeat on 250 33$" 5 >/dev/null'
e2e_end "$PROBE_PID"

e2e_spawn "$E2E_DIR/metacity.txt" metacity --replace
e2e_wait_prop root _NET_SUPPORTING_WM_CHECK 10 >/dev/null || { echo "FAIL: metacity did not start"; exit 1; }
e2e_spawn "$E2E_DIR/kivrel.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
KIVREL_PID=$E2E_LAST_PID
e2e_kivrel_shown "$KIVREL_PID" || { echo "FAIL: no main window"; cat "$E2E_DIR/kivrel.txt"; exit 1; }
e2e_wait_prop "$WID" _NET_FRAME_EXTENTS 10 >/dev/null
e2e_client_origin "$WID"

cell_xy() { echo $((CX + $1 * 16 + 8)) $((CY + 36 + $2 * 16 + 8)); }
panel() { xdotool mousemove $((CX + $1)) $((CY + $2)) click 1; }
cursor() { e2e_cursor; }
# The pen's cursor: the one the program shows over the canvas once it has changed it from the strip's.
xdotool mousemove $((CX + KV_STRIP_X)) $((CY + KV_PANEL_Y))
e2e_caught_up "$WID"
cursor >"$E2E_DIR/strip-cursor.txt"
xdotool mousemove $(cell_xy 20 20)
e2e_wait_cursor_not "$E2E_DIR/strip-cursor.txt" 5 || e2e_fail "the cursor over the canvas is the strip's"
cursor >"$E2E_DIR/pen-cursor.txt"

# shift_drag ROW [held]: Shift down (unless already held), held past the delay; the press on (0, ROW);
# the erase cursor awaited; the drag to (11, ROW); the release; Shift up.
shift_drag() {
    local c
    xdotool mousemove $(cell_xy 0 "$1")
    [ "$2" = held ] || xdotool keydown shift
    sleep 0.4   # Shift held past the desktop's repeat delay (250 ms): the time is what is tested
    xdotool mousedown 1
    e2e_wait_cursor_not "$E2E_DIR/pen-cursor.txt" 3
    # The drag at a hand's pace, a cell each 30 ms, as the repeats come in between.
    for c in $(seq 11); do xdotool mousemove $(cell_xy "$c" "$1"); sleep 0.03; done
    xdotool mouseup 1
    xdotool keyup shift
}
# row_blank ROW: cells 1 to 11 of the row show blank (their centres white), once the program has handled
# the drag and shown it.
row_blank() {
    e2e_caught_up "$WID"
    row_blank_now "$1"
}
row_blank_now() {
    local c colour bad=""
    e2e_capture "$WID" "$E2E_DIR/row$1.png"
    for c in $(seq 11); do
        colour=$(e2e_pixel "$E2E_DIR/row$1.png" $((c * 16 + 8)) $((36 + $1 * 16 + 8)))
        [ "$colour" = FFFFFF ] || bad="$bad $c"
    done
    [ -z "$bad" ] && return 0
    echo "  row $1: cells$bad are drawn, not blank (see $E2E_DIR/row$1.png)"
    return 1
}

shift_drag 2
e2e_check "Shift held with the focus in the box at start-up erases from the first repeat after the press" row_blank 2

panel 211 18   # the list's button
panel 180 66   # its third character, ┃
shift_drag 4
e2e_check "... after choosing a character from the list" row_blank 4

e2e_map_chars "★"
panel 180 18
xdotool key --delay 40 End BackSpace BackSpace
xdotool type --delay 80 "★"
shift_drag 6
e2e_check "... after typing a character into the box" row_blank 6

panel 60 18   # 消: the picture is cleared, the focus is on the button
shift_drag 8
e2e_check "... after 消" row_blank 8

# ｉ: Shift goes down while the about box has the focus, and stays down as its OK is clicked.
panel 100 18
ABOUT=$(e2e_wait_name '^バージョン情報$' 5) || e2e_fail "ｉ showed no about box"
xdotool keydown shift
sleep 0.4   # Shift held past the repeat delay while the about box has the focus
e2e_client_origin "$ABOUT"
xdotool mousemove $((CX + 150)) $((CY + 126)) click 1   # OK, in the middle of the button
e2e_wait_unviewable "$ABOUT" 5 || e2e_fail "OK did not close the about box"
e2e_client_origin "$WID"
shift_drag 10 held
e2e_check "... after ｉ, Shift pressed in the about box and held while its OK closed it" row_blank 10

e2e_spawn "$E2E_DIR/xlogo.txt" xlogo -geometry 150x150+800+550
# xlogo sets no _NET_WM_PID: its window is found by its name.
LOGO=$(e2e_wait_name '^xlogo$' 10) || e2e_fail "xlogo showed no window"
xdotool windowactivate --sync "$LOGO"   # --sync: once the window manager has made it active
e2e_wait_focus "$LOGO" || e2e_fail "xlogo did not take the keyboard focus"
shift_drag 12
e2e_check "... with Shift pressed while another program had the focus" row_blank 12

e2e_click_panel "$WID" "$KV_QUIT_X"
e2e_wait_exit "$KIVREL_PID" 10
e2e_check "終 ends kivrel with status 0" test "$E2E_STATUS" = 0
e2e_finish
