#!/bin/bash
# SPDX-License-Identifier: MIT
# The desktop's input method through the display: IBus with the mozc engine (as the notes measured it),
# text input on in the probe, "nihongo", space and Return typed by xdotool. The probe must see the
# composition grow (caret in bytes), the conversion, the committed text 日本語 and the end of the
# composition. mozc refuses to run as root, so as root the session runs as the user nobody.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup input_method
: "${PROBE_BIN:?PROBE_BIN must name the kivrel_display_probe binary}"

need=()
command -v ibus-daemon >/dev/null || need+=(ibus)
[ -e /usr/share/ibus/component/mozc.xml ] || need+=(ibus-mozc)
command -v dbus-launch >/dev/null || need+=(dbus-x11)
if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" != 0 ]; then echo "SKIP: needs ${need[*]}"; exit 77; fi
    echo "installing ${need[*]}"
    e2e_apt_install "${need[@]}" || { echo "FAIL: could not install ${need[*]}"; exit 1; }
fi
e2e_start_xvfb

# A session of its own: HOME, D-Bus, ibus-daemon; the probe copied where that user can run it.
SESSION=$(mktemp -d -t kivrel-ime.XXXXXX)   # in $TMPDIR, else /tmp
trap 'e2e_cleanup; rm -rf "$SESSION"' EXIT
mkdir -p "$SESSION/home/.config/mozc"
cat >"$SESSION/home/.config/mozc/ibus_config.textproto" <<'CONF'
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
cp "$PROBE_BIN" "$SESSION/probe"
cp -r "$E2E_LIB_DIR" "$SESSION/lib"
cat >"$SESSION/session.sh" <<'SESSION_SCRIPT'
#!/bin/bash
# Runs inside the session: starts D-Bus and IBus, types into the probe, stops them. Each key waits, with
# the scripts' library, for the probe's line that shows the one before it was handled.
cd "$HOME" || exit 1
source "$SESSION/lib/test_lib.bash"
eval "$(dbus-launch --sh-syntax)"
ibus-daemon --xim --daemonize --panel=disable --replace >ibus.log 2>&1
e2e_wait_for 10 e2e_ibus_engine_is mozc-jp
echo "engine: $(ibus engine 2>&1)"
"$SESSION/probe" "$HOME/frame.png" >probe.txt 2>probe.err &
P=$!
step() {   # step REGEX WHAT: waits for the probe's line, or says what did not come
    e2e_wait_line probe.txt "$1" 10 >/dev/null || echo "no $2 within 10 s"
}
step '^focus 1' "focus"
xdotool key t
step '^text input on' "text input"
xdotool type --delay 80 nihongo
step '^compose 1 12 にほんご$' "composition of nihongo"
xdotool key space
step '^compose 1 [0-9]+ 日本語$' "conversion"
xdotool key Return
step '^text 1 日本語$' "commit"
composition_ended() { sed -n '/^text 1 日本語$/,$p' probe.txt | grep -qx 'compose 1 0 '; }
e2e_wait_for 10 composition_ended || echo "the composition did not end"
kill $P
wait $P
ibus exit >/dev/null 2>&1
kill "$DBUS_SESSION_BUS_PID"
SESSION_SCRIPT
chmod -R a+rwX "$SESSION"
chmod 755 "$SESSION"/*.sh "$SESSION/probe"
if [ "$(id -u)" = 0 ]; then
    timeout 60 setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH="$PATH" ASAN_OPTIONS="$ASAN_OPTIONS" LSAN_OPTIONS="$LSAN_OPTIONS" UBSAN_OPTIONS="$UBSAN_OPTIONS" HOME="$SESSION/home" DISPLAY="$DISPLAY" SESSION="$SESSION" "$SESSION/session.sh"
else
    timeout 60 env -i PATH="$PATH" ASAN_OPTIONS="$ASAN_OPTIONS" LSAN_OPTIONS="$LSAN_OPTIONS" UBSAN_OPTIONS="$UBSAN_OPTIONS" HOME="$SESSION/home" DISPLAY="$DISPLAY" SESSION="$SESSION" "$SESSION/session.sh"
fi
cp "$SESSION/home/probe.txt" "$SESSION/home/probe.err" "$E2E_DIR/" 2>/dev/null
cp "$SESSION/home/ibus.log" "$E2E_DIR/" 2>/dev/null
OUT="$E2E_DIR/probe.txt"
has() { grep -qxF -- "$1" "$OUT" || { echo "  no line '$1' in $OUT"; return 1; }; }
e2e_check "composition grows, caret at its end in bytes" has "compose 1 12 にほんご"
e2e_check "space converts the composition" grep -qE '^compose 1 [0-9]+ 日本語$' "$OUT"
e2e_check "Return commits the converted text" has "text 1 日本語"
e2e_check "the composition ends after the commit" \
    bash -c "sed -n '/^text 1 日本語\$/,\$p' '$OUT' | grep -qx 'compose 1 0 '"
e2e_finish
