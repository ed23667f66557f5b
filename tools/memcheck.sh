#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the long leak-accounting sessions of the program (tests/reliability, LeakAccounting.*) under
# valgrind memcheck: any invalid read or write, use of uninitialised memory or definite/indirect leak
# fails the run. Uses its own build (build/memcheck, no sanitizers) unless KIVREL_MEMCHECK_BUILD names one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KIVREL_MEMCHECK_BUILD:-build/memcheck}
echo "memcheck: configuring and building reliability_tests in $build"
[ -n "${KIVREL_MEMCHECK_BUILD:-}" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVREL_BENCH=OFF >/dev/null
cmake --build "$build" -j6 --target reliability_tests >/dev/null
echo "memcheck: running the long sessions under valgrind (a minute or two)"
valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite,indirect \
  --show-leak-kinds=definite,indirect --track-origins=yes --error-exitcode=1 --quiet \
  "$build/tests/reliability_tests" --gtest_filter='LeakAccounting.*:FaultInjection.*'
echo "memcheck: clean"
