#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's tests (page_test.js) in each browser engine a Debian user has: Chromium, Firefox ESR and
# WebKitGTK, once on an idle machine and once under load (one busy loop per core, ended by pid), since
# the test and the page wait on each other at every step.
# Usage: tests/web/page_test.sh PAGE_DIR REFERENCE_BIN OUT_DIR [ENGINE...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/e2e_lib.bash
source "$here/../e2e/e2e_lib.bash"
trap e2e_stop_load EXIT
page=$1 reference=$2 out=$3
shift 3
engines=("$@")
[ ${#engines[@]} -gt 0 ] || engines=(chromium firefox webkit)
for engine in "${engines[@]}"; do
  echo "page_test: $engine on an idle machine"
  node "$here/page_test.js" "$page" "$reference" "$here/page_scenario.txt" "$out/$engine/idle" --engine "$engine"
done
echo "page_test: under load"
e2e_start_load 600
for engine in "${engines[@]}"; do
  node "$here/page_test.js" "$page" "$reference" "$here/page_scenario.txt" "$out/$engine/loaded" --engine "$engine"
done
