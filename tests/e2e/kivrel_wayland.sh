#!/bin/bash
# SPDX-License-Identifier: MIT
# kivrel on native Wayland, under a real compositor: weston with its X11 backend on Xvfb (it has a seat
# there; Debian's SDL crashes without one) and libdecor's frame. The first frame equals the one kivrel
# shows on X11, pixel for pixel (the pointer kept away from the window); a drag with the mouse draws;
# the keyboard opens and closes the character list; the copy tool's text is read back with wl-paste, and
# wl-copy's text pastes into the character box; a
# cursor shows over the canvas and over the panel; 終 ends it with status 0. And a window surface that
# cannot be had is reported.
# shellcheck disable=SC2046  # at and cell_xy print "X Y", split into two arguments on purpose
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_wayland
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${IMAGE_FIND_BIN:?IMAGE_FIND_BIN must name the picture finder}"
for t in weston wl-paste; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
e2e_start_xvfb
e2e_start_load
export LC_ALL=C.UTF-8
# weston's output is smaller than the X screen, so the pointer can be kept away from it (AWAY_X,
# AWAY_Y): weston's X11 backend moves its pointer by the X pointer's steps, so each use of the pointer
# starts by entering the output from there, which places weston's pointer exactly.
OUT_W=900 OUT_H=700 AWAY_X=1000 AWAY_Y=750

# ---- The reference: the first frame on X11.
e2e_x11_first_frame "$E2E_DIR/x11.png"
W=$REF_W H=$REF_H

# ---- weston, and kivrel on it, logging the Wayland events it receives (WAYLAND_DEBUG=client): where it
# has the pointer is what each use of the pointer waits for.
e2e_start_weston kivrel-e2e "$E2E_DIR/xdg" --width=$OUT_W --height=$OUT_H || { echo "FAIL: weston did not start"; exit 1; }
xdotool mousemove $AWAY_X $AWAY_Y
LOG=$E2E_DIR/kivrel-wayland.txt
e2e_spawn "$LOG" env "${E2E_WL_SANITIZERS[@]}" WAYLAND_DEBUG=client WAYLAND_DISPLAY=kivrel-e2e \
    SDL_VIDEODRIVER=wayland KIVREL_SCALE=1 "$KIVREL_BIN"
KIVREL_PID=$E2E_LAST_PID

shot() {   # shot NAME: weston's output as NAME.png and NAME.rgb
    e2e_capture root "$E2E_DIR/$1.png" "${OUT_W}x$OUT_H+$OX+$OY" && convert "$E2E_DIR/$1.png" "rgb:$E2E_DIR/$1.rgb"
}
# window_found: prints where kivrel's first frame is in weston's output ("X Y"); succeeds with nothing
# printed once kivrel has ended (there is nothing more to wait for).
window_found() {
    e2e_gone "$KIVREL_PID" && return 0
    shot first && "$IMAGE_FIND_BIN" "$E2E_DIR/first.rgb" $OUT_W $OUT_H "$E2E_DIR/x11.rgb" "$W" "$H"
}
found=$(e2e_wait_for 10 window_found)
e2e_check "the first frame on Wayland equals the X11 one pixel for pixel" test -n "$found"
[ -n "$found" ] || { cat "$LOG"; e2e_finish; }
read -r CX CY <<<"$found"
echo "client area at $CX,$CY in weston's output"
at() { echo $((OX + CX + $1)) $((OY + CY + $2)); }   # at X Y: screen point of a client point
# enter: the pointer away, to enter afresh (weston places its pointer exactly where it enters).
enter() { xdotool mousemove $AWAY_X $AWAY_Y; }
# point X Y: the pointer to a client point, and kivrel told it is there.
point() { xdotool mousemove $(at "$1" "$2") && e2e_wl_wait_pointer "$LOG" "$1" "$2"; }
click_at() { point "$1" "$2" && xdotool click 1; }   # click_at X Y: a click at a client point
cell_xy() { echo $(($1 * 16 + 8)) $((36 + $2 * 16 + 8)); }
pixel() { e2e_pixel "$E2E_DIR/$1.png" $((CX + $2)) $((CY + $3)); }

# The keyboard, while the character box has the focus as at start (once kivrel has the keyboard): F4
# drops its list, Escape closes it.
crop() { convert "$E2E_DIR/$1.png" -crop 64x40+$((CX + 160))+$((CY + 40)) +repage "$E2E_DIR/$1-list.png"; }
e2e_wait_for 5 e2e_wl_more_events "$LOG" 'wl_keyboard@[0-9]+\.enter\(' 0 || echo "  kivrel was not given the keyboard"
crop first
list_is() { shot "$1" && crop "$1" && "$2" "$E2E_DIR/$1-list.png" "$E2E_DIR/first-list.png" >/dev/null; }
xdotool key F4
e2e_check "F4 showed the character list" e2e_wait_for 5 list_is listed e2e_differ
xdotool key Escape
e2e_check "Escape closed it" e2e_wait_for 5 list_is closed e2e_same_pixels

# A drag with the mouse: the pen from (2,2) to (8,2), through every cell (it draws where the mouse is).
enter
point $(cell_xy 2 2)
xdotool mousedown 1
for c in 3 4 5 6 7 8; do point $(cell_xy $c 2); done
xdotool mouseup 1
row_drawn() {
    local c
    shot drawn || return 1
    for c in 2 3 4 5 6 7 8; do [ "$(pixel drawn $((c * 16 + 8)) $((36 + 2 * 16 + 8)))" = 000000 ] || return 1; done
}
e2e_check "a drag with the mouse drew ● along the row" e2e_wait_for 5 row_drawn

# A drag from cell (C1, ROW) to cell (C2, ROW) with the tool in hand.
drag_cells() {   # drag_cells C1 C2 ROW
    point $(cell_xy "$1" "$3")
    xdotool mousedown 1
    point $(cell_xy "$2" "$3")
    xdotool mouseup 1
}

# The clipboard: the copy tool's text of (2,2)-(3,2), read by wl-paste.
enter
click_at $((11 * 40 + 20)) 18
drag_cells 2 3 2
pasted_is() { [ "$(WAYLAND_DISPLAY=kivrel-e2e timeout 5 wl-paste --no-newline 2>/dev/null)" = "$1" ]; }
pasted() {   # pasted TEXT: wl-paste reads TEXT within five seconds
    e2e_wait_for 5 pasted_is "$1" && return 0
    echo "  wl-paste gave '$(WAYLAND_DISPLAY=kivrel-e2e timeout 5 wl-paste --no-newline 2>&1)'"
    return 1
}
e2e_check "wl-paste reads the copied text ●●" pasted "●●"

# And in: another Wayland program copies ★ (wl-copy); Ctrl+V in the character box takes it, the pen
# draws it at (10,2), and the copy tool's text of (10,2)-(11,2) is "★　". kivrel handles its events in
# order, so each click needs only weston's pointer to have arrived.
WAYLAND_DISPLAY=kivrel-e2e wl-copy --foreground "★" >/dev/null 2>&1 &
E2E_PIDS+=($!)
pasted "★" >/dev/null
enter
click_at $((4 * 40 + 10)) 18
xdotool key --delay 40 End BackSpace BackSpace BackSpace ctrl+v
click_at $((6 * 40 + 20)) 18
click_at $((10 * 16 + 8)) $((36 + 2 * 16 + 8))
click_at $((11 * 40 + 20)) 18
drag_cells 10 11 2
e2e_check "Ctrl+V took wl-copy's ★, and the pen drew it" pasted "★　"

# Cursors: something is drawn at the pointer over an empty canvas cell and over the panel strip, and the
# two differ (the copy tool's cross and the arrow). Each is waited for in weston's output: there before
# kivrel sets its cursor, weston draws none, or the one it had before.
cursor_crop() {   # cursor_crop NAME X Y: a 24 x 24 crop of the output at client point (X, Y)
    shot "$1" && convert "$E2E_DIR/$1.png" -crop 24x24+$((CX + $2 - 4))+$((CY + $3 - 4)) +repage "$E2E_DIR/$1-cursor.png"
}
colours() { convert "$E2E_DIR/$1-cursor.png" -format '%k' info:; }
cursor_drawn() { cursor_crop "$1" "$2" "$3" && [ "$(colours "$1")" -gt 1 ]; }
panel_cursor_drawn() {
    cursor_drawn over-panel 600 18 && e2e_differ "$E2E_DIR/over-canvas-cursor.png" "$E2E_DIR/over-panel-cursor.png"
}
enter
point 300 300
e2e_check "a cursor shows over the canvas" e2e_wait_for 5 cursor_drawn over-canvas 300 300
enter
point 600 18
e2e_check "a cursor shows over the panel strip, and it is not the canvas's" e2e_wait_for 5 panel_cursor_drawn

enter
click_at 20 18   # 終
e2e_wait_exit "$KIVREL_PID" 10
status=$E2E_STATUS
[ "$status" = 0 ] || { echo "  status $status"; shot quit; }
e2e_check "the quit button ends kivrel with status 0" test "$status" = 0

# Told to use no texture-backed surface (which Wayland needs), kivrel can show nothing: it says so.
e2e_spawn "$E2E_DIR/kivrel-nosurface.txt" env "${E2E_WL_SANITIZERS[@]}" WAYLAND_DISPLAY=kivrel-e2e SDL_VIDEODRIVER=wayland \
    SDL_FRAMEBUFFER_ACCELERATION=0 KIVREL_SCALE=1 "$KIVREL_BIN"
pid=$E2E_LAST_PID
e2e_check "a window whose pixels cannot be shown is reported on stderr" \
    eval 'e2e_wait_line "$E2E_DIR/kivrel-nosurface.txt" "no pixels can be shown in a window" 10 >/dev/null'
e2e_end "$pid"
e2e_finish
