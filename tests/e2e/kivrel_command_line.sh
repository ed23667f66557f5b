#!/bin/bash
# SPDX-License-Identifier: MIT
# kivrel --help, -h, --version and -V answer on stdout with status 0 and nothing on stderr, without any
# display; a failed write of the answer is an error; every option --help names is in the manual page.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
E2E_DIR="${E2E_OUT:-/tmp/kivrel-e2e}/kivrel_command_line"
rm -rf "$E2E_DIR"
mkdir -p "$E2E_DIR"
E2E_FAILS=0
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

answers() {   # answers ARG REGEX: the first stdout line matches, status 0, stderr empty, no display needed
    local out="$E2E_DIR/answer$1.out" err="$E2E_DIR/answer$1.err" rc
    timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$KIVREL_BIN" "$1" ignored-argument >"$out" 2>"$err"
    rc=$?
    [ $rc = 0 ] || { echo "  exit code $rc"; cat "$err"; return 1; }
    [ ! -s "$err" ] || { echo "  stderr:"; cat "$err"; return 1; }
    head -n1 "$out" | grep -Eq "$2" || { echo "  stdout:"; cat "$out"; return 1; }
}
version_line='^kivrel [0-9]+\.[0-9]+$'
e2e_check "--help prints the usage" answers --help '^Usage: kivrel '
e2e_check "-h prints the usage" answers -h '^Usage: kivrel '
e2e_check "--version prints the version" answers --version "$version_line"
e2e_check "-V prints the version" answers -V "$version_line"

write_error() {
    [ -w /dev/full ] || { echo "  no /dev/full here"; return 0; }
    timeout 10 "$KIVREL_BIN" --version >/dev/full 2>"$E2E_DIR/full.err"
    local rc=$?
    [ $rc = 1 ] && grep -q 'cannot write' "$E2E_DIR/full.err" || { echo "  exit code $rc"; cat "$E2E_DIR/full.err"; return 1; }
}
e2e_check "a failed write of the answer exits 1 with a message" write_error

in_manual() {
    local page=desktop/kivrel.1.in option
    for option in $(grep -Eo '(^| )--?[a-zA-Z-]+' "$E2E_DIR/answer--help.out" | sort -u); do
        grep -q -- "${option//-/\\\\-}" "$page" || { echo "  $option is not in $page"; return 1; }
    done
}
e2e_check "every option the usage names is in the manual page" in_manual
e2e_finish
