#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process figures of the real binary on the X display in $DISPLAY (a private Xvfb started with -br,
# so a window shows one colour until its program draws): start-up to the first frame against the
# floor of the toolkit (floor.c) and xlogo, measured the same way in alternating runs; peak resident memory; CPU time and wake-ups while idle for
# ten seconds; bytes presented per pen step (counted outside the program, at SDL_UpdateWindowSurfaceRects).
# Usage: bench/process/process_figures.sh KIVREL OUT_DIR [PAIRS]. Prints "key value" lines.
set -euo pipefail

kivrel=$1
out=$2
pairs=${3:-15}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

echo "process: building the helpers" >&2
cc -O2 -Wall -Wextra "$here/first_frame.c" -o "$out/first_frame" -lX11
cc -O2 -Wall -Wextra -shared -fPIC "$here/present_counter.c" -o "$out/present_counter.so" -ldl
cc -O2 -Wall -Wextra -shared -fPIC "$here/startup_timeline.c" -o "$out/startup_timeline.so" -ldl
read -ra sdl_flags <<<"$(pkg-config --cflags --libs sdl2)"
cc -O2 -Wall -Wextra "$here/floor.c" -o "$out/floor" "${sdl_flags[@]}"

field() { sed -n "s/.*$1=\([0-9.x]*\).*/\1/p" <<<"$2"; }
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# ---- Start-up: fork to the first frame on the screen, kivrel against the floor, pair by pair ----
# The floor (floor.c) is the least an SDL2 program of kivrel's kind does to show a frame. Each start gets
# the same environment, made afresh: only DISPLAY, PATH, LANG, KIVREL_SCALE=1 and a new empty home that
# is removed afterwards, so no cache one start makes (Xlib's Compose cache) serves a later one. Pairs
# alternate which program starts first; after the first start of each (not counted, it fills the page
# cache), the medians of each and the median of the per-pair ratios are given. The rounds run as an
# ordinary user (nobody, when this runs as root) and again as root.
start_once() {   # user|root program... -> one first_frame line
    local who=$1 home
    shift
    home=$(mktemp -d)
    local run=()
    if [ "$who" = user ] && [ "$(id -u)" = 0 ]; then
        chown nobody:nogroup "$home"
        run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    chmod 700 "$home"
    "${run[@]}" env -i DISPLAY="$DISPLAY" PATH="$PATH" LANG="${LANG:-C.UTF-8}" HOME="$home" KIVREL_SCALE=1 \
        ${PRELOAD:+LD_PRELOAD="$PRELOAD"} "$out/first_frame" --kill -- "$@" || echo "failed=1"
    rm -rf "$home"
}
whos=(user)
[ "$(id -u)" = 0 ] && whos+=(root)
: >"$out/startup.txt"
for who in "${whos[@]}"; do
    echo "process: start-up as $who, $pairs pairs of the floor and kivrel (and xlogo beside them)" >&2
    for prog in "$out/floor" "$kivrel" xlogo; do start_once "$who" "$prog" >/dev/null; done
    for i in $(seq "$pairs"); do
        if [ $((i % 2)) = 1 ]; then
            f=$(start_once "$who" "$out/floor"); k=$(start_once "$who" "$kivrel")
        else
            k=$(start_once "$who" "$kivrel"); f=$(start_once "$who" "$out/floor")
        fi
        x=$(start_once "$who" xlogo)
        echo "$who $i floor $f" >>"$out/startup.txt"
        echo "$who $i kivrel $k" >>"$out/startup.txt"
        echo "$who $i xlogo $x" >>"$out/startup.txt"
    done
done
# Per who: medians of each program's figures, and the medians of kivrel / floor taken pair by pair.
awk '
    function val(line, key,    m) { return match(line, key "=[0-9.]+") ? substr(line, RSTART + length(key) + 1, RLENGTH - length(key) - 1) : "" }
    function median(list, n,    i, j, t, v) {
        n = split(list, v, " ")
        for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return n == 0 ? "" : (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2)
    }
    / failed=1/ { failed[$1] = 1 }
    {
        who = $1; pair = $2; prog = $3
        for (k = 1; k <= 4; k++) {
            key = k == 1 ? "frame_ms" : k == 2 ? "mapped_ms" : k == 3 ? "maxrss_kb" : "cpu_ms"
            v = val($0, key)
            if (v == "") continue
            list[who, prog, key] = list[who, prog, key] " " v
            got[who, pair, prog, key] = v
        }
        whos[who] = 1; pairs[who, pair] = 1
    }
    END {
        for (who in whos) {
            p = who == "root" ? "root_" : ""
            for (k = 1; k <= 4; k++) {
                key = k == 1 ? "frame_ms" : k == 2 ? "mapped_ms" : k == 3 ? "maxrss_kb" : "cpu_ms"
                for (q = 1; q <= 3; q++) {
                    prog = q == 1 ? "floor" : q == 2 ? "kivrel" : "xlogo"
                    print p prog "_" key, median(list[who, prog, key])
                }
                ratios = ""
                for (wp in pairs) {
                    split(wp, part, SUBSEP)
                    if (part[1] != who) continue
                    f = got[who, part[2], "floor", key]; kv = got[who, part[2], "kivrel", key]
                    if (f > 0 && kv > 0) ratios = ratios " " kv / f
                }
                print p "ratio_" key, median(ratios)
            }
            print p "failed_starts", failed[who] + 0
        }
    }' "$out/startup.txt"
echo "startup_user $([ "$(id -u)" = 0 ] && echo nobody || id -un)"
echo "startup_pairs $pairs"

# ---- Where the start-up time goes: phases timed from outside, ms from the fork (median of 5) ----
# The same preload in the floor and in kivrel, as the ordinary user: libraries loaded, SDL_Init done, the
# first window made, shown, and the first frame's presentation begun.
echo "process: start-up phases" >&2
phases="libraries_loaded_ms sdl_init_ms window_made_ms window_shown_ms present_begun_ms"
for prog in floor kivrel; do
    bin=$out/floor
    [ "$prog" = kivrel ] && bin=$kivrel
    : >"$out/timeline.$prog.txt"
    for i in 1 2 3 4 5; do
        line=$(PRELOAD="$out/startup_timeline.so" start_once user "$bin" 2>"$out/timeline.$prog.$i.txt")
        start=$(field start_ns "$line")
        # The preload also runs in first_frame itself: only lines from after the fork count.
        awk -v s="$start" '$1 == "TL" && $3 >= s {
                if ($2 == "loaded") loaded = ($3 - s) / 1e6
                if ($2 == "SDL_Init" && !init) init = ($4 - s) / 1e6
                if ($2 == "SDL_CreateWindow" && !made) made = ($4 - s) / 1e6
                if ($2 == "SDL_ShowWindow" && !shown) shown = ($4 - s) / 1e6
                if ($2 == "present_begun" && !present) present = ($3 - s) / 1e6
            }
            END { if (!shown) shown = made; printf "%.2f %.2f %.2f %.2f %.2f\n", loaded, init, made, shown, present }' \
            "$out/timeline.$prog.$i.txt" >>"$out/timeline.$prog.txt"
    done
    for n in 1 2 3 4 5; do
        echo "${prog}_$(echo "$phases" | cut -d' ' -f$n) $(awk -v n=$n '{print $n}' "$out/timeline.$prog.txt" | median)"
    done
done

# ---- One session: idle, then a pen drag, with the presentation counted ----
echo "process: a session (idle 10 s, then a pen drag)" >&2
log="$out/present.log"
rm -f "$log"
# The program keeps running after first_frame returns: its line goes to a file, not a pipe it would hold.
KIVREL_SCALE=1 KIVREL_PRESENT_LOG="$log" LD_PRELOAD="$out/present_counter.so" \
    "$out/first_frame" -- "$kivrel" >"$out/session.txt"
session=$(cat "$out/session.txt")
pid=$(field pid "$session")
window=$(field window "$session")
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() { cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ {s += $2} END {print s}'; }
t0=$(ticks) s0=$(switches) p0=$(wc -l <"$log")
sleep 10
t1=$(ticks) s1=$(switches) p1=$(wc -l <"$log")
hz=$(getconf CLK_TCK)
echo "idle_cpu_ms $(( (t1 - t0) * 1000 / hz ))"
echo "idle_wakeups $(( s1 - s0 ))"
echo "idle_presents $(( p1 - p0 ))"

# The pen is the tool at start. Cells are 16 x 16; the canvas is the bottom 400 rows of the client area.
height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
y=$(( height - 400 + 10 * 16 + 8 ))
steps=20
xdotool mousemove --window "$window" 88 "$y" sleep 0.1 mousedown 1 sleep 0.3
bytes() { awk '{b += $2} END {print b + 0}' "$log"; }
b0=$(bytes) n0=$(wc -l <"$log")
moves=()
for i in $(seq "$steps"); do moves+=(mousemove --window "$window" $(( 88 + 16 * i )) "$y" sleep 0.03); done
xdotool "${moves[@]}" sleep 0.3
b1=$(bytes) n1=$(wc -l <"$log")
xdotool mouseup 1 sleep 0.2
echo "pen_steps $steps"
echo "pen_bytes_per_step $(( (b1 - b0) / steps ))"
echo "pen_presents $(( n1 - n0 ))"
echo "peak_rss_kb $(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"

kill -TERM "$pid"
for _ in $(seq 100); do [ -d "/proc/$pid" ] || break; sleep 0.05; done
[ -d "/proc/$pid" ] && { echo "process: kivrel did not end on SIGTERM" >&2; kill -KILL "$pid"; }
exit 0
