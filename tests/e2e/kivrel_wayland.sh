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
xdotool mousemove $AWAY_X $AWAY_Y
e2e_spawn "$E2E_DIR/kivrel-x11.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
pid=$E2E_LAST_PID
WID=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
[ -n "$WID" ] || { echo "FAIL: no window on X11"; cat "$E2E_DIR/kivrel-x11.txt"; exit 1; }
sleep 0.5
e2e_capture "$WID" "$E2E_DIR/x11.png"
e2e_end "$pid"
read -r W H < <(identify -format '%w %h' "$E2E_DIR/x11.png")
convert "$E2E_DIR/x11.png" "rgb:$E2E_DIR/x11.rgb"

# ---- weston, and kivrel on it.
export XDG_RUNTIME_DIR="$E2E_DIR/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
e2e_spawn "$E2E_DIR/weston.txt" weston --backend=x11-backend.so --socket=kivrel-e2e --use-pixman --idle-time=0 \
    --width=$OUT_W --height=$OUT_H
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/kivrel-e2e" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/kivrel-e2e" ] || { echo "FAIL: weston did not start"; cat "$E2E_DIR/weston.txt"; exit 1; }
OUT=$(timeout 10 xdotool search --sync --onlyvisible --class weston | head -n1)
e2e_client_origin "$OUT"
OX=$CX OY=$CY   # weston's output on the X screen
xdotool windowfocus --sync "$OUT"   # the X keyboard goes to weston wherever the pointer is
xdotool mousemove $AWAY_X $AWAY_Y
# Under the sanitizers the Wayland runs check no leaks: Mesa's EGL driver, libwayland and libdecor keep
# allocations to the end, in libraries unloaded before the check can name them. The program's own memory
# is checked by every other run.
WAYLAND_ASAN=${ASAN_OPTIONS:-}
[ "${E2E_SANITIZED:-0}" = 1 ] && WAYLAND_ASAN="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
e2e_spawn "$E2E_DIR/kivrel-wayland.txt" env ASAN_OPTIONS="$WAYLAND_ASAN" WAYLAND_DISPLAY=kivrel-e2e SDL_VIDEODRIVER=wayland KIVREL_SCALE=1 "$KIVREL_BIN"
KIVREL_PID=$E2E_LAST_PID

shot() {   # shot NAME: weston's output as NAME.png and NAME.rgb
    import -window root -crop ${OUT_W}x$OUT_H+$OX+$OY +repage "$E2E_DIR/$1.png"
    convert "$E2E_DIR/$1.png" "rgb:$E2E_DIR/$1.rgb"
}
found=
for _ in $(seq 50); do
    shot first
    if found=$("$IMAGE_FIND_BIN" "$E2E_DIR/first.rgb" $OUT_W $OUT_H "$E2E_DIR/x11.rgb" "$W" "$H"); then break; fi
    kill -0 "$KIVREL_PID" 2>/dev/null || break
    sleep 0.2
done
e2e_check "the first frame on Wayland equals the X11 one pixel for pixel" test -n "$found"
[ -n "$found" ] || { cat "$E2E_DIR/kivrel-wayland.txt"; e2e_finish; }
read -r CX CY <<<"$found"
echo "client area at $CX,$CY in weston's output"
at() { echo $((OX + CX + $1)) $((OY + CY + $2)); }           # at X Y: screen point of a client point
enter() { xdotool mousemove $AWAY_X $AWAY_Y; sleep 0.1; }   # the pointer away, to enter afresh
# click_at X Y: a click at a client point, once weston has the pointer there (its pointer follows the
# X pointer's steps, so a click sent with the move can arrive before it).
click_at() { xdotool mousemove $(at "$1" "$2"); sleep 0.2; xdotool click 1; }
cell_xy() { at $(($1 * 16 + 8)) $((36 + $2 * 16 + 8)); }
pixel() { e2e_pixel "$E2E_DIR/$1.png" $((CX + $2)) $((CY + $3)); }

# The keyboard, while the character box has the focus as at start: F4 drops its list, Escape closes it.
crop() { convert "$E2E_DIR/$1.png" -crop 64x40+$((CX + 160))+$((CY + 40)) +repage "$E2E_DIR/$1-list.png"; }
xdotool key F4
sleep 0.5
shot listed
xdotool key Escape
sleep 0.5
shot closed
crop first
crop listed
crop closed
e2e_check "F4 showed the character list" eval '! e2e_same_pixels "$E2E_DIR/listed-list.png" "$E2E_DIR/first-list.png" >/dev/null'
e2e_check "Escape closed it" e2e_same_pixels "$E2E_DIR/closed-list.png" "$E2E_DIR/first-list.png"

# A drag with the mouse: the pen from (2,2) to (8,2), through every cell (it draws where the mouse is).
enter
xdotool mousemove $(cell_xy 2 2)
sleep 0.2
xdotool mousedown 1
for c in 3 4 5 6 7 8; do
    sleep 0.1
    xdotool mousemove $(cell_xy $c 2)
done
sleep 0.2
xdotool mouseup 1
sleep 0.5
shot drawn
row_drawn() { local c; for c in 2 3 4 5 6 7 8; do [ "$(pixel drawn $((c * 16 + 8)) $((36 + 2 * 16 + 8)))" = 000000 ] || return 1; done; }
e2e_check "a drag with the mouse drew ● along the row" row_drawn

# A drag from cell (C1, ROW) to cell (C2, ROW) with the tool in hand, a step at a time.
drag_cells() {   # drag_cells C1 C2 ROW
    xdotool mousemove $(cell_xy "$1" "$3")
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    xdotool mousemove $(cell_xy "$2" "$3")
    sleep 0.2
    xdotool mouseup 1
}

# The clipboard: the copy tool's text of (2,2)-(3,2), read by wl-paste.
enter
click_at $((11 * 40 + 20)) 18
sleep 0.3
drag_cells 2 3 2
pasted() {   # pasted TEXT: wl-paste reads TEXT within five seconds
    for _ in $(seq 50); do
        [ "$(WAYLAND_DISPLAY=kivrel-e2e timeout 5 wl-paste --no-newline 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "  wl-paste gave '$(WAYLAND_DISPLAY=kivrel-e2e timeout 5 wl-paste --no-newline 2>&1)'"
    return 1
}
e2e_check "wl-paste reads the copied text ●●" pasted "●●"

# And in: another Wayland program copies ★ (wl-copy); Ctrl+V in the character box takes it, the pen
# draws it at (10,2), and the copy tool's text of (10,2)-(11,2) is "★　".
WAYLAND_DISPLAY=kivrel-e2e wl-copy --foreground "★" >/dev/null 2>&1 &
E2E_PIDS+=($!)
pasted "★" >/dev/null
enter
click_at $((4 * 40 + 10)) 18
sleep 0.3
xdotool key --delay 40 End BackSpace BackSpace BackSpace ctrl+v
sleep 0.3
click_at $((6 * 40 + 20)) 18
sleep 0.3
click_at $((10 * 16 + 8)) $((36 + 2 * 16 + 8))
sleep 0.3
click_at $((11 * 40 + 20)) 18
sleep 0.3
drag_cells 10 11 2
e2e_check "Ctrl+V took wl-copy's ★, and the pen drew it" pasted "★　"

# Cursors: something is drawn at the pointer over an empty canvas cell and over the panel strip, and the
# two differ (the copy tool's cross and the arrow).
cursor_crop() {   # cursor_crop NAME X Y: the pointer at client point (X, Y), a 24 x 24 crop there
    enter
    xdotool mousemove $(at "$2" "$3")
    sleep 0.4
    shot "$1"
    convert "$E2E_DIR/$1.png" -crop 24x24+$((CX + $2 - 4))+$((CY + $3 - 4)) +repage "$E2E_DIR/$1-cursor.png"
}
cursor_crop over-canvas 300 300
cursor_crop over-panel 600 18
colours() { convert "$E2E_DIR/$1-cursor.png" -format '%k' info:; }
e2e_check "a cursor shows over the canvas" test "$(colours over-canvas)" -gt 1
e2e_check "a cursor shows over the panel strip" test "$(colours over-panel)" -gt 1
e2e_check "... and they are not the same" eval '! e2e_same_pixels "$E2E_DIR/over-canvas-cursor.png" "$E2E_DIR/over-panel-cursor.png" >/dev/null'

enter
xdotool mousemove $(at 20 18)
sleep 0.2
xdotool click 1   # 終
e2e_wait_exit "$KIVREL_PID" 10
status=$E2E_STATUS
[ "$status" = 0 ] || { echo "  status $status"; shot quit; }
e2e_check "the quit button ends kivrel with status 0" test "$status" = 0

# Told to use no texture-backed surface (which Wayland needs), kivrel can show nothing: it says so.
e2e_spawn "$E2E_DIR/kivrel-nosurface.txt" env ASAN_OPTIONS="$WAYLAND_ASAN" WAYLAND_DISPLAY=kivrel-e2e SDL_VIDEODRIVER=wayland \
    SDL_FRAMEBUFFER_ACCELERATION=0 KIVREL_SCALE=1 "$KIVREL_BIN"
pid=$E2E_LAST_PID
e2e_check "a window whose pixels cannot be shown is reported on stderr" \
    eval 'e2e_wait_line "$E2E_DIR/kivrel-nosurface.txt" "no pixels can be shown in a window" 10 >/dev/null'
e2e_end "$pid"
e2e_finish
