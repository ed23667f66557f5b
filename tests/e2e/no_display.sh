#!/bin/bash
# SPDX-License-Identifier: MIT
# Without a display the programs say so in one line that names xvfb-run, and exit non-zero (a timeout
# here would mean a hang): no DISPLAY at all, and a DISPLAY naming a server that does not exist.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
E2E_DIR="${E2E_OUT:-/tmp/kivrel-e2e}/no_display"
rm -rf "$E2E_DIR"
mkdir -p "$E2E_DIR"
E2E_FAILS=0
# Under the leak checker, only a real leak may add lines to stderr.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

one_line_refusal() {   # one_line_refusal NAME BINARY ARGS...
    local name=$1 err="$E2E_DIR/$1.err" rc lines
    shift
    timeout 10 "$@" >"$E2E_DIR/$name.out" 2>"$err"
    rc=$?
    lines=$(wc -l <"$err")
    if [ $rc = 124 ]; then echo "  it hung"; return 1; fi
    if [ $rc = 0 ]; then echo "  exit code 0"; return 1; fi
    if [ "$lines" != 1 ]; then echo "  stderr has $lines lines:"; cat "$err"; return 1; fi
    grep -q 'cannot open a display' "$err" && grep -q 'xvfb-run -a' "$err" || { cat "$err"; return 1; }
}

for bin in PROBE_BIN DEMO_BIN KIVREL_BIN; do
    path="${!bin}"
    [ -n "$path" ] && [ -x "$path" ] || continue
    arg=""
    [ $bin = PROBE_BIN ] && arg="$E2E_DIR/frame.png"
    e2e_check "$bin, no DISPLAY" one_line_refusal "$bin-unset" env -u DISPLAY -u WAYLAND_DISPLAY "$path" $arg
    e2e_check "$bin, DISPLAY of no server" one_line_refusal "$bin-none" env -u WAYLAND_DISPLAY DISPLAY=:987 "$path" $arg
done
[ -n "$PROBE_BIN$DEMO_BIN" ] || { echo "SKIP: no binaries named"; exit 77; }
e2e_finish
