#!/bin/bash
# SPDX-License-Identifier: MIT
# The package's autopkgtest (debian/tests/control) as Debian runs it: autopkgtest's chroot runner on a
# fresh copy of the minimal system of tests/lib/chroot.bash, with /proc mounted for the test, the built package
# installed by autopkgtest with the test's dependencies from the Debian archive. Needs root.
# Usage: tests/debian/autopkgtest.sh [path/to/kivrel_<version>_<arch>.deb]
set -u
cd "$(dirname "$0")/../.." || exit 1
# shellcheck source=../lib/test_lib.bash
source tests/lib/test_lib.bash
[ "$(id -u)" = 0 ] || { echo "SKIP: the chroot runner needs root"; exit 77; }
for c in autopkgtest debootstrap; do
    command -v $c >/dev/null || { echo "FAIL: $c is missing (tools/deps.sh test)"; exit 1; }
done
deb=${1:-$(find build/deb -maxdepth 1 -name 'kivrel_*_*.deb' 2>/dev/null | head -n1)}
[ -f "$deb" ] || { echo "FAIL: no package; build it with tools/deb.sh"; exit 1; }
chroot_base || exit 1
out=$CHROOT_TOP/autopkgtest
rm -rf "$out"
mkdir -p "$out/tree"
cp -a debian "$out/tree/"   # the tests and the control file are all autopkgtest reads of the source
bed=$(chroot_copy testbed) || exit 1
mount -t proc proc "$bed/proc" || { echo "FAIL: cannot mount /proc in $bed"; exit 1; }
trap 'umount "$bed/proc"; chroot_remove "$bed"' EXIT
echo "autopkgtest: $deb in $bed (log in $out/log)"
timeout 600 autopkgtest --no-built-binaries "$deb" "$out/tree/" -- chroot "$bed" >"$out/log" 2>&1
rc=$?
# The tests' own output, then their results.
sed -n '/: \[-*$/,/: -*\]$/p' "$out/log" | grep -v '^autopkgtest \['
sed -n '/@@@@ summary/,/^autopkgtest \[/p' "$out/log" | grep -v '^autopkgtest \['
# autopkgtest: 0 all passed, 2 some skipped, 4 a test failed, 8 none run, 12+ the runner failed.
[ $rc = 0 ] && { echo "PASS"; exit 0; }
tail -n 30 "$out/log"
echo "FAIL: autopkgtest exit status $rc"
exit 1
