#!/bin/bash
# SPDX-License-Identifier: MIT
# kivrel on native Wayland when its compositor goes away, with the machine loaded: weston (X11 backend,
# each case on a fresh Xvfb and a fresh weston) is killed while kivrel idles and while a drag is held.
# As on X11, kivrel ends within 2 s with status 1 and one line: the connection to the display was lost.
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

fresh_server() {
    [ -n "$E2E_XVFB_PID" ] && { kill "$E2E_XVFB_PID" 2>/dev/null; wait "$E2E_XVFB_PID" 2>/dev/null; }
    e2e_start_xvfb >/dev/null
}

# The reference: kivrel's first frame on X11, to find its window in weston's output.
fresh_server
xdotool mousemove $AWAY_X $AWAY_Y
e2e_spawn "$E2E_DIR/kivrel-x11.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
pid=$E2E_LAST_PID
WID=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
[ -n "$WID" ] || { echo "FAIL: no window on X11"; cat "$E2E_DIR/kivrel-x11.txt"; exit 1; }
sleep 0.5
e2e_capture "$WID" "$E2E_DIR/x11.png"
e2e_end "$pid"
read -r W H < <(identify -format '%w %h' "$E2E_DIR/x11.png")
convert "$E2E_DIR/x11.png" "rgb:$E2E_DIR/x11.rgb"

# start_on_weston NAME: a fresh Xvfb and weston, kivrel on it, shown; sets WESTON, PID, ERR, OX OY (the
# output on the X screen) and CX CY (kivrel's client area in the output).
start_on_weston() {
    fresh_server
    xdotool mousemove $AWAY_X $AWAY_Y   # off weston's output, so its pointer stays off kivrel's window
    export XDG_RUNTIME_DIR="$E2E_DIR/xdg-$1"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    e2e_spawn "$E2E_DIR/weston-$1.txt" weston --backend=x11-backend.so --socket=$SOCKET --use-pixman \
        --idle-time=0 --width=$OUT_W --height=$OUT_H
    WESTON=$E2E_LAST_PID
    local found=
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] || { echo "  weston did not start"; cat "$E2E_DIR/weston-$1.txt"; return 1; }
    local out
    out=$(timeout 10 xdotool search --sync --onlyvisible --class weston | head -n1)
    e2e_client_origin "$out"
    OX=$CX OY=$CY
    xdotool windowfocus --sync "$out"
    xdotool mousemove $AWAY_X $AWAY_Y
    ERR="$E2E_DIR/$1.err"
    env ASAN_OPTIONS="$WAYLAND_ASAN" WAYLAND_DISPLAY=$SOCKET SDL_VIDEODRIVER=wayland KIVREL_SCALE=1 \
        "$KIVREL_BIN" >/dev/null 2>"$ERR" &
    PID=$!
    E2E_PIDS+=("$PID")
    for _ in $(seq 50); do
        import -window root -crop ${OUT_W}x$OUT_H+$OX+$OY +repage "$E2E_DIR/$1.png"
        convert "$E2E_DIR/$1.png" "rgb:$E2E_DIR/$1.rgb"
        found=$("$IMAGE_FIND_BIN" "$E2E_DIR/$1.rgb" $OUT_W $OUT_H "$E2E_DIR/x11.rgb" "$W" "$H") && break
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.2
    done
    [ -n "$found" ] || { echo "  kivrel's window did not show; stderr:"; cat "$ERR"; return 1; }
    read -r CX CY <<<"$found"
}

LOST="^kivrel: the connection to the display $SOCKET was lost\$"

# lost: weston is killed; once it has gone (its end closes the connection), kivrel ends within 2 s with
# status 1 and the one line.
lost() {
    kill "$WESTON"
    for _ in $(seq 200); do kill -0 "$WESTON" 2>/dev/null || break; sleep 0.05; done
    e2e_wait_exit "$PID" 2
    [ "$E2E_STATUS" = 1 ] && [ "$(wc -l <"$ERR")" = 1 ] && grep -qE "$LOST" "$ERR" && return 0
    echo "  status $E2E_STATUS; stderr:"
    cat "$ERR"
    [ "$E2E_STATUS" = timeout ] && e2e_end "$PID"
    return 1
}

idle() { start_on_weston idle && sleep 0.3 && lost; }
mid_drag() {
    start_on_weston drag || return 1
    local x=$((OX + CX + 5 * 16 + 8)) y=$((OY + CY + 36 + 5 * 16 + 8))
    xdotool mousemove $x $y
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    xdotool mousemove $((x + 48)) $((y + 32))
    sleep 0.2
    local ok=0
    lost || ok=1
    xdotool mouseup 1
    return $ok
}
e2e_check "weston killed while kivrel idles: one line and 1" idle
e2e_check "weston killed in the middle of a drag: one line and 1" mid_drag
e2e_finish
