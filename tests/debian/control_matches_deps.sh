#!/bin/bash
# SPDX-License-Identifier: MIT
# The package lists live in tools/deps.sh alone; debian/control and debian/tests/control must name the
# same packages: Build-Depends the build's and (marked <!nocheck>) the unit suite's, Depends the hand-named
# run-time ones, Recommends and Suggests the Wayland ones, the autopkgtest's Depends its own. Versions,
# substitution variables and build-essential (g++, make) are left out of the comparison; debhelper-compat
# stands for debhelper. Each field that differs is printed with what is missing on either side.
# Usage: tests/debian/control_matches_deps.sh [CONTROL [TESTS_CONTROL [DEPS_SCRIPT]]]
set -u
cd "$(dirname "$0")/../.." || exit 1
control=${1:-debian/control}
tests_control=${2:-debian/tests/control}
deps=${3:-tools/deps.sh}

# field FILE PARAGRAPH FIELD: the package names of one field of the PARAGRAPH-th paragraph (1 = the
# first), one a line, each followed by " nocheck" when it is marked <!nocheck>; comments dropped.
field() {
    awk -v want="$2" -v name="$3" '
        /^#/ { next }
        /^[ \t]*$/ { if (infield) infield = 0; if (seen) { para++; seen = 0 }; next }
        { seen = 1 }
        para + 1 == want && /^[^ \t]/ { infield = (tolower($0) ~ "^" tolower(name) ":"); if (infield) sub(/^[^:]*:/, "") }
        para + 1 == want && infield { text = text " " $0 }
        END {
            n = split(text, items, ",")
            for (i = 1; i <= n; i++) {
                item = items[i]
                gsub(/^[ \t]+|[ \t]+$/, "", item)
                if (item == "" || item ~ /^\$\{/) continue
                mark = item ~ /<!nocheck>/ ? " nocheck" : ""
                sub(/[ \t(<\[|].*/, "", item)
                print item mark
            }
        }' "$1"
}
list() { bash "$deps" list "$1"; }
without_essential() { grep -vxE 'g\+\+|make'; }
compare() {   # compare WHAT DECLARED WANTED
    if [ "$(sort -u <<<"$2")" = "$(sort -u <<<"$3")" ]; then echo "ok   $1"; return 0; fi
    echo "FAIL $1"
    comm -23 <(sort -u <<<"$3") <(sort -u <<<"$2") | sed 's/^/     missing from the control file: /'
    comm -13 <(sort -u <<<"$3") <(sort -u <<<"$2") | sed 's/^/     not in tools\/deps.sh: /'
    fails=$((fails + 1))
}
fails=0
build=$(field "$control" 1 Build-Depends)
compare "Build-Depends: the build's packages" "$(grep -v ' nocheck$' <<<"$build" | sed 's/^debhelper-compat$/debhelper/' | grep -vx debhelper)" \
    "$(list build_depends | without_essential)"
compare "Build-Depends: debhelper" "$(grep -x 'debhelper-compat' <<<"$build" | sed 's/-compat//')" "$(list package_tools | grep -x debhelper)"
compare "Build-Depends <!nocheck>: the unit suite's packages" "$(sed -n 's/ nocheck$//p' <<<"$build")" "$(list check_depends)"
compare "Depends (named by hand)" "$(field "$control" 2 Depends)" "$(list run_depends)"
compare "Recommends" "$(field "$control" 2 Recommends)" "$(list run_recommends)"
compare "Suggests" "$(field "$control" 2 Suggests)" "$(list run_suggests)"
compare "the autopkgtest's Depends" "$(field "$tests_control" 1 Depends | grep -vxE 'kivrel|@')" "$(list autopkgtest_depends)"
[ $fails = 0 ]
