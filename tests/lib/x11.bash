# SPDX-License-Identifier: MIT
# X11 for the test scripts (part of test_lib.bash): a private Xvfb on a free display number, keys for
# characters that are on no key, windows and their properties waited for, and pictures: a window's
# pixels captured with ImageMagick, compared, and waited for. Each query the helpers poll with is
# bounded by timeout, so that a server or window that stops answering fails the wait instead of hanging.
# shellcheck disable=SC2034  # the variables set here are read by the scripts that source the library

# e2e_start_xvfb [WIDTHxHEIGHT[xDEPTH]]: starts Xvfb (1024x768, depth 24 unless given) on a free display
# number and exports DISPLAY; it is stopped when the script exits.
e2e_start_xvfb() {
    local fifo="$E2E_DIR/displayfd" screen=${1:-1024x768}
    [[ $screen == *x*x* ]] || screen+=x24
    rm -f "$fifo"
    # -noreset: the server keeps root properties (Xft.dpi) when its last client disconnects
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" 2>"$E2E_DIR/xvfb.log" &
    E2E_XVFB_PID=$!
    e2e_wait_for 10 test -s "$fifo" || { echo "FAIL: Xvfb did not start"; cat "$E2E_DIR/xvfb.log"; exit 1; }
    DISPLAY=":$(head -n1 "$fifo")"
    export DISPLAY
    # In a Wayland session kivrel would open on the session's compositor first: the scripts run it on
    # this server, and name a compositor themselves where they want one.
    unset WAYLAND_DISPLAY
    echo "Xvfb on $DISPLAY"
}

# e2e_stop_xvfb: ends the script's Xvfb and waits for it.
e2e_stop_xvfb() {
    [ -n "$E2E_XVFB_PID" ] || return 0
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
    E2E_XVFB_PID=
}

# e2e_fresh_xvfb [SCREEN]: a new Xvfb in place of the script's last one, quietly.
e2e_fresh_xvfb() {
    e2e_stop_xvfb
    e2e_start_xvfb "$@" >/dev/null
}

# e2e_map_chars TEXT: gives each character of TEXT a keycode of its own (the last ones of the keymap,
# media keys no test presses) before xdotool types it. Otherwise xdotool binds a spare keycode for just
# that key and restores the keymap right after; a program that reads the key late, as on a loaded
# machine, then looks it up in the restored keymap and sees no character at all.
e2e_map_chars() {
    local LC_ALL=C.UTF-8
    local text=$1 code=255 i c
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        xmodmap -e "keycode $code = $(printf 'U%04X' "'$c")" || return 1
        code=$((code - 1))
    done
}

# ---- Windows and properties ----

# e2e_window_of PID: the first visible window of the process, if it has one.
e2e_window_of() {
    local w
    w=$(timeout 5 xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1)
    [ -n "$w" ] && echo "$w"
}

# e2e_wait_window PID [SECONDS]: waits (20 s unless given) for a visible window of the process; prints it.
e2e_wait_window() { e2e_wait_for "${2:-20}" e2e_window_of "$1"; }

# e2e_windows_of PID: how many visible windows the process has.
e2e_windows_of() { timeout 5 xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -c .; }

# e2e_wait_windows PID N [SECONDS]: waits (5 s unless given) until the process shows N windows.
e2e_wait_windows() { e2e_wait_for "${3:-5}" e2e_has_windows "$1" "$2"; }
e2e_has_windows() { [ "$(e2e_windows_of "$1")" = "$2" ]; }

# e2e_named REGEX: the first visible window whose name matches.
e2e_named() {
    local w
    w=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$w" ] && echo "$w"
}

# e2e_wait_name REGEX [SECONDS]: waits (5 s unless given) for a visible window whose name matches; prints
# its id.
e2e_wait_name() { e2e_wait_for "${2:-5}" e2e_named "$1"; }

# e2e_prop WID|root PROPERTY: the property's line, when the window has it.
e2e_prop() {
    local line which=(-id "$1")
    [ "$1" = root ] && which=(-root)
    line=$(timeout 5 xprop "${which[@]}" "$2" 2>/dev/null)
    case "$line" in *"not found"* | *"no such atom"* | "") return 1 ;; esac
    echo "$line"
}

# e2e_wait_prop WID|root PROPERTY [SECONDS]: waits (5 s unless given) until the window has the property;
# prints its line.
e2e_wait_prop() { e2e_wait_for "${3:-5}" e2e_prop "$1" "$2"; }

# e2e_wait_wm: waits (10 s) until a window manager has said it runs (_NET_SUPPORTING_WM_CHECK on the root).
e2e_wait_wm() { e2e_wait_prop root _NET_SUPPORTING_WM_CHECK 10 >/dev/null; }

# e2e_has_focus WID: the X keyboard focus is on the window.
e2e_has_focus() { [ "$(timeout 5 xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# e2e_wait_focus WID [SECONDS]: waits (5 s unless given) until the keyboard focus is on the window, as
# it must be before keys are sent to it.
e2e_wait_focus() { e2e_wait_for "${2:-5}" e2e_has_focus "$1"; }

# e2e_map_state WID: IsViewable, IsUnMapped or IsUnviewable (nothing when the window is gone).
e2e_map_state() { timeout 5 xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: *//p'; }
e2e_in_map_state() { [ "$(e2e_map_state "$1")" = "$2" ]; }

# e2e_wait_map_state WID STATE [SECONDS]: waits (5 s unless given) until the window is in STATE.
e2e_wait_map_state() {
    e2e_wait_for "${3:-5}" e2e_in_map_state "$1" "$2" && return 0
    echo "  window $1 stayed $(e2e_map_state "$1"), not $2"
    return 1
}

# e2e_wait_unviewable WID [SECONDS]: waits (5 s unless given) until the window is not viewable, or gone.
e2e_wait_unviewable() { e2e_wait_for "${2:-5}" e2e_not_viewable "$1"; }
e2e_not_viewable() { [ "$(e2e_map_state "$1")" != IsViewable ]; }

# e2e_client_origin WID: sets CX CY, the screen position of the window's client area (under a window
# manager xdotool's geometry is the frame's, so xwininfo is asked).
e2e_client_origin() {
    local info
    info=$(xwininfo -id "$1")
    CX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    CY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
}

# e2e_client_geometry WID: "X Y WIDTH HEIGHT" of the window's client area on the screen.
e2e_client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

# e2e_sized WID WIDTH HEIGHT: the window's client area has that size.
e2e_sized() {
    local size
    size=$(e2e_client_geometry "$1" 2>/dev/null) || return 1
    [ "${size#* * }" = "$2 $3" ]
}

# ---- A window's program caught up (kivrel_x11_tool) ----

# e2e_caught_up WID: the window's program has handled every event that reached it before this call: it
# answers a window manager's ping (_NET_WM_PING) as it reads its events, within 5 s. The first answer
# comes as it reads what came before; the second only once it has handled that and waits for input again.
# For the checks that something (an event of another client's, an unmapped window) did no harm, and
# for the look of what it has drawn by then.
e2e_caught_up() { "$X11_TOOL_BIN" ping "$1" && "$X11_TOOL_BIN" ping "$1"; }

# ---- The cursor (kivrel_x11_tool, XFixes) ----

# e2e_cursor: the cursor image shown now, as kivrel_x11_tool prints it.
e2e_cursor() { "$X11_TOOL_BIN" cursor; }

# e2e_wait_cursor FILE [SECONDS]: waits (5 s unless given) until the cursor shown is the one in FILE.
e2e_wait_cursor() { e2e_wait_for "${2:-5}" e2e_cursor_is "$1"; }
e2e_cursor_is() { e2e_cursor | cmp -s - "$1"; }

# e2e_wait_cursor_not FILE [SECONDS]: waits (5 s unless given) until the cursor shown is another one.
e2e_wait_cursor_not() { e2e_wait_for "${2:-5}" e2e_cursor_is_not "$1"; }
e2e_cursor_is_not() { ! e2e_cursor_is "$1"; }

# ---- Pictures ----

# e2e_capture XID OUT.png [CROP]: the window's pixels as the X server holds them (a WxH+X+Y part of them
# when CROP is given). -silent: import otherwise rings the X bell after each capture, which the scripts
# that count the program's bells would count.
e2e_capture() {
    if [ -n "${3:-}" ]; then timeout 10 import -silent -window "$1" -crop "$3" +repage "png:$2" 2>/dev/null
    else timeout 10 import -silent -window "$1" "png:$2" 2>/dev/null; fi
}

# e2e_pixel PNG X Y: the colour of one pixel as six hex digits (RRGGBB).
e2e_pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

# e2e_same_pixels GOT.png EXPECTED.png: zero differing pixels and the same size; a difference image is
# left beside them when they differ.
e2e_same_pixels() {
    local a b n
    a=$(identify -format '%wx%h' "$1" 2>/dev/null)
    b=$(identify -format '%wx%h' "$2" 2>/dev/null)
    if [ -z "$a" ] || [ "$a" != "$b" ]; then
        echo "  sizes differ: $1 is '$a', $2 is '$b'"
        return 1
    fi
    n=$(compare -metric AE "$1" "$2" "${1%.png}-diff.png" 2>&1 >/dev/null)
    [ "$n" = 0 ] && return 0
    echo "  $n pixels differ: see $1, $2 and ${1%.png}-diff.png"
    return 1
}

# e2e_differ A.png B.png: the two pictures differ (in size or in a pixel).
e2e_differ() { ! e2e_same_pixels "$1" "$2" >/dev/null; }

# e2e_wait_picture SECONDS SHOOT OUT.png CHECK...: runs SHOOT OUT.png (a command that writes the picture)
# and then CHECK... until CHECK succeeds, for at most SECONDS. CHECK's arguments name the picture as
# {}; its output shows only from the last try.
e2e_wait_picture() {
    local seconds=$1 shoot=$2 out=$3
    shift 3
    e2e_wait_for "$seconds" e2e_shoot_and_check "$shoot" "$out" "$@" >/dev/null && return 0
    e2e_shoot_and_check "$shoot" "$out" "$@"
}
e2e_shoot_and_check() {
    local shoot=$1 out=$2 args=() a
    shift 2
    "$shoot" "$out" || return 1
    for a in "$@"; do args+=("${a//\{\}/$out}"); done
    "${args[@]}"
}

# e2e_wait_shown XID OUT.png EXPECTED.png [SECONDS] [CROP]: captures the window (or the CROP of it) until
# it equals EXPECTED.png, 5 s unless given.
e2e_wait_shown() {
    E2E_SHOT_XID=$1 E2E_SHOT_CROP=${5:-}
    e2e_wait_picture "${4:-5}" e2e_shoot_window "$2" e2e_same_pixels {} "$3"
}

# e2e_wait_changed XID OUT.png BEFORE.png [SECONDS] [CROP]: captures the window (or the CROP of it) until
# it differs from BEFORE.png, 5 s unless given.
e2e_wait_changed() {
    E2E_SHOT_XID=$1 E2E_SHOT_CROP=${5:-}
    e2e_wait_picture "${4:-5}" e2e_shoot_window "$2" e2e_differ {} "$3" && return 0
    echo "  the window still shows $3"
    return 1
}
e2e_shoot_window() { e2e_capture "$E2E_SHOT_XID" "$1" "$E2E_SHOT_CROP"; }

# e2e_pixel_is PNG X Y COLOUR: the pixel has COLOUR (RRGGBB); says what it has when not.
e2e_pixel_is() {
    local got
    got=$(e2e_pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] && return 0
    echo "  pixel $2,$3 of $1 is $got, not $4"
    return 1
}

# e2e_wait_pixel XID X Y COLOUR [SECONDS]: captures the window until its pixel (X, Y) has COLOUR, 5 s
# unless given; the last capture is $E2E_DIR/pixel.png.
e2e_wait_pixel() {
    E2E_SHOT_XID=$1 E2E_SHOT_CROP=
    e2e_wait_picture "${5:-5}" e2e_shoot_window "$E2E_DIR/pixel.png" e2e_pixel_is {} "$2" "$3" "$4"
}

# ---- The clipboard ----

# e2e_clipboard: the text on the desktop's clipboard (nothing when no one owns it or the owner is slow).
e2e_clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# e2e_wait_clipboard TEXT [SECONDS]: waits (5 s unless given) until the clipboard holds TEXT; says what
# it holds when it does not.
e2e_wait_clipboard() {
    e2e_wait_for "${2:-5}" e2e_clipboard_is "$1" && return 0
    echo "  the clipboard holds '$(e2e_clipboard)', not '$1'"
    return 1
}
e2e_clipboard_is() { [ "$(e2e_clipboard)" = "$1" ]; }

# e2e_ibus_engine_is ENGINE: IBus has ENGINE as its engine, asked for as often as it takes; a refusal (as
# while IBus starts) is no answer, and the engine it has is what counts (`ibus engine NAME` exits with 1
# here even when it set it).
e2e_ibus_engine_is() {
    ibus engine "$1" >/dev/null 2>&1
    [ "$(ibus engine 2>/dev/null)" = "$1" ]
}
