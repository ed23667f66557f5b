#!/bin/bash
# SPDX-License-Identifier: MIT
# Bursts of input, as another X client (XTEST) or a broken input method can send them, with the machine
# loaded, each on a fresh X server. 10,000 and 100,000 taps of a key into the character box are worked
# off in time that grows in proportion to their number (the second at most about ten times the first);
# 終 clicked at the end of 100,000 taps ends the program within a second; and a committed text of a
# megabyte from an input method (IBus, with an engine of ours) leaves in the box what it takes (one ★),
# with one bell for the rest, not one a character.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_input_burst
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
[ -n "${X11_BURSTS_BIN:-}" ] || { echo "SKIP: needs kivrel_x11_bursts (libxtst-dev, tools/deps.sh test)"; exit 77; }
export LC_ALL=C.UTF-8
e2e_start_load 600

now() { date +%s.%N; }
seconds() { echo "$1" | awk '{printf "%.2f", $1}'; }

# start_kivrel NAME [ENV...]: a fresh X server and kivrel on it, the character box focused as at start;
# sets PID, WID, CX, CY and ERR.
start_kivrel() {
    local name=$1
    shift
    e2e_fresh_xvfb
    ERR="$E2E_DIR/$name.err"
    shown "$@"
}
# shown [ENV...]: kivrel started on the X server, its first frame shown and the keyboard focus in it.
shown() {
    env "$@" KIVREL_SCALE=1 "$KIVREL_BIN" >/dev/null 2>"$ERR" &
    PID=$!
    E2E_PIDS+=("$PID")
    e2e_kivrel_shown "$PID" || { cat "$ERR"; return 1; }
    e2e_wait_focus "$WID" || echo "  the main window has not the keyboard focus"
}

# until_clipboard TEXT SECONDS: waits for the clipboard to hold TEXT, or fails after SECONDS.
until_clipboard() { e2e_wait_clipboard "$1" "$2"; }

# ends_with STATUS SECONDS: the process ends by itself within SECONDS with STATUS.
ends_with() {
    e2e_wait_exit "$PID" "$2"
    [ "$E2E_STATUS" = "$1" ] && return 0
    echo "  status $E2E_STATUS, expected $1; stderr:"
    cat "$ERR"
    [ "$E2E_STATUS" = timeout ] && e2e_end "$PID"
    return 1
}

# work_off N LIMIT: N taps of a into the box (it takes two and refuses the rest), then Shift+Home and
# Ctrl+C, which copy "aa" once every tap before them has been handled. Sets TOOK, from the first tap
# to the copy; fails after LIMIT seconds.
work_off() {
    start_kivrel "taps$1" || return 1
    local t0
    t0=$(now)
    "$X11_BURSTS_BIN" taps "$1" a >"$E2E_DIR/taps$1.txt" || return 1
    xdotool key shift+Home ctrl+c
    until_clipboard aa "$2" || return 1
    TOOK=$(echo "$(now) - $t0" | bc)
    echo "  $1 taps worked off in $(seconds "$TOOK") s ($(cat "$E2E_DIR/taps$1.txt"))"
    kill -TERM "$PID" && ends_with 0 5
}

in_proportion() {
    work_off 10000 60 || return 1
    local small=$TOOK
    # Ten times the taps may take ten times as long, and a second more for what a loaded machine adds.
    local limit
    limit=$(echo "$small * 10 + 1" | bc)
    work_off 100000 "$limit" || return 1
    local ratio
    ratio=$(echo "$TOOK / $small" | bc -l)
    echo "  ratio $(seconds "$ratio") (at most about 10)"
    (($(echo "$TOOK <= $limit" | bc)))
}
e2e_check "10,000 and 100,000 key taps are worked off in proportion to their number" in_proportion

# 終 clicked as the last of 100,000 taps is sent: the program ends with 0 within a second.
quit_after_burst() {
    start_kivrel quit_burst || return 1
    "$X11_BURSTS_BIN" taps 100000 a >"$E2E_DIR/quit-taps.txt" || return 1
    local t0
    t0=$(now)
    e2e_click_panel "$WID" "$KV_QUIT_X"
    ends_with 0 5 || return 1
    local took
    took=$(echo "$(now) - $t0" | bc)
    echo "  ended $(seconds "$took") s after the burst"
    (($(echo "$took <= 1" | bc)))
}
e2e_check "終 clicked at the end of 100,000 taps ends it within a second" quit_after_burst

# ---- A megabyte committed at once by an input method: IBus on a session bus of its own, with the
# engine of ibus_long_commit.py.
ibus_ready() {
    command -v ibus-daemon >/dev/null && command -v dbus-launch >/dev/null &&
        /usr/bin/python3 -c 'import gi; gi.require_version("IBus", "1.0"); from gi.repository import IBus' 2>/dev/null
}

focused_more() { [ "$(grep -c '^focused' "$1")" -gt "$2" ]; }
copied_star() { xdotool key shift+Home ctrl+c && e2e_wait_for 0.5 e2e_clipboard_is "★"; }
long_commit() {
    local session="$E2E_DIR/ibus" engine="$E2E_DIR/engine.txt" bells="$E2E_DIR/bells.txt"
    mkdir -p "$session/home"
    e2e_fresh_xvfb
    export HOME="$session/home"
    eval "$(dbus-launch --sh-syntax)"
    E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
    e2e_spawn "$session/ibus.log" ibus-daemon --panel=disable --replace
    trap 'ibus exit >/dev/null 2>&1; e2e_cleanup' EXIT   # the daemon's helpers go with it
    e2e_spawn "$engine" /usr/bin/python3 "$(dirname "$0")/ibus_long_commit.py" 350000
    e2e_wait_line "$engine" '^ready' 20 >/dev/null || { echo "  the engine did not start:"; cat "$engine"; return 1; }
    e2e_spawn "$bells" "$X11_BURSTS_BIN" bells
    e2e_wait_line "$bells" '^listening' 10 >/dev/null || return 1
    ERR="$E2E_DIR/commit.err"
    # Keys reach the engine once the program's input context has the focus: a "focused" line more than
    # there were before the program started (other contexts of the session print it too).
    local focused
    focused=$(grep -c '^focused' "$engine")
    shown SDL_IM_MODULE=ibus || return 1
    e2e_wait_for 20 focused_more "$engine" "$focused" || { echo "  the input context never had the focus"; return 1; }
    xdotool key --delay 40 End BackSpace BackSpace F12
    e2e_wait_line "$engine" '^committed' 20 || return 1
    # The commit reaches the program over the bus, the keys through the X server: a copy can come before
    # the text has landed (the box then still empty), so it is made again until the clipboard holds ★.
    E2E_POLL=0.5 e2e_wait_for 30 copied_star || { echo "  the clipboard held '$(e2e_clipboard)' after 30 s"; return 1; }
    local rung
    rung=$(grep -c '^bell$' "$bells")
    echo "  bells rung: $rung"
    [ "$rung" = 1 ] || return 1
    e2e_click_panel "$WID" "$KV_QUIT_X"
    ends_with 0 5
}
if ibus_ready; then
    e2e_check "a megabyte committed by the input method: the box takes one ★, one bell for the rest" long_commit
else
    echo "skipped: a long commit from the input method (needs ibus, dbus-x11 and python3-gi with gir1.2-ibus-1.0)"
fi
e2e_finish
