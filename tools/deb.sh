#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages from the tree and checks both with lintian --pedantic.
# Copies the files git knows (tracked, or new and not ignored; outside a git checkout, the tree without
# build/) into build/deb/kivrel-<upstream version>, makes the upstream tarball from that copy (without
# debian/, reproducibly: sorted names, owner 0, the changelog's date), runs dpkg-buildpackage there
# (source and binaries, unsigned), then lintian on the .changes: any tag it prints, error to pedantic,
# fails. DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES pass through (nocheck, nostrip, parallel=N). The results
# land in build/deb/; prints the path of the binary package on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/deps.sh package
command -v lintian >/dev/null || { echo "deb: lintian is missing: sudo apt-get install -y lintian"; exit 1; }

out=build/deb
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
src=$out/kivrel-$upstream
rm -rf "$out"
mkdir -p "$src"
echo "deb: copying the tree to $src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf - | tar -xf - -C "$src"
else
    tar --exclude=./build -cf - . | tar -xf - -C "$src"
fi

orig=$out/kivrel_$upstream.orig.tar.xz
echo "deb: the upstream tarball $orig"
date=$(dpkg-parsechangelog -S Timestamp)
(cd "$out" && find "kivrel-$upstream" -path "kivrel-$upstream/debian" -prune -o -print0 |
    LC_ALL=C sort -z |
    tar --null --no-recursion --mtime="@$date" --owner=0 --group=0 --numeric-owner -T - -cf - |
    xz -6 -T1 >"$(basename "$orig")")

echo "deb: dpkg-buildpackage (log in $out/build.log)"
if ! (cd "$src" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=6}" dpkg-buildpackage -us -uc) \
    >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log"
    echo "deb: the package build failed"
    exit 1
fi
deb=$(ls "$out"/kivrel_"$version"_*.deb)
changes=$(ls "$out"/kivrel_"$version"_*.changes)

# A build asked to keep its symbols (nostrip) is not one to upload: lintian's one tag for that is let be.
suppress=()
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nostrip "* ]]; then
    suppress=(--suppress-tags unstripped-binary-or-object)
    echo "deb: nostrip: lintian's unstripped-binary-or-object is not counted"
fi
echo "deb: lintian --pedantic $changes (source and binaries)"
lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic "${suppress[@]}" \
    "$changes" 2>&1 | grep -vx 'running with root privileges is not recommended!' >"$out/lintian.log" || true
if [ -s "$out/lintian.log" ]; then
    cat "$out/lintian.log"
    echo "deb: lintian has something to say (above)"
    exit 1
fi
echo "deb: lintian is silent"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends Built-Using
echo "$deb"
