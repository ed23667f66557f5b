#!/bin/bash
# SPDX-License-Identifier: MIT
# kivrel on native Wayland when its compositor goes away, with the machine loaded: weston (X11 backend,
# each case on a fresh Xvfb and a fresh weston) is killed while kivrel idles and while a drag is held.
# As on X11, kivrel ends (within 2 s on a quiet machine) with status 1 and one line: the connection to the display was lost.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_wayland_lost
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${IMAGE_FIND_BIN:?IMAGE_FIND_BIN must name the picture finder}"
command -v weston >/dev/null || { echo "SKIP: needs weston (tools/deps.sh test installs it)"; exit 77; }
export LC_ALL=C.UTF-8
e2e_start_load 300
OUT_W=900 OUT_H=700 AWAY_X=1000 AWAY_Y=750 SOCKET=kivrel-lost
# libwayland, libdecor and Mesa keep allocations to the end (see kivrel_wayland.sh): no leak check here.
WAYLAND_ASAN=${ASAN_OPTIONS:-}
[ "${E2E_SANITIZED:-0}" = 1 ] && WAYLAND_ASAN="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

fresh_server() { e2e_fresh_xvfb; }

# The reference: kivrel's first frame on X11, to find its window in weston's output.
fresh_server
e2e_x11_first_frame "$E2E_DIR/x11.png"
W=$REF_W H=$REF_H

# window_found NAME: prints where kivrel's first frame is in weston's output ("X Y"); succeeds with
# nothing printed once kivrel has ended (there is nothing more to wait for).
window_found() {
    e2e_gone "$PID" && return 0
    e2e_capture root "$E2E_DIR/$1.png" "${OUT_W}x$OUT_H+$OX+$OY" &&
        convert "$E2E_DIR/$1.png" "rgb:$E2E_DIR/$1.rgb" &&
        "$IMAGE_FIND_BIN" "$E2E_DIR/$1.rgb" $OUT_W $OUT_H "$E2E_DIR/x11.rgb" "$W" "$H"
}

# start_on_weston NAME: a fresh Xvfb and weston, kivrel on it, shown; sets WESTON, PID, ERR, OX OY (the
# output on the X screen) and CX CY (kivrel's client area in the output).
start_on_weston() {
    fresh_server
    xdotool mousemove $AWAY_X $AWAY_Y   # off weston's output, so its pointer stays off kivrel's window
    e2e_start_weston $SOCKET "$E2E_DIR/xdg-$1" --width=$OUT_W --height=$OUT_H || return 1
    WESTON=$WESTON_PID
    xdotool mousemove $AWAY_X $AWAY_Y
    ERR="$E2E_DIR/$1.err"
    env ASAN_OPTIONS="$WAYLAND_ASAN" WAYLAND_DISPLAY=$SOCKET SDL_VIDEODRIVER=wayland KIVREL_SCALE=1 \
        "$KIVREL_BIN" >/dev/null 2>"$ERR" &
    PID=$!
    E2E_PIDS+=("$PID")
    local found
    found=$(e2e_wait_for 10 window_found "$1")
    [ -n "$found" ] || { echo "  kivrel's window did not show; stderr:"; cat "$ERR"; return 1; }
    read -r CX CY <<<"$found"
}

LOST="^kivrel: the connection to the display $SOCKET was lost\$"

# lost: weston is killed; once it has gone (its end closes the connection), kivrel ends with status 1 and
# the one line (within 2 s on a quiet machine: the time is printed; 10 s are allowed, for a loaded one).
lost() {
    local start
    kill "$WESTON"
    e2e_wait_gone "$WESTON" 10
    start=${EPOCHREALTIME/./}
    e2e_wait_exit "$PID" 10
    echo "  ended $(e2e_elapsed_ms "$start") ms after weston"
    [ "$E2E_STATUS" = 1 ] && [ "$(wc -l <"$ERR")" = 1 ] && grep -qE "$LOST" "$ERR" && return 0
    echo "  status $E2E_STATUS; stderr:"
    cat "$ERR"
    [ "$E2E_STATUS" = timeout ] && e2e_end "$PID"
    return 1
}

idle() { start_on_weston idle && lost; }
# inked X Y: the screen shows ink at (X, Y).
inked() { e2e_capture root "$E2E_DIR/drag.png" && [ "$(e2e_pixel "$E2E_DIR/drag.png" "$1" "$2")" = "$KV_INK" ]; }
mid_drag() {
    start_on_weston drag || return 1
    local x=$((OX + CX + 5 * 16 + 8)) y=$((OY + CY + 36 + 5 * 16 + 8))
    # The pen's first cell drawn: kivrel has the press, and the drag goes on.
    xdotool mousemove $x $y mousedown 1
    e2e_wait_for 5 inked $x $y || { echo "  the press drew nothing"; xdotool mouseup 1; return 1; }
    xdotool mousemove $((x + 48)) $((y + 32))
    local ok=0
    lost || ok=1
    xdotool mouseup 1
    return $ok
}
e2e_check "weston killed while kivrel idles: one line and 1" idle
e2e_check "weston killed in the middle of a drag: one line and 1" mid_drag
e2e_finish
