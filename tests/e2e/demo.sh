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
: "${X11_TOOL_BIN:?X11_TOOL_BIN must name kivrel_x11_tool}"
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

# play WID X Y SCALE: the scenario through xdotool, client coordinates on the last physical pixel of each
# scaled square (so the scaling back is checked to round down); each step once the program has handled
# the one before (it answers a ping), as a person's next step follows what the last one showed: the
# text typed after the click into the edit box, once the focus and the input method are there.
play() {
    local wid=$1 ox=$2 oy=$3 s=$4 verb a b
    while read -r verb a b; do
        case "$verb" in
            ''|'#'*) continue ;;
            move) xdotool mousemove $((ox + a * s + s - 1)) $((oy + b * s + s - 1)) ;;
            click) xdotool mousemove $((ox + a * s + s - 1)) $((oy + b * s + s - 1)) click 1 ;;
            down) xdotool mousedown 1 ;;
            up) xdotool mouseup 1 ;;
            type) xdotool type --delay 40 "$a" ;;
            key) xdotool key "$a" ;;
            *) e2e_fail "unknown scenario verb $verb"; return ;;
        esac
        e2e_caught_up "$wid" || { e2e_fail "the demo did not answer a ping after '$verb $a $b'"; return; }
    done <"$SCENARIO"
}

# clipboard_is FILE: the clipboard, saved in FILE, is the headless run's.
clipboard_is() { xclip -o -selection clipboard >"$1" 2>/dev/null && cmp -s "$1" "$E2E_DIR/clip-want.txt"; }

run_demo() {
    local s=$1 dir="$E2E_DIR/scale$1"
    mkdir -p "$dir"
    echo "== scale $s"
    KIVREL_SCALE=$s "$DEMO_BIN" >"$dir/out.txt" 2>"$dir/err.txt" &
    local pid=$!
    E2E_PIDS+=("$pid")
    local wid
    wid=$(e2e_wait_name '^kivrel demo$' 10) || { e2e_fail "no demo window at scale $s"; cat "$dir/err.txt"; return; }
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    e2e_check "client area $((320 * s)) x $((200 * s))" test "$WIDTH x $HEIGHT" = "$((320 * s)) x $((200 * s))"
    e2e_check "client area placed at ($((60 * s)), $((50 * s)))" test "$X,$Y" = "$((60 * s)),$((50 * s))"
    e2e_caught_up "$wid" || e2e_fail "the demo did not answer a ping"
    play "$wid" "$X" "$Y" "$s"
    # The scenario ends with Copy: once the clipboard holds the text, the rest has been handled too.
    e2e_wait_for 10 clipboard_is "$dir/clip.txt"
    e2e_check "clipboard equals the headless clipboard, with LF" cmp "$dir/clip.txt" "$E2E_DIR/clip-want.txt"
    local want="$E2E_DIR/headless.png"
    if [ "$s" != 1 ]; then convert "$want" -sample "$((s * 100))%" "$dir/want.png"; want="$dir/want.png"; fi
    # The last repaint (the button coming up) may still be on its way.
    e2e_check "window equals the headless frame, pixel for pixel" e2e_wait_shown "$wid" "$dir/screen.png" "$want" 5
    # The Close button; at scale 2 the desktop's close request instead (the window closes as on Close).
    if [ "$s" = 2 ] && [ -n "$X11_TOOL_BIN" ]; then
        "$X11_TOOL_BIN" close "$wid"
    else
        xdotool mousemove $((X + 112 * s)) $((Y + 20 * s)) click 1
    fi
    e2e_wait_exit "$pid" 5
    [ "$E2E_STATUS" = timeout ] && e2e_end "$pid"
    e2e_check "closing ends the program with exit code 0" test "$E2E_STATUS" = 0
}

run_demo 1
run_demo 2
e2e_finish
