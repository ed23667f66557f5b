#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from the tree and checks it with lintian: copies the files git knows (tracked,
# or new and not ignored; outside a git checkout, the tree without build/) into build/deb/kivrel-<version>,
# runs dpkg-buildpackage there (binary packages, unsigned), then lintian on the result; a lintian error
# fails. The packages land in build/deb/ (kivrel_<version>_<arch>.deb and its -dbgsym). Prints the path
# of the package on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/deps.sh package
command -v lintian >/dev/null || { echo "deb: lintian is missing: sudo apt-get install -y lintian"; exit 1; }

out=build/deb
version=$(dpkg-parsechangelog -S Version)
src=$out/kivrel-$version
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

echo "deb: dpkg-buildpackage (log in $out/build.log)"
if ! (cd "$src" && DEB_BUILD_OPTIONS="parallel=6" dpkg-buildpackage -b -us -uc) >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log"
    echo "deb: the package build failed"
    exit 1
fi
deb=$(ls "$out"/kivrel_"$version"_*.deb)
changes=$(ls "$out"/kivrel_"$version"_*.changes)

echo "deb: lintian $changes"
if ! lintian --fail-on error --display-info "$changes" | tee "$out/lintian.log"; then
    echo "deb: lintian found errors"
    exit 1
fi
dpkg-deb --field "$deb" Package Version Architecture Depends
echo "$deb"
