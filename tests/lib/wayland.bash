# SPDX-License-Identifier: MIT
# Wayland for the test scripts (part of test_lib.bash): weston started on the script's Xvfb, kivrel's
# pictures taken on X11 at scale 1 as references and enlarged by whole pixels, such a picture found in a
# compositor's screenshot, the one drag the scale scripts make, the test of a cursor drawn at whole
# pixels, and the end of a desktop session a script started.
# shellcheck disable=SC2034  # the variables set here are read by the scripts that source the library

# The sanitizers' settings for kivrel on Wayland: under them the Wayland runs check no leaks (Mesa's EGL
# driver, libwayland and libdecor keep allocations to the end, in libraries unloaded before the check can
# name them); the program's own memory is checked by every other run.
E2E_WL_SANITIZERS=(ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
[ "${E2E_SANITIZED:-0}" = 1 ] &&
    E2E_WL_SANITIZERS=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")

# The drag: the frame tool pressed on the last pixel of cell (3, 4) and released on the first pixel of
# cell (12, 9), in client points. A pointer mapped by the wrong scale, or rounded the wrong way, lands in
# other cells and draws another frame.
E2E_WL_TOOL_X=$(e2e_tool_x frame) E2E_WL_TOOL_Y=$KV_PANEL_Y
E2E_WL_PRESS_X=$((4 * KV_CELL_SIZE - 1)) E2E_WL_PRESS_Y=$((KV_CANVAS_Y + 5 * KV_CELL_SIZE - 1))
E2E_WL_RELEASE_X=$((12 * KV_CELL_SIZE)) E2E_WL_RELEASE_Y=$((KV_CANVAS_Y + 9 * KV_CELL_SIZE))

# e2e_ring_drawn PNG COL ROW [N]: a capture at scale N (1) shows ● in the cell, away from its middle row
# and column, where a rubber band drawn through the cells' middles does not reach.
e2e_ring_drawn() {
    local n=${4:-1}
    [ "$(e2e_pixel "$1" $((n * ($2 * KV_CELL_SIZE + KV_CELL_SIZE / 2 - 3))) \
        $((n * (KV_CANVAS_Y + $3 * KV_CELL_SIZE + KV_CELL_SIZE / 2 - 3))))" = "$KV_INK" ]
}

# e2e_x11_first_frame OUT.png: kivrel's first frame on the Xvfb of $DISPLAY (no window manager) at scale
# 1, the pointer kept away from it; sets REF_W REF_H, and writes OUT.png's pixels as raw RGB beside it
# (OUT.rgb).
e2e_x11_first_frame() {
    local pid
    xdotool mousemove 0 0
    e2e_spawn "$E2E_DIR/kivrel-x11.txt" env -u WAYLAND_DISPLAY KIVREL_SCALE=1 "$KIVREL_BIN"
    pid=$E2E_LAST_PID
    e2e_kivrel_shown "$pid" || { echo "FAIL: no window on X11"; cat "$E2E_DIR/kivrel-x11.txt"; exit 1; }
    e2e_capture "$WID" "$1"
    e2e_end "$pid"
    read -r REF_W REF_H < <(identify -format '%w %h' "$1")
    convert "$1" "rgb:${1%.png}.rgb"
}

# e2e_wl_reference: kivrel on the Xvfb of $DISPLAY (no window manager) at scale 1, its first frame and
# the frame after the drag as $E2E_DIR/ref-first.png and ref-drawn.png; sets REF_W REF_H.
e2e_wl_reference() {
    local pid
    xdotool mousemove 0 0
    e2e_spawn "$E2E_DIR/kivrel-x11.txt" env -u WAYLAND_DISPLAY KIVREL_SCALE=1 "$KIVREL_BIN"
    pid=$E2E_LAST_PID
    e2e_kivrel_shown "$pid" || { echo "FAIL: no window on X11"; cat "$E2E_DIR/kivrel-x11.txt"; exit 1; }
    e2e_capture "$WID" "$E2E_DIR/ref-first.png"
    xdotool mousemove $((CX + E2E_WL_TOOL_X)) $((CY + E2E_WL_TOOL_Y)) click 1 \
        mousemove $((CX + E2E_WL_PRESS_X)) $((CY + E2E_WL_PRESS_Y)) mousedown 1 \
        mousemove $((CX + E2E_WL_RELEASE_X)) $((CY + E2E_WL_RELEASE_Y)) mouseup 1 mousemove 0 0
    # The release plots every cell of the frame before the program next presents: one cell drawn is all.
    E2E_SHOT_XID=$WID E2E_SHOT_CROP=
    e2e_wait_picture 5 e2e_shoot_window "$E2E_DIR/ref-drawn.png" e2e_ring_drawn {} 12 9 >/dev/null ||
        { echo "FAIL: the drag drew no frame on X11"; exit 1; }
    e2e_end "$pid"
    read -r REF_W REF_H < <(identify -format '%w %h' "$E2E_DIR/ref-first.png")
}

# e2e_wl_enlarged NAME N: ref-NAME.png enlarged N x N by whole pixels, as raw RGB in ref-NAME-xN.rgb.
e2e_wl_enlarged() {
    convert "$E2E_DIR/ref-$1.png" -sample "$((REF_W * $2))x$((REF_H * $2))!" "rgb:$E2E_DIR/ref-$1-x$2.rgb"
}

# e2e_wl_find SHOT.png NAME N: where ref-NAME at N x lies in the screenshot, pixel for pixel ("X Y").
e2e_wl_find() {
    local w h
    read -r w h < <(identify -format '%w %h' "$1")
    convert "$1" "rgb:${1%.png}.rgb"
    "$IMAGE_FIND_BIN" "${1%.png}.rgb" "$w" "$h" "$E2E_DIR/ref-$2-x$3.rgb" $((REF_W * $3)) $((REF_H * $3))
}

# e2e_wl_wait_frame SHOOT NAME N [SECONDS]: runs SHOOT (which writes $E2E_DIR/shot.png) until ref-NAME at
# N x is found in it, 20 s unless given; sets FOUND ("X Y", empty when it never was).
e2e_wl_wait_frame() {
    FOUND=
    E2E_WL_SHOOT=$1
    FOUND=$(e2e_wait_for "${4:-20}" e2e_wl_shoot_and_find "$2" "$3")
    [ -n "$FOUND" ]
}
e2e_wl_shoot_and_find() { "$E2E_WL_SHOOT" && e2e_wl_find "$E2E_DIR/shot.png" "$1" "$2"; }

# e2e_wl_crisp_cursor SHOT.png X Y N: the 48 N x 48 N screen pixels around (X, Y), where the pointer's hot
# spot is, hold only the program's own colours and the cursor's black and white (no in-between tone from
# enlarging a 1 x cursor), in whole N x N blocks (aligned with the cursor, which a compositor may place at
# any screen pixel), and some of them are the cursor's.
e2e_wl_crisp_cursor() {
    local crop="${1%.png}-cursor.png" size=$((48 * $4)) colours c dx dy
    convert "$1" -crop "${size}x$size+$(($2 - 24 * $4))+$(($3 - 24 * $4))" +repage "$crop"
    colours=$(convert "$crop" -unique-colors txt:- | awk 'NR > 1 { print $3 }' | sort | tr '\n' ' ')
    echo "  colours under the pointer: $colours"
    for c in $colours; do
        case $c in '#000000' | '#000080' | '#808080' | '#C0C0C0' | '#FFFFFF') ;; *) return 1 ;; esac
    done
    [ "$(convert "$crop" -format '%k' info:)" -gt 1 ] || return 1
    # Whole blocks: shrinking by sampling and enlarging again gives the same picture, at one alignment.
    for dy in $(seq 0 $(($4 - 1))); do
        for dx in $(seq 0 $(($4 - 1))); do
            convert "$1" -crop "${size}x$size+$(($2 - 24 * $4 + dx))+$(($3 - 24 * $4 + dy))" +repage "$crop"
            convert "$crop" -sample "48x48!" -sample "${size}x$size!" "${crop%.png}-blocks.png"
            e2e_same_pixels "$crop" "${crop%.png}-blocks.png" >/dev/null && return 0
        done
    done
    echo "  the cursor is not made of whole $4 x $4 blocks: see $crop"
    return 1
}

# e2e_start_weston SOCKET RUNTIME_DIR [WESTON ARGUMENTS...]: weston with its X11 backend on the script's
# Xvfb (it has a seat there; Debian's SDL crashes without one), its socket in RUNTIME_DIR (made, and
# exported as XDG_RUNTIME_DIR); sets WESTON_PID, WESTON_WID (its output's X window) and OX OY (where that
# lies on the X screen), and gives that window the X keyboard wherever the pointer is.
e2e_start_weston() {
    local socket=$1
    export XDG_RUNTIME_DIR=$2
    shift 2
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    e2e_spawn "$E2E_DIR/weston-$socket.txt" weston --backend=x11-backend.so --socket="$socket" --use-pixman \
        --idle-time=0 "$@"
    WESTON_PID=$E2E_LAST_PID
    e2e_wait_socket "$XDG_RUNTIME_DIR/$socket" 10 &&
        WESTON_WID=$(e2e_wait_for 10 e2e_weston_window) ||
        { echo "  weston did not start"; cat "$E2E_DIR/weston-$socket.txt"; return 1; }
    e2e_client_origin "$WESTON_WID"
    OX=$CX OY=$CY
    xdotool windowfocus --sync "$WESTON_WID"
}
e2e_weston_window() {
    local w
    w=$(xdotool search --onlyvisible --class weston 2>/dev/null | head -n1)
    [ -n "$w" ] && echo "$w"
}

# e2e_wl_end_session: ends the processes of a desktop session the script started: each pid in
# E2E_WL_SESSION_PIDS, and every process that runs with the session's own XDG_RUNTIME_DIR ($RUN, a folder
# made for this run alone), which is how the services the session started (buses' activations, the input
# method) are found, by their pids.
e2e_wl_end_session() {
    local p pids=("${E2E_WL_SESSION_PIDS[@]}") live=()
    if [ -n "${RUN:-}" ]; then
        for p in /proc/[0-9]*; do
            tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$RUN" && pids+=("${p#/proc/}")
        done
    fi
    for p in "${pids[@]}"; do [ "$p" != $$ ] && kill "$p" 2>/dev/null && live+=("$p"); done
    e2e_wait_for 6 e2e_all_gone "${live[@]}"   # GNOME Shell takes a moment to end
    for p in "${live[@]}"; do kill -KILL "$p" 2>/dev/null; done
    E2E_WL_SESSION_PIDS=()
}

# ---- A client's view of weston's pointer, from its WAYLAND_DEBUG=client log ----
# Weston's X11 backend places its pointer where the X pointer enters its output and then moves it by the
# X pointer's steps, so a click sent right after a move may land before the pointer has arrived. A
# client started with WAYLAND_DEBUG=client logs each event it receives; these helpers wait for those.

# e2e_wl_pointer_at LOG X Y: the last pointer event the client received (enter, motion or leave) put the
# pointer at surface point (X, Y), each a whole or decimal number of points (170, 170.5).
e2e_wl_pointer_at() {
    grep -E '^\[ *[0-9.]+\] wl_pointer@[0-9]+\.(enter|motion|leave)\(' "$1" 2>/dev/null | tail -n1 |
        grep -qE "\.(enter|motion)\(.*, $(e2e_wl_fixed "$2"), $(e2e_wl_fixed "$3")\)\$"
}
# e2e_wl_fixed N: a pattern for N as the log prints it (170 as 170.00000000, 170.5 as 170.50000000).
e2e_wl_fixed() {
    local frac=0
    [[ $1 == *.* ]] && frac=${1#*.}
    echo "${1%%.*}\\.${frac}0*"
}

# e2e_wl_wait_pointer LOG X Y [SECONDS]: waits (5 s unless given) until the client has the pointer at
# (X, Y); says where it last had it when not.
e2e_wl_wait_pointer() {
    e2e_wait_for "${4:-5}" e2e_wl_pointer_at "$1" "$2" "$3" && return 0
    echo "  the pointer did not reach $2,$3; last: $(grep -E '^\[ *[0-9.]+\] wl_pointer@[0-9]+\.(enter|motion|leave)\(' "$1" | tail -n1)"
    return 1
}

# e2e_wl_events LOG REGEX: how many events matching REGEX (after the time stamp) the client received.
e2e_wl_events() { grep -cE "^\[ *[0-9.]+\] $2" "$1" 2>/dev/null || true; }

# e2e_wl_wait_events LOG REGEX N [SECONDS]: waits (5 s unless given) until there are more than N of them.
e2e_wl_wait_events() { e2e_wait_for "${4:-5}" e2e_wl_more_events "$1" "$2" "$3"; }
e2e_wl_more_events() { [ "$(e2e_wl_events "$1" "$2")" -gt "$3" ]; }
