#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every C and C++ file git tracks follows .clang-format: prints each file that does not, with
# the number of lines formatting would change, and fails if there is one. Changes nothing; to apply the
# style, run clang-format -i on the files it names. Needs clang-format 14 (Debian's clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
    echo "format_check: clang-format is missing; run tools/deps.sh test"
    exit 1
fi

bad=0
checked=0
while IFS= read -r file; do
    checked=$((checked + 1))
    changed=$("$formatter" --style=file "$file" | diff "$file" - | grep -c '^<' || true)
    if [ "$changed" != 0 ]; then
        echo "format_check: $file: $changed lines differ from .clang-format"
        bad=$((bad + 1))
    fi
done < <(git ls-files '*.c' '*.cpp' '*.h')
if [ "$bad" = 0 ]; then
    echo "format_check: all $checked files follow .clang-format"
else
    echo "format_check: $bad of $checked files do not follow .clang-format"
    exit 1
fi
