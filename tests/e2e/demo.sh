#!/bin/bash
# SPDX-License-Identifier: MIT
# The demo program on Xvfb at scale 1 and 2, driven by xdotool through demo_scenario.txt (a drag that
# leaves the window, the combo box's list, text typed through the input method, the Copy button): its
# window, captured with import, equals pixel for pixel the frame of the same scenario on the headless
# display, the clipboard read by xclip equals the headless clipboard (with LF line endings), and the
# Close button (at scale 2: the desktop's close request) ends the program with exit code 0.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup demo
: "${DEMO_BIN:?DEMO_BIN must name the kivrel_demo binary}"
SCENARIO="$(dirname "$0")/demo_scenario.txt"

"$DEMO_BIN" --headless "$SCENARIO" "$E2E_DIR/headless.png" "$E2E_DIR/headless-clip.txt" ||
    { echo "FAIL: the headless run failed"; exit 1; }
# The desktop's text: LF line endings, nothing from a NUL on.
tr -d '\r' <"$E2E_DIR/headless-clip.txt" | tr '\0' '\n' | head -c "$(wc -c <"$E2E_DIR/headless-clip.txt")" \
    >"$E2E_DIR/clip-want.txt"
[ -s "$E2E_DIR/clip-want.txt" ] || e2e_fail "the headless run put nothing on the clipboard"
e2e_start_xvfb 1280x960   # holds the program's 640 x 480 screen at scale 2, the largest tested
e2e_map_chars '日本'   # the characters typed below, on keys of their own
e2e_start_load 300   # races hide on an idle machine

# play X Y SCALE: the scenario through xdotool, client coordinates on the last physical pixel of each
# scaled square (so the scaling back is checked to round down).
play() {
    local ox=$1 oy=$2 s=$3 verb a b
    while read -r verb a b; do
        case "$verb" in
            ''|'#'*) continue ;;
            move) xdotool mousemove $((ox + a * s + s - 1)) $((oy + b * s + s - 1)) ;;
            click) xdotool mousemove $((ox + a * s + s - 1)) $((oy + b * s + s - 1)) click 1 ;;
            down) xdotool mousedown 1 ;;
            up) xdotool mouseup 1 ;;
            type) sleep 0.4; xdotool type --delay 40 "$a" ;;   # after the focus has moved
            key) xdotool key "$a" ;;
            *) e2e_fail "unknown scenario verb $verb"; return ;;
        esac
        sleep 0.1
    done <"$SCENARIO"
}

run_demo() {
    local s=$1 dir="$E2E_DIR/scale$1"
    mkdir -p "$dir"
    echo "== scale $s"
    KIVREL_SCALE=$s "$DEMO_BIN" >"$dir/out.txt" 2>"$dir/err.txt" &
    local pid=$!
    E2E_PIDS+=("$pid")
    local wid
    wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^kivrel demo$' | head -n1)
    [ -n "$wid" ] || { e2e_fail "no demo window at scale $s"; cat "$dir/err.txt"; return; }
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    e2e_check "client area $((320 * s)) x $((200 * s))" test "$WIDTH x $HEIGHT" = "$((320 * s)) x $((200 * s))"
    e2e_check "client area placed at ($((60 * s)), $((50 * s)))" test "$X,$Y" = "$((60 * s)),$((50 * s))"
    sleep 0.3
    play "$X" "$Y" "$s"
    # The scenario ends with Copy: once the clipboard holds the text, the rest has been handled too.
    for _ in $(seq 50); do
        xclip -o -selection clipboard >"$dir/clip.txt" 2>/dev/null && cmp -s "$dir/clip.txt" "$E2E_DIR/clip-want.txt" && break
        sleep 0.2
    done
    e2e_check "clipboard equals the headless clipboard, with LF" cmp "$dir/clip.txt" "$E2E_DIR/clip-want.txt"
    local want="$E2E_DIR/headless.png"
    if [ "$s" != 1 ]; then convert "$want" -sample "$((s * 100))%" "$dir/want.png"; want="$dir/want.png"; fi
    # The last repaint (the button coming up) may still be on its way.
    for _ in $(seq 20); do
        e2e_capture "$wid" "$dir/screen.png"
        e2e_same_pixels "$dir/screen.png" "$want" >/dev/null && break
        sleep 0.25
    done
    e2e_check "window equals the headless frame, pixel for pixel" e2e_same_pixels "$dir/screen.png" "$want"
    # The Close button; at scale 2 the desktop's close request instead (the window closes as on Close).
    if [ "$s" = 2 ] && [ -n "$X11_TOOL_BIN" ]; then
        "$X11_TOOL_BIN" close "$wid"
    else
        xdotool mousemove $((X + 112 * s)) $((Y + 20 * s)) click 1
    fi
    local rc=none
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
    if ! kill -0 $pid 2>/dev/null; then wait $pid; rc=$?; else kill $pid; wait $pid 2>/dev/null; fi
    e2e_check "closing ends the program with exit code 0" test "$rc" = 0
}

run_demo 1
run_demo 2
e2e_finish
