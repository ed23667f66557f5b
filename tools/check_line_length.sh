#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# No text file of the source package has a line over 512 bytes (lintian's very-long-line-length-in-source-
# file, which tools/deb.sh would meet only late in ./test.sh). The fuzz targets' seed inputs are bytes for
# the fuzzer, not text, and are left out, as debian/source/lintian-overrides says.
set -euo pipefail
cd "$(dirname "$0")/.."
long=0
while IFS= read -r f; do
    grep -Iq . "$f" 2>/dev/null || continue   # binary files (pictures) are not lines
    while IFS= read -r line; do
        echo "line length: $f:$line bytes (at most 512)"
        long=$((long + 1))
    done < <(LC_ALL=C awk 'length > 512 { print NR ": " length }' "$f")
done < <(git ls-files | grep -vE '^fuzz/[^/]+/corpus/')
[ "$long" = 0 ] || exit 1
echo "line length: no source line over 512 bytes"
