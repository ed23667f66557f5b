#!/usr/bin/env bash
# Whole-process figures of the real binary on the X display in $DISPLAY (a private Xvfb started with -br,
# so a window shows one colour until its program draws): start-up to the first frame beside xlogo's,
# measured the same way in alternating runs; peak resident memory; CPU time and wake-ups while idle for
# ten seconds; bytes presented per pen step (counted outside the program, at SDL_UpdateWindowSurfaceRects).
# Usage: bench/process/process_figures.sh KIVREL OUT_DIR [ROUNDS]. Prints "key value" lines.
set -euo pipefail

kivrel=$1
out=$2
rounds=${3:-7}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

echo "process: building the helpers" >&2
cc -O2 -Wall -Wextra "$here/first_frame.c" -o "$out/first_frame" -lX11
cc -O2 -Wall -Wextra -shared -fPIC "$here/present_counter.c" -o "$out/present_counter.so" -ldl
cc -O2 -Wall -Wextra -shared -fPIC "$here/startup_timeline.c" -o "$out/startup_timeline.so" -ldl
cc -O2 -Wall -Wextra "$here/exec_time.c" -o "$out/exec_time"
# The floor the display library sets: an empty program that only links SDL2, as kivrel does.
echo 'int main(void) { return 0; }' >"$out/empty.c"
cc -O2 "$out/empty.c" -o "$out/empty_sdl" -Wl,--no-as-needed $(pkg-config --libs sdl2)

field() { sed -n "s/.*$1=\([0-9.x]*\).*/\1/p" <<<"$2"; }
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# ---- Start-up: fork to the first frame on the screen, kivrel and xlogo in turns ----
# Measured as a desktop user starts them: Xlib keeps its compiled Compose table only for ordinary users,
# so a program run as root reads the whole table at every start (about 10 ms). As root, the clients run
# as nobody with a private home here; the first run of each fills the caches and is not counted. The
# root figure is given too.
as_user=()
if [ "$(id -u)" = 0 ]; then
    home=$(mktemp -d)
    chown nobody:nogroup "$home"
    chmod 700 "$home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home")
fi
echo "process: start-up, $rounds rounds of xlogo and kivrel" >&2
: >"$out/startup.txt"
"${as_user[@]}" "$out/first_frame" --kill -- xlogo >/dev/null
KIVREL_SCALE=1 "${as_user[@]}" "$out/first_frame" --kill -- "$kivrel" >/dev/null
for i in $(seq "$rounds"); do
    x=$("${as_user[@]}" "$out/first_frame" --kill -- xlogo)
    k=$(KIVREL_SCALE=1 "${as_user[@]}" "$out/first_frame" --kill -- "$kivrel")
    f=$("${as_user[@]}" "$out/exec_time" -- "$out/empty_sdl")
    echo "xlogo $x" >>"$out/startup.txt"
    echo "kivrel $k" >>"$out/startup.txt"
    echo "sdl_floor $f" >>"$out/startup.txt"
    if [ ${#as_user[@]} -gt 0 ]; then
        echo "kivrel_root $(KIVREL_SCALE=1 "$out/first_frame" --kill -- "$kivrel")" >>"$out/startup.txt"
    fi
done
for who in xlogo kivrel kivrel_root; do
    grep -q "^$who " "$out/startup.txt" || continue
    for key in frame_ms mapped_ms maxrss_kb; do
        echo "${who}_$key $(grep "^$who " "$out/startup.txt" | while read -r line; do field "$key" "$line"; done | median)"
    done
done
echo "sdl_floor_exit_ms $(grep "^sdl_floor " "$out/startup.txt" | while read -r line; do field exit_ms "$line"; done | median)"
echo "startup_user $([ ${#as_user[@]} -gt 0 ] && echo nobody || id -un)"

# ---- Where the start-up time goes: phases timed from outside, ms from the fork (median of 3) ----
echo "process: start-up phases" >&2
: >"$out/timeline.txt"
for i in 1 2 3; do
    line=$(KIVREL_SCALE=1 LD_PRELOAD="$out/startup_timeline.so" "${as_user[@]}" "$out/first_frame" --kill -- \
           "$kivrel" 2>"$out/timeline.$i.txt")
    start=$(field start_ns "$line")
    # The preload also runs in first_frame itself: only lines from after the fork count.
    awk -v s="$start" '$1 == "TL" && $3 >= s {
            d = ($4 - $3) / 1e6
            if ($2 == "loaded") loaded = ($3 - s) / 1e6
            if ($2 == "SDL_Init") init += d
            if ($2 == "FT_New_Face" || $2 == "FT_New_Memory_Face" || $2 == "FT_Gzip_Uncompress") fonts += d
            if ($2 == "SDL_UpdateWindowSurfaceRects" && !present) present = ($4 - s) / 1e6
        }
        END { printf "%.2f %.2f %.2f %.2f\n", loaded, init, fonts, present }' "$out/timeline.$i.txt" >>"$out/timeline.txt"
done
for n in 1 2 3 4; do
    name=$(echo "libraries_loaded_ms sdl_init_ms fonts_ms first_present_ms" | cut -d' ' -f$n)
    echo "startup_$name $(awk -v n=$n '{print $n}' "$out/timeline.txt" | median)"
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
