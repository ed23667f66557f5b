#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's tests in headless Chromium (page_test.js, the scenario; page_cases_test.js, the cases of real
# hands and real browsers; page_keys_test.js, keys held across focus changes): once on an idle machine and
# once under load (one busy loop per core, ended by pid), since the test and the page wait on each other
# at every step.
# Usage: tests/web/page_test.sh PAGE_DIR REFERENCE_BIN OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../lib/test_lib.bash
source "$here/../lib/test_lib.bash"
trap e2e_stop_load EXIT
echo "page_test: on an idle machine"
node "$here/page_test.js" "$1" "$2" "$here/page_scenario.txt" "$3/idle"
node "$here/page_cases_test.js" "$1" "$2" "$3/cases-idle"
node "$here/page_keys_test.js" "$1"
echo "page_test: under load"
e2e_start_load 300
node "$here/page_test.js" "$1" "$2" "$here/page_scenario.txt" "$3/loaded"
node "$here/page_cases_test.js" "$1" "$2" "$3/cases-loaded"
node "$here/page_keys_test.js" "$1"
