#!/bin/bash
# SPDX-License-Identifier: MIT
# Starting and quitting kivrel writes no file: run as an ordinary user (nobody, when the tests run as root)
# with a home and a cache directory of its own, both are still empty after it ended.
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
e2e_setup kivrel_writes_nothing
: "${KIVREL_BIN:?KIVREL_BIN must name the kivrel binary}"
e2e_start_xvfb

SESSION=$(mktemp -d /tmp/kivrel-writes-nothing-XXXXXX)
mkdir "$SESSION/home" "$SESSION/cache"
cp "$KIVREL_BIN" "$SESSION/kivrel"
as_user=()
if [ "$(id -u)" = 0 ]; then
    chown -R nobody:nogroup "$SESSION/home" "$SESSION/cache"
    chmod 755 "$SESSION"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
e2e_spawn "$E2E_DIR/kivrel.txt" "${as_user[@]}" env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$SESSION/home" \
    XDG_CACHE_HOME="$SESSION/cache" KIVREL_SCALE=1 "$SESSION/kivrel"
pid=$E2E_LAST_PID
if ! e2e_kivrel_shown "$pid"; then
    e2e_fail "no main window"
    cat "$E2E_DIR/kivrel.txt"
else
    e2e_click_panel "$WID" "$KV_QUIT_X"
    e2e_wait_exit "$pid" 10
    e2e_check "the quit button ends kivrel with status 0" test "$E2E_STATUS" = 0
fi
find "$SESSION/home" "$SESSION/cache" -mindepth 1 >"$E2E_DIR/written.txt"
cat "$E2E_DIR/written.txt"
e2e_check "nothing was written in the home or the cache" test ! -s "$E2E_DIR/written.txt"
rm -rf "$SESSION"
e2e_finish
