# SPDX-License-Identifier: MIT
# Waiting by polling (part of test_lib.bash): each helper tries its condition at once, then every
# E2E_POLL seconds (0.05) until it holds or its time, measured by the clock, is up, so a busy machine
# that makes each try slower does not stretch the wait. The helpers for windows, properties and
# pictures are in x11.bash and panel.bash.
# shellcheck disable=SC2034  # the variables set here are read by the scripts that source the library

# e2e_us SECONDS: SECONDS (a whole or decimal number) in microseconds.
e2e_us() {
    local whole=${1%%.*} frac=
    [[ $1 == *.* ]] && frac=${1#*.}
    frac="${frac}000000"
    echo $((10#${whole:-0} * 1000000 + 10#${frac:0:6}))
}

# e2e_wait_for SECONDS COMMAND...: runs COMMAND until it succeeds, for at most SECONDS; succeeds when it
# did. COMMAND's output is left alone, so a helper that prints what it found can be waited for in $(...).
e2e_wait_for() {
    local deadline
    deadline=$((${EPOCHREALTIME/./} + $(e2e_us "$1")))
    shift
    while :; do
        "$@" && return 0
        ((${EPOCHREALTIME/./} < deadline)) || return 1
        sleep "${E2E_POLL:-0.05}"
    done
}

# e2e_wait_line FILE REGEX [SECONDS]: waits (10 s unless given) until a line of FILE matches; prints the
# last line that does.
e2e_wait_line() {
    e2e_wait_for "${3:-10}" grep -qE "$2" "$1" 2>/dev/null || return 1
    grep -E "$2" "$1" | tail -n1
}

# e2e_line_count FILE: the number of lines in FILE (0 when it is not there yet).
e2e_line_count() { if [ -e "$1" ]; then grep -c '' "$1"; else echo 0; fi; }

# e2e_wait_lines FILE N [SECONDS]: waits (5 s unless given) until FILE has more than N lines, as a tool
# answers a command with a line.
e2e_wait_lines() { e2e_wait_for "${3:-5}" e2e_more_lines "$1" "$2"; }
e2e_more_lines() { [ "$(e2e_line_count "$1")" -gt "$2" ]; }

# e2e_wait_file PATH [SECONDS] and e2e_wait_socket PATH [SECONDS]: PATH is there (a socket), 10 s unless
# given.
e2e_wait_file() { e2e_wait_for "${2:-10}" test -e "$1"; }
e2e_wait_socket() { e2e_wait_for "${2:-10}" test -S "$1"; }

# e2e_gone PID: the process has ended (a zombie no one has reaped counts as ended).
e2e_gone() {
    local state
    kill -0 "$1" 2>/dev/null || return 0
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$state" = Z ]
}

# e2e_all_gone PID...: every one of the processes has ended.
e2e_all_gone() {
    local p
    for p in "$@"; do e2e_gone "$p" || return 1; done
}

# e2e_wait_gone PID [SECONDS]: waits (5 s unless given) until the process has ended.
e2e_wait_gone() { e2e_wait_for "${2:-5}" e2e_gone "$1"; }

# e2e_wait_exit PID [SECONDS]: waits (5 s unless given) for a child of this shell to end by itself and sets
# E2E_STATUS to its exit status, or to "timeout". Not to be called in $(...): only this shell, its
# parent, learns the status.
e2e_wait_exit() {
    E2E_STATUS=timeout
    e2e_wait_gone "$1" "${2:-5}" || return 0
    wait "$1"
    E2E_STATUS=$?
}

# e2e_elapsed_ms START_US: milliseconds since START_US, a value of ${EPOCHREALTIME/./}.
e2e_elapsed_ms() { echo $(((${EPOCHREALTIME/./} - $1) / 1000)); }
