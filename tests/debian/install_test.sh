#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the Debian package (tools/deb.sh) into a clean root and starts the installed program under
# Xvfb. dpkg unpacks into an empty directory (--instdir) while it checks the package's dependencies
# against a copy of this machine's package database, so a dependency nothing here provides fails the
# install; the installed program then runs from that root with nothing of the build tree. Under CPU load.
# Usage: tests/debian/install_test.sh [path/to/kivrel_<version>_<arch>.deb]
# shellcheck source=../lib/test_lib.bash
source "$(dirname "$0")/../lib/test_lib.bash"
cd "$(dirname "$0")/../.." || exit 1
E2E_OUT=${E2E_OUT:-$PWD/build/deb/test-out}
e2e_setup debian_install
deb=${1:-$(find build/deb -maxdepth 1 -name 'kivrel_*_*.deb' 2>/dev/null | head -n1)}
[ -f "$deb" ] || { echo "FAIL: no package; build it with tools/deb.sh"; exit 1; }
echo "package: $deb"

# ---- The package's metadata and files ----
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
names_dependency() {   # names_dependency PACKAGE: PACKAGE is one of the comma-separated items
    local item
    while IFS= read -r item; do [ "${item%% *}" = "$1" ] && return 0; done < <(tr ',' '\n' <<<"$depends" | sed 's/^ *//')
    echo "  $1 is not among them"
    return 1
}
e2e_check "Depends names the SDL2 library" names_dependency libsdl2-2.0-0
e2e_check "Depends names libX11, which the program opens itself" names_dependency libx11-6
# The C++ run time as Debian links it: a fix to libstdc++6 reaches the program without a rebuild.
cxx_runtime_shared() {
    dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/kivrel >"$E2E_DIR/kivrel.bin" || return 1
    readelf -d "$E2E_DIR/kivrel.bin" | grep -q 'NEEDED.*\[libstdc++\.so\.6\]' || { echo "  libstdc++ is linked in"; return 1; }
    names_dependency libstdc++6
}
e2e_check "the program links libstdc++ dynamically and depends on libstdc++6" cxx_runtime_shared
# Built-Using: the source packages of the fonts the glyph tables were rendered from, at the versions
# installed here (the package was built on this machine).
built_using() {
    local field p want
    field=$(dpkg-deb --field "$deb" Built-Using)
    echo "  Built-Using: $field"
    for p in xfonts-shinonome xfonts-unifont; do
        want=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$p") || return 1
        tr ',' '\n' <<<"$field" | sed 's/^ *//' | grep -qxF "$want" || { echo "  no $want"; return 1; }
    done
}
e2e_check "Built-Using names the font packages' sources at their versions" built_using
# Every shared library the program links, by the package that holds it here.
links_declared() {
    local lib path owner bad=0
    for lib in $(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/kivrel >"$E2E_DIR/kivrel.bin" &&
                 readelf -d "$E2E_DIR/kivrel.bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(ldconfig -p | awk -v l="$lib" '$1 == l { print $NF; exit }')
        owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n1 | cut -d: -f1)
        [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n1 | cut -d: -f1)
        echo "  $lib: $owner"
        names_dependency "$owner" >/dev/null || { echo "  $owner (for $lib) is not a dependency"; bad=1; }
    done
    return $bad
}
e2e_check "every library the program links comes from a package it depends on" links_declared
# The program names the font packages it reads in its messages ("install the package ...").
fonts_declared() {
    local p
    for p in $(grep -aoE 'xfonts-[a-z0-9-]+|fonts-[a-z0-9-]+' "$E2E_DIR/kivrel.bin" | sort -u); do
        echo "  the program reads fonts of $p"
        names_dependency "$p" || return 1
    done
}
e2e_check "every font package the program reads from is a dependency" fonts_declared

# ---- Install into a clean root ----
root=$E2E_DIR/root
admin=$E2E_DIR/admin
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
cp /var/lib/dpkg/status "$admin/status"
cp /var/lib/dpkg/info/*.list "$admin/info/"   # what every installed package owns, for dpkg's file checks
[ -f /var/lib/dpkg/arch ] && cp /var/lib/dpkg/arch "$admin/arch"
as_user=()
[ "$(id -u)" = 0 ] || as_user=(--force-not-root)
install_clean() {
    dpkg "${as_user[@]}" --admindir="$admin" --instdir="$root" --no-triggers --log=/dev/null -i "$deb" \
        >"$E2E_DIR/dpkg.log" 2>&1 || { cat "$E2E_DIR/dpkg.log"; return 1; }
    dpkg --admindir="$admin" -s kivrel | grep -qx 'Status: install ok installed'
}
e2e_check "dpkg installs the package, its dependencies satisfied, into an empty root" install_clean
only_its_files() {   # the root holds the package's files and nothing else
    local listed found
    listed=$(dpkg --admindir="$admin" -L kivrel | sed "s|^/\.$||" | grep -v '^$' | sort)
    found=$(cd "$root" && find . -mindepth 1 | sed 's|^\.||' | sort)
    [ "$listed" = "$found" ] || { diff <(echo "$listed") <(echo "$found"); return 1; }
}
e2e_check "the root holds exactly the package's files" only_its_files
has_files() {
    local f
    for f in usr/bin/kivrel usr/share/man/man1/kivrel.1.gz usr/share/applications/kivrel.desktop \
             usr/share/doc/kivrel/copyright; do
        [ -f "$root/$f" ] || { echo "  no /$f"; return 1; }
    done
    for f in 16 24 32 48 64 128 256; do
        [ "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${f}x$f/apps/kivrel.png" 2>/dev/null)" = "${f}x$f" ] ||
            { echo "  no ${f}x$f icon"; return 1; }
    done
    ls "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null
}
e2e_check "the program, manual page, menu entry, metainfo and the seven icon sizes are installed" has_files
stripped() { ! readelf -S -W "$root/usr/bin/kivrel" | grep -Eq '\.(symtab|debug_)'; }
# DEB_BUILD_OPTIONS=nostrip (passed on by tools/deb.sh) keeps the symbols in the program.
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nostrip "* ]]; then
    unstripped() { ! stripped; }
    e2e_check "the installed program keeps its symbols (nostrip)" unstripped
else
    e2e_check "the installed program is stripped" stripped
fi
version_matches() {   # the package's version without the Debian revision (1.02-1: 1.02)
    local v
    v=$(dpkg-deb --field "$deb" Version)
    [ "$(env -u DISPLAY "$root/usr/bin/kivrel" --version)" = "kivrel ${v%-*}" ]
}
e2e_check "the installed program's --version is the package's upstream version" version_matches

# ---- Start the installed program ----
e2e_start_xvfb
e2e_start_load
runs() {
    (cd / && exec "$root/usr/bin/kivrel") >"$E2E_DIR/kivrel.out" 2>"$E2E_DIR/kivrel.err" &
    local pid=$! wid
    E2E_PIDS+=("$pid")
    wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
    [ -n "$wid" ] || { echo "  no window"; cat "$E2E_DIR/kivrel.err"; return 1; }
    LC_ALL=C.UTF-8 xprop -id "$wid" _NET_WM_NAME | grep -q '"キブレル"' || { echo "  wrong title"; return 1; }
    e2e_capture "$wid" "$E2E_DIR/window.png"
    # The canvas is drawn: its grid of light cells is there, not an empty window.
    [ "$(convert "$E2E_DIR/window.png" -format '%k' info:)" -gt 2 ] || { echo "  a blank window"; return 1; }
    kill -TERM "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    wait "$pid"
    local rc=$?
    [ $rc = 0 ] || { echo "  exit code $rc"; cat "$E2E_DIR/kivrel.err"; return 1; }
    [ ! -s "$E2E_DIR/kivrel.err" ] || { echo "  stderr:"; cat "$E2E_DIR/kivrel.err"; return 1; }
}
e2e_check "the installed program shows its window under Xvfb and ends on SIGTERM with status 0" runs
e2e_finish
