#!/bin/bash
# SPDX-License-Identifier: MIT
# kivrel under real window managers from Debian: what each allows the main window (no maximize: its style
# has a sizing frame and a minimize box only) and the about box (a fixed-size dialog with no system menu:
# no close, minimize, maximize or resize), read back from _NET_WM_ALLOWED_ACTIONS and _NET_FRAME_EXTENTS;
# the about box typed as a dialog, transient for the main window. First, on the bare server, the arrow
# shows over the panel strip and over the area gained by enlarging the window.
# metacity honours every Motif function bit (GTK's "deletable" relies on it); xfwm4 honours all but close,
# which it keeps on every window by its own choice. openbox is not used: it ignores the Motif bits for
# minimize, maximize and close by design.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_window_manager
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
: "${X11_TOOL_BIN:?X11_TOOL_BIN must name the cursor tool}"
for t in metacity xfwm4 xwininfo; do
    command -v "$t" >/dev/null || { echo "SKIP: needs $t (tools/deps.sh test installs it)"; exit 77; }
done
e2e_start_xvfb
e2e_start_load
export LC_ALL=C.UTF-8

start_kivrel() {
    e2e_spawn "$E2E_DIR/kivrel-$1.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
    KIVREL_PID=$E2E_LAST_PID
    e2e_kivrel_shown "$KIVREL_PID" || { echo "FAIL: no main window"; cat "$E2E_DIR/kivrel-$1.txt"; exit 1; }
}

quit_kivrel() {   # with 終; the exit status must be 0
    e2e_click_panel "$WID" "$KV_QUIT_X"
    e2e_wait_exit "$KIVREL_PID" 10
    e2e_check "$1: the quit button ends kivrel with status 0" test "$E2E_STATUS" = 0
}

# ---- The cursor, on the bare server (its root shows the X cursor; window managers set an arrow there).
# cursor_at X Y NAME [BEFORE]: the cursor image shown with the pointer there, saved as NAME.txt; once it
# is another than BEFORE.txt (the program sets it as the pointer moves), within 5 s.
cursor_at() {
    xdotool mousemove "$1" "$2"
    [ -z "${4:-}" ] || e2e_wait_cursor_not "$E2E_DIR/$4.txt" || echo "  the cursor at $1,$2 stayed the $4 one"
    e2e_cursor >"$E2E_DIR/$3.txt"
}
start_kivrel bare
cursor_at 1010 760 root   # the server shows the root's cursor as the pointer enters it
cursor_at $((CX + KV_STRIP_X)) $((CY + KV_PANEL_Y)) panel root   # the strip right of the tool buttons
cursor_at $((CX + 300)) $((CY + 200)) canvas panel               # the pen tool's cursor
xdotool windowsize "$WID" 800 600
e2e_wait_for 5 e2e_sized "$WID" 800 600 || e2e_fail "the window was not made 800 x 600"
cursor_at $((CX + 760)) $((CY + 560)) enlarged canvas   # beyond the 40 x 25 cells
differ() { ! cmp -s "$E2E_DIR/$1.txt" "$E2E_DIR/$2.txt"; }
e2e_check "over the panel strip the cursor is not the root's" differ panel root
e2e_check "... nor the canvas's" differ panel canvas
arrow_hot_spot() { head -n1 "$E2E_DIR/panel.txt" | grep -Eq 'hot [0-4] [0-4]$'; }
e2e_check "... and is an arrow, its hot spot at the top left" arrow_hot_spot
e2e_check "over the enlarged area the cursor is the same arrow" cmp "$E2E_DIR/enlarged.txt" "$E2E_DIR/panel.txt"
quit_kivrel bare

# ---- The window managers.
has() { grep -q "_NET_WM_ACTION_$2\b" <<<"$1"; }
lacks() { ! has "$@"; }
for wm in metacity xfwm4; do
    case $wm in
        metacity) e2e_spawn "$E2E_DIR/$wm.txt" metacity --replace ;;
        xfwm4) e2e_spawn "$E2E_DIR/$wm.txt" xfwm4 --replace --compositor=off ;;
    esac
    WM_PID=$E2E_LAST_PID
    e2e_wait_prop root _NET_SUPPORTING_WM_CHECK 10 >/dev/null || { echo "FAIL: $wm did not start"; cat "$E2E_DIR/$wm.txt"; exit 1; }
    start_kivrel "$wm"
    e2e_wait_prop "$WID" _NET_WM_ALLOWED_ACTIONS 10 >/dev/null
    main=$(xprop -id "$WID" _NET_WM_ALLOWED_ACTIONS)
    echo "$wm main window: $main"
    e2e_check "$wm: the main window can be moved, resized, minimized and closed" \
        eval 'has "$main" MOVE && has "$main" RESIZE && has "$main" MINIMIZE && has "$main" CLOSE'
    e2e_check "$wm: the main window cannot be maximized" eval 'lacks "$main" MAXIMIZE_HORZ && lacks "$main" MAXIMIZE_VERT'
    e2e_check "$wm: the main window is framed with a title bar" \
        eval 'e2e_wait_prop "$WID" _NET_FRAME_EXTENTS | grep -Eq "= [0-9]+, [0-9]+, [1-9][0-9]*, [0-9]+$"'
    e2e_check "$wm: the main window is transient for nothing" eval '! xprop -id "$WID" WM_TRANSIENT_FOR | grep -q "window id"'

    e2e_click_panel "$WID" "$KV_ABOUT_X"
    AID=$(e2e_wait_name '^バージョン情報$' 5)
    if [ -z "$AID" ]; then
        e2e_fail "$wm: the about box did not open"
    else
        e2e_wait_prop "$AID" _NET_WM_ALLOWED_ACTIONS 10 >/dev/null
        about=$(xprop -id "$AID" _NET_WM_ALLOWED_ACTIONS)
        echo "$wm about box: $about"
        e2e_check "$wm: the about box can be moved" has "$about" MOVE
        e2e_check "$wm: the about box cannot be resized, minimized or maximized" \
            eval 'lacks "$about" RESIZE && lacks "$about" MINIMIZE && lacks "$about" MAXIMIZE_HORZ && lacks "$about" MAXIMIZE_VERT'
        [ $wm = metacity ] && e2e_check "$wm: the about box has no close box" lacks "$about" CLOSE
        e2e_check "$wm: the about box is framed with a title bar" \
            eval 'e2e_wait_prop "$AID" _NET_FRAME_EXTENTS | grep -Eq "= [0-9]+, [0-9]+, [1-9][0-9]*, [0-9]+$"'
        e2e_check "$wm: the about box is a dialog" eval 'xprop -id "$AID" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_DIALOG$"'
        transient=$(xprop -id "$AID" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
        e2e_check "$wm: the about box is transient for the main window" test "$((transient))" = "$WID"
        e2e_client_origin "$AID"
        xdotool mousemove $((CX + KV_ABOUT_OK_X)) $((CY + KV_ABOUT_OK_Y)) click 1
        e2e_check "$wm: OK closes the about box" e2e_wait_unviewable "$AID" 5
    fi
    quit_kivrel "$wm"
    e2e_end "$WM_PID"
done
e2e_finish
