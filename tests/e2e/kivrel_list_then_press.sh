#!/bin/bash
# SPDX-License-Identifier: MIT
# The first press after the character box's list was opened and closed from the keyboard, with the
# pointer outside the window when it opened: it must act (the list's capture ends with the pointer
# outside, and SDL then reports the next press for no window). Each way of opening and closing the list,
# each followed by a press on the canvas (the pen draws ●) and a click on 消 (the picture is cleared).
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_list_then_press
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
command -v xwininfo >/dev/null || { echo "SKIP: needs xwininfo (x11-utils)"; exit 77; }
e2e_start_xvfb
e2e_start_load
export LC_ALL=C.UTF-8

# The canvas where the dropped list lies (x 150 to 230, from just below the panel), captured before it
# opens: the list has opened once the canvas there shows something else, and closed once it shows that
# again (nothing else changes the canvas meanwhile).
LIST_AREA=80x80+150+$((KV_PANEL_HEIGHT + 4))
opens_and_closes() {   # opens_and_closes OPEN-KEY CLOSE-KEY
    e2e_capture "$WID" "$E2E_DIR/list-before.png" "$LIST_AREA"
    xdotool key "$1"
    e2e_wait_changed "$WID" "$E2E_DIR/list-open.png" "$E2E_DIR/list-before.png" 5 "$LIST_AREA" || return 1
    xdotool key "$2"
    e2e_wait_shown "$WID" "$E2E_DIR/list-closed.png" "$E2E_DIR/list-before.png" 5 "$LIST_AREA"
}

run=0
for keys in "F4 Escape" "F4 Return" "alt+Down Escape" "alt+Down Return"; do
    read -r open close <<<"$keys"
    for n in 1 2 3; do
        run=$((run + 1))
        xdotool mousemove 1000 750
        e2e_spawn "$E2E_DIR/kivrel-$run.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
        pid=$E2E_LAST_PID
        e2e_kivrel_shown "$pid" || { e2e_fail "no main window"; continue; }
        e2e_check "$open then $close (run $n): the list opens and closes" opens_and_closes "$open" "$close"
        col=$((5 + n * 3))
        e2e_click_cell "$col" 5
        e2e_check "$open then $close (run $n): the first press on the canvas draws" e2e_wait_cell "$WID" "$col" 5 "$KV_INK"
        xdotool mousemove 1000 750 key "$open" key "$close"   # the box no longer has the focus: nothing opens
        e2e_click_panel "$WID" "$KV_CLEAR_X"
        e2e_check "$open then $close (run $n): the first click on 消 clears" e2e_wait_cell "$WID" "$col" 5 "$KV_PAPER"
        e2e_end "$pid"
    done
done
e2e_finish
