#!/bin/bash
# SPDX-License-Identifier: MIT
# kivrel in a Wayland session at output scale 2, on weston (its X11 backend on Xvfb, --scale=2): started
# as a session starts it, with both DISPLAY and WAYLAND_DISPLAY set, it runs natively on weston and its
# first frame is the X11 first frame enlarged 2 x 2 by whole pixels (0 pixels differ); a drag pressed and
# released on the edge pixels of two cells draws the frame the same drag draws on X11; the cursor is
# drawn at whole pixels; a refused character rings the bell (through the session's X server). With
# WAYLAND_DISPLAY naming no compositor it falls back to X11. Runs under load.
# shellcheck disable=SC2046  # at and cell_xy print "X Y", split into two arguments on purpose
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_wayland_scale
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${IMAGE_FIND_BIN:?IMAGE_FIND_BIN must name the picture finder}"
command -v weston >/dev/null || { echo "SKIP: needs weston (tools/deps.sh test installs it)"; exit 77; }
e2e_start_xvfb 2000x1500
e2e_start_load
export LC_ALL=C.UTF-8
N=2 OUT_W=900 OUT_H=700 AWAY_X=1950 AWAY_Y=1450   # weston's output: 900 x 700 points, 1800 x 1400 pixels

e2e_wl_reference
e2e_wl_enlarged first $N
e2e_wl_enlarged drawn $N

export XDG_RUNTIME_DIR="$E2E_DIR/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
e2e_spawn "$E2E_DIR/weston.txt" weston --backend=x11-backend.so --socket=kivrel-scale --use-pixman --idle-time=0 \
    --scale=$N --width=$OUT_W --height=$OUT_H
e2e_wait_socket "$XDG_RUNTIME_DIR/kivrel-scale" 10 && OUT=$(e2e_wait_for 10 e2e_weston_window) ||
    { echo "FAIL: weston did not start"; cat "$E2E_DIR/weston.txt"; exit 1; }
e2e_client_origin "$OUT"
OX=$CX OY=$CY
xdotool mousemove $AWAY_X $AWAY_Y

# kivrel logs the Wayland events it receives (WAYLAND_DEBUG=client): where it has the pointer.
LOG=$E2E_DIR/kivrel-wayland.txt
e2e_spawn "$LOG" env -u SDL_VIDEODRIVER -u KIVREL_SCALE "${E2E_WL_SANITIZERS[@]}" WAYLAND_DEBUG=client \
    WAYLAND_DISPLAY=kivrel-scale "$KIVREL_BIN"
KIVREL_PID=$E2E_LAST_PID

shoot() { import -silent -window root -crop $((OUT_W * N))x$((OUT_H * N))+$OX+$OY +repage "$E2E_DIR/shot.png"; }
e2e_wl_wait_frame shoot first $N 20
cp "$E2E_DIR/shot.png" "$E2E_DIR/first.png"
e2e_check "the first frame on weston at scale 2 is the X11 one enlarged 2 x 2 by whole pixels" test -n "$FOUND"
[ -n "$FOUND" ] || { cat "$E2E_DIR/kivrel-wayland.txt"; e2e_finish; }
read -r FX FY <<<"$FOUND"
echo "client area at $FX,$FY in weston's output (screen pixels)"

# A client point (in points) as an X screen point: the middle of its N x N block. weston's pointer
# follows the X pointer's steps, so each use starts by entering its output afresh from outside.
at() { echo $((OX + FX + N * $1 + N / 2)) $((OY + FY + N * $2 + N / 2)); }
enter() { xdotool mousemove $AWAY_X $AWAY_Y; }
# The pointer to the bottom right corner of weston's output, off kivrel's window, so no cursor is shot.
park() { enter; xdotool mousemove $((OX + N * OUT_W - 4)) $((OY + N * OUT_H - 4)); }
enter
xdotool mousemove $(at $E2E_WL_TOOL_X $E2E_WL_TOOL_Y) click 1
enter
xdotool mousemove $(at $E2E_WL_PRESS_X $E2E_WL_PRESS_Y) mousedown 1
xdotool mousemove $(at $E2E_WL_RELEASE_X $E2E_WL_RELEASE_Y) mouseup 1
park
drawn_here() { shoot && [ "$(e2e_wl_find "$E2E_DIR/shot.png" drawn $N)" = "$FX $FY" ]; }
drawn() { e2e_wait_for 5 drawn_here; }
e2e_check "the drag drew the frame of the same cells as on X11, at 2 x 2 (0 pixels differ)" drawn
cp "$E2E_DIR/shot.png" "$E2E_DIR/drawn.png"

# The cursor over an empty part of the canvas (cell (30, 20)).
enter
xdotool mousemove $(at 488 364)
# The cursor's pixels are there once the shot around the pointer holds more than the canvas's white.
cursor_shown() { shoot && e2e_wl_crisp_cursor "$E2E_DIR/shot.png" $((FX + N * 488)) $((FY + N * 364)) $N >/dev/null; }
e2e_wait_for 5 cursor_shown
cp "$E2E_DIR/shot.png" "$E2E_DIR/cursor.png"
e2e_check "the canvas's cursor is drawn at whole pixels" \
    e2e_wl_crisp_cursor "$E2E_DIR/cursor.png" $((FX + N * 488)) $((FY + N * 364)) $N

# The bell, rung through the session's X server (no Wayland protocol rings one): € has no code page 932
# form, so pasting it into the character box is refused with a beep.
if [ -n "${BELL_WATCH_BIN:-}" ] && command -v wl-copy >/dev/null; then
    e2e_spawn "$E2E_DIR/bells.txt" "$BELL_WATCH_BIN"
    e2e_wait_line "$E2E_DIR/bells.txt" '^ready' 10 >/dev/null
    e2e_spawn "$E2E_DIR/wl-copy.txt" env WAYLAND_DISPLAY=kivrel-scale wl-copy --foreground "€"
    offered() { [ "$(WAYLAND_DISPLAY=kivrel-scale timeout 5 wl-paste --no-newline 2>/dev/null)" = "€" ]; }
    e2e_wait_for 5 offered || echo "  wl-copy did not offer €"
    xdotool windowfocus --sync "$OUT"   # the X keyboard goes to weston
    enter
    # The character box's field, once kivrel has the pointer there (the middle of the point's block).
    xdotool mousemove $(at $((4 * 40 + 10)) 18)
    e2e_wl_wait_pointer "$LOG" $((4 * 40 + 10)).5 18.5
    xdotool click 1
    xdotool key --delay 40 End BackSpace BackSpace BackSpace ctrl+v
    e2e_check "a character refused on Wayland rings the bell" eval 'e2e_wait_line "$E2E_DIR/bells.txt" "^bell" 5 >/dev/null'
else
    e2e_fail "the bell's check needs kivrel_bell_watch and wl-copy"
fi

enter
xdotool mousemove $(at 20 18) click 1   # 終
e2e_wait_exit "$KIVREL_PID" 10
e2e_check "the quit button ends kivrel with status 0" test "$E2E_STATUS" = 0

# No compositor at WAYLAND_DISPLAY: kivrel opens on X11 instead.
e2e_spawn "$E2E_DIR/kivrel-fallback.txt" env -u SDL_VIDEODRIVER WAYLAND_DISPLAY=kivrel-none KIVREL_SCALE=1 "$KIVREL_BIN"
pid=$E2E_LAST_PID
e2e_check "with no compositor at WAYLAND_DISPLAY the window opens on X11" \
    eval 'timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null'
e2e_end "$pid"
e2e_finish
