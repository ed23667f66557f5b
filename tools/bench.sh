#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every performance figure in one run, printed as one table: figure | measured | limit or target | ratio
# | met?. Builds the benchmarks and the program (preset "default", or a Release build in
# $KIVREL_BENCH_BUILD), runs the in-process benchmarks on the headless display, counts instructions with
# callgrind, and measures the real binary under a private Xvfb against the floor of its toolkit (a minimal
# SDL2 program, bench/process/floor.c) and xlogo. Raw outputs stay in
# <build>/bench-out. About a minute after the build; needs the test packages (tools/deps.sh test).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# ---- Build ----
targets=(model_bench gdi_bench app_bench kivrel)
if [ -n "${KIVREL_BENCH_BUILD:-}" ]; then
    build=$KIVREL_BENCH_BUILD
    echo "bench: configuring $build (Release)"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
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

# ---- In-process benchmarks ----
echo "bench: model_bench"
"$build/bench/model_bench" --benchmark_min_time=0.1 >"$out/model_bench.txt" 2>&1 || echo "bench: model_bench failed"
echo "bench: gdi_bench"
"$build/bench/gdi_bench" --benchmark_min_time=0.2 >"$out/gdi_bench.txt" 2>&1 || echo "bench: gdi_bench failed"
echo "bench: app_bench (the program on the headless display)"
"$build/bench/app_bench" --benchmark_min_time=0.3 --figures="$out/app_figures.txt" >"$out/app_bench.txt" 2>&1 ||
    echo "bench: app_bench failed (see $out/app_bench.txt)"
touch "$out/app_figures.txt"

# ---- Instruction counts ----
steps=200
for mode in drag-pen drag-line drag-rect startup; do
    echo "bench: callgrind $mode"
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/callgrind.$mode.out" \
        "$build/bench/app_bench" --mode="$mode" --steps="$steps" >"$out/callgrind.$mode.txt" 2>&1 ||
        echo "bench: callgrind $mode failed (see $out/callgrind.$mode.txt)"
    callgrind_annotate --inclusive=yes "$out/callgrind.$mode.out" >"$out/callgrind.$mode.annotated" 2>/dev/null
done

# ---- Whole process under Xvfb ----
echo "bench: starting Xvfb"
fifo=$out/displayfd
rm -f "$fifo"
Xvfb -displayfd 3 -br -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>"$out/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.05; done
[ -s "$fifo" ] || { echo "bench: Xvfb did not start"; cat "$out/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$fifo")"
bench/process/process_figures.sh "$build/app/kivrel" "$out/process" 41 >"$out/process.txt" ||
    echo "bench: the whole-process figures failed"
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
trap - EXIT

# ---- The page ----
# Its cost per pointer move and its first frame against the floor page, in headless Chromium, when the
# page can be built here (emscripten and chromium: tools/deps.sh test).
if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v node >/dev/null; then
    echo "bench: building the page (preset web)"
    if cmake --preset web >/dev/null && cmake --build --preset web >"$out/page_build.txt" 2>&1; then
        echo "bench: the page's cost per move"
        node bench/page/page_events.js "$root/build/web/page" 5 1000 >"$out/page_events.txt" 2>&1 ||
            echo "bench: page_events failed (see $out/page_events.txt)"
        echo "bench: the page's first frame against the floor page"
        node bench/page/page_figures.js "$root/build/web/page" "$root/build/web/floor" 21 >"$out/page_figures.txt" 2>&1 ||
            echo "bench: page_figures failed (see $out/page_figures.txt)"
    else
        echo "bench: the page did not build (see $out/page_build.txt)"
    fi
fi
touch "$out/page_events.txt" "$out/page_figures.txt"

# ---- The table ----
echo "bench: done; raw outputs in $out"
awk -v steps="$steps" -v outdir="$out" '
    function ir(file,    line, n, parts) {   # total instructions of a callgrind output file
        while ((getline line < file) > 0) if (line ~ /^totals:/) { split(line, parts, " "); n = parts[2] }
        close(file)
        return n
    }
    function inclusive(file, name,    line, n, parts) {   # inclusive instructions of one function
        n = 0
        while ((getline line < file) > 0)
            if (index(line, ":" name "(")) {
                gsub(",", "", line); split(line, parts, " "); n = parts[1]; break
            }
        close(file)
        return n
    }
    function row(figure, measured, limit, ratio, met) {
        printf "| %s | %s | %s | %s | %s |\n", figure, measured, limit, ratio, met
    }
    function yes(ok) { return ok ? "yes" : "**no**" }
    # A figure that was not measured is never counted as met.
    function met(ok, keys,    k, n, i) {
        n = split(keys, k, " ")
        for (i = 1; i <= n; i++) if (!(k[i] in have)) return "**not measured**"
        return yes(ok)
    }
    FILENAME ~ /app_figures/ && !/^#/ {
        us[$1] = $2; plain[$1] = $3; r[$1] = $4; allocs[$1] = $5; px[$1] = $6; bytes[$1] = $7; have[$1] = 1
    }
    FILENAME ~ /process.txt/ && $2 != "" { p[$1] = $2; have[$1] = 1 }
    FILENAME ~ /page_(events|figures)/ && $2 != "" { pg[$1] = $2; have[$1] = 1 }
    FILENAME ~ /gdi_bench/ && /^BM_(Grid|Diagonal)Ratio/ { for (i = 1; i <= NF; i++) if ($i ~ /^ratio=/) { sub("ratio=", "", $i); g[$1] = $i } }
    END {
        print "| figure | measured | limit / target | ratio | met? |"
        print "|---|---|---|---|---|"
        split("pen line rect", tools, " ")
        target["pen"] = 10; target["line"] = 20; target["rect"] = 20
        for (i = 1; i <= 3; i++) {
            t = tools[i]; k = "drag_step_" t
            row("drag step, " t " (dispatch, draw, present)", sprintf("%.2f us", us[k]),
                sprintf("<= %d us (plain loop %.3f us)", target[t], plain[k]), sprintf("%.1f x plain", r[k]),
                met(us[k] <= target[t], k))
        }
        split("pen line rect", modes, " ")
        for (i = 1; i <= 3; i++) {
            t = modes[i]
            n = ir(outdir "/callgrind.drag-" t ".out") / steps
            present = inclusive(outdir "/callgrind.drag-" t ".annotated", "user::PresentAll") / steps
            lim = t == "pen" ? "(no target)" : "<= 50000"
            row("drag step, " t ", instructions", sprintf("%.0f (present: %.0f)", n, present), lim, "-",
                t == "pen" ? "-" : (n > 0 ? yes(n <= 50000) : "**not measured**"))
        }
        for (i = 1; i <= 3; i++) {
            t = tools[i]; k = "drag_step_" t
            row("drag step, " t ", allocations", sprintf("%.2f", allocs[k]), "0", "-", met(allocs[k] == 0, k))
        }
        for (i = 2; i <= 3; i++) {
            t = tools[i]; k = "drag_step_" t
            row("drag step, " t ", bytes presented (headless)", sprintf("%.0f B", bytes[k]),
                sprintf("changed pixels x 4: %.0f B", 4 * px[k]), sprintf("%.1f x", px[k] > 0 ? bytes[k] / (4 * px[k]) : 0), "-")
        }
        row("full paint of the main window", sprintf("%.1f us", us["paint_main"]),
            sprintf("<= 3 x plain loop (%.1f us)", plain["paint_main"]), sprintf("%.2f x", r["paint_main"]),
            met(r["paint_main"] <= 3, "paint_main"))
        row("full paint, every window, presented", sprintf("%.1f us", us["paint_all_presented"]),
            sprintf("plain loop %.1f us", plain["paint_all_presented"]), sprintf("%.2f x", r["paint_all_presented"]), "-")
        split("block frame ellipse line", shapes, " ")
        for (i = 1; i <= 4; i++) {
            k = "release_" shapes[i]
            row("release, largest " shapes[i], sprintf("%.1f us", us[k]), sprintf("plain loop %.1f us", plain[k]),
                sprintf("%.2f x", r[k]), "-")
        }
        row("start-up to first frame, headless, instructions", sprintf("%.0f", ir(outdir "/callgrind.startup.out")),
            "(reference)", "-", "-")
        # Start-up against the floor of the toolkit (bench/process/floor.c), pair by pair in the same run.
        for (w = 1; w <= 2; w++) {
            q = w == 1 ? "" : "root_"
            if (!((q "ratio_frame_ms") in have)) continue
            who = w == 1 ? "as " p["startup_user"] : "as root"
            row("start-up to first frame, Xvfb, " who " (medians of " p["startup_pairs"] " pairs)",
                sprintf("%.1f ms (floor %.1f ms, xlogo %.1f ms)", p[q "kivrel_frame_ms"], p[q "floor_frame_ms"], p[q "xlogo_frame_ms"]),
                "<= 1.15 x floor", sprintf("%.2f x floor", p[q "ratio_frame_ms"]),
                met(p[q "ratio_frame_ms"] <= 1.15 && p[q "failed_starts"] == 0, q "ratio_frame_ms"))
            row("CPU time to first frame, " who, sprintf("%.1f ms (floor %.1f ms)", p[q "kivrel_cpu_ms"], p[q "floor_cpu_ms"]),
                "(what load stretches)", sprintf("%.2f x floor", p[q "ratio_cpu_ms"]), "-")
            row("peak resident memory to first frame, " who, sprintf("%.1f MiB (floor %.1f MiB, xlogo %.1f MiB)",
                p[q "kivrel_maxrss_kb"] / 1024, p[q "floor_maxrss_kb"] / 1024, p[q "xlogo_maxrss_kb"] / 1024),
                "<= 1.3 x floor", sprintf("%.2f x floor", p[q "ratio_maxrss_kb"]),
                met(p[q "ratio_maxrss_kb"] <= 1.3 && p[q "failed_starts"] == 0, q "ratio_maxrss_kb"))
        }
        row("start-up to window mapped, Xvfb, as " p["startup_user"] " (median)", sprintf("%.1f ms", p["kivrel_mapped_ms"]),
            sprintf("floor %.1f ms, xlogo %.1f ms", p["floor_mapped_ms"], p["xlogo_mapped_ms"]), sprintf("%.2f x floor", p["ratio_mapped_ms"]), "-")
        split("floor kivrel", progs, " ")
        for (w = 1; w <= 2; w++)
            row("start-up phases, " progs[w] " (ms from fork)", sprintf("libraries loaded %.1f, SDL_Init done %.1f, window made %.1f, shown %.1f, first present begun %.1f",
                p[progs[w] "_libraries_loaded_ms"], p[progs[w] "_sdl_init_ms"], p[progs[w] "_window_made_ms"], p[progs[w] "_window_shown_ms"],
                p[progs[w] "_present_begun_ms"]), "(where the time goes)", "-", "-")
        row("peak resident memory after a pen drag", sprintf("%.1f MiB", p["peak_rss_kb"] / 1024), "<= 20 MiB", "-",
            met(p["peak_rss_kb"] <= 20 * 1024, "peak_rss_kb"))
        row("CPU while idle 10 s", sprintf("%d ms, %d wake-ups", p["idle_cpu_ms"], p["idle_wakeups"]), "0", "-",
            met(p["idle_cpu_ms"] == 0 && p["idle_wakeups"] == 0, "idle_cpu_ms idle_wakeups"))
        row("bytes presented per pen step", sprintf("%d B (%d presents / %d steps)", p["pen_bytes_per_step"],
            p["pen_presents"], p["pen_steps"]), "<= 2048 B (two cells)", "-",
            met(p["pen_bytes_per_step"] <= 2048 && p["pen_presents"] > 0, "pen_bytes_per_step pen_presents"))
        # The page in headless Chromium, moves sent at about 1,000 a second (bench/page/page_events.js).
        split("pen line", pageTools, " ")
        pageTarget["pen"] = 30; pageTarget["line"] = 60
        for (i = 1; i <= 2; i++) {
            t = pageTools[i]; k = "page_" t "_move_script_us"
            row("page: script per " t " move (Chromium, " pg["page_moves_per_second"] " moves/s)",
                sprintf("%.1f us (%.1f-%.1f; %.3f delivered per move sent, %.1f canvas puts a frame)", pg[k],
                    pg["page_" t "_move_script_min_us"], pg["page_" t "_move_script_max_us"],
                    pg["page_" t "_moves_delivered_per_sent"], pg["page_" t "_puts_per_frame"]),
                sprintf("<= %d us, every move delivered", pageTarget[t]), "-",
                met(pg[k] <= pageTarget[t] && pg["page_" t "_moves_delivered_per_sent"] >= 1, k))
        }
        row("page: first frame against the floor page (" pg["page_first_frame_pairs"] " pairs, cache off)",
            sprintf("%.1f ms (floor %.1f ms)", pg["page_first_frame_ms"], pg["floor_first_frame_ms"]),
            "<= 1.25 x floor page", sprintf("%.2f x floor", pg["page_first_frame_ratio"]),
            met(pg["page_first_frame_ratio"] <= 1.25, "page_first_frame_ratio"))
        row("page: bytes sent (as they are; gzip; brotli)", sprintf("%d; %d; %d B (floor %d; %d; %d B)",
            pg["page_bytes"], pg["page_gzip_bytes"], pg["page_brotli_bytes"], pg["floor_bytes"],
            pg["floor_gzip_bytes"], pg["floor_brotli_bytes"]), "-", "-", "-")
        row("gdi: 1000 cells TextOut", "-", "<= 3 x plain loop, same run", sprintf("%.2f x", g["BM_GridRatio"]),
            ("BM_GridRatio" in g) ? yes(g["BM_GridRatio"] <= 3) : "**not measured**")
        row("gdi: diagonal, 2-pixel pen, R2_NOT", "-", "plain loop, same run", sprintf("%.2f x", g["BM_DiagonalRatio"]), "-")
    }
' "$out/app_figures.txt" "$out/process.txt" "$out/gdi_bench.txt" "$out/page_events.txt" "$out/page_figures.txt" |
    tee "$out/table.md"
echo
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC'); machine: $(nproc) x $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo), $(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), $(uname -sr); load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/table.md"
