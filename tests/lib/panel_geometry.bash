# SPDX-License-Identifier: MIT
# Where things are in kivrel's main window, in pixels of its client area at scale 1 (at scale N each
# figure is N times as large): the one place the test scripts take them from. Plain NAME=VALUE lines,
# sourced by the scripts' library (panel.bash) and read by tests/app/panel_geometry_test.cpp, which
# clicks each place in the running program and checks what it hits.
# shellcheck disable=SC2034  # the places are read by the scripts that source the library
KV_CLIENT_WIDTH=640
KV_CLIENT_HEIGHT=436
KV_PANEL_HEIGHT=36      # the panel strip along the top
KV_PANEL_Y=18           # the strip's middle row, where its buttons, box and tools are clicked
KV_QUIT_X=20            # the middle of 終
KV_CLEAR_X=60           # the middle of 消
KV_ABOUT_X=100          # the middle of ｉ
KV_BOX_FIELD_X=170      # the character box's text field
KV_LIST_BUTTON_X=211    # the box's button that drops its list
KV_LIST_ITEM_X=180      # the dropped list: item N (0 to 4, those it shows unscrolled) has its middle at
KV_LIST_ITEM_Y=34       # KV_LIST_ITEM_Y + N * KV_LIST_ITEM_HEIGHT
KV_LIST_ITEM_HEIGHT=16
KV_TOOL_X=260           # the tools' buttons: tool N's middle at KV_TOOL_X + N * KV_TOOL_STEP, N from 0
KV_TOOL_STEP=40         # to 5: pen, line, frame, block, ellipse, copy
KV_STRIP_X=600          # the empty strip right of the tools, where the cursor is the arrow
KV_CANVAS_Y=36          # the canvas's top: cell (C, R) has its top left corner at (C * KV_CELL_SIZE,
KV_CELL_SIZE=16         # KV_CANVAS_Y + R * KV_CELL_SIZE)
KV_COLUMNS=40
KV_ROWS=25
KV_ABOUT_OK_X=150       # the middle of the about box's OK, in the box's client area
KV_ABOUT_OK_Y=126
KV_INK=000000           # colours as RRGGBB: the middle of a cell drawn with ●, of a blank cell, and the
KV_PAPER=FFFFFF         # panel's face
KV_FACE=C0C0C0
