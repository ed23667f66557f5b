#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every performance figure in one run, printed as one table: figure | measured | limit or target | ratio
# | met?. Builds the benchmarks and the program (preset "default", or a Release build in
# $KIVREL_BENCH_BUILD configured with $KIVREL_BENCH_CMAKE_ARGS, e.g. -DKIVREL_STATIC_CXX_RUNTIME=OFF),
# runs the in-process benchmarks on the headless display, counts instructions with callgrind, and
# measures the real binary under a private Xvfb against the floor of its toolkit (a minimal SDL2 program,
# bench/process/floor.c) and xlogo. Raw outputs stay in <build>/bench-out. A figure that could not be
# measured is a row that says so and why (tools/bench_table.awk), and the script then exits 1. About a
# minute after the build; needs the test packages (tools/deps.sh test).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# ---- Build ----
targets=(model_bench gdi_bench app_bench kivrel)
if [ -n "${KIVREL_BENCH_BUILD:-}" ]; then
    build=$KIVREL_BENCH_BUILD
    echo "bench: configuring $build (Release)"
    # shellcheck disable=SC2086
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release ${KIVREL_BENCH_CMAKE_ARGS:-} >/dev/null
    echo "bench: building ${targets[*]}"
    cmake --build "$build" --target "${targets[@]}" -j8 >/dev/null
else
    build=$root/build/default
    echo "bench: configuring the preset default"
    cmake --preset default >/dev/null
    echo "bench: building ${targets[*]}"
    cmake --build --preset default --target "${targets[@]}" >/dev/null
fi
out=$build/bench-out
rm -rf "$out"
mkdir -p "$out"

missing=()
for tool in Xvfb xlogo xdotool xwininfo valgrind callgrind_annotate cc; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "bench: missing ${missing[*]}; run tools/deps.sh test"
    exit 1
fi

# A step that fails leaves its figures out; why goes into this file, and the table says it on each of
# their rows (tools/bench_table.awk): "KEY reason", KEY ending in * for every figure it begins.
reasons=$out/not_measured.txt
: >"$reasons"
failed=0
not_measured() {   # not_measured "KEYS" REASON
    local k
    for k in $1; do echo "$k $2" >>"$reasons"; done
    echo "bench: not measured: $2"
    failed=1
}

# ---- In-process benchmarks ----
echo "bench: model_bench"
"$build/bench/model_bench" --benchmark_min_time=0.1 >"$out/model_bench.txt" 2>&1 ||
    not_measured "BM_Model*" "model_bench failed with status $? (see $out/model_bench.txt)"
echo "bench: gdi_bench"
"$build/bench/gdi_bench" --benchmark_min_time=0.2 >"$out/gdi_bench.txt" 2>&1 ||
    not_measured "BM_*" "gdi_bench failed with status $? (see $out/gdi_bench.txt)"
echo "bench: app_bench (the program on the headless display)"
"$build/bench/app_bench" --benchmark_min_time=0.3 --figures="$out/app_figures.txt" >"$out/app_bench.txt" 2>&1 ||
    not_measured "drag_step_* paint_* release_*" "app_bench failed with status $? (see $out/app_bench.txt)"
touch "$out/app_figures.txt"

# ---- Instruction counts ----
steps=200
for mode in drag-pen drag-line drag-rect startup; do
    echo "bench: callgrind $mode"
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/callgrind.$mode.out" \
        "$build/bench/app_bench" --mode="$mode" --steps="$steps" >"$out/callgrind.$mode.txt" 2>&1 ||
        not_measured "callgrind_$mode" "callgrind $mode failed with status $? (see $out/callgrind.$mode.txt)"
    callgrind_annotate --inclusive=yes "$out/callgrind.$mode.out" >"$out/callgrind.$mode.annotated" 2>/dev/null || true
done

# ---- Whole process under Xvfb ----
process_keys="ratio_* root_* floor_* kivrel_* xlogo_* failed_starts peak_rss_kb idle_* pen_*"
user_keys="ratio_* floor_* kivrel_* xlogo_*"
: >"$out/process.txt"
# As root the start-ups run as the user nobody too, who must be able to reach the program and the
# helpers built into $out (a checkout inside a folder only its owner may enter is out of nobody's reach).
unreachable=""
if [ "$(id -u)" = 0 ]; then
    for f in "$build/app/kivrel" "$out"; do
        setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$f" 2>/dev/null || unreachable="$f"
    done
fi
echo "bench: starting Xvfb"
fifo=$out/displayfd
rm -f "$fifo"
Xvfb -displayfd 3 -br -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>"$out/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.05; done
if [ ! -s "$fifo" ]; then
    not_measured "$process_keys" "Xvfb did not start (see $out/xvfb.log)"
else
    # The rounds as root and the session are still measured when nobody's are not.
    [ -z "$unreachable" ] ||
        not_measured "$user_keys" "the user nobody cannot reach $unreachable (a folder on the way is closed to others)"
    DISPLAY=":$(head -n1 "$fifo")"
    export DISPLAY
    bench/process/process_figures.sh "$build/app/kivrel" "$out/process" 41 >"$out/process.txt" ||
        not_measured "$process_keys" "the whole-process figures failed with status $? (see $out/process.txt)"
fi
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
trap - EXIT

# ---- The page ----
# Its cost per pointer move and its first frame against the floor page, in headless Chromium (emscripten
# and chromium come with tools/deps.sh test).
page_keys="page_* floor_first_frame_ms floor_*_bytes floor_bytes"
if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v node >/dev/null; then
    echo "bench: building the page (preset web)"
    if cmake --preset web >/dev/null && cmake --build --preset web >"$out/page_build.txt" 2>&1; then
        echo "bench: the page's cost per move"
        node bench/page/page_events.js "$root/build/web/page" 5 1000 >"$out/page_events.txt" 2>&1 ||
            not_measured "page_pen_* page_line_* page_moves_*" "page_events.js failed with status $? (see $out/page_events.txt)"
        echo "bench: the page's first frame against the floor page"
        node bench/page/page_figures.js "$root/build/web/page" "$root/build/web/floor" 21 >"$out/page_figures.txt" 2>&1 ||
            not_measured "page_first_* page_bytes page_gzip_bytes page_brotli_bytes floor_*" \
                "page_figures.js failed with status $? (see $out/page_figures.txt)"
    else
        not_measured "$page_keys" "the page did not build (see $out/page_build.txt)"
    fi
else
    not_measured "$page_keys" "emscripten, chromium or node is missing (tools/deps.sh test installs them)"
fi
touch "$out/page_events.txt" "$out/page_figures.txt"

# ---- The table ----
echo "bench: done; raw outputs in $out"
status=0
awk -v steps="$steps" -v outdir="$out" -v root="$([ "$(id -u)" = 0 ] && echo 1 || echo 0)" -f tools/bench_table.awk \
    "$reasons" "$out/app_figures.txt" "$out/process.txt" "$out/gdi_bench.txt" \
    "$out/page_events.txt" "$out/page_figures.txt" >"$out/table.md" || status=1
cat "$out/table.md"
echo
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC'); machine: $(nproc) x $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo), $(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), $(uname -sr); load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/table.md"
if [ $status != 0 ] || [ $failed != 0 ]; then
    echo "bench: some figures were not measured (the rows say why; $reasons)"
    exit 1
fi
