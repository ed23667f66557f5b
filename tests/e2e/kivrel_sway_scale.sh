#!/bin/bash
# SPDX-License-Identifier: MIT
# kivrel in a Wayland session on sway, run headless (wlroots' headless backend and pixman renderer, as an
# ordinary user; a pointer of ours through the virtual-pointer protocol), at output scale 2. Started as a
# session starts it, with both DISPLAY and WAYLAND_DISPLAY set: the first frame is the X11 first frame
# enlarged 2 x 2 by whole pixels (0 pixels differ), a drag on the edge pixels of two cells draws the same
# frame as on X11, the cursor is drawn at whole pixels. Then the output's scale becomes 3, and the window
# moves to a second output at scale 1: each time it is drawn again whole at the new scale, crisp, and a
# click lands on the right cell. Runs under load.
# shellcheck disable=SC2046  # at and cell_xy print "X Y", split into two arguments on purpose
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_sway_scale
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${IMAGE_FIND_BIN:?IMAGE_FIND_BIN must name the picture finder}"
for t in sway swaymsg grim jq; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
[ -n "${WL_INPUT_BIN:-}" ] || { echo "SKIP: the virtual pointer tool was not built (needs libwayland-dev, libxkbcommon-dev)"; exit 77; }
e2e_start_xvfb 1024x768
e2e_start_load
export LC_ALL=C.UTF-8

e2e_wl_reference
for n in 1 2 3; do e2e_wl_enlarged first $n; e2e_wl_enlarged drawn $n; done

# sway refuses to run as root: as root the session runs as the user nobody, in a folder of its own.
SESSION=$(mktemp -d -t kivrel-sway.XXXXXX)
trap 'e2e_cleanup; rm -rf "$SESSION"' EXIT
mkdir -m 700 "$SESSION/run"
mkdir "$SESSION/home"
cp "$KIVREL_BIN" "$SESSION/kivrel"
cp "$WL_INPUT_BIN" "$SESSION/wl_input"
mkfifo "$SESSION/input"
cat >"$SESSION/config" <<'CONFIG'
output HEADLESS-1 mode --custom 1800x1400 scale 2 position 0 0 bg #336699 solid_color
for_window [app_id="kivrel"] floating enable, move position 0 0
xwayland disable
focus_follows_mouse no
CONFIG
as_user=()
if [ "$(id -u)" = 0 ]; then
    chown -R nobody:nogroup "$SESSION"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 755 "$SESSION"
user_env=(env -i PATH="$PATH" HOME="$SESSION/home" XDG_RUNTIME_DIR="$SESSION/run" LC_ALL=C.UTF-8)
e2e_spawn "$E2E_DIR/sway.txt" "${as_user[@]}" "${user_env[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 sway -c "$SESSION/config"
sway_up() {   # sets SOCK, sway's IPC socket, once it and the Wayland socket are there
    SOCK=$(find "$SESSION/run" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit 2>/dev/null)
    [ -n "$SOCK" ] && [ -S "$SESSION/run/wayland-1" ]
}
e2e_wait_for 10 sway_up || { echo "SKIP: sway does not come up here"; cat "$E2E_DIR/sway.txt"; exit 77; }
user() { "${as_user[@]}" "${user_env[@]}" WAYLAND_DISPLAY=wayland-1 SWAYSOCK="$SOCK" "$@"; }
sway_do() { user swaymsg -- "$@" >>"$E2E_DIR/swaymsg.txt" 2>&1; }

# The pointer, driven through a fifo kept open for the whole script.
user "$SESSION/wl_input" <"$SESSION/input" >"$E2E_DIR/wl_input.txt" 2>&1 &
E2E_PIDS+=($!)
exec 7>"$SESSION/input"
e2e_wait_line "$E2E_DIR/wl_input.txt" '^ready' 10 >/dev/null || { echo "FAIL: no virtual pointer"; cat "$E2E_DIR/wl_input.txt"; exit 1; }
pointer() {   # pointer COMMAND: sent, and handled by sway before it returns
    local before
    before=$(e2e_line_count "$E2E_DIR/wl_input.txt")
    echo "$*" >&7
    e2e_wait_lines "$E2E_DIR/wl_input.txt" "$before" 2
}

# The pointer away from the window, at the bottom right of the layout: sway draws the cursor into every
# screenshot (it has no cursor plane here).
park() { pointer move 3998 2798 4000 2800; }
park
e2e_spawn "$E2E_DIR/kivrel.txt" user env "${E2E_WL_SANITIZERS[@]}" DISPLAY="$DISPLAY" "$SESSION/kivrel"
KIVREL_PID=$E2E_LAST_PID

# shoot OUTPUT [-c]: that output (with the cursor when -c) as $E2E_DIR/shot.png; sets its scale N and
# its place in the layout OUT_X OUT_Y (points).
shoot() {
    read -r N OUT_X OUT_Y < <(user swaymsg -t get_outputs | jq -r ".[] | select(.name == \"$1\") | \"\(.scale) \(.rect.x) \(.rect.y)\"")
    N=${N%.0}
    user grim -o "$1" ${2:-} "$SESSION/home/shot.png" && cp "$SESSION/home/shot.png" "$E2E_DIR/shot.png"
}
# at X Y: a client point as the pointer's place in the whole layout, in half points (the middle of the
# point's first screen pixel at scale 2 and 3, the point itself at scale 1).
at() {
    local lw lh
    read -r lw lh < <(user swaymsg -t get_outputs | jq -r '([.[] | .rect.x + .rect.width] | max), ([.[] | .rect.y + .rect.height] | max)' | tr '\n' ' ')
    echo $((2 * (OUT_X + FX / N + $1) + 1)) $((2 * (OUT_Y + FY / N + $2) + 1)) $((2 * lw)) $((2 * lh))
}
# wait_frame OUTPUT NAME: ref-NAME at that output's scale is shown there; sets FX FY (screen pixels).
wait_frame() {
    FOUND=
    e2e_wait_for 20 frame_found "$1" "$2"
    read -r FX FY <<<"$FOUND"
    [ -n "$FOUND" ]
}
frame_found() { shoot "$1" && FOUND=$(e2e_wl_find "$E2E_DIR/shot.png" "$2" "$N"); }
# click_cell C R OUTPUT: a click on the last point of cell (C, R), then the cell's middle is drawn (●'s black)
# and the next cell to the right is not.
click_cell() {
    pointer move $(at $(($1 * 16 + 15)) $((36 + $2 * 16 + 15)))
    pointer down
    pointer up
    park
    e2e_wait_for 5 cell_drawn "$@"
}
cell_drawn() {   # cell_drawn C R OUTPUT: the output shows the cell's middle drawn and the next one not
    shoot "$3"
    [ "$(e2e_pixel "$E2E_DIR/shot.png" $((FX + N * ($1 * 16 + 8))) $((FY + N * (36 + $2 * 16 + 8))))" = 000000 ] &&
        [ "$(e2e_pixel "$E2E_DIR/shot.png" $((FX + N * ($1 * 16 + 24))) $((FY + N * (36 + $2 * 16 + 8))))" = FFFFFF ]
}

e2e_check "the first frame on sway at scale 2 is the X11 one enlarged 2 x 2 by whole pixels" wait_frame HEADLESS-1 first
[ -n "$FOUND" ] || { cat "$E2E_DIR/kivrel.txt"; e2e_finish; }
echo "client area at $FX,$FY (screen pixels) at scale $N"
cp "$E2E_DIR/shot.png" "$E2E_DIR/first.png"

pointer move $(at $E2E_WL_TOOL_X $E2E_WL_TOOL_Y)
pointer down
pointer up
pointer move $(at $E2E_WL_PRESS_X $E2E_WL_PRESS_Y)
pointer down
pointer move $(at $E2E_WL_RELEASE_X $E2E_WL_RELEASE_Y)
pointer up
park
drawn() { e2e_wait_for 5 drawn_here; }
drawn_here() { shoot HEADLESS-1 && [ "$(e2e_wl_find "$E2E_DIR/shot.png" drawn 2)" = "$FX $FY" ]; }
e2e_check "the drag drew the frame of the same cells as on X11, at 2 x 2 (0 pixels differ)" drawn
cp "$E2E_DIR/shot.png" "$E2E_DIR/drawn.png"
pointer move $(at 488 364)   # an empty part of the canvas
# The cursor's pixels are there once the shot around the pointer holds more than the canvas's white.
cursor_shown() { shoot HEADLESS-1 -c && e2e_wl_crisp_cursor "$E2E_DIR/shot.png" $((FX + 2 * 488)) $((FY + 2 * 364)) 2 >/dev/null; }
e2e_wait_for 5 cursor_shown
cp "$E2E_DIR/shot.png" "$E2E_DIR/cursor.png"
e2e_check "the canvas's cursor is drawn at whole pixels" \
    e2e_wl_crisp_cursor "$E2E_DIR/cursor.png" $((FX + 2 * 488)) $((FY + 2 * 364)) 2

# The output's scale changes to 3: the window is drawn again, whole, at 3 x 3.
park
sway_do output HEADLESS-1 mode --custom 2100x1500 scale 3
sway_do '[app_id="kivrel"]' move position 0 0
e2e_check "at output scale 3 the window is drawn again whole, 3 x 3 by whole pixels" wait_frame HEADLESS-1 drawn
cp "$E2E_DIR/shot.png" "$E2E_DIR/scale3.png"
e2e_check "... and a click at scale 3 lands on its cell" click_cell 20 15 HEADLESS-1
cp "$E2E_DIR/shot.png" "$E2E_DIR/clicked3.png"

# Moved to a second output at scale 1: drawn again whole at 1 x 1, the cell clicked at scale 3 with it
# (the expected picture: the window in the scale 3 shot, every third pixel), and a click lands there too.
shoot HEADLESS-1
convert "$E2E_DIR/shot.png" -crop $((REF_W * 3))x$((REF_H * 3))+$FX+$FY +repage -sample "${REF_W}x$REF_H!" \
    "$E2E_DIR/ref-clicked.png"
e2e_wl_enlarged clicked 1
sway_do create_output
sway_do output HEADLESS-2 mode --custom 1000x700 scale 1 position 1000 0
sway_do '[app_id="kivrel"]' move container to output HEADLESS-2
sway_do '[app_id="kivrel"]' move position 0 0
e2e_check "moved to an output at scale 1, the window is drawn again whole at 1 x 1" wait_frame HEADLESS-2 clicked
e2e_check "... and a click there lands on its cell" click_cell 22 15 HEADLESS-2

pointer move $(at 20 18)
pointer down
pointer up   # 終
e2e_wait_exit "$KIVREL_PID" 10
e2e_check "the quit button ends kivrel with status 0" test "$E2E_STATUS" = 0
exec 7>&-
e2e_finish
