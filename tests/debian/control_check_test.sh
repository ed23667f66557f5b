#!/bin/bash
# SPDX-License-Identifier: MIT
# tests/debian/control_matches_deps.sh passes on the tree, and fails on a control file that disagrees
# with tools/deps.sh in two ways (Mesa's drivers recommended after a comment line inside the field, the
# test library without its <!nocheck> mark), naming each difference.
set -u
cd "$(dirname "$0")/../.." || exit 1
fails=0
out=$(bash tests/debian/control_matches_deps.sh) || { echo "$out"; echo "FAIL: the tree's control files disagree"; fails=1; }
out=$(bash tests/debian/control_matches_deps.sh tests/debian/fixtures/control_disagrees) &&
    { echo "FAIL: the disagreeing control file passed"; fails=1; }
for want in "missing from the control file: libgtest-dev" "not in tools/deps.sh: libgtest-dev" \
            "not in tools/deps.sh: libgl1-mesa-dri" "ok   Depends (named by hand)"; do
    grep -qF -- "$want" <<<"$out" || { echo "FAIL: no '$want' in:"; echo "$out"; fails=1; }
done
[ $fails = 0 ] && echo PASS
exit $fails
