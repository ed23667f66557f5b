#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the README's pictures: runs the built program under Xvfb (with metacity for window frames when it
# is installed: it honours the windows' Motif hints, so the frames show the boxes each window has), draws a small picture with xdotool, and saves the main window as docs/screenshot.png and
# the main window with the about box open as docs/about.png. The window manager draws the titles in a
# desktop font: a Japanese one must be installed for them (fonts-ipafont-gothic was used for docs/).
# Usage: tools/screenshots.sh [path/to/kivrel] [output dir]     (run it inside xvfb-run, see below)
#   xvfb-run -a -s "-screen 0 1024x768x24" tools/screenshots.sh build/res/app/kivrel docs
set -eu
program=${1:-build/res/app/kivrel}
out=${2:-docs}
mkdir -p "$out"

if command -v metacity >/dev/null 2>&1; then
    metacity --replace >/dev/null 2>&1 &
    sleep 1
fi
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# The client area of a window on the screen, as X, Y, WIDTH and HEIGHT (xwininfo's absolute position is
# right under a reparenting window manager too).
geometry() {
    xwininfo -id "$1" | awk -v p="$2" '/Absolute upper-left X/ {print p "X=" $4}
        /Absolute upper-left Y/ {print p "Y=" $4} /Width:/ {print p "WIDTH=" $2} /Height:/ {print p "HEIGHT=" $2}'
}
# Windows of the program, by its window class (SDL gives every window the class "kivrel"); $1 is left
# out. Waits up to ten seconds for one.
find_window() {
    for i in $(seq 50); do
        w=$(xdotool search --class kivrel 2>/dev/null | grep -v "^${1:-none}\$" | head -n 1 || true)
        if [ -n "$w" ]; then echo "$w"; return 0; fi
        sleep 0.2
    done
    echo "screenshots: no window of the program appeared" >&2
    return 1
}
window=$(find_window)
sleep 1
eval "$(geometry "$window" "")"
echo "screenshots: the main window is at $X,$Y, $WIDTH x $HEIGHT"

panel=36   # the tool panel's height; the canvas lies under it in 16 x 16 cells
cell() { echo "$((X + 16 * $1 + 8)) $((Y + panel + 16 * $2 + 8))"; }
button() { xdotool mousemove "$((X + 40 * $1 + 20))" "$((Y + 18))" click 1; sleep 0.3; }
drag() {   # drag from cell ($1, $2) to cell ($3, $4), one move per cell on the way
    dx=$(($3 - $1)); dy=$(($4 - $2))
    n=${dx#-}; [ "${dy#-}" -gt "$n" ] && n=${dy#-}; [ "$n" -gt 0 ] || n=1
    xdotool mousemove $(cell "$1" "$2") mousedown 1
    for i in $(seq "$n"); do
        xdotool mousemove $(cell "$(($1 + dx * i / n))" "$(($2 + dy * i / n))")
        sleep 0.02
    done
    xdotool mouseup 1
    sleep 0.3
}

button 8; drag 2 2 15 10     # frame
button 10; drag 18 2 31 12   # ellipse
button 9; drag 23 5 26 9     # block inside the ellipse
button 7; drag 3 21 36 13    # line
button 6; drag 4 14 11 14; drag 11 14 11 19; drag 11 19 4 19   # pen strokes
sleep 0.5
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out/screenshot.png"
echo "screenshots: wrote $out/screenshot.png"

button 2   # ｉ: the about box
sleep 1
box=$(find_window "$window")
eval "$(geometry "$box" BOX_)"
echo "screenshots: the about box is at $BOX_X,$BOX_Y, $BOX_WIDTH x $BOX_HEIGHT"
left=$((X - 4)); top=$((Y - 24))   # with the main window's frame and caption
import -window root -crop "$((WIDTH + 8))x$((HEIGHT + 28))+${left}+${top}" "$out/about.png"
echo "screenshots: wrote $out/about.png"
xdotool key Escape
