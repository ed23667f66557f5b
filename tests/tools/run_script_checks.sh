#!/bin/bash
# SPDX-License-Identifier: MIT
# ./run.sh with a command it needs missing from the PATH says which command and which package to install,
# and stops before it claims to configure anything; on a system without dpkg it says so.
set -u
cd "$(dirname "$0")/../.." || exit 1
out_dir="${KIVREL_TEST_OUT:-/tmp/kivrel-test-out}/run_script_checks"
rm -rf "$out_dir"
mkdir -p "$out_dir"
fails=0

# A PATH of its own holding only the named commands (links to the real ones).
make_path() {   # make_path DIR COMMAND...
    local dir=$1 c
    shift
    mkdir -p "$dir"
    for c in "$@"; do ln -sf "$(command -v "$c")" "$dir/$c"; done
}
base=(bash env dirname grep id dpkg-query apt-get)
make_path "$out_dir/no-cmake" "${base[@]}" c++ make pkg-config
make_path "$out_dir/no-dpkg" bash env dirname grep id c++ make pkg-config cmake

check() {   # check NAME PATH-DIR WANTED-TEXT...
    local name=$1 dir=$2 rc
    shift 2
    PATH="$dir" bash ./run.sh >"$out_dir/$name.out" 2>&1
    rc=$?
    local ok=1 w
    [ $rc -ne 0 ] || { echo "FAIL $name: exit code 0"; ok=0; }
    for w in "$@"; do grep -qF -- "$w" "$out_dir/$name.out" || { echo "FAIL $name: no \"$w\""; ok=0; }; done
    if grep -q "configuring" "$out_dir/$name.out"; then echo "FAIL $name: it went on to configure"; ok=0; fi
    if grep -q "command not found" "$out_dir/$name.out"; then echo "FAIL $name: a bare 'command not found'"; ok=0; fi
    [ $ok = 1 ] && echo "ok   $name" || { sed 's/^/     /' "$out_dir/$name.out"; fails=$((fails + 1)); }
}
check cmake-missing "$out_dir/no-cmake" "the command cmake is not on the PATH" "apt-get install -y cmake"
check not-debian "$out_dir/no-dpkg" "not a Debian system" "libsdl2-dev"
[ $fails = 0 ]
