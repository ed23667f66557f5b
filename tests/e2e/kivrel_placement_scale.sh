#!/bin/bash
# SPDX-License-Identifier: MIT
# Where kivrel's main window goes and how large it is drawn. On a 640 x 480 screen without a window
# manager the whole window is on the screen, and its size hints ask for no position; under openbox the
# window manager places it. On a 2560 x 1600 screen KIVREL_SCALE picks the scale, never more than the work
# area holds, and an invalid value is reported in one line on stderr and ignored. Runs under CPU load.
source "$(dirname "$0")/e2e_lib.bash"
e2e_setup kivrel_placement_scale
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
declare -F e2e_start_load >/dev/null && e2e_start_load
# Under the leak checker, only a real leak may add lines to stderr.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# start_kivrel NAME ENV...: starts kivrel with the environment given; sets PID and WID (its main window).
start_kivrel() {
    local name=$1
    shift
    env "$@" "$KIVREL_BIN" >"$E2E_DIR/$name.out" 2>"$E2E_DIR/$name.err" &
    PID=$!
    E2E_PIDS+=($PID)
    WID=$(timeout 20 xdotool search --sync --onlyvisible --pid "$PID" 2>/dev/null | head -n1)
    [ -n "$WID" ] || { echo "  $name: no window"; cat "$E2E_DIR/$name.err"; return 1; }
}
stop_kivrel() {   # ends it with SIGTERM and waits for it
    kill -TERM "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
}
# The client area on the screen: "X Y WIDTH HEIGHT".
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
no_position_hints() {   # xprop prints "program specified location" / "user specified location" when set
    xprop -id "$1" WM_NORMAL_HINTS >"$E2E_DIR/hints.txt"
    ! grep -Eq 'specified location' "$E2E_DIR/hints.txt" || { cat "$E2E_DIR/hints.txt"; return 1; }
}

# ---- A 640 x 480 screen ----
e2e_start_xvfb 640x480
on_screen() {
    start_kivrel vga KIVREL_SCALE=1 || return 1
    read -r x y w h <<<"$(geometry "$WID")"
    echo "  window at $x, $y, $w x $h"
    no_position_hints "$WID" || { stop_kivrel; return 1; }
    stop_kivrel
    [ "$w" = 640 ] && [ "$h" = 436 ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 640 ] &&
        [ $((y + h)) -le 480 ]
}
e2e_check "without a window manager the whole window is on a 640 x 480 screen, no position asked" on_screen

placed_by_openbox() {
    command -v openbox >/dev/null || { echo "  openbox is not installed (tools/deps.sh test)"; return 1; }
    openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
    local wm=$! i
    E2E_PIDS+=($wm)
    for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
    start_kivrel managed KIVREL_SCALE=1 || return 1
    for i in $(seq 50); do xprop -id "$WID" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break; sleep 0.1; done
    read -r x y w h <<<"$(geometry "$WID")"
    local left right top bottom
    IFS=', ' read -r left right top bottom <<<"$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed 's/.*= *//')"
    echo "  window at $x, $y, $w x $h under openbox, frame $left, $right, $top, $bottom"
    stop_kivrel
    kill "$wm"
    wait "$wm" 2>/dev/null
    # The program asked for 28, 48, which it keeps on the screen as 0, 44: openbox chose the place itself,
    # and the frame is on the screen (openbox narrows a window as wide as the screen by its border).
    [ -n "$bottom" ] && [ "$x $y" != "28 48" ] && [ "$x $y" != "0 44" ] && [ $((x - left)) -ge 0 ] &&
        [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le 640 ] && [ $((y + h + bottom)) -le 480 ]
}
e2e_check "openbox places the window itself, its frame on the screen" placed_by_openbox
kill "$E2E_XVFB_PID"
wait "$E2E_XVFB_PID" 2>/dev/null
E2E_XVFB_PID=

# ---- A 2560 x 1600 screen ----
e2e_start_xvfb 2560x1600
scale_case() {   # scale_case NAME WIDTH HEIGHT WARNING-REGEX|"" ENV...
    local name=$1 want="$2 $3" warning=$4
    shift 4
    start_kivrel "$name" "$@" || return 1
    read -r x y w h <<<"$(geometry "$WID")"
    stop_kivrel
    echo "  $*: $w x $h; stderr: $(cat "$E2E_DIR/$name.err")"
    [ "$w $h" = "$want" ] || return 1
    if [ -z "$warning" ]; then
        [ ! -s "$E2E_DIR/$name.err" ]
    else
        [ "$(wc -l <"$E2E_DIR/$name.err")" = 1 ] && grep -Eq "$warning" "$E2E_DIR/$name.err"
    fi
}
e2e_check "KIVREL_SCALE=2 draws at 2" scale_case s2 1280 872 "" KIVREL_SCALE=2
e2e_check "KIVREL_SCALE=8 is lowered to 3, the largest the work area holds, with one line on stderr" \
    scale_case s8 1920 1308 'KIVREL_SCALE=8 does not fit .*scale 3$' KIVREL_SCALE=8
for bad in 0 -1 abc 100; do
    e2e_check "KIVREL_SCALE=$bad is reported in one line and ignored" \
        scale_case "bad$bad" 640 436 "KIVREL_SCALE=$bad is not a whole number" KIVREL_SCALE=$bad
done
e2e_check "... and GDK_SCALE decides in its place" \
    scale_case bad-gdk 1280 872 "KIVREL_SCALE=abc is not" KIVREL_SCALE=abc GDK_SCALE=2
e2e_finish
