#!/bin/bash
# SPDX-License-Identifier: MIT
# The real kivrel under Xvfb, driven by xdotool as a user would: type ━ into the character box, draw a
# frame and a block of it, copy a region with the copy tool and read the desktop clipboard with xclip;
# type ★ and draw it over part of the frame with the pen, erasing with Shift held half-way through the
# stroke; draw ★ elsewhere and copy that one cell; quit with 終 and expect exit code 0.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_draw_copy
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
e2e_start_xvfb
e2e_map_chars '━★'   # the characters typed below, on keys of their own
e2e_start_load 300   # races hide on an idle machine

e2e_spawn "$E2E_DIR/kivrel.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
KIVREL_PID=$E2E_LAST_PID
export LC_ALL=C.UTF-8   # the window title and the typed characters are UTF-8
e2e_kivrel_shown "$KIVREL_PID" || { echo "FAIL: no main window"; cat "$E2E_DIR/kivrel.txt"; exit 1; }
e2e_check "the main window is titled キブレル" test "$(xdotool getwindowname "$WID")" = "キブレル"
read -r _ _ width height <<<"$(e2e_client_geometry "$WID")"
echo "main window $WID at $CX,$CY size ${width}x$height"
e2e_check "the client area is $KV_CLIENT_WIDTH x $KV_CLIENT_HEIGHT" test "$width x $height" = "$KV_CLIENT_WIDTH x $KV_CLIENT_HEIGHT"
e2e_wait_focus "$WID" || e2e_fail "the main window never had the keyboard focus"

tool() { e2e_pick_tool "$WID" "$1"; }
type_char() {   # into the character box: click into its field, empty it, type through text input
    e2e_click_panel "$WID" "$KV_BOX_FIELD_X"
    xdotool key --delay 40 End BackSpace BackSpace
    xdotool type --delay 40 "$1"
}
# Each expectation is a text on the clipboard: it comes once kivrel has handled every input before it.
clipboard_is() {
    e2e_wait_clipboard "$1" && return 0
    echo "--- expected"; echo "$1"; echo "--- got"; e2e_clipboard; echo
    return 1
}

# The frame (2,2)-(6,5) and the block (8,2)-(9,3) of ━, then a copy of (1,1)-(10,6).
type_char "━"
tool frame
e2e_drag_cells 2 2 6 5
tool block
e2e_drag_cells 8 2 9 3
tool copy
e2e_drag_cells 1 1 10 6
expected=$(python3 - <<'PY'
rows = []
for r in range(1, 7):
    line = ""
    for c in range(1, 11):
        frame = 2 <= c <= 6 and 2 <= r <= 5 and (c in (2, 6) or r in (2, 5))
        block = 8 <= c <= 9 and 2 <= r <= 3
        line += "━" if frame or block else "　"
    rows.append(line)
print("\n".join(rows))
PY
)
e2e_check "the copied region is the frame and the block of ━" clipboard_is "$expected"

# ★ through the text input. Then Shift pressed half-way through a pen stroke of ★ along the frame's top:
# the stroke's first cell shows ★ (the program has handled the press) before Shift goes down, and the
# cells from then on are erased.
type_char "★"
tool pen
cell_2_2=${KV_CELL_SIZE}x$KV_CELL_SIZE+$((2 * KV_CELL_SIZE))+$((KV_CANVAS_Y + 2 * KV_CELL_SIZE))
e2e_capture "$WID" "$E2E_DIR/cell-before.png" "$cell_2_2"
e2e_to_cell 2 2 mousedown 1
e2e_wait_changed "$WID" "$E2E_DIR/cell-pressed.png" "$E2E_DIR/cell-before.png" 5 "$cell_2_2" ||
    e2e_fail "the pen's press drew nothing"
xdotool keydown shift
e2e_to_cell 3 2
e2e_to_cell 4 2 mouseup 1
xdotool keyup shift
tool copy
e2e_drag_cells 1 1 10 6
e2e_check "Shift erased the cells after its press" clipboard_is "$(echo "$expected" | sed '2s/^　━━━/　★　　/')"

# ★ drawn with the pen at (20,10), copied as one cell.
tool pen
e2e_drag_cells 20 10 20 10
tool copy
e2e_drag_cells 20 10 20 10
e2e_check "the copied cell is ★" clipboard_is "★"
e2e_capture "$WID" "$E2E_DIR/window.png"

e2e_click_panel "$WID" "$KV_QUIT_X"
e2e_wait_exit "$KIVREL_PID" 5
e2e_check "the quit button ends kivrel with exit code 0" test "$E2E_STATUS" = 0
e2e_finish
