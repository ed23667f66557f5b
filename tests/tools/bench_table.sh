#!/bin/bash
# SPDX-License-Identifier: MIT
# tools/bench_table.awk: with every figure present it prints each row and exits 0; a figure that is
# missing or failed gives a "not measured" row with its reason, never a hidden row or a met limit, and
# exit status 1.
set -u
cd "$(dirname "$0")/../.." || exit 1
dir="${KIVREL_TEST_OUT:-/tmp/kivrel-test-out}/bench_table"
rm -rf "$dir"
mkdir -p "$dir"
fails=0

# A complete run: app_bench's figures, the process figures as user and root, gdi_bench, callgrind.
for k in drag_step_pen drag_step_line drag_step_rect paint_main paint_all_presented \
         release_block release_frame release_ellipse release_line; do
    echo "$k 1.5 1.0 1.5 0 100 400"
done >"$dir/app_figures.txt"
{
    for q in "" root_; do
        for prog in floor kivrel xlogo; do
            for key in frame_ms mapped_ms maxrss_kb cpu_ms; do echo "$q${prog}_$key 30"; done
        done
        for key in frame_ms mapped_ms maxrss_kb cpu_ms; do echo "${q}ratio_$key 1.05"; done
        echo "${q}failed_starts 0"
    done
    for prog in floor kivrel; do
        for key in libraries_loaded_ms sdl_init_ms window_made_ms window_shown_ms present_begun_ms; do
            echo "${prog}_$key 5"
        done
    done
    printf '%s\n' "startup_user nobody" "startup_pairs 41" "idle_cpu_ms 0" "idle_wakeups 0" "pen_steps 20" \
        "pen_bytes_per_step 1024" "pen_presents 20" "peak_rss_kb 11000"
} >"$dir/process.txt"
printf '%s\n' "BM_GridRatio 1 ns ratio=2.8" "BM_DiagonalRatio 1 ns ratio=1.2" >"$dir/gdi_bench.txt"
for m in drag-pen drag-line drag-rect startup; do
    echo "totals: 4000000" >"$dir/callgrind.$m.out"
    echo "800,000 (20%)  ???:user::PresentAll() [kivrel]" >"$dir/callgrind.$m.annotated"
done
{
    for t in pen line; do
        printf '%s\n' "page_${t}_move_script_us 15" "page_${t}_move_script_min_us 7" "page_${t}_move_script_max_us 25" \
            "page_${t}_moves_delivered_per_sent 1.000" "page_${t}_puts_per_frame 2.0"
    done
    echo "page_moves_per_second 1000"
} >"$dir/page_events.txt"
printf '%s\n' "page_bytes 700000" "page_gzip_bytes 360000" "page_brotli_bytes 300000" "floor_bytes 3000" \
    "floor_gzip_bytes 1500" "floor_brotli_bytes 1200" "page_first_frame_ms 60" "floor_first_frame_ms 50" \
    "page_first_frame_ratio 1.20" "page_first_frame_pairs 21" >"$dir/page_figures.txt"
: >"$dir/reasons.txt"

table() {   # table REASONS APP PROCESS GDI PAGE_EVENTS PAGE_FIGURES: the table into $dir/table.md, its status in $status
    awk -v steps=200 -v outdir="$dir" -v root=1 -f tools/bench_table.awk "$@" >"$dir/table.md"
    status=$?
}
expect() {   # expect DESCRIPTION GREP-PATTERN: a line of the table matches
    grep -qE -- "$2" "$dir/table.md" && return 0
    echo "FAIL: $1: no line matching '$2' in"; cat "$dir/table.md"; fails=$((fails + 1))
}
rows() { grep -c '^| ' "$dir/table.md"; }

table "$dir/reasons.txt" "$dir/app_figures.txt" "$dir/process.txt" "$dir/gdi_bench.txt" "$dir/page_events.txt" "$dir/page_figures.txt"
[ $status = 0 ] || { echo "FAIL: a complete run exits $status"; fails=$((fails + 1)); }
! grep -q "not measured" "$dir/table.md" || { echo "FAIL: a complete run has unmeasured rows"; cat "$dir/table.md"; fails=$((fails + 1)); }
expect "the pen step is met" '^\| drag step, pen \(dispatch, draw, present\) \| 1\.50 us .*\| yes \|$'
expect "the line step's instructions" '^\| drag step, line, instructions \| 20000 \(present: 4000\) \| <= 50000 \| - \| yes \|$'
expect "the start-up as root" '^\| start-up to first frame, Xvfb, as root .*\| 1\.05 x floor \| yes \|$'
expect "the page's pen move" '^\| page: script per pen move \(Chromium, 1000 moves/s\) \| 15\.0 us .*\| yes \|$'
all=$(rows)

# app_bench failed, nobody's starts failed, the TextOut ratio and the root rounds are missing.
echo "drag_step_* app_bench failed with status 1 (see app_bench.txt)" >"$dir/reasons.txt"
sed -e 's/^failed_starts 0/failed_starts 3/' -e '/^root_/d' "$dir/process.txt" >"$dir/process-failed.txt"
grep -v GridRatio "$dir/gdi_bench.txt" >"$dir/gdi-partial.txt"
grep -v '^drag_step' "$dir/app_figures.txt" >"$dir/app-partial.txt"
table "$dir/reasons.txt" "$dir/app-partial.txt" "$dir/process-failed.txt" "$dir/gdi-partial.txt"
[ $status = 1 ] || { echo "FAIL: a run with unmeasured figures exits $status"; fails=$((fails + 1)); }
[ "$(rows)" = "$all" ] || { echo "FAIL: $(rows) rows instead of $all: a row was hidden"; fails=$((fails + 1)); }
expect "the failed step's reason" '^\| drag step, rect, allocations \| \*\*not measured\*\*: app_bench failed with status 1 \(see app_bench\.txt\) \|.*\| \*\*not measured\*\* \|$'
expect "the failed starts" '^\| start-up to first frame, Xvfb, as nobody .*\*\*not measured\*\*: 3 of the starts failed'
expect "the root rounds that did not run" '^\| start-up to first frame, Xvfb, as root .*\*\*not measured\*\*: no figure root_ratio_frame_ms in the outputs'
expect "the missing ratio" '^\| gdi: 1000 cells TextOut \| \*\*not measured\*\*: no figure BM_GridRatio'
expect "what was measured stays" '^\| full paint of the main window \| 1\.5 us .*\| yes \|$'
[ $fails = 0 ] && echo PASS
exit $fails
