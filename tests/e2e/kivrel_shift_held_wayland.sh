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
for t in weston weston-eventdemo; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
e2e_start_xvfb
e2e_start_load
export LC_ALL=C.UTF-8
OUT_W=900 OUT_H=700 AWAY_X=1000 AWAY_Y=750

# The first frame on X11, to find kivrel's client area in weston's output.
xdotool mousemove $AWAY_X $AWAY_Y
e2e_spawn "$E2E_DIR/kivrel-x11.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
pid=$E2E_LAST_PID
e2e_kivrel_shown "$pid" || { echo "FAIL: no window on X11"; cat "$E2E_DIR/kivrel-x11.txt"; exit 1; }
e2e_capture "$WID" "$E2E_DIR/x11.png"
# ... and the about box's, to find it in weston's output, once kivrel has drawn it.
xdotool mousemove $((CX + 100)) $((CY + 18)) click 1   # ｉ
ABOUT=$(e2e_wait_name '^バージョン情報$' 10) || { echo "FAIL: ｉ showed no about box on X11"; exit 1; }
xdotool mousemove $AWAY_X $AWAY_Y
e2e_caught_up "$ABOUT" || { echo "FAIL: kivrel does not answer on X11"; exit 1; }
e2e_capture "$ABOUT" "$E2E_DIR/about-x11.png"
e2e_end "$pid"
read -r W H < <(identify -format '%w %h' "$E2E_DIR/x11.png")
convert "$E2E_DIR/x11.png" "rgb:$E2E_DIR/x11.rgb"
read -r AW AH < <(identify -format '%w %h' "$E2E_DIR/about-x11.png")
convert "$E2E_DIR/about-x11.png" "rgb:$E2E_DIR/about-x11.rgb"

SOCKET=kivrel-shift
e2e_start_weston $SOCKET "$E2E_DIR/xdg" --width=$OUT_W --height=$OUT_H || { echo "FAIL: weston did not start"; exit 1; }
xdotool mousemove $AWAY_X $AWAY_Y
# kivrel and the other program log the Wayland events they receive (WAYLAND_DEBUG=client): where kivrel
# has the pointer, and who has the keyboard, is what the steps below wait for.
wayland() { env "${E2E_WL_SANITIZERS[@]}" WAYLAND_DISPLAY=$SOCKET SDL_VIDEODRIVER=wayland KIVREL_SCALE=1 "$@"; }

# ---- The seat's repeat, as the probe's display reads it.
e2e_spawn "$E2E_DIR/probe.txt" wayland "$PROBE_BIN" "$E2E_DIR/probe.png"
PROBE_PID=$E2E_LAST_PID
e2e_wait_line "$E2E_DIR/probe.txt" '^focus 1' 10 >/dev/null
xdotool key r
e2e_check "the display reads weston's repeat from the seat: 400 ms, then every 25 ms" \
    eval 'e2e_wait_line "$E2E_DIR/probe.txt" "^keyrepeat on 400 25$" 5 >/dev/null'
e2e_end "$PROBE_PID"
xdotool mousemove $((OX + OUT_W - 5)) $((OY + OUT_H - 5)) mousemove $AWAY_X $AWAY_Y   # as park below does

shot() { e2e_capture root "$E2E_DIR/$1.png" "${OUT_W}x$OUT_H+$OX+$OY" && convert "$E2E_DIR/$1.png" "rgb:$E2E_DIR/$1.rgb"; }
# start_kivrel NAME: kivrel on weston; CX CY its client area in weston's output, found by its first frame.
start_kivrel() {
    local found
    LOG=$E2E_DIR/kivrel-$1.txt
    e2e_spawn "$LOG" wayland env WAYLAND_DEBUG=client "$KIVREL_BIN"
    KIVREL_PID=$E2E_LAST_PID
    found=$(e2e_wait_for 10 window_found)
    [ -n "$found" ] || { echo "FAIL: kivrel's window not found in weston's output"; cat "$LOG"; exit 1; }
    read -r CX CY <<<"$found"
}
window_found() { shot first && "$IMAGE_FIND_BIN" "$E2E_DIR/first.rgb" $OUT_W $OUT_H "$E2E_DIR/x11.rgb" "$W" "$H"; }
quit_kivrel() {   # with 終
    enter
    click_at 20 18
    e2e_wait_exit "$KIVREL_PID" 10
    e2e_check "$1: 終 ends kivrel with status 0" test "$E2E_STATUS" = 0
}
at() { echo $((OX + CX + $1)) $((OY + CY + $2)); }
# enter: the pointer away, so that it enters afresh (weston places its pointer exactly where the X pointer
# enters its output, then follows the X pointer's steps).
enter() { xdotool mousemove $AWAY_X $AWAY_Y; }
# weston's pointer stays where the X pointer left its output: left in a corner kivrel's window does not
# reach (so the first frame of the next kivrel shows no cursor over it).
park() { xdotool mousemove $((OX + OUT_W - 5)) $((OY + OUT_H - 5)) mousemove $AWAY_X $AWAY_Y; }
# point X Y: the pointer to a client point of the main window, and kivrel told it is there.
point() { xdotool mousemove $(at "$1" "$2") && e2e_wl_wait_pointer "$LOG" "$1" "$2"; }
click_at() { point "$1" "$2" && xdotool click 1; }
pixel() { e2e_pixel "$E2E_DIR/$1.png" $((CX + $2)) $((CY + $3)); }
# keyboards WHAT: how many times kivrel was given the keyboard (enter) or had it taken (leave).
keyboards() { e2e_wl_events "$LOG" "wl_keyboard@[0-9]+\\.$1\\("; }

# The strip's cursor (the arrow) as weston draws it at client point (600, 18): a 24 x 24 crop there.
strip_crop() { shot strip && convert "$E2E_DIR/strip.png" -crop 24x24+$((CX + 596))+$((CY + 14)) +repage "$E2E_DIR/$1.png"; }
# arrow_reference: the crop once kivrel has set the arrow, taken with the pointer on the strip after F4
# has dropped the list (kivrel handled the move before the key), then Escape closes the list again.
arrow_reference() {
    enter
    point 600 18 || return 1
    list_crop before
    xdotool key F4
    e2e_wait_for 5 list_shown || { echo "  F4 dropped no list (see $E2E_DIR/listed.png)"; return 1; }
    strip_crop arrow
    xdotool key Escape
    e2e_wait_for 5 list_closed || { echo "  Escape did not close the list (see $E2E_DIR/closed.png)"; return 1; }
    convert "$E2E_DIR/x11.png" -crop 24x24+596+14 +repage "$E2E_DIR/no-cursor.png"
    e2e_differ "$E2E_DIR/arrow.png" "$E2E_DIR/no-cursor.png" || { echo "  no cursor over the strip"; return 1; }
}
list_crop() { shot "$1" && convert "$E2E_DIR/$1.png" -crop 64x40+$((CX + 160))+$((CY + 40)) +repage "$E2E_DIR/$1-list.png"; }
list_shown() { list_crop listed && e2e_differ "$E2E_DIR/listed-list.png" "$E2E_DIR/before-list.png"; }
list_closed() { list_crop closed && e2e_same_pixels "$E2E_DIR/closed-list.png" "$E2E_DIR/before-list.png" >/dev/null; }
# caught_up: kivrel has handled everything sent before: the pointer taken afresh to the strip, and weston
# shows the arrow there, which kivrel sets only as it handles that move (the pen's cursor was shown).
caught_up() {
    enter
    point 600 18 && e2e_wait_for 5 arrow_is && return 0
    echo "  the arrow did not show over the strip (see $E2E_DIR/strip.png)"
    return 1
}
arrow_is() { strip_crop strip-cursor && e2e_same_pixels "$E2E_DIR/strip-cursor.png" "$E2E_DIR/arrow.png" >/dev/null; }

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
    point 8 $((36 + $1 * 16 + 2))
    [ "$2" = held ] || xdotool keydown shift
    sleep 0.5   # Shift held past weston's repeat delay (400 ms): the time is what is tested
    xdotool mousedown 1
    e2e_wait_for 3 erase_cursor "$1" || echo "  the erase cursor did not show (see $E2E_DIR/pointer.png)"
    # The drag a cell at a time, each once kivrel has the pointer there, as the repeats come in between.
    for c in $(seq 11); do point $((c * 16 + 8)) $((36 + $1 * 16 + 8)); done
    xdotool mouseup 1
    xdotool keyup shift
    caught_up
    park
}
row_blank() {
    local c bad=""
    cp "$E2E_DIR/strip.png" "$E2E_DIR/row$1.png"   # the output once kivrel had handled the drag
    for c in $(seq 11); do [ "$(pixel "row$1" $((c * 16 + 8)) $((36 + $1 * 16 + 8)))" = FFFFFF ] || bad="$bad $c"; done
    [ -z "$bad" ] && return 0
    echo "  row $1: cells$bad are drawn, not blank (see $E2E_DIR/row$1.png)"
    return 1
}

start_kivrel focus-inside
arrow_reference || e2e_fail "the arrow over the strip, for knowing when kivrel has caught up"
shift_drag 2
e2e_check "Shift held with the focus in the box at start-up erases from the first repeat after the press" row_blank 2

enter
list_crop before
click_at 211 18   # the list's button
e2e_wait_for 5 list_shown || echo "  the list did not drop (see $E2E_DIR/listed.png)"
# Its third character, ┃: the list is a window of its own, so the move is waited for as any event.
n=$(e2e_wl_events "$LOG" 'wl_pointer@[0-9]+\.(enter|motion)\(')
xdotool mousemove $(at 180 66)
e2e_wl_wait_events "$LOG" 'wl_pointer@[0-9]+\.(enter|motion)\(' "$n" || echo "  kivrel did not get the pointer over the list"
xdotool click 1
shift_drag 4
e2e_check "... after choosing a character from the list" row_blank 4

enter
click_at 180 18
xdotool key --delay 40 End BackSpace BackSpace x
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
e2e_wl_wait_pointer "$LOG" 150 126   # in the about box's own surface
xdotool click 1
e2e_check "... and its OK closes it" about_closed

alive() {   # alive ROUNDS: kivrel still runs after ROUNDS rounds
    kill -0 "$KIVREL_PID" 2>/dev/null && return 0
    wait "$KIVREL_PID"
    echo "  kivrel ended after $1 round(s), with status $? (see $E2E_DIR/kivrel-focus-inside.txt)"
    return 1
}
# other_takes_keyboard NAME: another program (weston-eventdemo, logging the events it receives) started,
# and weston has given it the keyboard; other_ends: it ends, and weston gives the keyboard back to kivrel.
other_takes_keyboard() {
    OTHER_LOG=$E2E_DIR/$1.txt ENTERS=$(keyboards enter)
    e2e_spawn "$OTHER_LOG" env WAYLAND_DEBUG=client WAYLAND_DISPLAY=$SOCKET weston-eventdemo
    OTHER_PID=$E2E_LAST_PID
    e2e_wl_wait_events "$OTHER_LOG" 'wl_keyboard@[0-9]+\.enter\(' 0 && return 0
    echo "  the other program was not given the keyboard"
    return 1
}
other_ends() {
    e2e_end "$OTHER_PID"
    e2e_wl_wait_events "$LOG" 'wl_keyboard@[0-9]+\.enter\(' "$ENTERS" && return 0
    echo "  weston did not give the keyboard back to kivrel"
    return 1
}
about_then_focus() {
    local n
    for n in 1 2 3; do
        alive $((n - 1)) || return 1
        open_about || return 1
        xdotool key Return   # its OK has the focus
        about_closed || return 1
        other_takes_keyboard "other-about$n" || return 1
        other_ends || return 1
    done
    alive 3
}
e2e_check "the about box opened and closed, then the keyboard taken and given back, three times: kivrel lives on" \
    about_then_focus

quit_kivrel "the focus inside kivrel"

# A fresh kivrel for the other program, as a user would start it with Shift held elsewhere.
park
start_kivrel focus-outside
# Another program takes the keyboard; Shift goes down there; it ends, and weston gives the keyboard back
# to kivrel with Shift held.
other_takes_keyboard other || e2e_fail "another program took the keyboard"
xdotool keydown shift
e2e_wl_wait_events "$OTHER_LOG" 'wl_keyboard@[0-9]+\.key\([0-9]+, [0-9]+, 42, 1\)' 0 || e2e_fail "the other program had Shift"
other_ends || e2e_fail "the keyboard came back"
e2e_wl_events "$LOG" 'wl_keyboard@[0-9]+\.enter\(.*array\[[1-9]' | grep -qv '^0$' ||
    e2e_fail "weston gave the keyboard back to kivrel with a key held"
shift_drag 2 held
e2e_check "... with Shift pressed while another program had the keyboard" row_blank 2

quit_kivrel "the focus from another program"
e2e_finish
