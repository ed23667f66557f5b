#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file git knows (C, C++, JavaScript, shell, CMake, the page's HTML) lacks an
# SPDX-License-Identifier line among its first three lines, or when the LICENSE file is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f LICENSE ] || { echo "licence: no LICENSE file at the top"; exit 1; }
missing=0
while IFS= read -r f; do
    head -n3 "$f" | grep -q 'SPDX-License-Identifier: ' && continue
    echo "licence: $f has no SPDX-License-Identifier line near its top"
    missing=$((missing + 1))
done < <(git ls-files | grep -E '\.(c|cpp|h|js|sh|bash|cmake|html)$|(^|/)CMakeLists\.txt$|^\.ci/run$|^debian/rules$')
[ "$missing" = 0 ] || exit 1
echo "licence: every source file names its licence"
