# SPDX-License-Identifier: MIT
# kivrel's main window for the test scripts (part of test_lib.bash): the places of panel_geometry.bash
# as points on the X screen, clicks on the panel, the colour of a cell, and kivrel started and waited
# for until its first frame shows. Points are given at scale 1 and set from CX CY, the client area's
# origin (e2e_client_origin).
# shellcheck disable=SC2034  # the variables set here are read by the scripts that source the library

# shellcheck source=panel_geometry.bash
source "$E2E_LIB_DIR/panel_geometry.bash"

# The tools by name, in the order of their buttons.
E2E_TOOLS_BY_NAME=(pen line frame block ellipse copy)

# e2e_tool_x NAME|N: the client x of a tool button's middle.
e2e_tool_x() {
    local n=$1 i
    for i in "${!E2E_TOOLS_BY_NAME[@]}"; do [ "${E2E_TOOLS_BY_NAME[i]}" = "$1" ] && n=$i; done
    echo $((KV_TOOL_X + n * KV_TOOL_STEP))
}

# e2e_cell_x COL, e2e_cell_y ROW: client coordinates of a cell's middle; e2e_cell_xy COL ROW: both.
e2e_cell_x() { echo $(($1 * KV_CELL_SIZE + KV_CELL_SIZE / 2)); }
e2e_cell_y() { echo $((KV_CANVAS_Y + $1 * KV_CELL_SIZE + KV_CELL_SIZE / 2)); }

# e2e_screen_x COL, e2e_screen_y ROW: the same on the screen, from CX CY.
e2e_screen_x() { echo $((CX + $(e2e_cell_x "$1"))); }
e2e_screen_y() { echo $((CY + $(e2e_cell_y "$1"))); }

# e2e_to_cell COL ROW [XDOTOOL COMMANDS...]: the pointer to a cell's middle, then the commands (in the
# same xdotool, so in that order).
e2e_to_cell() {
    local x y
    x=$(e2e_screen_x "$1") y=$(e2e_screen_y "$2")
    shift 2
    xdotool mousemove "$x" "$y" "$@"
}

# e2e_click_panel WID X: a click on the main window's panel strip, X pixels from its left edge.
e2e_click_panel() {
    e2e_client_origin "$1"
    xdotool mousemove $((CX + $2)) $((CY + KV_PANEL_Y)) click 1
}

# e2e_pick_tool WID NAME|N: a click on a tool's button.
e2e_pick_tool() { e2e_click_panel "$1" "$(e2e_tool_x "$2")"; }

# e2e_cell_colour PNG COL ROW: the colour (RRGGBB) of a cell's middle in a capture of the main window.
e2e_cell_colour() { e2e_pixel "$1" "$(e2e_cell_x "$2")" "$(e2e_cell_y "$3")"; }

# e2e_wait_cell WID COL ROW COLOUR [SECONDS]: the main window shows COLOUR in the cell's middle within
# SECONDS (5 unless given).
e2e_wait_cell() { e2e_wait_pixel "$1" "$(e2e_cell_x "$2")" "$(e2e_cell_y "$3")" "$4" "${5:-5}"; }

# e2e_kivrel_drawn WID: the main window shows a frame of kivrel's: the panel's face on the strip and
# paper in the last cell (before its first frame, a window shows no such pair).
e2e_kivrel_drawn() {
    e2e_capture "$1" "$E2E_DIR/drawn.png" || return 1
    [ "$(e2e_pixel "$E2E_DIR/drawn.png" "$KV_STRIP_X" "$KV_PANEL_Y")" = "$KV_FACE" ] &&
        [ "$(e2e_cell_colour "$E2E_DIR/drawn.png" $((KV_COLUMNS - 1)) $((KV_ROWS - 1)))" = "$KV_PAPER" ]
}

# e2e_kivrel_shown PID [SECONDS]: waits (20 s unless given) for kivrel's main window and its first frame;
# sets WID, and CX CY its client area's origin. Fails, saying so, when they do not come.
e2e_kivrel_shown() {
    WID=$(e2e_wait_window "$1" "${2:-20}") || { echo "  no window of kivrel ($1)"; return 1; }
    e2e_wait_for "${2:-20}" e2e_kivrel_drawn "$WID" || { echo "  kivrel's window $WID shows no frame"; return 1; }
    e2e_client_origin "$WID"
}

# e2e_click_cell COL ROW: a click on a cell's middle.
e2e_click_cell() { e2e_to_cell "$1" "$2" click 1; }

# e2e_drag_cells C1 R1 C2 R2: a drag from cell (C1, R1) through the cell half-way to cell (C2, R2).
e2e_drag_cells() {
    xdotool mousemove "$(e2e_screen_x "$1")" "$(e2e_screen_y "$2")" mousedown 1 \
        mousemove "$(e2e_screen_x $((($1 + $3) / 2)))" "$(e2e_screen_y $((($2 + $4) / 2)))" \
        mousemove "$(e2e_screen_x "$3")" "$(e2e_screen_y "$4")" mouseup 1
}
