#!/bin/bash
# SPDX-License-Identifier: MIT
# What kivrel presents must reach the screen under a compositing window manager. metacity composites by
# default: it frames each window in a 32-bit frame, so the X server composes kivrel's window into that
# frame itself and tells metacity by damage events, and metacity copies the frame to the screen. Xvfb
# draws the pointer in software; where it redraws the pointer between kivrel's drawing and the server's
# own composing (a cursor change right after a presentation does that), the server composes the window
# without any damage event and metacity never shows the change. So here the pen draws cell after cell
# and the pen's tool button is clicked between them, each click moving the pointer between the canvas
# (the pen's cursor) and the panel strip (the arrow); after every ten cells the screen under the window
# must come to equal the window's own pixels as the server holds them.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_composited_screen
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${X11_TOOL_BIN:?X11_TOOL_BIN must name the cursor tool}"
for t in metacity xwininfo; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
e2e_start_xvfb
e2e_start_load
ROUNDS=${KIVREL_COMPOSITED_ROUNDS:-15}   # of ten clicks on the canvas and ten on the panel each

e2e_spawn "$E2E_DIR/metacity.txt" metacity --replace --compositor=xrender
e2e_wait_prop root _NET_SUPPORTING_WM_CHECK 10 >/dev/null || { echo "FAIL: metacity did not start"; exit 1; }
e2e_spawn "$E2E_DIR/kivrel.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
KIVREL_PID=$E2E_LAST_PID
WID=$(timeout 10 xdotool search --sync --onlyvisible --pid "$KIVREL_PID" | head -n1)
[ -n "$WID" ] || { echo "FAIL: no main window"; cat "$E2E_DIR/kivrel.txt"; exit 1; }
framed_deep() {   # kivrel's window has been put in metacity's frame, 32 bits deep
    FRAME=$(timeout 5 xwininfo -id "$WID" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ "$(timeout 5 xwininfo -id "$FRAME" | sed -n 's/^ *Depth: *//p')" = 32 ]
}
e2e_wait_for 5 framed_deep || { echo "FAIL: metacity does not composite here (no 32-bit frame around the window)"; exit 1; }
e2e_client_origin "$WID"
echo "client area at $CX,$CY in metacity's 32-bit frame $FRAME"

# The screen under the client area equals the window's own pixels within three seconds (saved as
# screen.png and window.png either way).
screen_equals_window() {
    import -silent -window root -crop "640x436+$CX+$CY" +repage "png:$E2E_DIR/screen.png"
    e2e_capture "$WID" "$E2E_DIR/window.png"
    [ "$(compare -metric AE "$E2E_DIR/screen.png" "$E2E_DIR/window.png" null: 2>&1)" = 0 ]
}
screen_shows_window() {
    e2e_wait_for 3 screen_equals_window && return 0
    e2e_same_pixels "$E2E_DIR/screen.png" "$E2E_DIR/window.png"
}

# A click that reaches kivrel together with the move before it, as on a busy machine where the program
# gets the processor only after both came: kivrel is stopped while xdotool moves and clicks (its query of
# the pointer afterwards makes the server take both first), then goes on. Each click moves the pointer
# between the canvas and the panel strip, so kivrel is done with it once the cursor has changed.
cursor_changed() {
    NOW=$("$X11_TOOL_BIN" cursor)
    [ "$NOW" != "$CURSOR" ]
}
cursor_changes() {   # waits until the cursor is no longer the image in CURSOR, and keeps the new one there
    E2E_POLL=0.01 e2e_wait_for 2 cursor_changed && { CURSOR=$NOW; return 0; }
    echo "  the cursor did not change"
    return 1
}
click_at() {
    kill -STOP "$KIVREL_PID"
    xdotool mousemove "$1" "$2" mousedown 1 mouseup 1 getmouselocation >/dev/null
    kill -CONT "$KIVREL_PID"
    cursor_changes
}

active_is_kivrel() {   # metacity has given kivrel's window the focus, so no click of ours is taken for it
    local active
    active=$(timeout 5 xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$active" ] && [ $((active)) = $((WID)) ]
}
e2e_wait_for 5 active_is_kivrel || { echo "FAIL: metacity did not make the window active"; exit 1; }
e2e_check "the first frame is on the screen" screen_shows_window
# The pointer onto the panel strip, and kivrel done with it: from the root window (metacity's cursor) to
# the canvas (the pen's), then to the strip (the arrow).
xdotool mousemove 0 0 getmouselocation >/dev/null   # the server's own doing: done once it answers
CURSOR=$("$X11_TOOL_BIN" cursor)
xdotool mousemove $((CX + 320)) $((CY + 200))
cursor_changes || { echo "FAIL: no pen cursor over the canvas"; exit 1; }
xdotool mousemove $((CX + 260)) $((CY + 18))
cursor_changes || { echo "FAIL: no arrow over the panel strip"; exit 1; }
stale=0
for round in $(seq "$ROUNDS"); do
    for i in $(seq 0 9); do
        n=$(((round - 1) * 10 + i))
        click_at $((CX + 16 * (n % 40) + 8)) $((CY + 44 + 16 * (n / 40 % 25)))   # a new cell
        click_at $((CX + 260)) $((CY + 18))                                        # ・, the pen, kept selected
    done
    if ! screen_shows_window; then
        stale=$round
        break
    fi
done
e2e_check "every cell drawn and every button pressed reaches the screen ($ROUNDS rounds of 20 clicks)" \
    test "$stale" = 0
[ "$stale" = 0 ] || echo "  round $stale: the screen differs from the window's own pixels"
e2e_finish
