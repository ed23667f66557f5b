#!/bin/bash
# SPDX-License-Identifier: MIT
# The desktop display alone, under Xvfb, at scale 1 and 2: the presented frame reaches the screen pixel for
# pixel, a one-cell change uploads one cell, a drag leaving the window keeps its client coordinates (also
# while another window holds the keyboard focus), Shift is its own key, typed text arrives as UTF-8, the
# clipboard carries LF text up to the NUL, a window uncovered by a dialog shows its frame again, and a
# resize or move by the desktop is reported in unscaled pixels; Xft.dpi 192 on the desktop means scale 2.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup display_probe
: "${PROBE_BIN:?PROBE_BIN must name the kivrel_display_probe binary}"
e2e_start_xvfb 1280x960   # holds the program's 640 x 480 screen at scale 2, the largest tested
e2e_map_chars '日é'   # the characters typed below, on keys of their own

floordiv() { local v=$1 d=$2; if [ "$v" -ge 0 ]; then echo $((v / d)); else echo $(( -((-v + d - 1) / d) )); fi; }

# expect REGEX DESCRIPTION: a line of the probe's output matches (waiting a little for it).
expect() { e2e_check "$2" e2e_wait_quiet "$OUT" "$1"; }
e2e_wait_quiet() { e2e_wait_line "$1" "$2" 5 >/dev/null || { echo "  no line matches /$2/; last lines:"; tail -n5 "$1"; return 1; }; }

# The main window shows, within 5 s, a frame the probe wrote, scaled by pixel repetition.
expect_frame() {
    local want="$1" got="$DIR/$2"
    if [ "$S" != 1 ]; then convert "$want" -sample "$((S * 100))%" "$DIR/want-$2"; want="$DIR/want-$2"; fi
    e2e_check "$3" e2e_wait_shown "$XID" "$got" "$want" 5
}

run_probe() {
    S=$1
    DIR="$E2E_DIR/scale$S"
    OUT="$DIR/out.txt"
    mkdir -p "$DIR"
    echo "== scale $S"
    KIVREL_SCALE=$S "$PROBE_BIN" "$DIR/frame.png" >"$OUT" 2>"$DIR/err.txt" &
    PROBE_PID=$!
    E2E_PIDS+=("$PROBE_PID")
    local ready
    ready=$(e2e_wait_line "$OUT" '^ready ' 10) || { e2e_fail "probe did not start"; cat "$DIR/err.txt"; return; }
    XID=$(echo "$ready" | cut -d' ' -f2)
    expect "^ready $XID scale $S\$" "the display uses scale $S"
    e2e_wait_line "$OUT" '^focus 1' 5 >/dev/null
    expect_frame "$DIR/frame.png" first.png "first frame on screen, pixel for pixel"

    # Client (10, 10) at the last physical pixel of its scaled square; then out past the top left.
    local ox=$((50 * S)) oy=$((40 * S))
    local px=$((ox + 10 * S + S - 1)) py=$((oy + 10 * S + S - 1))
    xdotool mousemove $px $py
    expect "^move 1 10 10 $((px / S)) $((py / S))\$" "pointer in the window maps to client (10, 10)"
    xdotool mousedown 1
    expect "^down 1 10 10 " "button down in client coordinates"
    local qx=$((ox - 3)) qy=$((oy - 1))
    local rx ry
    rx=$(floordiv -3 $S)
    ry=$(floordiv -1 $S)
    xdotool mousemove $qx $qy
    expect "^move 1 $rx $ry $(floordiv $qx $S) $(floordiv $qy $S)\$" "drag out past the top left: ($rx, $ry)"
    xdotool mousemove 1000 700
    expect "^move 1 $(((1000 - ox) / S)) $(((700 - oy) / S)) " "drag out past the bottom right"
    xdotool mouseup 1
    expect "^up 1 $(((1000 - ox) / S)) $(((700 - oy) / S)) " "release outside, in client coordinates"

    check_cursor
    xdotool key p
    expect "^presented $((16 * 16 * 4 * S * S))\$" "a one-cell change uploads one cell"
    expect_frame "$DIR/frame-cell.png" cell.png "changed cell on screen, pixel for pixel"
    [ "$S" = 1 ] && run_desktop_checks
    xdotool windowsize "$XID" $((260 * S)) $((180 * S))
    expect "^resized 1 260 180\$" "a resize by the desktop reports the new client size"
    expect '^repainted$' "the probe repainted at the new size"
    expect_frame "$DIR/frame-resized.png" resized.png "the resized window shows the new frame"
    xdotool windowmove "$XID" $((300 * S)) $((200 * S))
    expect "^moved 1 300 200\$" "a move by the desktop reports the new position"
    if [ "$S" = 2 ] && [ -n "$X11_TOOL_BIN" ]; then
        "$X11_TOOL_BIN" close "$XID"
        expect '^close 1$' "the desktop's close request arrives (the probe then ends)"
    else
        xdotool key q
    fi
    e2e_wait_exit "$PROBE_PID" 5
    e2e_check "the probe ends with exit code 0" test "$E2E_STATUS" = 0
}

# The probe's cross cursor (16 x 16, hot spot 7,7): a black bar across row 7, a white bar down column 7,
# and its top left pixel meant to invert the screen, which X11 shows opaque black.
check_cursor() {
    [ -n "$X11_TOOL_BIN" ] || { echo "  (no kivrel_x11_tool: cursor not checked)"; return; }
    {
        echo "size $((16 * S)) $((16 * S)) hot $((7 * S)) $((7 * S))"
        local y row
        for y in $(seq 0 15); do
            row='.......W........'
            [ $y = 0 ] && row='B......W........'
            [ $y = 7 ] && row='BBBBBBBWBBBBBBBB'
            row=$(sed "s/./$(printf '&%.0s' $(seq $S))/g" <<<"$row")
            for _ in $(seq $S); do echo "$row"; done
        done
    } >"$DIR/cursor-want.txt"
    xdotool mousemove $((50 * S + 60 * S)) $((40 * S + 60 * S))
    xdotool key k
    expect '^keydown 1 75$' "the probe was asked for its cursor"
    e2e_wait_cursor "$DIR/cursor-want.txt" 2
    e2e_cursor >"$DIR/cursor-got.txt" 2>&1
    e2e_check "the cursor from AND/XOR masks, inverting pixels opaque black" \
        cmp "$DIR/cursor-got.txt" "$DIR/cursor-want.txt"
}

run_desktop_checks() {
    e2e_check "the title reaches the desktop as UTF-8" \
        grep -qF '_NET_WM_NAME(UTF8_STRING) = "kivrel probe 試験"' <<<"$(xprop -id "$XID" _NET_WM_NAME)"
    xdotool key shift+a
    expect '^keydown 1 16 shift$' "Shift arrives as its own key"
    expect '^keydown 1 65 shift$' "A arrives with the Shift flag"

    xdotool key b
    expect '^beeped$' "the bell returns at once (Xvfb has no bell to hear)"
    xdotool key c
    expect '^published$' "the probe published its text"
    printf 'line1\nline2 \xe6\x97\xa5\xe6\x9c\xac' >"$DIR/clip-want"
    xclip -o -selection clipboard >"$DIR/clip-got" 2>&1
    e2e_check "clipboard: UTF-8, LF, cut at the NUL" cmp "$DIR/clip-got" "$DIR/clip-want"

    # A dialog takes the keyboard focus; a drag on the main window must still be reported for it.
    xdotool mousemove 20 20
    xdotool key d
    expect '^focus 2$' "the dialog takes the focus"
    local dialog props
    dialog=$(e2e_wait_line "$OUT" '^dialog ' 5 | cut -d' ' -f2)
    props=$(xprop -id "$dialog" WM_TRANSIENT_FOR WM_NORMAL_HINTS 2>&1)
    e2e_check "the dialog is transient for the main window" \
        grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$XID")\$" <<<"$props"
    e2e_check "the fixed-size dialog cannot be resized or maximized (minimum = maximum)" \
        bash -c "grep -q 'minimum size: 80 by 60' <<<'$props' && grep -q 'maximum size: 80 by 60' <<<'$props'"
    xdotool mousemove 70 60
    xdotool mousedown 1
    expect '^down 1 20 20 70 60 0$' "press on the main window while the dialog has the focus"
    xdotool mousemove 30 30
    expect '^move 1 -20 -10 30 30$' "drag out of the main window stays with it"
    xdotool mouseup 1
    xdotool key h
    # SDL now and then loses its pointer grab in this drag, and with it the release; the display then
    # reports the release when it moves the focus (here: when the dialog hides).
    expect '^up 1 -20 -10 30 30 0$' "the drag ends with a release for the main window"
    expect '^focus 1$' "hiding the dialog gives the focus back to its owner"
    expect_frame "$DIR/frame-cell.png" uncovered.png "the uncovered window shows its frame again"

    xdotool key t
    expect '^text input on$' "the probe turned text input on"
    xdotool type --delay 40 'a日é'
    expect '^text 1 a$' "typed ASCII arrives as text"
    expect '^text 1 日$' "typed kanji arrives as UTF-8 text"
    expect '^text 1 é$' "typed accented letter arrives as UTF-8 text"
}

# The desktop's own resolution: Xft.dpi 192 in the resource database means scale 2.
desktop_scale() {
    echo "== Xft.dpi 192"
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.antialias:\t1\nXft.dpi:\t192\n')"
    OUT="$E2E_DIR/dpi.txt"
    env -u KIVREL_SCALE -u GDK_SCALE "$PROBE_BIN" "$E2E_DIR/dpi.png" >"$OUT" 2>&1 &
    local pid=$!
    E2E_PIDS+=("$pid")
    expect '^ready [0-9]+ scale 2$' "Xft.dpi 192 gives scale 2"
    kill $pid
    xprop -root -remove RESOURCE_MANAGER
}

run_probe 1
run_probe 2
desktop_scale
e2e_finish
