# SPDX-License-Identifier: MIT
# The table of tools/bench.sh, from the raw outputs of one run: figure | measured | limit or target |
# ratio | met?. A figure whose inputs are missing is never hidden and never counted as met: its row says
# "not measured" and why (a line of the reasons file, else the figure that is missing), and the exit
# status is 1 when any row was not measured.
# Usage: awk -v steps=N -v outdir=DIR -v root=0|1 -f tools/bench_table.awk \
#            REASONS APP_FIGURES PROCESS GDI_BENCH PAGE_EVENTS PAGE_FIGURES
#   REASONS      "KEY reason..." lines written by bench.sh when a step failed; a KEY ending in * stands for
#                every figure it begins
#   APP_FIGURES  "key us plain ratio allocations changed-pixels bytes" lines (app_bench --figures)
#   PROCESS      "key value" lines (bench/process/process_figures.sh)
#   GDI_BENCH    Google Benchmark's output of gdi_bench
#   PAGE_EVENTS, PAGE_FIGURES  "key value" lines of bench/page/page_events.js and page_figures.js
#   DIR          holds callgrind.<mode>.out and .annotated for the modes drag-pen, drag-line, drag-rect
#                and startup, each run for N steps; root=1 when the start-up also ran as root

function ir(file,    line, n, parts) {   # total instructions of a callgrind output file
    n = 0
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
# Why a figure is missing: its own line of the reasons file, else the longest KEY* that begins it.
function reason(key,    best, k, stem) {
    if (key in why) return why[key]
    best = ""
    for (k in why)
        if (k ~ /\*$/) {
            stem = substr(k, 1, length(k) - 1)
            if (index(key, stem) == 1 && length(stem) >= length(best)) best = stem
        }
    if (best != "" || ("*" in why)) return why[best "*"]
    return "no figure " key " in the outputs of the run"
}
# The first of KEYS (space-separated) that is missing, or "".
function absent(keys,    k, n, i) {
    n = split(keys, k, " ")
    for (i = 1; i <= n; i++) if (!(k[i] in have)) return k[i]
    return ""
}
function yes(ok) { return ok ? "yes" : "**no**" }
# show(FIGURE, KEYS, MEASURED, LIMIT, RATIO, MET): one row, or a "not measured" row when a key of KEYS
# is missing. MET is "yes", "**no**" or "-" (a figure without a limit).
function show(figure, keys, measured, limit, ratio, met,    k) {
    k = absent(keys)
    if (k != "") {
        sub(/ \(.*\)$/, "", limit)   # its parenthesis gives figures of the same run, missing too
        printf "| %s | **not measured**: %s | %s | - | **not measured** |\n", figure, reason(k), limit
        unmeasured++
        return
    }
    printf "| %s | %s | %s | %s | %s |\n", figure, measured, limit, ratio, met
}

FILENAME == ARGV[1] && NF > 0 { k = $1; $1 = ""; sub(/^ +/, ""); why[k] = $0; next }
FILENAME == ARGV[2] && !/^#/ && NF >= 7 {
    us[$1] = $2; plain[$1] = $3; r[$1] = $4; allocs[$1] = $5; px[$1] = $6; bytes[$1] = $7; have[$1] = 1
}
FILENAME == ARGV[3] && $2 != "" { p[$1] = $2; have[$1] = 1 }
FILENAME == ARGV[4] && /^BM_(Grid|Diagonal)Ratio/ {
    for (i = 1; i <= NF; i++) if ($i ~ /^ratio=/) { sub("ratio=", "", $i); g[$1] = $i; have[$1] = 1 }
}
(FILENAME == ARGV[5] || FILENAME == ARGV[6]) && $2 != "" { pg[$1] = $2; have[$1] = 1 }
END {
    split("drag-pen drag-line drag-rect startup", modes, " ")
    for (i = 1; i <= 4; i++) {
        n = ir(outdir "/callgrind." modes[i] ".out")
        if (n > 0) { instr[modes[i]] = n; have["callgrind_" modes[i]] = 1 }
    }
    # A start that failed makes the start-up figures of that user unmeasured, not merely slower.
    split("failed_starts root_failed_starts", fs, " ")
    for (i = 1; i <= 2; i++)
        if ((fs[i] in have) && p[fs[i]] > 0) {
            q = i == 1 ? "" : "root_"
            split("ratio_frame_ms ratio_cpu_ms ratio_maxrss_kb", sk, " ")
            for (j = 1; j <= 3; j++) {
                delete have[q sk[j]]
                if (index(reason(q sk[j]), "no figure ") == 1)   # unless bench.sh already knows why
                    why[q sk[j]] = p[fs[i]] " of the starts failed (see " outdir "/process/startup.txt)"
            }
        }

    print "| figure | measured | limit / target | ratio | met? |"
    print "|---|---|---|---|---|"
    split("pen line rect", tools, " ")
    target["pen"] = 10; target["line"] = 20; target["rect"] = 20
    for (i = 1; i <= 3; i++) {
        t = tools[i]; k = "drag_step_" t
        show("drag step, " t " (dispatch, draw, present)", k, sprintf("%.2f us", us[k]),
             sprintf("<= %d us (plain loop %.3f us)", target[t], plain[k]), sprintf("%.1f x plain", r[k]),
             yes(us[k] <= target[t]))
    }
    for (i = 1; i <= 3; i++) {
        t = tools[i]; m = "drag-" t
        n = instr[m] / steps
        present = inclusive(outdir "/callgrind." m ".annotated", "user::PresentAll") / steps
        show("drag step, " t ", instructions", "callgrind_" m, sprintf("%.0f (present: %.0f)", n, present),
             t == "pen" ? "(no target)" : "<= 50000", "-", t == "pen" ? "-" : yes(n <= 50000))
    }
    for (i = 1; i <= 3; i++) {
        t = tools[i]; k = "drag_step_" t
        show("drag step, " t ", allocations", k, sprintf("%.2f", allocs[k]), "0", "-", yes(allocs[k] == 0))
    }
    for (i = 2; i <= 3; i++) {
        t = tools[i]; k = "drag_step_" t
        show("drag step, " t ", bytes presented (headless)", k, sprintf("%.0f B", bytes[k]),
             sprintf("changed pixels x 4: %.0f B", 4 * px[k]), sprintf("%.1f x", px[k] > 0 ? bytes[k] / (4 * px[k]) : 0), "-")
    }
    show("full paint of the main window", "paint_main", sprintf("%.1f us", us["paint_main"]),
         sprintf("<= 3 x plain loop (%.1f us)", plain["paint_main"]), sprintf("%.2f x", r["paint_main"]),
         yes(r["paint_main"] <= 3))
    show("full paint, every window, presented", "paint_all_presented", sprintf("%.1f us", us["paint_all_presented"]),
         sprintf("plain loop %.1f us", plain["paint_all_presented"]), sprintf("%.2f x", r["paint_all_presented"]), "-")
    split("block frame ellipse line", shapes, " ")
    for (i = 1; i <= 4; i++) {
        k = "release_" shapes[i]
        show("release, largest " shapes[i], k, sprintf("%.1f us", us[k]), sprintf("plain loop %.1f us", plain[k]),
             sprintf("%.2f x", r[k]), "-")
    }
    show("start-up to first frame, headless, instructions", "callgrind_startup", sprintf("%.0f", instr["startup"]),
         "(reference)", "-", "-")
    # Start-up against the floor of the toolkit (bench/process/floor.c), pair by pair in the same run.
    for (w = 1; w <= (root ? 2 : 1); w++) {
        q = w == 1 ? "" : "root_"
        who = w == 1 ? "as " ("startup_user" in p ? p["startup_user"] : "an ordinary user") : "as root"
        show("start-up to first frame, Xvfb, " who " (medians of " p["startup_pairs"] " pairs)", q "ratio_frame_ms",
             sprintf("%.1f ms (floor %.1f ms, xlogo %.1f ms)", p[q "kivrel_frame_ms"], p[q "floor_frame_ms"], p[q "xlogo_frame_ms"]),
             "<= 1.15 x floor", sprintf("%.2f x floor", p[q "ratio_frame_ms"]), yes(p[q "ratio_frame_ms"] <= 1.15))
        show("CPU time to first frame, " who, q "ratio_cpu_ms",
             sprintf("%.1f ms (floor %.1f ms)", p[q "kivrel_cpu_ms"], p[q "floor_cpu_ms"]),
             "(what load stretches)", sprintf("%.2f x floor", p[q "ratio_cpu_ms"]), "-")
        show("peak resident memory to first frame, " who, q "ratio_maxrss_kb",
             sprintf("%.1f MiB (floor %.1f MiB, xlogo %.1f MiB)",
                     p[q "kivrel_maxrss_kb"] / 1024, p[q "floor_maxrss_kb"] / 1024, p[q "xlogo_maxrss_kb"] / 1024),
             "<= 1.3 x floor", sprintf("%.2f x floor", p[q "ratio_maxrss_kb"]), yes(p[q "ratio_maxrss_kb"] <= 1.3))
    }
    show("start-up to window mapped, Xvfb, as " p["startup_user"] " (median)", "ratio_mapped_ms",
         sprintf("%.1f ms", p["kivrel_mapped_ms"]), sprintf("floor %.1f ms, xlogo %.1f ms", p["floor_mapped_ms"], p["xlogo_mapped_ms"]),
         sprintf("%.2f x floor", p["ratio_mapped_ms"]), "-")
    split("floor kivrel", progs, " ")
    for (w = 1; w <= 2; w++) {
        f = progs[w]
        show("start-up phases, " f " (ms from fork)",
             f "_libraries_loaded_ms " f "_sdl_init_ms " f "_window_made_ms " f "_window_shown_ms " f "_present_begun_ms",
             sprintf("libraries loaded %.1f, SDL_Init done %.1f, window made %.1f, shown %.1f, first present begun %.1f",
                     p[f "_libraries_loaded_ms"], p[f "_sdl_init_ms"], p[f "_window_made_ms"], p[f "_window_shown_ms"],
                     p[f "_present_begun_ms"]), "(where the time goes)", "-", "-")
    }
    show("peak resident memory after a pen drag", "peak_rss_kb", sprintf("%.1f MiB", p["peak_rss_kb"] / 1024),
         "<= 20 MiB", "-", yes(p["peak_rss_kb"] <= 20 * 1024))
    show("CPU while idle 10 s", "idle_cpu_ms idle_wakeups", sprintf("%d ms, %d wake-ups", p["idle_cpu_ms"], p["idle_wakeups"]),
         "0", "-", yes(p["idle_cpu_ms"] == 0 && p["idle_wakeups"] == 0))
    show("bytes presented per pen step", "pen_bytes_per_step pen_presents",
         sprintf("%d B (%d presents / %d steps)", p["pen_bytes_per_step"], p["pen_presents"], p["pen_steps"]),
         "<= 2048 B (two cells)", "-", yes(p["pen_bytes_per_step"] <= 2048 && p["pen_presents"] > 0))
    # The page in headless Chromium, moves sent at about 1,000 a second (bench/page/page_events.js).
    split("pen line", pageTools, " ")
    pageTarget["pen"] = 30; pageTarget["line"] = 60
    for (i = 1; i <= 2; i++) {
        t = pageTools[i]; k = "page_" t "_move_script_us"
        show("page: script per " t " move (Chromium, " pg["page_moves_per_second"] " moves/s)",
             k " page_" t "_moves_delivered_per_sent",
             sprintf("%.1f us (%.1f-%.1f; %.3f delivered per move sent, %.1f canvas puts a frame)", pg[k],
                     pg["page_" t "_move_script_min_us"], pg["page_" t "_move_script_max_us"],
                     pg["page_" t "_moves_delivered_per_sent"], pg["page_" t "_puts_per_frame"]),
             sprintf("<= %d us, every move delivered", pageTarget[t]), "-",
             yes(pg[k] <= pageTarget[t] && pg["page_" t "_moves_delivered_per_sent"] >= 1))
    }
    show("page: first frame against the floor page (" pg["page_first_frame_pairs"] " pairs, cache off, no service worker)",
         "page_first_frame_ratio", sprintf("%.1f ms (floor %.1f ms; the wasm in at %.1f ms, the floor's at %.1f ms)",
                                           pg["page_first_frame_ms"], pg["floor_first_frame_ms"],
                                           pg["page_wasm_arrived_ms"], pg["floor_wasm_arrived_ms"]),
         "<= 1.25 x floor page", sprintf("%.2f x floor", pg["page_first_frame_ratio"]), yes(pg["page_first_frame_ratio"] <= 1.25))
    show("page: bytes sent (as they are; gzip; brotli)", "page_bytes page_gzip_bytes page_brotli_bytes",
         sprintf("%d; %d; %d B (floor %d; %d; %d B)", pg["page_bytes"], pg["page_gzip_bytes"], pg["page_brotli_bytes"],
                 pg["floor_bytes"], pg["floor_gzip_bytes"], pg["floor_brotli_bytes"]), "-", "-", "-")
    show("gdi: 1000 cells TextOut", "BM_GridRatio", "-", "<= 3 x plain loop, same run",
         sprintf("%.2f x", g["BM_GridRatio"]), yes(g["BM_GridRatio"] <= 3))
    show("gdi: diagonal, 2-pixel pen, R2_NOT", "BM_DiagonalRatio", "-", "plain loop, same run",
         sprintf("%.2f x", g["BM_DiagonalRatio"]), "-")
    exit (unmeasured > 0)
}
