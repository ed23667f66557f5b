# SPDX-License-Identifier: MIT
# Helpers of the end-to-end scripts that run kivrel among real desktop parts (sourced after e2e_lib.bash):
# where its client area is, clicking its panel, waiting for windows and properties, starting a program of
# the desktop and ending it by its pid, and the CPU load the racing scripts run under.

# Every process started here is ended by its pid when the script exits (e2e_cleanup ends E2E_PIDS).
e2e_spawn() {   # e2e_spawn LOG COMMAND...: starts COMMAND in the background; its pid in E2E_LAST_PID
    local log="$1"
    shift
    "$@" >"$log" 2>&1 &
    E2E_LAST_PID=$!
    E2E_PIDS+=("$E2E_LAST_PID")
}

# e2e_end PID: SIGTERM, then SIGKILL after 5 s; answers the exit status (143 when it had to be killed).
e2e_end() {
    kill -TERM "$1" 2>/dev/null
    local i
    for i in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$1" 2>/dev/null && kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# e2e_wait_exit PID [SECONDS]: waits for PID to end by itself and sets E2E_STATUS to its exit status, or
# to "timeout". Not to be called in $(...): only this shell, its parent, learns the status.
e2e_wait_exit() {
    local i
    E2E_STATUS=timeout
    for i in $(seq $((${2:-5} * 20))); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            E2E_STATUS=$?
            return 0
        fi
        sleep 0.05
    done
}

# The load of the racing scripts: the shared helper when the library has it, else nothing.
e2e_desktop_load() {
    if declare -F e2e_start_load >/dev/null; then e2e_start_load "$@"; fi
}

# e2e_client_origin WID: sets CX CY, the screen position of the window's client area (under a window
# manager xdotool's geometry is the frame's, so xwininfo is asked).
e2e_client_origin() {
    local info
    info=$(xwininfo -id "$1")
    CX=$(echo "$info" | sed -n 's/^ *Absolute upper-left X: *//p')
    CY=$(echo "$info" | sed -n 's/^ *Absolute upper-left Y: *//p')
}

# e2e_click_panel WID X: a click on the panel strip of kivrel's main window (36 pixels high at scale 1)
# at X pixels from its left edge.
e2e_click_panel() {
    e2e_client_origin "$1"
    xdotool mousemove $((CX + $2)) $((CY + 18)) click 1
}

# e2e_wait_prop WID|root PROPERTY [SECONDS]: waits until the window has the property; prints its value.
e2e_wait_prop() {
    local i line which=(-id "$1")
    [ "$1" = root ] && which=(-root)
    for i in $(seq $((${3:-5} * 20))); do
        line=$(xprop "${which[@]}" "$2" 2>/dev/null)
        case "$line" in *"not found"* | "") ;; *) echo "$line"; return 0 ;; esac
        sleep 0.05
    done
    return 1
}

# e2e_wait_name REGEX [SECONDS]: the id of a visible window whose name matches, once there is one.
e2e_wait_name() {
    local i w
    for i in $(seq $((${2:-5} * 20))); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.05
    done
    return 1
}

# e2e_pixel PNG X Y: the colour of one pixel as six hex digits (RRGGBB).
e2e_pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
