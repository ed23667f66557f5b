#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks every script file git knows: the syntax of each shell script (bash -n, or sh -n for those that
# run under /bin/sh), each JavaScript file (node --check) and each Python one (parsed, nothing written),
# and ShellCheck at warning level over every shell script, following what it sources. Prints each file
# that fails and fails if there is one; changes nothing. Needs shellcheck and node (tools/deps.sh test).
set -euo pipefail
cd "$(dirname "$0")/.."

for c in shellcheck node python3; do
    command -v "$c" >/dev/null || { echo "check_scripts: $c is missing; run tools/deps.sh test"; exit 1; }
done

# The shell scripts: by their name, or by the shell their first line names.
shell_scripts=() sh_scripts=() js=() py=()
while IFS= read -r f; do
    [ -f "$f" ] || continue
    first=$(head -c 256 "$f" | tr -d '\0' | head -n1)
    case $f in
        *.sh | *.bash) if [[ $first == '#!/bin/sh'* ]]; then sh_scripts+=("$f"); else shell_scripts+=("$f"); fi ;;
        *.js) js+=("$f") ;;
        *.py) py+=("$f") ;;
        *)
            case $first in
                '#!/bin/sh'* | '#!/usr/bin/env sh'*) sh_scripts+=("$f") ;;
                '#!/bin/bash'* | '#!/usr/bin/env bash'*) shell_scripts+=("$f") ;;
                '#!/usr/bin/python3'* | '#!/usr/bin/env python3'*) py+=("$f") ;;
            esac ;;
    esac
done < <(git ls-files)

bad=0
fail() { echo "check_scripts: $*"; bad=$((bad + 1)); }
for f in "${shell_scripts[@]}"; do bash -n "$f" 2>/dev/null || fail "$f: bash -n: $(bash -n "$f" 2>&1 | head -n1)"; done
for f in "${sh_scripts[@]}"; do sh -n "$f" 2>/dev/null || fail "$f: sh -n: $(sh -n "$f" 2>&1 | head -n1)"; done
for f in "${js[@]}"; do node --check "$f" 2>/dev/null || fail "$f: node --check: $(node --check "$f" 2>&1 | grep -m1 Error)"; done
for f in "${py[@]}"; do
    python3 -c 'import ast, sys; ast.parse(open(sys.argv[1]).read(), sys.argv[1])' "$f" 2>/dev/null ||
        fail "$f: python3 does not parse it"
done
echo "check_scripts: syntax of ${#shell_scripts[@]} bash, ${#sh_scripts[@]} sh, ${#js[@]} JavaScript and ${#py[@]} Python files"

# ShellCheck, one file at a time so that each verdict names its file; -x follows `source`, resolved from
# the folder of the script (its source= directives are relative to it).
for f in "${shell_scripts[@]}" "${sh_scripts[@]}"; do
    out=$(shellcheck --severity=warning --external-sources --source-path=SCRIPTDIR "$f" 2>&1) ||
        { fail "$f: shellcheck:"; echo "$out" | sed 's/^/    /'; }
done
if [ "$bad" = 0 ]; then
    echo "check_scripts: every script parses, and shellcheck --severity=warning finds nothing"
else
    echo "check_scripts: $bad failure(s)"
    exit 1
fi
