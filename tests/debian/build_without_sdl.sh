#!/bin/bash
# SPDX-License-Identifier: MIT
# A build on a machine without SDL2's development files stops at configure time with a message naming
# the package, instead of building everything but the program. pkg-config is shown every module this
# machine has except sdl2 (a folder of links to the other .pc files), as on a machine without libsdl2-dev.
set -u
cd "$(dirname "$0")/../.." || exit 1
out="${KIVREL_TEST_OUT:-/tmp/kivrel-test-out}/build_without_sdl"
rm -rf "$out"
mkdir -p "$out/pc"
for dir in $(pkg-config --variable pc_path pkg-config | tr ':' ' '); do
    for pc in "$dir"/*.pc; do
        [ -e "$pc" ] && [ "$(basename "$pc")" != sdl2.pc ] && ln -sf "$pc" "$out/pc/"
    done
done
[ -e "$out/pc/libpng.pc" ] || { echo "FAIL: no libpng.pc to keep (is libpng-dev installed?)"; exit 1; }
PKG_CONFIG_LIBDIR="$out/pc" pkg-config --exists sdl2 && { echo "FAIL: sdl2 is still visible"; exit 1; }
PKG_CONFIG_LIBDIR="$out/pc" cmake -S . -B "$out/build" -DKIVREL_BENCH=OFF >"$out/configure.log" 2>&1
rc=$?
fails=0
[ $rc != 0 ] || { echo "FAIL: configuring without SDL2 succeeded"; fails=1; }
grep -q "SDL2" "$out/configure.log" && grep -q "libsdl2-dev" "$out/configure.log" ||
    { echo "FAIL: the message does not name SDL2 and libsdl2-dev"; fails=1; }
[ $fails = 0 ] || { cat "$out/configure.log"; exit 1; }
grep -A3 "CMake Error" "$out/configure.log"
echo PASS
