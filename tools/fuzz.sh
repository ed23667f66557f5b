#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang (build/fuzz, address and undefined-behaviour sanitizers) and runs
# each for a short fixed time from its corpus in the repository. New inputs go to build/fuzz/corpus-new,
# crashes to build/fuzz/crashes; a crash or a broken invariant fails the run.
# Usage: tools/fuzz.sh [seconds per target, default 20] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(shapes controls program selection)   # every target that is built (see fuzz/CMakeLists.txt)
build=build/fuzz
# The pixel loops are left out of the coverage feedback only (fuzz/coverage_ignorelist.txt), not the checks;
# the list's digest goes into the flags too, so that a change to the list rebuilds everything.
ignorelist=$PWD/fuzz/coverage_ignorelist.txt
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
flags+=" -fsanitize-coverage-ignorelist=$ignorelist -DKIVREL_COVERAGE_IGNORED=0x$(sha256sum "$ignorelist" | cut -c1-12)"

echo "fuzz: configuring $build with clang"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVREL_FUZZ=ON \
  -DKIVREL_BENCH=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
echo "fuzz: building ${targets[*]/%/_fuzzer}"
cmake --build "$build" -j6 --target "${targets[@]/%/_fuzzer}" >/dev/null

status=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus-new/$t" "$build/crashes/$t"
  echo "fuzz: $t for ${seconds}s (corpus fuzz/$t/corpus)"
  log="$build/$t.log"
  case $t in   # the longest input: 32 shapes of 9 bytes; about 300 steps or user events of 3 bytes; 400 steps of the clipboard
    shapes) maxlen=288 ;; controls) maxlen=900 ;; selection) maxlen=1200 ;; *) maxlen=900 ;;
  esac
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
     "$build/fuzz/${t}_fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -max_len=$maxlen \
       -artifact_prefix="$build/crashes/$t/" "$build/corpus-new/$t" "fuzz/$t/corpus" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $t passed, $runs inputs run"
  else
    echo "fuzz: $t FAILED; the end of $log:"
    tail -n 30 "$log"
    status=1
  fi
done
exit $status
