#!/bin/bash
# SPDX-License-Identifier: MIT
# Shift held before the press erases on native Wayland, under weston (its X11 backend on Xvfb, as in
# kivrel_wayland.sh), wherever the keyboard focus was when Shift went down: the character box at
# start-up, after choosing from its list or typing into it, the 消 button, and another program's window
# (weston gives the keyboard back to kivrel when that program ends). Not Shift held while the about box's
# OK closes it: weston 10 gives the keyboard to no window once a dialog closes, not even to the window
# then clicked (see the README). The about box is opened and closed, then the keyboard taken by another
# program and given back, three times: kivrel must live on (SDL 2.26 read the closed box's freed window
# in libdecor's configure callback and crashed, until the display kept closed windows hidden). The pen
# presses on cell (0, ROW) with Shift held; once the erase cursor shows (it reaches into the blank row
# above, the pen's does not), the drag goes on to (11, ROW), and cells 1 to 11 must stay blank. Also the
# display reads weston's repeat (400 ms, 40 a second) from the seat.
# shellcheck disable=SC2046  # at and cell_xy print "X Y", split into two arguments on purpose
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_shift_held_wayland
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${IMAGE_FIND_BIN:?IMAGE_FIND_BIN must name the picture finder}"
: "${PROBE_BIN:?PROBE_BIN must name the kivrel_display_probe binary}"
for t in weston weston-simple-shm; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
e2e_start_xvfb
e2e_start_load
export LC_ALL=C.UTF-8
OUT_W=900 OUT_H=700 AWAY_X=1000 AWAY_Y=750
WAYLAND_ASAN=${ASAN_OPTIONS:-}   # as in kivrel_wayland.sh: the Wayland libraries keep memory to the end
[ "${E2E_SANITIZED:-0}" = 1 ] && WAYLAND_ASAN="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The first frame on X11, to find kivrel's client area in weston's output.
xdotool mousemove $AWAY_X $AWAY_Y
e2e_spawn "$E2E_DIR/kivrel-x11.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
pid=$E2E_LAST_PID
WID=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
[ -n "$WID" ] || { echo "FAIL: no window on X11"; exit 1; }
sleep 0.5
e2e_capture "$WID" "$E2E_DIR/x11.png"
# ... and the about box's, to find it in weston's output.
e2e_client_origin "$WID"
xdotool mousemove $((CX + 100)) $((CY + 18)) click 1   # ｉ
ABOUT=$(e2e_wait_name '^バージョン情報$' 10) || { echo "FAIL: ｉ showed no about box on X11"; exit 1; }
xdotool mousemove $AWAY_X $AWAY_Y
sleep 0.5
e2e_capture "$ABOUT" "$E2E_DIR/about-x11.png"
e2e_end "$pid"
read -r W H < <(identify -format '%w %h' "$E2E_DIR/x11.png")
convert "$E2E_DIR/x11.png" "rgb:$E2E_DIR/x11.rgb"
read -r AW AH < <(identify -format '%w %h' "$E2E_DIR/about-x11.png")
convert "$E2E_DIR/about-x11.png" "rgb:$E2E_DIR/about-x11.rgb"

export XDG_RUNTIME_DIR="$E2E_DIR/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
SOCKET=kivrel-shift
e2e_spawn "$E2E_DIR/weston.txt" weston --backend=x11-backend.so --socket=$SOCKET --use-pixman --idle-time=0 \
    --width=$OUT_W --height=$OUT_H
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$SOCKET" ] || { echo "FAIL: weston did not start"; cat "$E2E_DIR/weston.txt"; exit 1; }
OUTPUT=$(timeout 10 xdotool search --sync --onlyvisible --class weston | head -n1)
e2e_client_origin "$OUTPUT"
OX=$CX OY=$CY
xdotool windowfocus --sync "$OUTPUT"
xdotool mousemove $AWAY_X $AWAY_Y
wayland() { env ASAN_OPTIONS="$WAYLAND_ASAN" WAYLAND_DISPLAY=$SOCKET SDL_VIDEODRIVER=wayland KIVREL_SCALE=1 "$@"; }

# ---- The seat's repeat, as the probe's display reads it.
e2e_spawn "$E2E_DIR/probe.txt" wayland "$PROBE_BIN" "$E2E_DIR/probe.png"
PROBE_PID=$E2E_LAST_PID
e2e_wait_line "$E2E_DIR/probe.txt" '^focus 1' 10 >/dev/null
xdotool key r
e2e_check "the display reads weston's repeat from the seat: 400 ms, then every 25 ms" \
    eval 'e2e_wait_line "$E2E_DIR/probe.txt" "^keyrepeat on 400 25$" 5 >/dev/null'
e2e_end "$PROBE_PID"
xdotool mousemove $((OX + OUT_W - 5)) $((OY + OUT_H - 5))   # as park below does
sleep 0.2
xdotool mousemove $AWAY_X $AWAY_Y

shot() {
    import -window root -crop ${OUT_W}x$OUT_H+$OX+$OY +repage "$E2E_DIR/$1.png"
    convert "$E2E_DIR/$1.png" "rgb:$E2E_DIR/$1.rgb"
}
# start_kivrel NAME: kivrel on weston; CX CY its client area in weston's output, found by its first frame.
start_kivrel() {
    local found=
    e2e_spawn "$E2E_DIR/kivrel-$1.txt" wayland "$KIVREL_BIN"
    KIVREL_PID=$E2E_LAST_PID
    for _ in $(seq 50); do
        shot first
        found=$("$IMAGE_FIND_BIN" "$E2E_DIR/first.rgb" $OUT_W $OUT_H "$E2E_DIR/x11.rgb" "$W" "$H") && break
        sleep 0.2
    done
    [ -n "$found" ] || { echo "FAIL: kivrel's window not found in weston's output"; cat "$E2E_DIR/kivrel-$1.txt"; exit 1; }
    read -r CX CY <<<"$found"
}
quit_kivrel() {   # with 終
    enter
    click_at 20 18
    e2e_wait_exit "$KIVREL_PID" 10
    e2e_check "$1: 終 ends kivrel with status 0" test "$E2E_STATUS" = 0
}
at() { echo $((OX + CX + $1)) $((OY + CY + $2)); }
enter() { xdotool mousemove $AWAY_X $AWAY_Y; sleep 0.1; }   # weston's pointer follows the X pointer's steps
# weston's pointer stays where the X pointer left its output: left in a corner kivrel's window does not reach.
park() { xdotool mousemove $((OX + OUT_W - 5)) $((OY + OUT_H - 5)); sleep 0.2; enter; }
click_at() { xdotool mousemove $(at "$1" "$2"); sleep 0.2; xdotool click 1; sleep 0.3; }
pixel() { e2e_pixel "$E2E_DIR/$1.png" $((CX + $2)) $((CY + $3)); }

# erase_cursor ROW: the erase cursor shows at the pointer, which is just inside the top of row ROW: it
# covers pixels of the blank row above, where the pen's cursor (all below its hot spot) leaves white.
erase_cursor() {
    local y
    shot pointer
    for y in $((36 + $1 * 16 - 9)) $((36 + $1 * 16 - 6)) $((36 + $1 * 16 - 3)); do
        [ "$(pixel pointer 8 "$y")" != FFFFFF ] && return 0
        [ "$(pixel pointer 12 "$y")" != FFFFFF ] && return 0
    done
    return 1
}
# shift_drag ROW [held]: as in kivrel_shift_held.sh.
shift_drag() {
    local c
    enter
    xdotool mousemove $(at 8 $((36 + $1 * 16 + 2)))
    sleep 0.2
    [ "$2" = held ] || xdotool keydown shift
    sleep 0.5
    xdotool mousedown 1
    for _ in $(seq 40); do erase_cursor "$1" && break; sleep 0.05; done
    for c in $(seq 11); do xdotool mousemove $(at $((c * 16 + 8)) $((36 + $1 * 16 + 8))); sleep 0.03; done
    xdotool mouseup 1
    xdotool keyup shift
    sleep 0.3
    park
}
row_blank() {
    local c bad=""
    shot "row$1"
    for c in $(seq 11); do [ "$(pixel "row$1" $((c * 16 + 8)) $((36 + $1 * 16 + 8)))" = FFFFFF ] || bad="$bad $c"; done
    [ -z "$bad" ] && return 0
    echo "  row $1: cells$bad are drawn, not blank (see $E2E_DIR/row$1.png)"
    return 1
}

start_kivrel focus-inside
shift_drag 2
e2e_check "Shift held with the focus in the box at start-up erases from the first repeat after the press" row_blank 2

enter
click_at 211 18   # the list's button
click_at 180 66   # its third character, ┃
shift_drag 4
e2e_check "... after choosing a character from the list" row_blank 4

enter
click_at 180 18
xdotool key --delay 40 End BackSpace BackSpace x
sleep 0.3
shift_drag 6
e2e_check "... after typing into the box" row_blank 6

enter
click_at 60 18   # 消
shift_drag 8
e2e_check "... after 消" row_blank 8

# about_shows: the about box is in weston's output; AX AY its client area there.
about_shows() {
    local found
    shot about
    found=$("$IMAGE_FIND_BIN" "$E2E_DIR/about.rgb" $OUT_W $OUT_H "$E2E_DIR/about-x11.rgb" "$AW" "$AH") || return 1
    read -r AX AY <<<"$found"
}
open_about() {   # ｉ, and the about box shown, five seconds at most
    enter
    click_at 100 18
    E2E_POLL=0.2 e2e_wait_for 5 about_shows && return 0
    echo "  ｉ showed no about box (see $E2E_DIR/about.png)"
    return 1
}
about_gone() { ! about_shows; }
about_closed() {
    E2E_POLL=0.2 e2e_wait_for 5 about_gone && return 0
    echo "  the about box did not close (see $E2E_DIR/about.png)"
    return 1
}
e2e_check "ｉ shows the about box" open_about
xdotool mousemove $((OX + AX + 150)) $((OY + AY + 126))   # OK, in the middle of the button
sleep 0.2
xdotool click 1
e2e_check "... and its OK closes it" about_closed

alive() {   # alive ROUNDS: kivrel still runs after ROUNDS rounds
    kill -0 "$KIVREL_PID" 2>/dev/null && return 0
    wait "$KIVREL_PID"
    echo "  kivrel ended after $1 round(s), with status $? (see $E2E_DIR/kivrel-focus-inside.txt)"
    return 1
}
about_then_focus() {
    local n
    for n in 1 2 3; do
        alive $((n - 1)) || return 1
        open_about || return 1
        xdotool key Return   # its OK has the focus
        about_closed || return 1
        e2e_spawn "$E2E_DIR/other-about$n.txt" env WAYLAND_DISPLAY=$SOCKET weston-simple-shm
        sleep 1
        e2e_end "$E2E_LAST_PID"
    done
    sleep 0.5
    alive 3
}
e2e_check "the about box opened and closed, then the keyboard taken and given back, three times: kivrel lives on" \
    about_then_focus

quit_kivrel "the focus inside kivrel"

# A fresh kivrel for the other program, as a user would start it with Shift held elsewhere.
park
start_kivrel focus-outside
# Another program takes the keyboard; Shift goes down there; it ends, and weston gives the keyboard back.
e2e_spawn "$E2E_DIR/other.txt" env WAYLAND_DISPLAY=$SOCKET weston-simple-shm
OTHER_PID=$E2E_LAST_PID
sleep 1
xdotool keydown shift
sleep 0.3
e2e_end "$OTHER_PID"
shift_drag 2 held
e2e_check "... with Shift pressed while another program had the keyboard" row_blank 2

quit_kivrel "the focus from another program"
e2e_finish
