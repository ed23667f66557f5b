#!/bin/bash
# SPDX-License-Identifier: MIT
# What the desktop reads from kivrel's main window: its title in UTF-8 in both WM_NAME and _NET_WM_NAME,
# so tools that match WM_NAME (xdotool search --name) find "キブレル"; and its icon (_NET_WM_ICON) at 32 x 32,
# 64 x 64 and 128 x 128, each larger one the 32 x 32 picture at a whole multiple, transparent around the
# picture and opaque in colours of the 16-colour palette. And that a termination signal ends it.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_window_props
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
e2e_start_xvfb
e2e_start_load 300   # races hide on an idle machine

e2e_spawn "$E2E_DIR/kivrel.txt" env KIVREL_SCALE=1 "$KIVREL_BIN"
KIVREL_PID=$E2E_LAST_PID

export LC_ALL=C.UTF-8
e2e_kivrel_shown "$KIVREL_PID" || { echo "FAIL: no main window"; cat "$E2E_DIR/kivrel.txt"; exit 1; }

xprop -id "$WID" WM_NAME _NET_WM_NAME >"$E2E_DIR/names.txt"
cat "$E2E_DIR/names.txt"
e2e_check "WM_NAME holds the title as UTF-8" grep -qx 'WM_NAME(UTF8_STRING) = "キブレル"' "$E2E_DIR/names.txt"
e2e_check "_NET_WM_NAME holds the title" grep -qx '_NET_WM_NAME(UTF8_STRING) = "キブレル"' "$E2E_DIR/names.txt"
found_by_name() { timeout 5 xdotool search --name '^キブレル$' | grep -qx "$WID"; }
e2e_check "xdotool search --name finds the main window by its Japanese title" found_by_name
found_in_c_locale() { LC_ALL=C timeout 5 xdotool search --name '^キブレル$' | grep -qx "$WID"; }
e2e_check "... also in the C locale" found_in_c_locale

# The icon comes once the window has shown its first frame and the program waits; a window manager takes
# it whenever it comes.
has_icon() { xprop -id "$WID" _NET_WM_ICON | grep -q '^_NET_WM_ICON(CARDINAL) = '; }
e2e_wait_for 5 has_icon || e2e_fail "the window has no _NET_WM_ICON"
# The icon as one value a line: width, height, then the ARGB pixels.
xprop -id "$WID" -notype -f _NET_WM_ICON 32x ' = $0+' _NET_WM_ICON | sed 's/^[^=]*= *//' | tr ',' '\n' |
    tr -d ' ' | grep -v '^$' >"$E2E_DIR/icon.txt"
# The pictures one after the other: width, height, then width x height pixels.
icon_sizes() { awk 'function hex(s,  v, i) { v = 0; for (i = 3; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return v }
                    BEGIN { at = 1 } NR == at { w = hex($0) } NR == at + 1 { h = hex($0); printf "%dx%d ", w, h; at += 2 + w * h }' "$E2E_DIR/icon.txt"; }
echo "icon sizes: $(icon_sizes)"
sizes_32_64_128() { [ "$(icon_sizes)" = "32x32 64x64 128x128 " ] && [ "$(wc -l <"$E2E_DIR/icon.txt")" = $((6 + 32 * 32 * 21)) ]; }
e2e_check "the window has its icon at 32 x 32, 64 x 64 and 128 x 128" sizes_32_64_128
PALETTE='0x(0|ff(000000|800000|008000|808000|000080|800080|008080|c0c0c0|808080|ff0000|00ff00|ffff00|0000ff|ff00ff|00ffff|ffffff))'
pixels() { awk 'NR > 2 && NR <= 2 + 32 * 32' "$E2E_DIR/icon.txt"; }
only_palette() { ! grep -Ev '^0x[0-9a-f]+$' "$E2E_DIR/icon.txt" | grep -q . && ! pixels | grep -Evqx "$PALETTE"; }
e2e_check "every icon pixel is transparent or an opaque palette colour" only_palette
both_kinds() { pixels | grep -qx '0x0' && pixels | grep -qx '0xff[0-9a-f]*'; }
e2e_check "the icon is transparent around its picture and opaque in it" both_kinds
# Pixel (x, y) of the picture k times as large is pixel (x / k, y / k) of the 32 x 32 one.
whole_multiples() { awk 'NR > 2 && NR <= 1026 { base[NR - 3] = $0 }
    NR > 1028 && NR <= 1028 + 4096 { i = NR - 1029; if ($0 != base[int(int(i / 64) / 2) * 32 + int((i % 64) / 2)]) bad++ }
    NR > 5126 { i = NR - 5127; if ($0 != base[int(int(i / 128) / 4) * 32 + int((i % 128) / 4)]) bad++ }
    END { exit bad > 0 }' "$E2E_DIR/icon.txt"; }
e2e_check "the 64 x 64 and 128 x 128 pictures are the 32 x 32 one at 2 and 4 times, pixel for pixel" whole_multiples

# A termination request (logging out, kill) ends the program at once and cleanly, also when it comes
# while the program is still busy showing its first frame.
ends_on_term() {   # ends_on_term PID: SIGTERM, then the exit status within 5 s must be 0
    kill -TERM "$1" 2>/dev/null
    e2e_wait_gone "$1" 5 || { kill -KILL "$1"; wait "$1" 2>/dev/null; return 1; }
    wait "$1"
}
e2e_check "SIGTERM ends kivrel with status 0" ends_on_term "$KIVREL_PID"
term_right_after_start() {
    local n pid
    for n in $(seq 10); do
        KIVREL_SCALE=1 "$KIVREL_BIN" >/dev/null 2>&1 &
        pid=$!
        e2e_wait_window "$pid" 10 >/dev/null || { kill -KILL "$pid"; return 1; }
        ends_on_term "$pid" || { echo "start $n did not end"; return 1; }
    done
}
e2e_check "... ten times, each as soon as its window shows" term_right_after_start
e2e_finish
