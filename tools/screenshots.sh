#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures from the built program: on a private Xvfb, with metacity for window frames
# when it is installed (it honours the windows' Motif hints) and a session of its own (D-Bus, IBus with
# mozc on), it plays tools/screenshot_scenario.txt with xdotool, as tests/e2e/demo.sh plays the demo's
# scenario, and saves the main window as OUT/screenshot.png. It then reads the drawn table back with the
# copy tool and the desktop clipboard and fails unless it is exactly the table the scenario draws (every
# character typed, every line joined), opens the about box and saves OUT/about.png (the main window with
# its frame), and quits with 終. The window manager draws titles in a desktop font: a Japanese one must be
# installed for about.png's (fonts-ipafont-gothic was used for docs/). mozc will not run as root, so as
# root the session runs as the user nobody.
# Usage: tools/screenshots.sh [path/to/kivrel] [OUT]      (build/default/app/kivrel and docs by default)
set -eu
cd "$(dirname "$0")/.."
program=$(readlink -f "${1:-build/default/app/kivrel}")
mkdir -p "${2:-docs}"
out=$(readlink -f "${2:-docs}")
scenario=$PWD/tools/screenshot_scenario.txt
[ -x "$program" ] || { echo "screenshots: no program at $program (build it first)"; exit 1; }
for c in Xvfb xdotool xmodmap xwininfo xclip import compare ibus-daemon dbus-launch; do
    command -v "$c" >/dev/null || { echo "screenshots: $c is missing (tools/deps.sh test)"; exit 1; }
done
[ -e /usr/share/ibus/component/mozc.xml ] || { echo "screenshots: ibus-mozc is missing (tools/deps.sh test)"; exit 1; }

# A session folder that the user the session runs as can reach: its home, the program, the outputs.
session=$(mktemp -d -t kivrel-screenshots.XXXXXX)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$session"
}
trap cleanup EXIT
mkdir -p "$session/home/.config/mozc" "$session/shots"
cat >"$session/home/.config/mozc/ibus_config.textproto" <<'CONF'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
CONF
cp "$program" "$session/kivrel"
cp "$scenario" "$session/scenario.txt"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$session/displayfd" 2>"$session/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$session/displayfd" ] && break; sleep 0.05; done
[ -s "$session/displayfd" ] || { echo "screenshots: Xvfb did not start"; cat "$session/xvfb.log"; exit 1; }
DISPLAY=":$(head -n1 "$session/displayfd")"
export DISPLAY
echo "screenshots: Xvfb on $DISPLAY"

cat >"$session/session.sh" <<'SESSION'
#!/bin/bash
# Inside the session: D-Bus, IBus with mozc, the program; the scenario played; the pictures taken.
set -u
cd "$HOME"
shots=$SESSION/shots
fail() { echo "screenshots: $*"; ibus exit >/dev/null 2>&1; kill "$DBUS_SESSION_BUS_PID" ${kivrel:-} ${wm:-} 2>/dev/null; exit 1; }
eval "$(dbus-launch --sh-syntax)"
# The window manager runs as the same user as the program (else it marks every title "as nobody").
if command -v metacity >/dev/null; then
    metacity --replace >metacity.log 2>&1 &
    wm=$!
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
fi
ibus-daemon --xim --daemonize --panel=disable --replace >ibus.log 2>&1
for _ in $(seq 100); do ibus engine mozc-jp 2>/dev/null && break; sleep 0.1; done
[ "$(ibus engine 2>/dev/null)" = mozc-jp ] || fail "IBus did not take the mozc engine"
# The box-drawing characters and ● are typed as keys of their own (the keymap's last keycodes), as the
# end-to-end tests type characters that are on no key.
code=255
for c in ━ ┃ ┏ ┳ ┓ ┣ ╋ ┫ ┗ ┻ ┛ ●; do
    xmodmap -e "keycode $code = $(printf 'U%04X' "'$c")" || fail "xmodmap"
    code=$((code - 1))
done
KIVREL_SCALE=1 "$SESSION/kivrel" >kivrel.out 2>kivrel.err &
kivrel=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$kivrel" 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window of the program appeared"
client() {   # the window's client area on the screen: X Y WIDTH HEIGHT (right under a window manager)
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
read -r X Y WIDTH HEIGHT < <(client "$window")
echo "screenshots: the main window's client area is at $X,$Y, $WIDTH x $HEIGHT"
[ "$WIDTH x $HEIGHT" = "640 x 436" ] || fail "the client area is $WIDTH x $HEIGHT, not 640 x 436"
sleep 0.5   # the window manager's first focus change settles before the first click

# The scenario, through xdotool, as tests/e2e/demo.sh plays the demo's.
while read -r verb a b; do
    case "$verb" in
        ''|'#'*) continue ;;
        move) xdotool mousemove $((X + a)) $((Y + b)) ;;
        click) xdotool mousemove $((X + a)) $((Y + b)) click 1 ;;
        down) xdotool mousedown 1 ;;
        up) xdotool mouseup 1 ;;
        type) sleep 0.2; xdotool type --delay 60 "$a"; sleep 0.3 ;;   # the input method converts as it goes
        key) xdotool key "$a"; [ "$a" = space ] && sleep 0.5 ;;
        *) fail "unknown scenario verb $verb" ;;
    esac
    sleep 0.05
done <"$SESSION/scenario.txt"
sleep 1
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "png:$1"; }
shot "$shots/screenshot.png"
# The screen must be what the program drew: minimized and shown again, the window shows its whole surface
# anew (the display presents it all on an expose), and that must equal what was on the screen before.
if [ -n "${wm:-}" ]; then
    viewable() { xwininfo -id "$window" | grep -q 'Map State: IsViewable'; }
    xdotool windowminimize "$window"
    for _ in $(seq 50); do viewable || break; sleep 0.1; done
    viewable && fail "the window manager did not minimize the window"
    xdotool windowactivate "$window" 2>/dev/null
    for _ in $(seq 50); do viewable && break; sleep 0.1; done
    viewable || fail "the window did not come back after being minimized"
    sleep 1
    read -r X Y WIDTH HEIGHT < <(client "$window")
    shot "$shots/exposed.png"
    differ=$(compare -metric AE "$shots/screenshot.png" "$shots/exposed.png" "$shots/stale.png" 2>&1 >/dev/null)
    [ "$differ" = 0 ] ||
        fail "$differ pixels on the screen were not what the program had drawn (shown again after an expose): see stale.png"
    echo "screenshots: minimized and shown again, the window shows the same pixels"
fi

# The table read back: the copy tool over its cells, the desktop clipboard against what was drawn.
cell() { echo "$((X + 16 * $1 + 8)) $((Y + 44 + 16 * $2))"; }
xdotool mousemove $((X + 460)) $((Y + 18)) click 1
sleep 0.2
xdotool mousemove $(cell 1 1) mousedown 1 mousemove $(cell 8 4) mousemove $(cell 15 7) mouseup 1
want=$(printf '%s\n' '┏━━━━━━┳━━━━━━┓' '┃　かな　　　┃　山空　　　┃' '┣━━━━━━╋━━━━━━┫' '┃　●●●●　┃　●●●●　┃' \
    '┣━━━━━━╋━━━━━━┫' '┃　ねこ　　　┃　人　　　　┃' '┗━━━━━━┻━━━━━━┛')
got=""
for _ in $(seq 50); do
    got=$(xclip -o -selection clipboard 2>/dev/null) && [ "$got" = "$want" ] && break
    sleep 0.1
done
if [ "$got" != "$want" ]; then
    printf 'screenshots: the table drawn is not the one the scenario draws. Expected:\n%s\ngot:\n%s\n' "$want" "$got"
    fail "see $HOME/ibus.log and kivrel.err"
fi
echo "screenshots: the table reads back as drawn:"
echo "$got"

# ｉ: the about box over the main window, taken with the main window's frame and caption.
xdotool mousemove $((X + 100)) $((Y + 18)) click 1
box=""
for _ in $(seq 50); do
    box=$(xdotool search --onlyvisible --pid "$kivrel" 2>/dev/null | grep -vx "$window" | head -n1)
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "the about box did not open"
sleep 1
import -window root -crop "$((WIDTH + 8))x$((HEIGHT + 28))+$((X - 4))+$((Y - 24))" +repage "png:$shots/about.png"
xdotool key Escape
sleep 0.5
xdotool mousemove $((X + 20)) $((Y + 18)) click 1   # 終
for _ in $(seq 50); do kill -0 "$kivrel" 2>/dev/null || break; sleep 0.1; done
wait "$kivrel"
status=$?
ibus exit >/dev/null 2>&1
kill "$DBUS_SESSION_BUS_PID" ${wm:-} 2>/dev/null
[ $status = 0 ] || { cat kivrel.err; echo "screenshots: the program ended with status $status"; exit 1; }
SESSION
chmod -R a+rwX "$session"
chmod 755 "$session" "$session/session.sh" "$session/kivrel"
run=(env -i PATH="$PATH" HOME="$session/home" DISPLAY="$DISPLAY" SESSION="$session" LANG=C.UTF-8)
[ "$(id -u)" = 0 ] && run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run[@]}")
if ! timeout 300 "${run[@]}" bash "$session/session.sh"; then
    cp "$session/home/ibus.log" "$session/home/kivrel.err" "$session/shots/"*.png "$out/" 2>/dev/null || true
    echo "screenshots: failed (what there was is in $out)"
    exit 1
fi
cp "$session/shots/screenshot.png" "$session/shots/about.png" "$out/"
echo "screenshots: wrote $out/screenshot.png and $out/about.png"
