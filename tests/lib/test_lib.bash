# SPDX-License-Identifier: MIT
# The one library of the project's test scripts (sourced, not a test itself): the end-to-end scripts, the
# package's and the page's. This file holds what every script uses (the output folder, checks and their
# verdict, processes started and ended by their pid, the CPU load, the tools a script needs) and sources
# the library's other parts:
#   wait.bash           polling for a condition, by the clock: a line, a file, an exit, a window, a property
#   x11.bash            a private Xvfb, windows, their pixels and pictures, waiting for a picture
#   panel.bash          where kivrel's panel and cells are (panel_geometry.bash), clicking them, its start
#   wayland.bash        compositors: weston, frames found in their screenshots, crisp cursors, sessions
#   chroot.bash         minimal Debian systems to install the package into
# Nothing here sleeps for a fixed time: scripts wait for what they need with the helpers of wait.bash.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_TOOLS=(Xvfb xdotool xclip import compare xprop xmodmap xwininfo)
E2E_PIDS=()
E2E_LOAD_PIDS=()
E2E_FAILS=0
E2E_XVFB_PID=

# apt-get install, reading the package lists first when they are missing or stale.
e2e_apt_install() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q "$@" >/dev/null 2>&1 && return 0
    apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null 2>&1
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q "$@" >/dev/null
}

# Installs the X tools when running as root; skips the test (77) when they are missing and we cannot.
e2e_need_tools() {
    local missing=0 t
    for t in "${E2E_TOOLS[@]}"; do command -v "$t" >/dev/null || missing=1; done
    [ $missing = 0 ] && return 0
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        echo "installing xvfb xdotool xclip imagemagick x11-utils x11-xserver-utils"
        e2e_apt_install xvfb xdotool xclip imagemagick x11-utils x11-xserver-utils || { echo "FAIL: could not install the tools"; exit 1; }
        return 0
    fi
    echo "SKIP: needs ${E2E_TOOLS[*]} (apt-get install xvfb xdotool xclip imagemagick x11-utils x11-xserver-utils)"
    exit 77
}

# e2e_need COMMAND...: skips the test (77) unless every command is on the PATH.
e2e_need() {
    local c
    for c in "$@"; do
        command -v "$c" >/dev/null || { echo "SKIP: needs $c (tools/deps.sh test installs it)"; exit 77; }
    done
}

# e2e_setup NAME [bare]: the output folder $E2E_DIR (kept for a person to look at) and the cleanup trap;
# the X tools too, unless "bare" (a script that starts no X server).
e2e_setup() {
    E2E_DIR="${E2E_OUT:-/tmp/kivrel-e2e}/$1"
    rm -rf "$E2E_DIR"
    mkdir -p "$E2E_DIR"
    E2E_PIDS=()
    E2E_LOAD_PIDS=()
    E2E_FAILS=0
    trap e2e_cleanup EXIT
    [ "${2:-}" = bare ] || e2e_need_tools
}

e2e_fail() {
    echo "FAIL: $*"
    E2E_FAILS=$((E2E_FAILS + 1))
}

e2e_check() {   # e2e_check DESCRIPTION COMMAND...
    local what="$1"
    shift
    if "$@"; then echo "ok: $what"; else e2e_fail "$what"; fi
}

e2e_finish() {
    if [ "$E2E_FAILS" = 0 ]; then echo "PASS"; exit 0; fi
    echo "$E2E_FAILS check(s) failed; output in $E2E_DIR"
    exit 1
}

# ---- Processes: every one a script starts is ended by its pid when the script exits ----

# e2e_spawn LOG COMMAND...: starts COMMAND in the background, its output in LOG; its pid in E2E_LAST_PID.
e2e_spawn() {
    local log="$1"
    shift
    "$@" >"$log" 2>&1 &
    E2E_LAST_PID=$!
    E2E_PIDS+=("$E2E_LAST_PID")
}

# e2e_end PID: SIGTERM, then SIGKILL when it has not ended within 5 s; reaps it.
e2e_end() {
    kill -TERM "$1" 2>/dev/null
    e2e_wait_gone "$1" 5 || kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# e2e_start_load [SECONDS]: one busy loop per core for the rest of the script (each bounded by timeout,
# 300 s unless given), so that races which hide on an idle machine show. E2E_NO_LOAD=1 turns it off.
e2e_start_load() {
    [ "${E2E_NO_LOAD:-0}" = 1 ] && return 0
    local n
    n=$(nproc 2>/dev/null || echo 2)
    for _ in $(seq "$n"); do
        timeout "${1:-300}" bash -c 'while :; do :; done' &
        E2E_LOAD_PIDS+=($!)
    done
    echo "load: $n busy loops"
}

e2e_stop_load() {
    local p
    for p in "${E2E_LOAD_PIDS[@]}"; do kill "$p" 2>/dev/null; done
    E2E_LOAD_PIDS=()
}

e2e_cleanup() {
    local p
    e2e_stop_load
    for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null; done
    [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null
    wait 2>/dev/null
}

# shellcheck source=wait.bash
source "$E2E_LIB_DIR/wait.bash"
# shellcheck source=x11.bash
source "$E2E_LIB_DIR/x11.bash"
# shellcheck source=panel.bash
source "$E2E_LIB_DIR/panel.bash"
# shellcheck source=wayland.bash
source "$E2E_LIB_DIR/wayland.bash"
# shellcheck source=chroot.bash
source "$E2E_LIB_DIR/chroot.bash"
