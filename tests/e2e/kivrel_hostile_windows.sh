#!/bin/bash
# SPDX-License-Identifier: MIT
# kivrel's windows in the hands of other X clients, with the machine loaded: a synthetic ConfigureNotify
# (6000 x 6000, 32767 x 32767) sizes nothing and allocates nothing; the main window destroyed by another
# client ends kivrel as a close does, the about box destroyed closes it; the main window unmapped and
# mapped again (with the focus handed back to it while unmapped), reparented into another client's window
# (which then ends), stripped of its properties, or sent selection requests and drops that name windows
# and atoms that are not there.
# Each case ends in the normal quit (status 0, nothing on stderr), never in an X error.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_hostile_windows
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
[ -n "${X11_HOSTILE_BIN:-}" ] && [ -n "${X11_TOOL_BIN:-}" ] ||
    { echo "SKIP: needs kivrel_x11_hostile and kivrel_x11_tool (libx11-dev, libxfixes-dev)"; exit 77; }
command -v xwininfo >/dev/null || { echo "SKIP: needs xwininfo (x11-utils)"; exit 77; }
e2e_start_xvfb
e2e_start_load 300
export LC_ALL=C.UTF-8
H=$X11_HOSTILE_BIN

start_kivrel() {
    e2e_spawn "$E2E_DIR/kivrel-$1.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
    KIVREL_PID=$E2E_LAST_PID
    KIVREL_LOG="$E2E_DIR/kivrel-$1.txt"
    e2e_kivrel_shown "$KIVREL_PID" || { cat "$KIVREL_LOG"; return 1; }
}
alive() {   # once it has read what came before: still running, and nothing said on stderr
    e2e_caught_up "$WID" || { echo "  kivrel did not answer a ping"; return 1; }
    kill -0 "$KIVREL_PID" 2>/dev/null || { echo "  kivrel ended:"; cat "$KIVREL_LOG"; return 1; }
    [ ! -s "$KIVREL_LOG" ] || { echo "  kivrel said:"; cat "$KIVREL_LOG"; return 1; }
}
ended_cleanly() {   # ended_cleanly [SECONDS]: the process ends by itself with 0 and a silent stderr
    e2e_wait_exit "$KIVREL_PID" "${1:-2}"
    [ "$E2E_STATUS" = 0 ] && [ ! -s "$KIVREL_LOG" ] && return 0
    echo "  status $E2E_STATUS; stderr:"
    cat "$KIVREL_LOG"
    [ "$E2E_STATUS" = timeout ] && e2e_end "$KIVREL_PID"
    return 1
}
quit() { e2e_click_panel "$WID" "$KV_QUIT_X"; ended_cleanly; }
size_of() { xwininfo -id "$1" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h}'; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$KIVREL_PID/status"; }
about_window() { xdotool search --onlyvisible --pid "$KIVREL_PID" 2>/dev/null | grep -vx "$WID" | head -n1; }
about_shown() { local w; w=$(about_window) && [ -n "$w" ] && echo "$w"; }
about_gone() { [ -z "$(about_window)" ]; }
sized() { [ "$(size_of "$WID")" = "$1" ]; }

# The window says it is 6000 x 6000, then 32767 x 32767: kivrel keeps its size and its memory, and draws
# the same picture; a real resize afterwards is still followed.
case_synthetic_configure() {
    start_kivrel configure || return 1
    local size rss0 rss1
    size=$(size_of "$WID")
    rss0=$(rss_kib)
    e2e_capture "$WID" "$E2E_DIR/configure-before.png"
    "$H" configure "$WID" 6000 6000 >/dev/null && "$H" configure "$WID" 32767 32767 >/dev/null || return 1
    alive || return 1
    rss1=$(rss_kib)
    echo "  resident memory $rss0 KiB before, $rss1 KiB after; the window $(size_of "$WID") (was $size)"
    [ "$(size_of "$WID")" = "$size" ] || { echo "  the window was resized"; return 1; }
    [ "$rss1" -lt $((rss0 + 20000)) ] || { echo "  kivrel allocated for the size it was told"; return 1; }
    e2e_capture "$WID" "$E2E_DIR/configure-after.png"
    e2e_same_pixels "$E2E_DIR/configure-after.png" "$E2E_DIR/configure-before.png" || return 1
    xdotool windowsize "$WID" 700 500
    e2e_wait_for 2 sized 700x500 || { echo "  a real resize was not followed"; return 1; }
    alive && quit
}
case_main_destroyed() {
    start_kivrel destroyed || return 1
    xdotool windowclose "$WID"
    ended_cleanly
}
case_about_destroyed() {
    start_kivrel about || return 1
    e2e_click_panel "$WID" "$KV_ABOUT_X"
    local about
    about=$(e2e_wait_for 2 about_shown) || { echo "  no about box"; return 1; }
    xdotool windowclose "$about"
    alive && about_gone && quit
}
# Unmapped while the about box is open: closing the box hands the focus back to a window that cannot take it.
case_unmapped() {
    start_kivrel unmapped || return 1
    e2e_click_panel "$WID" "$KV_ABOUT_X"
    e2e_wait_for 2 about_shown >/dev/null || { echo "  no about box"; return 1; }
    xdotool windowunmap "$WID"
    e2e_wait_map_state "$WID" IsUnMapped || return 1
    xdotool key Return
    alive || return 1
    xdotool windowmap --sync "$WID"
    alive && quit
}
case_reparented() {
    start_kivrel reparented || return 1
    e2e_spawn "$E2E_DIR/parent.txt" "$H" window
    local parent_pid=$E2E_LAST_PID parent
    parent=$(e2e_wait_line "$E2E_DIR/parent.txt" '^0x' 5) || { echo "  no window to reparent into"; return 1; }
    xdotool windowreparent "$WID" "$parent"
    alive || return 1
    kill "$parent_pid"   # its windows go, and kivrel's with them
    ended_cleanly 3
}
# Events sent straight to the main window: selection requests from a requestor that is gone, with no or
# unknown properties and targets; drag-and-drop messages naming a gone source and atoms that do not exist.
case_events_sent_to_the_window() {
    start_kivrel sent || return 1
    "$H" send-requests "$WID" >/dev/null && "$H" send-drops "$WID" >/dev/null || return 1
    alive && quit
}
case_properties_deleted() {
    start_kivrel properties || return 1
    local p
    for p in $(xprop -id "$WID" | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p; s/^\([A-Za-z_][A-Za-z0-9_]*\):.*/\1/p' | sort -u); do
        xprop -id "$WID" -remove "$p"
    done
    alive || return 1
    [ -z "$(xprop -id "$WID" | grep -v 'no properties')" ] || echo "  (some properties stayed)"
    e2e_click_cell 6 4   # a pen stroke, with the focus and cursor it takes
    e2e_wait_cell "$WID" 6 4 "$KV_INK" || return 1
    alive && quit
}

e2e_check "a synthetic ConfigureNotify sizes nothing" case_synthetic_configure
e2e_check "the main window destroyed by another client: the normal quit" case_main_destroyed
e2e_check "the about box destroyed by another client: it closes, kivrel goes on" case_about_destroyed
e2e_check "the main window unmapped by another client: kivrel goes on" case_unmapped
e2e_check "the main window reparented into a window that then goes: the normal quit" case_reparented
e2e_check "the main window's properties deleted: kivrel goes on" case_properties_deleted
e2e_check "selection requests and drops sent to the main window: kivrel goes on" case_events_sent_to_the_window
e2e_finish
