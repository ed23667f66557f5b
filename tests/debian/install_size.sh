#!/bin/bash
# SPDX-License-Identifier: MIT
# What installing the package costs a minimal Debian system (debootstrap --variant=minbase), measured by
# apt-get into copies of one: with Recommends (apt's default), without, and, for comparison, the
# package's Depends alone with their own Recommends (what the libraries it links bring whatever it asks).
# Prints packages and installed size for each; fails when the package's own Recommends add more than
# 10 MB beyond its Depends. Needs root (chroot) and the Debian archive.
# Usage: tests/debian/install_size.sh [path/to/kivrel_<version>_<arch>.deb]
set -u
cd "$(dirname "$0")/../.." || exit 1
# shellcheck source=../lib/test_lib.bash
source tests/lib/test_lib.bash
[ "$(id -u)" = 0 ] || { echo "SKIP: installing into a chroot needs root"; exit 77; }
command -v debootstrap >/dev/null || { echo "FAIL: debootstrap is missing (tools/deps.sh test)"; exit 1; }
deb=${1:-$(find build/deb -maxdepth 1 -name 'kivrel_*_*.deb' 2>/dev/null | head -n1)}
[ -f "$deb" ] || { echo "FAIL: no package; build it with tools/deb.sh"; exit 1; }
deb=$(readlink -f "$deb")
chroot_base || exit 1
out=$CHROOT_TOP/sizes
rm -rf "$out"
mkdir -p "$out"
# The Depends field's names, without versions or alternatives.
depends=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ |(].*//' | grep . | tr '\n' ' ')

# install NAME APT-ARGS...: installs into a copy of the base; writes $out/NAME: packages and KiB added.
install() {
    local name=$1 dir
    shift
    dir=$(chroot_copy "size-$name") || return 1
    cp "$deb" "$dir/tmp/"
    chroot_packages "$dir" >"$out/$name.before"
    DEBIAN_FRONTEND=noninteractive chroot "$dir" apt-get install -y "$@" >"$out/$name.log" 2>&1 ||
        { tail -n 20 "$out/$name.log"; chroot_remove "$dir"; return 1; }
    chroot_packages "$dir" >"$out/$name.after"
    join -v1 "$out/$name.after" <(cut -d' ' -f1 "$out/$name.before") >"$out/$name.added"
    awk '{n++; kib += $2} END {print n, kib}' "$out/$name.added" >"$out/$name"
    chroot_remove "$dir"
}
echo "install_size: $deb into copies of $CHROOT_BASE"
install with "/tmp/$(basename "$deb")" &
a=$!
install without --no-install-recommends "/tmp/$(basename "$deb")" &
b=$!
# shellcheck disable=SC2086
install depends $depends &
c=$!
fails=0
for p in $a $b $c; do wait $p || fails=$((fails + 1)); done
[ $fails = 0 ] || { echo "FAIL: an install failed (logs in $out)"; exit 1; }

mb() { awk '{printf "%.1f", $2 * 1024 / 1e6}' "$out/$1"; }
pkgs() { cut -d' ' -f1 "$out/$1"; }
echo "with Recommends:     $(pkgs with) packages, $(mb with) MB"
echo "without Recommends:  $(pkgs without) packages, $(mb without) MB"
echo "its Depends alone, with their Recommends: $(pkgs depends) packages, $(mb depends) MB"
extra=$(join -v1 <(cut -d' ' -f1 "$out/with.added") <(cut -d' ' -f1 "$out/depends.added") | grep -vx kivrel | tr '\n' ' ')
echo "what the package's own Recommends add: ${extra:-nothing}"
own=$(awk -v a="$(cut -d' ' -f2 "$out/with")" -v b="$(cut -d' ' -f2 "$out/depends")" 'BEGIN {printf "%.1f", (a - b) * 1024 / 1e6}')
echo "their size, with the package itself: $own MB"
if awk -v o="$own" 'BEGIN {exit !(o > 10)}'; then
    echo "FAIL: the package's Recommends add $own MB (at most 10)"
    exit 1
fi
echo "PASS"
