#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's and the platform's folders name every source file in their lists (no globs): a .c or
# .cpp file git knows there that no CMake file names is built into nothing, and a call into it fails only
# at link time, in whichever target happens to need it. Prints each such file and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake_files=$(git ls-files | grep -E '(^|/)CMakeLists\.txt$|\.cmake$')
missing=0
while IFS= read -r f; do
    name=$(basename "$f")
    # shellcheck disable=SC2086 # the list of CMake files is split on purpose
    grep -qwF -- "$name" $cmake_files && continue
    echo "sources: $f is named by no CMake list"
    missing=$((missing + 1))
done < <(git ls-files -- app canvas model panel platform tools | grep -E '\.(c|cpp)$')
[ "$missing" = 0 ] || exit 1
echo "sources: every C and C++ file is named by a CMake list"
