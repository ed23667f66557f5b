#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's tests in each browser engine a Debian user has (Chromium, Firefox ESR, WebKitGTK): the
# scenario against the desktop (page_test.js), the cases of real hands and real browsers
# (page_cases_test.js) and keys held across focus changes (page_keys_test.js) on an idle machine; the
# notes of a failed load (page_load_test.js) and installing and starting offline (page_offline_test.js,
# Chromium); then under load (one busy loop per core, ended by pid) the scenario, the cases and the keys
# again and a short stress of random drawing (page_stress.js) in each engine, since the test and the page
# wait on each other at every step. What an engine's driver cannot give, its test skips and says.
# Usage: tests/web/page_test.sh PAGE_DIR REFERENCE_BIN OUT_DIR [ENGINE...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../lib/test_lib.bash
source "$here/../lib/test_lib.bash"
trap e2e_stop_load EXIT
page=$1 reference=$2 out=$3
shift 3
engines=("$@")
[ ${#engines[@]} -gt 0 ] || engines=(chromium firefox webkit)
declare -A stress_events=([chromium]=3000 [firefox]=3000 [webkit]=2000)
run_all() {   # run_all LOAD: the scenario, the cases and the keys in each engine
  for engine in "${engines[@]}"; do
    echo "page_test: the scenario, the cases and the keys in $engine on $1 machine"
    node "$here/page_test.js" "$page" "$reference" "$here/page_scenario.txt" "$out/$engine/$2" --engine "$engine"
    node "$here/page_cases_test.js" "$page" "$reference" "$out/$engine/cases-$2" --engine "$engine"
    node "$here/page_keys_test.js" "$page" --engine "$engine"
  done
}
run_all "an idle" idle
node "$here/page_load_test.js" "$page" "${engines[@]}"
node "$here/page_offline_test.js" "$page"
echo "page_test: under load"
e2e_start_load 900
run_all "a loaded" loaded
for engine in "${engines[@]}"; do
  node "$here/page_stress.js" "$page" "$engine" "${stress_events[$engine]}" --window
done
