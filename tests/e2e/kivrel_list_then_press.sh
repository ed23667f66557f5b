#!/bin/bash
# SPDX-License-Identifier: MIT
# The first press after the character box's list was opened and closed from the keyboard, with the
# pointer outside the window when it opened: it must act (the list's capture ends with the pointer
# outside, and SDL then reports the next press for no window). Each way of opening and closing the list,
# each followed by a press on the canvas (the pen draws ●) and a click on 消 (the picture is cleared).
source "$(dirname "$0")/e2e_lib.bash"
source "$(dirname "$0")/e2e_desktop.bash"
e2e_setup kivrel_list_then_press
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
command -v xwininfo >/dev/null || { echo "SKIP: needs xwininfo (x11-utils)"; exit 77; }
e2e_start_xvfb
e2e_desktop_load
export LC_ALL=C.UTF-8

BLACK=000000
WHITE=FFFFFF
cell_pixel() {   # cell_pixel COL ROW: the colour at the centre of a cell of the canvas, as shown now
    e2e_capture "$WID" "$E2E_DIR/shot.png"
    e2e_pixel "$E2E_DIR/shot.png" $(($1 * 16 + 8)) $((36 + $2 * 16 + 8))
}
wait_cell() {   # wait_cell COL ROW COLOUR: the cell's centre shows COLOUR within two seconds
    local i
    for i in $(seq 20); do [ "$(cell_pixel "$1" "$2")" = "$3" ] && return 0; sleep 0.1; done
    echo "  cell $1,$2 shows $(cell_pixel "$1" "$2"), not $3"
    return 1
}

run=0
for keys in "F4 Escape" "F4 Return" "alt+Down Escape" "alt+Down Return"; do
    set -- $keys
    for n in 1 2 3; do
        run=$((run + 1))
        xdotool mousemove 1000 750
        e2e_spawn "$E2E_DIR/kivrel-$run.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
        pid=$E2E_LAST_PID
        WID=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
        [ -n "$WID" ] || { e2e_fail "no main window"; continue; }
        e2e_client_origin "$WID"
        sleep 0.2
        xdotool key "$1"
        sleep 0.3
        xdotool key "$2"
        sleep 0.3
        col=$((5 + n * 3))
        xdotool mousemove $((CX + col * 16 + 8)) $((CY + 36 + 5 * 16 + 8)) click 1
        e2e_check "$1 then $2 (run $n): the first press on the canvas draws" wait_cell "$col" 5 "$BLACK"
        xdotool mousemove 1000 750 key "$1"
        sleep 0.3
        xdotool key "$2"
        sleep 0.3
        e2e_click_panel "$WID" 60   # 消
        e2e_check "$1 then $2 (run $n): the first click on 消 clears" wait_cell "$col" 5 "$WHITE"
        e2e_end "$pid"
    done
done
e2e_finish
