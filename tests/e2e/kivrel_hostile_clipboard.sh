#!/bin/bash
# SPDX-License-Identifier: MIT
# The clipboard against careless and hostile X clients (kivrel_x11_hostile), with the machine loaded.
# While kivrel owns CLIPBOARD: requestors that vanish, that name no property (the obsolete form, answered on
# the target's own name), MULTIPLE lists good and malformed, TARGETS, a client that kills the clipboard's
# owner; kivrel answers each as ICCCM says and goes on. Pastes into the character box from owners that never answer, answer late or end on the
# request (the program goes on meanwhile; a paste that cannot come beeps and changes nothing, and kivrel
# never takes the clipboard for it), that send INCR, only STRING or only COMPOUND_TEXT, or several lines;
# the middle button pastes the primary selection. At exit: another program's silent clipboard is left
# alone and quitting stays quick; a clipboard manager that floods kivrel with requests cannot keep it
# from ending within its bound.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_hostile_clipboard
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
[ -n "${X11_HOSTILE_BIN:-}" ] && [ -n "${X11_TOOL_BIN:-}" ] ||
    { echo "SKIP: needs kivrel_x11_hostile and kivrel_x11_tool (libx11-dev, libxfixes-dev)"; exit 77; }
command -v xwininfo >/dev/null || { echo "SKIP: needs xwininfo (x11-utils)"; exit 77; }
e2e_start_xvfb
e2e_start_load 300
export LC_ALL=C.UTF-8
H=$X11_HOSTILE_BIN

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { e2e_wait_clipboard "$1" 5; }   # clipboard_is TEXT: within five seconds
cell() {   # cell COL ROW [XDOTOOL COMMANDS...]
    local col=$1 row=$2
    shift 2
    xdotool mousemove $((CX + col * 16 + 8)) $((CY + 36 + row * 16 + 8)) "$@"
}
tool() { e2e_pick_tool "$WID" "$1"; }   # 0 pen ... 5 copy
draw_and_copy() {   # the pen draws the box's character at COL ROW, the copy tool copies it and the cell beside
    tool 0
    cell "$1" "$2" click 1
    tool 5
    cell "$1" "$2" mousedown 1
    cell $(($1 + 1)) "$2" mouseup 1
}
empty_box() {   # the character box's field focused and emptied, and shown so
    e2e_click_panel "$WID" "$KV_BOX_FIELD_X"
    xdotool key --delay 40 End BackSpace BackSpace BackSpace
    e2e_caught_up "$WID"
}
BOX_FIELD=80x36+160+0   # the box's field
box_shot() { e2e_capture "$WID" "$1" "$BOX_FIELD"; }
box_differs_from() {   # box_differs_from PNG [SECONDS]: polls until the field looks otherwise
    e2e_wait_changed "$WID" "$E2E_DIR/box-now.png" "$1" "${2:-5}" "$BOX_FIELD" >/dev/null && return 0
    echo "  the box's field did not change"
    return 1
}
box_same_as() {
    box_shot "$E2E_DIR/box-now.png"
    e2e_same_pixels "$E2E_DIR/box-now.png" "$1"
}
start_kivrel() {
    RUNS=$((RUNS + 1))
    e2e_spawn "$E2E_DIR/kivrel-$1.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
    KIVREL_PID=$E2E_LAST_PID
    KIVREL_LOG="$E2E_DIR/kivrel-$1.txt"
    e2e_kivrel_shown "$KIVREL_PID" || { echo "FAIL: no main window"; cat "$KIVREL_LOG"; exit 1; }
}
# Each case starts from a running kivrel (a new one if a case before ended it), so each fails on its own;
# serving cases from one that has copied ●.
running() { kill -0 "$KIVREL_PID" 2>/dev/null || start_kivrel "run$RUNS"; }
serving() {
    kill -0 "$KIVREL_PID" 2>/dev/null && return 0
    start_kivrel "run$RUNS"
    draw_and_copy 3 3
    clipboard_is "●　"
}
alive() {   # once it has handled what came before: still running, and nothing said on stderr
    e2e_caught_up "$WID" || { echo "  kivrel did not answer a ping"; return 1; }
    kill -0 "$KIVREL_PID" 2>/dev/null || { echo "  kivrel ended:"; cat "$KIVREL_LOG"; return 1; }
    [ ! -s "$KIVREL_LOG" ] || { echo "  kivrel said:"; cat "$KIVREL_LOG"; return 1; }
}
has_line() { grep -qxF -- "$2" <<<"$1" || { echo "  no line '$2' in:"; sed 's/^/    /' <<<"$1"; return 1; }; }

# Other programs' owners, each ended by its pid; own LOG SELECTION MODE TEXT.
own() {
    e2e_spawn "$E2E_DIR/$1.txt" "$H" own "$2" "$3" "$4"
    OWNER_LOG="$E2E_DIR/$1.txt"
    e2e_wait_line "$OWNER_LOG" '^owning$' 5 >/dev/null || { echo "  the owner did not start"; return 1; }
}
owner_kept() { ! grep -qx lost "$OWNER_LOG" || { echo "  kivrel took the clipboard from its owner"; return 1; }; }

e2e_spawn "$E2E_DIR/bells.txt" "$H" bells
e2e_wait_line "$E2E_DIR/bells.txt" '^listening$' 5 >/dev/null || { echo "FAIL: cannot listen for bells"; exit 1; }
bells() { grep -cx bell "$E2E_DIR/bells.txt"; }
more_bells() { [ "$(bells)" -gt "$1" ]; }
bell_after() {   # bell_after N [SECONDS]: more than N bells within SECONDS
    e2e_wait_for "${2:-5}" more_bells "$1" && return 0
    echo "  no bell"
    return 1
}

# ---- kivrel owns the clipboard: each request answered, none ends it.
RUNS=0
start_kivrel serve
draw_and_copy 3 3
e2e_check "kivrel copied ●" clipboard_is "●　"
case_vanish() { serving && "$H" vanish 40 >/dev/null && alive && clipboard_is "●　"; }
case_no_property() {
    local text targets
    serving || return 1
    text=$("$H" ask UTF8_STRING none) && targets=$("$H" ask TARGETS none) || return 1
    has_line "$text" "answered UTF8_STRING" && has_line "$text" "●　" && has_line "$targets" "answered TARGETS" &&
        has_line "$targets" "UTF8_STRING" && alive
}
case_multiple() {
    local out
    serving || return 1
    out=$("$H" multiple) || return 1
    has_line "$out" "answered" && has_line "$out" "UTF8_STRING into KIVREL_A" && has_line "$out" "●　" &&
        has_line "$out" "KIVREL_NO_SUCH_TARGET refused" && has_line "$out" "TARGETS into KIVREL_C" &&
        has_line "$out" "MULTIPLE refused" && has_line "$out" "TEXT into KIVREL_E" && alive
}
case_multiple_malformed() {
    local kind out
    serving || return 1
    for kind in odd type format8 empty missing huge; do
        out=$("$H" multiple-bad "$kind")
        [ "$out" = refused ] || { echo "  $kind: '$out'"; return 1; }
    done
    alive && clipboard_is "●　"
}
# The owner of the clipboard killed (XKillClient): that is the clipboard's own connection, not the program's.
case_owner_killed() {
    serving || return 1
    local owner
    owner=$("$H" owner clipboard)
    [ "$owner" != 0x0 ] || { echo "  nobody owns the clipboard"; return 1; }
    xdotool windowkill "$owner"
    alive || return 1
    draw_and_copy 4 4
    clipboard_is "●　"
}
e2e_check "requestors that vanish at once: kivrel goes on serving" case_vanish
e2e_check "requests that name no property are answered on the target's name" case_no_property
e2e_check "MULTIPLE: each pair converted or refused" case_multiple
e2e_check "malformed MULTIPLE lists are refused, kivrel goes on" case_multiple_malformed
e2e_check "the clipboard's owner killed by another client: kivrel goes on and copies again" case_owner_killed

# ---- Pastes from other programs' owners.
# paste_lands MODE TEXT EXPECTED: an owner in MODE holds TEXT; Ctrl+V in the emptied box; once the field
# shows it, the pen draws EXPECTED.
paste_lands() {
    running
    own "owner-$1" clipboard "$1" "$2" || return 1
    empty_box
    box_shot "$E2E_DIR/box-empty.png"
    xdotool key ctrl+v
    box_differs_from "$E2E_DIR/box-empty.png" 6 || return 1
    draw_and_copy 5 5
    clipboard_is "$3　" && alive
}
# The owner never answers: while kivrel waits, it opens the about box at once and spends no CPU; then a
# bell, and the clipboard still the owner's.
case_silent_owner() {
    running
    own owner-silent clipboard silent x || return 1
    empty_box
    local n cpu0 cpu1 asked start ms
    n=$(bells)
    cpu0=$(awk '{print $14 + $15}' "/proc/$KIVREL_PID/stat")
    asked=$(date +%s%N)
    xdotool key ctrl+v
    e2e_wait_line "$OWNER_LOG" '^request ' 5 >/dev/null || { echo "  no request reached the owner"; return 1; }
    start=$(date +%s%N)
    e2e_click_panel "$WID" "$KV_ABOUT_X"
    E2E_POLL=0.025 e2e_wait_windows "$KIVREL_PID" 2 1
    ms=$((($(date +%s%N) - start) / 1000000))
    echo "  the about box came $ms ms after the click, the owner still silent"
    [ "$ms" -lt 800 ] || { echo "  kivrel was frozen"; return 1; }
    xdotool key Return
    bell_after "$n" 5 || return 1
    echo "  the paste was given up with a bell $((($(date +%s%N) - asked) / 1000000)) ms after Ctrl+V"
    cpu1=$(awk '{print $14 + $15}' "/proc/$KIVREL_PID/stat")
    echo "  CPU while waiting: $((cpu1 - cpu0)) ticks"
    [ $((cpu1 - cpu0)) -lt 30 ] || { echo "  kivrel was busy waiting"; return 1; }
    alive && owner_kept
}
# The owner ends on the request: a bell at once, nothing pasted, and nobody owns the clipboard after.
case_owner_exits() {
    running
    own owner-exits clipboard exit x || return 1
    empty_box
    box_shot "$E2E_DIR/box-empty.png"
    local n
    n=$(bells)
    xdotool key ctrl+v
    bell_after "$n" 5 || return 1
    e2e_caught_up "$WID" || return 1
    box_same_as "$E2E_DIR/box-empty.png" && [ "$("$H" owner clipboard)" = 0x0 ] && alive
}
e2e_check "an owner that never answers: no freeze, a bell, nothing taken" case_silent_owner
e2e_check "an owner that ends on the request: a bell, nobody owns the clipboard" case_owner_exits
e2e_check "an owner that answers after 1.5 s: the paste lands" paste_lands late:1500 "★" "★"
e2e_check "an owner that sends INCR in 2-byte pieces: the paste lands" paste_lands incr:2 "━" "━"
e2e_check "an owner of STRING only (Latin-1): ×" paste_lands string "×" "×"
e2e_check "an owner of COMPOUND_TEXT only: ★" paste_lands compound "★" "★"
e2e_check "several lines, a later one with no code page 932 form: the first line pastes" \
    paste_lands utf8 "★
…
😀" "★"
case_middle_button() {
    running
    own primary-owner primary utf8 "┃" || return 1
    empty_box
    box_shot "$E2E_DIR/box-empty.png"
    xdotool mousemove $((CX + KV_BOX_FIELD_X)) $((CY + KV_PANEL_Y)) click 2
    box_differs_from "$E2E_DIR/box-empty.png" 5 || return 1
    draw_and_copy 9 5
    clipboard_is "┃　" && alive
}
e2e_check "the middle button pastes the primary selection into the box" case_middle_button
e2e_end "$KIVREL_PID"

# ---- At exit.
quit_timed() {   # the quit button; sets STATUS and MS
    local start
    start=$(date +%s%N)
    e2e_click_panel "$WID" "$KV_QUIT_X"
    e2e_wait_exit "$KIVREL_PID" 30
    STATUS=$E2E_STATUS
    MS=$((($(date +%s%N) - start) / 1000000))
    echo "  quit took $MS ms, status $STATUS"
}
case_silent_owner_at_exit() {
    start_kivrel exit-silent
    draw_and_copy 3 3
    clipboard_is "●　" || return 1
    own owner-at-exit clipboard silent x || return 1
    quit_timed
    sleep 0.3   # the owner's time to log a clipboard lost by kivrel's exit: an absence, nothing to poll for
    [ "$STATUS" = 0 ] && [ "$MS" -lt 900 ] && owner_kept
}
case_flooding_manager() {
    start_kivrel exit-flood
    draw_and_copy 3 3
    clipboard_is "●　" || return 1
    e2e_spawn "$E2E_DIR/manager.txt" "$H" manager-flood 5
    e2e_wait_line "$E2E_DIR/manager.txt" '^managing$' 5 >/dev/null || return 1
    quit_timed
    grep -q flooding "$E2E_DIR/manager.txt" || { echo "  the manager was never asked"; return 1; }
    [ "$STATUS" = 0 ] && [ "$MS" -lt 2000 ]
}
e2e_check "another program's silent clipboard at exit: left alone, quitting quick" case_silent_owner_at_exit
e2e_check "a clipboard manager flooding kivrel at exit: it ends within 2 s" case_flooding_manager
e2e_finish
