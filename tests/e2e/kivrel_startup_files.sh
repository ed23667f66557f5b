#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's start-up touches no file of its own: it opens no font file (the glyphs are compiled in)
# and writes, creates, renames or removes nothing, as an ordinary user and as root, each with a new
# empty home that stays empty. Every file call up to the first frame and the quit is traced (strace).
set -u
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_startup_files
[ -n "${KIVREL_BIN:-}" ] || { echo "SKIP: kivrel not built"; exit 77; }
if ! command -v strace >/dev/null; then
    if [ "$(id -u)" = 0 ]; then e2e_apt_install strace || { echo "FAIL: could not install strace"; exit 1; }
    else echo "SKIP: needs strace (apt-get install strace)"; exit 77; fi
fi
e2e_start_xvfb
e2e_start_load 120   # it quits the program: under load too

# The binary and the homes in a folder the ordinary user can reach: the build folder may lie in one only
# its owner can enter (a checkout in a mktemp -d folder).
SESSION=$(mktemp -d /tmp/kivrel-startup-files-XXXXXX)
chmod 755 "$SESSION"
cp "$KIVREL_BIN" "$SESSION/kivrel"

# start WHO: traces one start of kivrel to its first window and its end on SIGTERM.
start() {
    local who=$1 home="$SESSION/home-$1" log="$E2E_DIR/trace-$1.txt" run=() win pid
    mkdir -p "$home"
    chmod 700 "$home"
    if [ "$who" = user ] && [ "$(id -u)" = 0 ]; then
        chown nobody:nogroup "$home"
        run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    # strace writes its log as the caller; only the program runs as the chosen user.
    strace -f -qq -o "$log" -e trace=%file,creat,truncate,ftruncate \
        "${run[@]}" env -i DISPLAY="$DISPLAY" PATH="$PATH" LANG="${LANG:-C.UTF-8}" HOME="$home" "$SESSION/kivrel" &
    local tracer=$!
    E2E_PIDS+=("$tracer")
    win=$(e2e_wait_name '.' 20) || { e2e_fail "$who: no window appeared"; return; }
    # The icon is set once the first frame has shown and the program waits for input: start-up is over.
    e2e_wait_prop "$win" _NET_WM_ICON 20 >/dev/null || e2e_fail "$who: the window never had its icon"
    pid=$(xprop -id "$win" _NET_WM_PID | awk '{print $3}')
    [ -n "$pid" ] && kill -TERM "$pid"
    wait "$tracer"
    e2e_check "$who: no font file opened" bash -c "! grep -E '\\.pcf|/fonts/' '$log'"
    e2e_check "$who: no file opened for writing" \
        bash -c "! grep -E '^[0-9]+ +open(at)?\\(.*O_(WRONLY|RDWR|CREAT|TRUNC)' '$log' | grep -vE '\"/dev/|\"/proc/'"
    e2e_check "$who: nothing made, renamed or removed" \
        bash -c "! grep -E '^[0-9]+ +(mkdir|mkdirat|creat|rename|renameat2?|unlink|unlinkat|link|linkat|symlink|symlinkat|truncate|ftruncate)\\(' '$log'"
    e2e_check "$who: the home stays empty" test -z "$(find "$home" -mindepth 1 -print -quit)"
}

start user
[ "$(id -u)" = 0 ] && start root
rm -rf "$SESSION"
e2e_finish
