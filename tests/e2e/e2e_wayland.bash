# SPDX-License-Identifier: MIT
# Helpers of the scripts that run kivrel on Wayland compositors at an output scale (sourced after
# e2e_lib.bash and e2e_desktop.bash): the reference pictures taken on X11 at scale 1, enlarged by whole
# pixels, finding them in a compositor's screenshot, the one drag every script makes, and the test of a
# cursor drawn at whole pixels.

# The sanitizers' settings for kivrel on Wayland: under them the Wayland runs check no leaks (Mesa's EGL
# driver, libwayland and libdecor keep allocations to the end, in libraries unloaded before the check can
# name them); the program's own memory is checked by every other run.
E2E_WL_SANITIZERS=(ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
[ "${E2E_SANITIZED:-0}" = 1 ] &&
    E2E_WL_SANITIZERS=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")

# The drag: the frame tool (□, at 340 on the panel strip) pressed on the last pixel of cell (3, 4) and
# released on the first pixel of cell (12, 9), in client points. A pointer mapped by the wrong scale, or
# rounded the wrong way, lands in other cells and draws another frame.
E2E_WL_TOOL_X=340 E2E_WL_TOOL_Y=18
E2E_WL_PRESS_X=63 E2E_WL_PRESS_Y=115
E2E_WL_RELEASE_X=192 E2E_WL_RELEASE_Y=180

# e2e_wl_reference: kivrel on the Xvfb of $DISPLAY (no window manager) at scale 1, its first frame and
# the frame after the drag as $E2E_DIR/ref-first.png and ref-drawn.png; sets REF_W REF_H.
e2e_wl_reference() {
    local pid wid
    xdotool mousemove 0 0
    e2e_spawn "$E2E_DIR/kivrel-x11.txt" env -u WAYLAND_DISPLAY KIVREL_SCALE=1 "$KIVREL_BIN"
    pid=$E2E_LAST_PID
    wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
    [ -n "$wid" ] || { echo "FAIL: no window on X11"; cat "$E2E_DIR/kivrel-x11.txt"; exit 1; }
    e2e_client_origin "$wid"
    sleep 0.5
    e2e_capture "$wid" "$E2E_DIR/ref-first.png"
    xdotool mousemove $((CX + E2E_WL_TOOL_X)) $((CY + E2E_WL_TOOL_Y)) click 1
    sleep 0.3
    xdotool mousemove $((CX + E2E_WL_PRESS_X)) $((CY + E2E_WL_PRESS_Y)) mousedown 1
    sleep 0.2
    xdotool mousemove $((CX + E2E_WL_RELEASE_X)) $((CY + E2E_WL_RELEASE_Y))
    sleep 0.2
    xdotool mouseup 1
    xdotool mousemove 0 0
    sleep 0.5
    e2e_capture "$wid" "$E2E_DIR/ref-drawn.png"
    e2e_end "$pid"
    read -r REF_W REF_H < <(identify -format '%w %h' "$E2E_DIR/ref-first.png")
    e2e_check "the X11 reference shows a frame drawn by the drag" \
        eval '! e2e_same_pixels "$E2E_DIR/ref-first.png" "$E2E_DIR/ref-drawn.png" >/dev/null'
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
# N x is found in it; sets FOUND ("X Y", empty when it never was).
e2e_wl_wait_frame() {
    local i
    FOUND=
    for i in $(seq $((${4:-20} * 4))); do
        "$1" && FOUND=$(e2e_wl_find "$E2E_DIR/shot.png" "$2" "$3") && return 0
        sleep 0.25
    done
    return 1
}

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

# e2e_wl_end_session: ends the processes of a desktop session the script started: each pid in
# E2E_WL_SESSION_PIDS, and every process that runs with the session's own XDG_RUNTIME_DIR ($RUN, a folder
# made for this run alone), which is how the services the session started (buses' activations, the input
# method) are found, by their pids.
e2e_wl_end_session() {
    local p pids=("${E2E_WL_SESSION_PIDS[@]}")
    if [ -n "${RUN:-}" ]; then
        for p in /proc/[0-9]*; do
            tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$RUN" && pids+=("${p#/proc/}")
        done
    fi
    for p in "${pids[@]}"; do [ "$p" != $$ ] && kill "$p" 2>/dev/null; done
    local i
    for i in $(seq 60); do   # GNOME Shell takes a moment to end
        local alive=0
        for p in "${pids[@]}"; do
            [ "$p" != $$ ] && kill -0 "$p" 2>/dev/null && [ "$(ps -o stat= -p "$p")" != Z ] && alive=1
        done
        [ $alive = 0 ] && break
        sleep 0.1
    done
    for p in "${pids[@]}"; do [ "$p" != $$ ] && kill -KILL "$p" 2>/dev/null; done
    E2E_WL_SESSION_PIDS=()
}
