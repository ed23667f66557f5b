# SPDX-License-Identifier: MIT
# Shared helpers of the end-to-end scripts (sourced, not a test itself): the tools they need, a private
# Xvfb server, waiting for a line of a program's output, and pixel comparison with ImageMagick.

E2E_TOOLS=(Xvfb xdotool xclip import compare xprop xmodmap)

# apt-get install, reading the package lists first when they are missing or stale.
e2e_apt_install() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q "$@" >/dev/null 2>&1 && return 0
    apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null 2>&1
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q "$@" >/dev/null
}

# Installs the tools when running as root; skips the test (77) when they are missing and we cannot.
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

# e2e_start_xvfb [WIDTHxHEIGHT[xDEPTH]]: starts Xvfb (1024x768, depth 24 unless given) on a free display
# number and exports DISPLAY; it is stopped when the script exits.
e2e_start_xvfb() {
    local fifo="$E2E_DIR/displayfd" screen=${1:-1024x768}
    [[ $screen == *x*x* ]] || screen+=x24
    rm -f "$fifo"
    # -noreset: the server keeps root properties (Xft.dpi) when its last client disconnects
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" 2>"$E2E_DIR/xvfb.log" &
    E2E_XVFB_PID=$!
    local i
    for i in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.05; done
    [ -s "$fifo" ] || { echo "FAIL: Xvfb did not start"; cat "$E2E_DIR/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n1 "$fifo")"
    # In a Wayland session kivrel would open on the session's compositor first: the scripts run it on
    # this server, and name a compositor themselves where they want one.
    unset WAYLAND_DISPLAY
    echo "Xvfb on $DISPLAY"
}

# e2e_map_chars TEXT: gives each character of TEXT a keycode of its own (the last ones of the keymap,
# media keys no test presses) before xdotool types it. Otherwise xdotool binds a spare keycode for just
# that key and restores the keymap right after; a program that reads the key late, as on a loaded
# machine, then looks it up in the restored keymap and sees no character at all.
e2e_map_chars() {
    local LC_ALL=C.UTF-8
    local text=$1 code=255 i c
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        xmodmap -e "keycode $code = $(printf 'U%04X' "'$c")" || return 1
        code=$((code - 1))
    done
}

# e2e_start_load [SECONDS]: one busy loop per core for the rest of the script (each bounded by timeout,
# 300 s unless given), so that races which hide on an idle machine show. E2E_NO_LOAD=1 turns it off.
e2e_start_load() {
    [ "${E2E_NO_LOAD:-0}" = 1 ] && return 0
    local n i
    n=$(nproc 2>/dev/null || echo 2)
    for i in $(seq "$n"); do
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

# e2e_setup NAME: the output folder $E2E_DIR (kept for a person to look at) and the cleanup trap.
e2e_setup() {
    E2E_DIR="${E2E_OUT:-/tmp/kivrel-e2e}/$1"
    rm -rf "$E2E_DIR"
    mkdir -p "$E2E_DIR"
    E2E_PIDS=()
    E2E_LOAD_PIDS=()
    E2E_FAILS=0
    trap e2e_cleanup EXIT
    e2e_need_tools
}

# e2e_wait_line FILE REGEX [SECONDS]: waits until a line of FILE matches; prints it.
e2e_wait_line() {
    local i
    for i in $(seq $((${3:-10} * 20))); do
        if grep -qE "$2" "$1" 2>/dev/null; then grep -E "$2" "$1" | tail -n1; return 0; fi
        sleep 0.05
    done
    return 1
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

# e2e_same_pixels GOT.png EXPECTED.png: zero differing pixels and the same size; a difference image is
# left beside them when they differ.
e2e_same_pixels() {
    local a b n
    a=$(identify -format '%wx%h' "$1" 2>/dev/null)
    b=$(identify -format '%wx%h' "$2" 2>/dev/null)
    if [ -z "$a" ] || [ "$a" != "$b" ]; then
        echo "  sizes differ: $1 is '$a', $2 is '$b'"
        return 1
    fi
    n=$(compare -metric AE "$1" "$2" "${1%.png}-diff.png" 2>&1 >/dev/null)
    [ "$n" = 0 ] && return 0
    echo "  $n pixels differ: see $1, $2 and ${1%.png}-diff.png"
    return 1
}

# e2e_capture XID OUT.png: the window's pixels as the X server holds them.
e2e_capture() { import -window "$1" "png:$2"; }

e2e_finish() {
    if [ "$E2E_FAILS" = 0 ]; then echo "PASS"; exit 0; fi
    echo "$E2E_FAILS check(s) failed; output in $E2E_DIR"
    exit 1
}
