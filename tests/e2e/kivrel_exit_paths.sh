#!/bin/bash
# SPDX-License-Identifier: MIT
# Every way out of the real kivrel, with the machine loaded: the quit button, Alt+F4, the desktop's close,
# the about box's OK then the quit button, SIGTERM and SIGINT (also with the about box open), the X server
# killed (idle, mid-drag, with the about box open), the window killed by another client, the font files
# hidden at start (the program needs none), and a window grown past the memory there is. Each case runs on a fresh X server and expects
# its exit status and its one line on stderr (or none), never an abort or an X error, and the process gone
# within 2 s; where the program goes on, the picture is still there. KIVREL_QUIT_RUNS repeats the quit
# button's case on fresh servers (10 unless given).
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_exit_paths
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
export LC_ALL=C.UTF-8
e2e_start_load 600

# start_kivrel NAME [PREFIX...]: a fresh X server and kivrel on it (run through PREFIX, e.g. a limit);
# sets PID, WID, CX, CY and ERR once its first frame shows.
start_kivrel() {
    local name=$1
    shift
    e2e_fresh_xvfb
    xdotool mousemove 1000 700   # the pointer comes in from outside the window, as it does for a user
    ERR="$E2E_DIR/$name.err"
    "$@" env KIVREL_SCALE=1 "$KIVREL_BIN" >/dev/null 2>"$ERR" &
    PID=$!
    E2E_PIDS+=("$PID")
    e2e_kivrel_shown "$PID" || { cat "$ERR"; return 1; }
}

quit_button() { e2e_click_panel "$WID" "$KV_QUIT_X"; }
about_button() { e2e_click_panel "$WID" "$KV_ABOUT_X"; }
about_is_open() { e2e_wait_windows "$PID" 2 5 || { echo "  no about box"; return 1; }; }
about_closed() { e2e_wait_windows "$PID" 1 5 || { echo "  the about box stayed"; return 1; }; }

# ended STATUS REGEX: the process ends within 2 s with STATUS, and stderr is empty (REGEX "") or one line
# matching REGEX.
ended() {
    local status
    e2e_wait_exit "$PID" 2
    status=$E2E_STATUS
    if [ "$status" = timeout ]; then kill -KILL "$PID"; wait "$PID" 2>/dev/null; echo "  still running after 2 s"; return 1; fi
    [ "$status" = "$1" ] || { echo "  status $status, expected $1; stderr:"; cat "$ERR"; return 1; }
    if [ -z "$2" ]; then
        [ ! -s "$ERR" ] || { echo "  stderr:"; cat "$ERR"; return 1; }
    else
        [ "$(wc -l <"$ERR")" = 1 ] && grep -qE "$2" "$ERR" || { echo "  stderr:"; cat "$ERR"; return 1; }
    fi
}

LOST='^kivrel: the connection to the display :[0-9]+ was lost$'

case_quit() { start_kivrel quit && quit_button && ended 0 ""; }
case_alt_f4() {
    start_kivrel alt_f4 || return 1
    xdotool key --window "$WID" alt+F4 2>/dev/null   # fails on its own when the window is gone before the release
    ended 0 ""
}
case_close() { start_kivrel close && "$X11_TOOL_BIN" close "$WID" && ended 0 ""; }
case_about_then_quit() {
    start_kivrel about_quit && about_button && about_is_open && xdotool key Return && about_closed && quit_button &&
        ended 0 ""
}
case_sigterm() { start_kivrel sigterm && kill -TERM "$PID" && ended 0 ""; }
case_sigint() { start_kivrel sigint && kill -INT "$PID" && ended 0 ""; }
case_sigterm_about() { start_kivrel sigterm_about && about_button && about_is_open && kill -TERM "$PID" && ended 0 ""; }
case_server_killed_idle() { start_kivrel server_idle && kill "$E2E_XVFB_PID" && ended 1 "$LOST"; }
case_server_killed_drag() {
    # The pen's first cell drawn: the program has taken the press and is in the drag.
    start_kivrel server_drag && e2e_to_cell 6 6 mousedown 1 mousemove_relative 100 50 &&
        e2e_wait_cell "$WID" 6 6 "$KV_INK" && kill "$E2E_XVFB_PID" && ended 1 "$LOST"
}
case_server_killed_about() { start_kivrel server_about && about_button && about_is_open && kill "$E2E_XVFB_PID" && ended 1 "$LOST"; }
case_window_killed() { start_kivrel windowkill && xdotool windowkill "$WID" && ended 1 "$LOST"; }

# The X11 font directory hidden behind an empty one, in a mount namespace of the program's own: the glyphs
# are compiled in, so the program starts, draws exactly what it draws with the fonts there, and quits with 0.
case_fonts_hidden() {
    local empty="$E2E_DIR/no-fonts"
    mkdir -p "$empty"
    start_kivrel fonts_there || return 1
    e2e_capture "$WID" "$E2E_DIR/fonts-there.png"
    quit_button && ended 0 "" || return 1
    start_kivrel fonts_hidden unshare -m sh -c 'mount --bind "$0" /usr/share/fonts/X11/misc && exec "$@"' "$empty" ||
        return 1
    e2e_capture "$WID" "$E2E_DIR/fonts-hidden.png"
    e2e_same_pixels "$E2E_DIR/fonts-hidden.png" "$E2E_DIR/fonts-there.png" || return 1
    quit_button && ended 0 ""
}
can_hide_fonts() { [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; }

# A stroke drawn, the window grown far past a 150 MB address space and back: the program goes on, the
# stroke is still on the screen, and the quit button ends it with 0. The program has handled the growth
# once it has handled the pointer's move after it (its cursor changes from the pen's to the arrow).
case_grow_without_memory() {
    start_kivrel grow sh -c 'ulimit -v 150000 && exec "$@"' sh || return 1
    e2e_to_cell 6 6 mousedown 1
    e2e_to_cell 18 15 mouseup 1
    e2e_wait_cell "$WID" 18 15 "$KV_INK" || return 1
    e2e_capture "$WID" "$E2E_DIR/grow-before.png"
    e2e_cursor >"$E2E_DIR/grow-pen.txt"
    xdotool windowsize "$WID" 6000 6000 mousemove $((CX + KV_STRIP_X)) $((CY + KV_PANEL_Y))
    e2e_wait_cursor_not "$E2E_DIR/grow-pen.txt" 5 || { echo "  the pointer's move after the growth was not handled"; return 1; }
    e2e_gone "$PID" && { echo "  ended when the window grew:"; cat "$ERR"; return 1; }
    xdotool windowsize "$WID" "$KV_CLIENT_WIDTH" "$KV_CLIENT_HEIGHT"
    e2e_wait_shown "$WID" "$E2E_DIR/grow-after.png" "$E2E_DIR/grow-before.png" 5 || return 1
    quit_button && ended 0 ""
}

runs=${KIVREL_QUIT_RUNS:-10}
quits_all_clean() {
    local n
    for n in $(seq "$runs"); do case_quit || { echo "  run $n of $runs"; return 1; }; done
}
e2e_check "the quit button ends kivrel with 0 and a silent stderr, $runs times on fresh servers" quits_all_clean
e2e_check "Alt+F4 ends it with 0" case_alt_f4
e2e_check "the desktop's close ends it with 0" case_close
e2e_check "the about box's OK and then the quit button end it with 0" case_about_then_quit
e2e_check "SIGTERM ends it with 0" case_sigterm
e2e_check "SIGINT ends it with 0" case_sigint
e2e_check "SIGTERM with the about box open ends it with 0" case_sigterm_about
e2e_check "the X server killed while idle: one line and 1" case_server_killed_idle
e2e_check "the X server killed mid-drag: one line and 1" case_server_killed_drag
e2e_check "the X server killed with the about box open: one line and 1" case_server_killed_about
e2e_check "the window killed by another client: one line and 1" case_window_killed
if can_hide_fonts; then
    e2e_check "the font files hidden at start: drawn the same, 0" case_fonts_hidden
else
    echo "skipped: the font files hidden at start (needs root for a mount namespace)"
fi
if [ "${E2E_SANITIZED:-0}" = 1 ]; then
    echo "skipped: a window grown past the memory there is (AddressSanitizer reserves more address space than any limit)"
else
    e2e_check "a window grown past the memory there is keeps the picture and the program" case_grow_without_memory
fi
e2e_finish
