#!/bin/bash
# SPDX-License-Identifier: MIT
# The real kivrel under Xvfb, driven by xdotool as a user would: type ━ into the character box, draw a
# frame and a block of it, copy a region with the copy tool and read the desktop clipboard with xclip;
# erase part of it with Shift held half-way through a pen stroke; then type ★, draw it, copy that one cell;
# quit with 終 and expect exit code 0.
source "$(dirname "$0")/e2e_lib.bash"
e2e_setup kivrel_draw_copy
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
e2e_start_xvfb
e2e_map_chars '━★'   # the characters typed below, on keys of their own
e2e_start_load 300   # races hide on an idle machine

KIVREL_SCALE=1 "$KIVREL_BIN" >"$E2E_DIR/out.txt" 2>"$E2E_DIR/err.txt" &
KIVREL_PID=$!
E2E_PIDS+=($KIVREL_PID)

export LC_ALL=C.UTF-8   # the window title and the typed characters are UTF-8
WID=$(timeout 10 xdotool search --sync --onlyvisible --classname kivrel | head -n1)
[ -n "$WID" ] || { echo "FAIL: no main window"; cat "$E2E_DIR/err.txt"; exit 1; }
e2e_check "the main window is titled キブレル" test "$(xdotool getwindowname "$WID")" = "キブレル"
eval "$(xdotool getwindowgeometry --shell "$WID")"   # X Y WIDTH HEIGHT of the client area
echo "main window $WID at $X,$Y size ${WIDTH}x$HEIGHT"
e2e_check "the client area is 640 wide" test "$WIDTH" = 640
PH=$((HEIGHT - 400))          # the panel strip above the 25 rows of 16 pixels
Q=40                          # five 8-pixel characters: the width of every panel button
sleep 0.3

cell_x() { echo $((X + $1 * 16 + 8)); }
cell_y() { echo $((Y + PH + $1 * 16 + 8)); }
click_panel() { xdotool mousemove $((X + $1)) $((Y + PH / 2)) click 1; sleep 0.2; }
tool() { click_panel $(((6 + $1) * Q + Q / 2)); }            # 0 pen, 1 line, 2 frame, 3 block, 4 ellipse, 5 copy
drag() {   # drag COL1 ROW1 COL2 ROW2
    xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")" mousedown 1
    sleep 0.1
    xdotool mousemove "$(cell_x $((($1 + $3) / 2)))" "$(cell_y $((($2 + $4) / 2)))"
    sleep 0.1
    xdotool mousemove "$(cell_x "$3")" "$(cell_y "$4")"
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
}
type_char() {   # into the character box: click into its field, empty it, type through text input
    click_panel $((4 * Q + 10))
    xdotool key --delay 40 End BackSpace BackSpace
    xdotool type --delay 40 "$1"
    sleep 0.3
}
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
# clipboard_is TEXT: the desktop clipboard holds TEXT within five seconds.
clipboard_is() {
    local i
    for i in $(seq 50); do [ "$(clipboard)" = "$1" ] && return 0; sleep 0.1; done
    echo "--- expected"; echo "$1"; echo "--- got"; clipboard; echo
    return 1
}

# The frame (2,2)-(6,5) and the block (8,2)-(9,3) of ━, then a copy of (1,1)-(10,6).
type_char "━"
tool 2
drag 2 2 6 5
tool 3
drag 8 2 9 3
tool 5
drag 1 1 10 6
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

# Shift pressed half-way through a pen stroke along the frame's top: the cells from then on are erased.
tool 0
xdotool mousemove "$(cell_x 2)" "$(cell_y 2)" mousedown 1
sleep 0.1
xdotool keydown shift
xdotool mousemove "$(cell_x 3)" "$(cell_y 2)"
sleep 0.1
xdotool mousemove "$(cell_x 4)" "$(cell_y 2)" mouseup 1
xdotool keyup shift
sleep 0.2
tool 5
drag 1 1 10 6
e2e_check "Shift erased the cells after its press" clipboard_is "$(echo "$expected" | sed '2s/^　━━━/　━　　/')"

# ★ through the text input, drawn with the pen at (20,10), copied as one cell.
type_char "★"
tool 0
drag 20 10 20 10
tool 5
drag 20 10 20 10
e2e_check "the copied cell is ★" clipboard_is "★"
e2e_capture "$WID" "$E2E_DIR/window.png"

click_panel $((Q / 2))   # 終
status=timeout
for i in $(seq 50); do
    if ! kill -0 "$KIVREL_PID" 2>/dev/null; then wait "$KIVREL_PID"; status=$?; break; fi
    sleep 0.1
done
e2e_check "the quit button ends kivrel with exit code 0" test "$status" = 0
e2e_finish
