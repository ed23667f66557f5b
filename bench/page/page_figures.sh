#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's figures beside the desktop's: the page's size in bytes and its first frame in headless
# Chromium against the floor page's (page_figures.js; the floor page is built beside the page, in
# PAGE_DIR/../floor), and the desktop program's first frame under a private Xvfb, fork to pixels on the
# screen, as an ordinary user (bench/process/first_frame.c), in the same run.
# Usage: bench/page/page_figures.sh PAGE_DIR KIVREL OUT_DIR [ROUNDS]. Prints "key value" lines.
set -euo pipefail
page=$1
kivrel=$2
out=$3
rounds=${4:-15}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

echo "page: $rounds loads of the page in headless Chromium" >&2
node "$here/page_figures.js" "$page" "$page/../floor" "$rounds"

cc -O2 -Wall -Wextra "$here/../process/first_frame.c" -o "$out/first_frame" -lX11
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -br 3>"$out/displayfd" 2>"$out/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$out/displayfd" ] && break; sleep 0.05; done
DISPLAY=":$(head -n1 "$out/displayfd")"
export DISPLAY
as_user=()
if [ "$(id -u)" = 0 ]; then   # as a desktop user starts it (Xlib keeps no Compose cache for root)
    home=$(mktemp -d)
    chown nobody:nogroup "$home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home")
fi
echo "page: $rounds starts of the desktop program under Xvfb" >&2
KIVREL_SCALE=1 "${as_user[@]}" "$out/first_frame" --kill -- "$kivrel" >/dev/null   # fills the caches
for _ in $(seq "$rounds"); do
    KIVREL_SCALE=1 "${as_user[@]}" "$out/first_frame" --kill -- "$kivrel" | sed -n 's/.*frame_ms=\([0-9.]*\).*/\1/p'
done | sort -n | awk '{v[NR]=$1} END {printf "desktop_first_frame_ms %s\ndesktop_first_frame_min_ms %s\ndesktop_first_frame_max_ms %s\n", (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2, v[1], v[NR]}'
