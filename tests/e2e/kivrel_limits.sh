#!/bin/bash
# SPDX-License-Identifier: MIT
# The real kivrel started in poor surroundings, with the machine loaded, each case on a fresh X server:
# without standard input, output or error (it runs, and SIGTERM ends it with 0); on an 8-bit screen (one
# line that the colour depth cannot show it, status 1); with 4, 5 or 6 file descriptors (one true line and
# status 1 with 4; with 5 and 6 it runs and its copy reaches the clipboard); within 30,000 kB of address
# space (its copy reaches the clipboard, and SIGTERM ends it with 0); and within 25,000 kB, too little to
# start (one line, out of memory, and 1; before, SDL failing to load its libraries read as no display).
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_limits
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
export LC_ALL=C.UTF-8
e2e_start_load 600

# Before a limit of descriptors: those this script was given beyond 0 to 2 (a test runner's) are closed,
# so the limit means the same everywhere.
ONLY_STANDARD='for f in /proc/$$/fd/*; do n=${f##*/}; [ "$n" -gt 2 ] && [ -e "$f" ] && eval "exec $n>&-"; done;'

fresh_server() { e2e_fresh_xvfb "$@"; }

# start_kivrel NAME SHELL-WORDS [REDIRECTIONS] [SCALE]: kivrel started by `bash -c "SHELL-WORDS exec kivrel
# REDIRECTIONS"` on a fresh server, so a limit or a closed descriptor applies to it alone, with
# KIVREL_SCALE=SCALE (1); sets PID, WID, CX, CY and ERR once its first frame shows.
start_kivrel() {
    local name=$1 before=$2 redirections=${3:-} scale=${4:-1}
    fresh_server
    ERR="$E2E_DIR/$name.err"
    bash -c "$before exec env KIVREL_SCALE=$scale \"\$0\" $redirections" "$KIVREL_BIN" 2>"$ERR" &
    PID=$!
    E2E_PIDS+=("$PID")
    e2e_kivrel_shown "$PID" 20 || { echo "  stderr:"; cat "$ERR"; return 1; }
}

# ended STATUS REGEX [SECONDS]: the process ends within SECONDS (2) with STATUS, and stderr is empty
# (REGEX "") or one line matching REGEX.
ended() {
    local status
    e2e_wait_exit "$PID" "${3:-2}"
    status=$E2E_STATUS
    if [ "$status" = timeout ]; then
        kill -KILL "$PID"
        wait "$PID" 2>/dev/null
        echo "  still running after ${3:-2} s"
        return 1
    fi
    [ "$status" = "$1" ] || { echo "  status $status, expected $1; stderr:"; cat "$ERR"; return 1; }
    if [ -z "$2" ]; then
        [ ! -s "$ERR" ] || { echo "  stderr:"; cat "$ERR"; return 1; }
    else
        [ "$(wc -l <"$ERR")" = 1 ] && grep -qE "$2" "$ERR" || { echo "  stderr:"; cat "$ERR"; return 1; }
    fi
}

# Started without standard streams, and with a message to write (an invalid KIVREL_SCALE): before, the
# display's connection took descriptor 2 and the message went into it, and the program hung there.
without_streams() {
    start_kivrel "no-streams$1" "" "$2" abc && kill -TERM "$PID" && ended 0 ""
}
e2e_check "without stderr (2>&-) it runs, and SIGTERM ends it with 0" without_streams 2 "2>&-"
e2e_check "without stdin, stdout and stderr it runs, and SIGTERM ends it with 0" without_streams all "0<&- 1>&- 2>&-"
version_without_stdout() {
    ERR="$E2E_DIR/version.err"
    timeout 10 "$KIVREL_BIN" --version >&- 2>"$ERR"
    local rc=$?
    [ $rc = 1 ] && grep -q 'cannot write to standard output' "$ERR" || { echo "  status $rc"; cat "$ERR"; return 1; }
}
e2e_check "--version without stdout is still a failed write (status 1)" version_without_stdout

# Started where it cannot run: one line saying why, status 1, within 5 s.
cannot_run() {   # cannot_run NAME REGEX [SCREEN] [SHELL-WORDS]
    fresh_server "${3:-}"
    ERR="$E2E_DIR/$1.err"
    bash -c "${4:-} exec env KIVREL_SCALE=1 \"\$0\"" "$KIVREL_BIN" >/dev/null 2>"$ERR" &
    PID=$!
    E2E_PIDS+=("$PID")
    ended 1 "$2" 5
}
e2e_check "an 8-bit screen: one line that its colour depth cannot show the program, and 1" \
    cannot_run depth8 '^kivrel: the display :[0-9]+ cannot show the program: its colour depth is 8 bits' 1024x768x8
e2e_check "4 file descriptors: one line that there are too few, and 1" \
    cannot_run nofile4 '^kivrel: too few file descriptors .*ulimit -n 4' "" "$ONLY_STANDARD ulimit -n 4;"

# With 5 or 6 descriptors it runs: a cell drawn with ● and copied with the copy tool reaches the clipboard,
# and 終 ends it with 0 (with 5, stderr says what is left out).
copy_with_descriptors() {
    start_kivrel "nofile$1" "$ONLY_STANDARD ulimit -n $1;" || return 1
    copy_one_cell "$2"
}
# copy_one_cell REGEX: a cell drawn with ● and copied reaches the clipboard; 終 then ends the program with
# 0 and stderr empty (REGEX "") or one line matching REGEX.
copy_one_cell() {
    e2e_click_cell 5 5
    e2e_wait_cell "$WID" 5 5 "$KV_INK" || return 1
    e2e_pick_tool "$WID" copy
    e2e_click_cell 5 5
    e2e_wait_clipboard "●" 5 || return 1
    e2e_click_panel "$WID" "$KV_QUIT_X"
    ended 0 "$1"
}
if [ "${E2E_SANITIZED:-0}" = 1 ]; then
    echo "skipped: 5 and 6 file descriptors (the sanitizers' run time needs descriptors of its own: UndefinedBehaviorSanitizer checks memory through a pipe)"
else
    e2e_check "5 file descriptors: it runs, says what is left out, and the copy reaches the clipboard" \
        copy_with_descriptors 5 '^kivrel: too few file descriptors free for every connection'
    e2e_check "6 file descriptors: it runs and the copy reaches the clipboard" copy_with_descriptors 6 ""
fi

if [ "${E2E_SANITIZED:-0}" = 1 ]; then
    echo "skipped: limits of address space (AddressSanitizer reserves more address space than any limit)"
else
    # 30,000 kB: a few MB above what the program needs to start; a thread with a default stack (8 MiB of
    # address space) would not fit, so the signals' thread and the clipboard's must ask for less or go
    # without.
    small_address_space() { start_kivrel vmem "ulimit -v 30000;" && copy_one_cell "" && start_kivrel vmem-term "ulimit -v 30000;" && kill -TERM "$PID" && ended 0 ""; }
    e2e_check "within 30,000 kB of address space the copy reaches the clipboard, and SIGTERM ends it with 0" small_address_space
    e2e_check "within 25,000 kB of address space, too little to start: one line, out of memory, and 1" \
        cannot_run vmem-tiny '^kivrel: out of memory$' "" "ulimit -v 25000;"
fi
e2e_finish
