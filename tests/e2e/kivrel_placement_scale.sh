#!/bin/bash
# SPDX-License-Identifier: MIT
# Where kivrel's main window goes and how large it is drawn. On a 640 x 480 screen without a window
# manager the whole window is on the screen, and its size hints ask for no position; under openbox and
# xfwm4, whose frames leave no room beside a 640 wide client, and under a manager that tells the frame
# only once it has the window, the whole client area is still on the screen. On 1280 x 1024 openbox
# places the window itself, and KIVREL_SCALE=2 under xfwm4 is lowered, the frame counted in the fit. On a 2560 x 1600 screen KIVREL_SCALE picks the scale, never more than the work
# area holds, and an invalid value is reported in one line on stderr and ignored. Runs under CPU load.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_placement_scale
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
e2e_start_load
# Under the leak checker, only a real leak may add lines to stderr.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# start_kivrel NAME ENV...: starts kivrel with the environment given; sets PID and WID (its main window).
start_kivrel() {
    local name=$1
    shift
    env "$@" "$KIVREL_BIN" >"$E2E_DIR/$name.out" 2>"$E2E_DIR/$name.err" &
    PID=$!
    E2E_PIDS+=("$PID")
    WID=$(e2e_wait_window "$PID" 20) || { echo "  $name: no window"; cat "$E2E_DIR/$name.err"; return 1; }
}
stop_kivrel() {   # ends it with SIGTERM and waits for it
    kill -TERM "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
}
geometry() { e2e_client_geometry "$@"; }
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

# A window manager ($1 ...) started, and ended again by the function's caller (wm_stop).
wm_start() {
    e2e_spawn "$E2E_DIR/wm-$(basename "$1").log" "$@"
    WM=$E2E_LAST_PID
    e2e_wait_wm || echo "  $1 did not say it runs"
}
wm_stop() {
    kill "$WM" 2>/dev/null
    wait "$WM" 2>/dev/null
    xprop -root -remove _NET_SUPPORTING_WM_CHECK
    xprop -root -remove _NET_SUPPORTED
}
# whole_on_screen WID SCREEN-W SCREEN-H: the client area is 640 x 436 and lies on the screen.
whole_on_screen() {
    local x y w h
    read -r x y w h <<<"$(geometry "$1")"
    [ "$w $h" = "$KV_CLIENT_WIDTH $KV_CLIENT_HEIGHT" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] &&
        [ $((x + w)) -le "$2" ] && [ $((y + h)) -le "$3" ]
}
# whole_client NAME SCREEN-W SCREEN-H WM-COMMAND... -- ENV...: under that manager the client area, all
# 640 x 436 of it (not narrowed to make room for the frame), lies on the screen once the manager has
# framed it.
whole_client() {
    local name=$1 sw=$2 sh=$3 cmd=() ok=0
    shift 3
    while [ "$1" != -- ]; do cmd+=("$1"); shift; done
    shift
    command -v "${cmd[0]}" >/dev/null || { echo "  ${cmd[0]} is not installed (tools/deps.sh test)"; return 1; }
    wm_start "${cmd[@]}"
    start_kivrel "$name" "$@" || { wm_stop; return 1; }
    e2e_wait_prop "$WID" _NET_FRAME_EXTENTS 5 >/dev/null
    # A place asked after the manager framed it comes a moment later.
    e2e_wait_for 2 whole_on_screen "$WID" "$sw" "$sh" || ok=1
    local x y w h
    read -r x y w h <<<"$(geometry "$WID")"
    echo "  $name: client at $x, $y, $w x $h; frame $(xprop -id "$WID" _NET_FRAME_EXTENTS | sed 's/.*= *//'); stderr: $(cat "$E2E_DIR/$name.err")"
    stop_kivrel
    wm_stop
    return $ok
}
e2e_check "under openbox the whole client area is on a 640 x 480 screen" \
    whole_client openbox 640 480 openbox --sm-disable -- KIVREL_SCALE=1
e2e_check "under xfwm4 the whole client area is on a 640 x 480 screen" \
    whole_client xfwm4 640 480 xfwm4 --replace --compositor=off -- KIVREL_SCALE=1
e2e_check "... and under a manager that tells the frame only once it has the window" \
    whole_client late-wm 640 480 "${LATE_FRAME_WM_BIN:-kivrel_late_frame_wm}" -- KIVREL_SCALE=1
e2e_stop_xvfb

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
e2e_stop_xvfb

# ---- A 1280 x 1024 screen: openbox places the window itself; KIVREL_SCALE=2 under xfwm4 is lowered.
e2e_start_xvfb 1280x1024
lowered_whole() {
    whole_client xfwm4-s2 1280 1024 xfwm4 --replace --compositor=off -- KIVREL_SCALE=2 || return 1
    grep -q "KIVREL_SCALE=2 does not fit .* with the window manager's frame" "$E2E_DIR/xfwm4-s2.err"
}
# Where the frame fits, the manager places the window itself: the program asked for no place.
placed_by_openbox() {
    wm_start openbox --sm-disable
    start_kivrel managed KIVREL_SCALE=1 || { wm_stop; return 1; }
    e2e_wait_prop "$WID" _NET_FRAME_EXTENTS 5 >/dev/null
    read -r x y w h <<<"$(geometry "$WID")"
    local left right top bottom
    IFS=', ' read -r left right top bottom <<<"$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed 's/.*= *//')"
    echo "  window at $x, $y, $w x $h under openbox, frame $left, $right, $top, $bottom"
    no_position_hints "$WID" || { stop_kivrel; wm_stop; return 1; }
    stop_kivrel
    wm_stop
    [ -n "$bottom" ] && [ "$x $y" != "28 48" ] && [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
        [ $((x + w + right)) -le 1280 ] && [ $((y + h + bottom)) -le 1024 ]
}
e2e_check "where the frame fits, openbox places the window itself, its frame on the screen" placed_by_openbox
e2e_check "KIVREL_SCALE=2 under xfwm4 on 1280 x 1024 is lowered to 1 (its frame counted), the client whole on the screen" \
    lowered_whole
e2e_finish
