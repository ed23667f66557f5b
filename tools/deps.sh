#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes sure the Debian packages the project needs are installed, and that the commands the builds run
# are on the PATH. As root it installs what is missing (apt-get update first); otherwise it prints the one
# apt-get line to run and fails.
# Usage: tools/deps.sh build|package|test
#   build    what building and running the program needs (./run.sh)
#   package  that, and what building and checking its Debian package needs (tools/deb.sh)
#   test     all of that, and what the tests, benchmarks and CI checks need (./test.sh)
# tools/deps.sh list NAME prints one of the lists below, one package a line, and installs nothing.
# These lists are the only ones: debian/control and debian/tests/control must name the same packages
# (tests/debian/control_matches_deps.sh checks it).
set -euo pipefail

# Building the program: Build-Depends, with g++ and make from build-essential.
# libX11's, libxcb's, libwayland's and libdbus's headers give the types of the X, Wayland and D-Bus calls
# the program makes itself (it opens those libraries at run time, so it links none of them).
build_depends=(g++ cmake make pkg-config libsdl2-dev libx11-dev libxcb1-dev libwayland-dev libdbus-1-dev
               libfreetype-dev libpng-dev xfonts-shinonome xfonts-unifont)
# The unit suite, also run at package build time: Build-Depends marked <!nocheck>.
check_depends=(libgtest-dev libgmock-dev appstream desktop-file-utils)
# Named by hand in the package's Depends: libX11, libxcb, libwayland-client and libdbus, which the program
# opens itself at run time.
run_depends=(libx11-6 libxcb1 libwayland-client0 libdbus-1-3)
# Run-time needs on Wayland, opened by SDL itself: window frames from libdecor's plugin, and the window
# surface drawn as a texture through EGL and OpenGL ES (the package's Recommends), on Mesa's drivers,
# which every Wayland desktop has and the software-only tests here need (its Suggests).
run_recommends=(libdecor-0-plugin-1-cairo libegl1 libgles2)
run_suggests=(libgl1-mesa-dri)
# Building and checking the package (tools/deb.sh).
package_tools=(dpkg-dev debhelper lintian)
# What the package's autopkgtest needs beside the package (debian/tests/control); the end-to-end tests
# need them as well.
autopkgtest_depends=(xvfb xauth xdotool)
# The rest of the tests: the real desktop parts of the end-to-end tests: window managers (metacity,
# xfwm4, openbox), a clipboard manager (xfsettingsd of xfce4-settings, on a session bus of dbus-daemon),
# input methods (IBus with mozc and anthy, Fcitx 5 with mozc, and an IBus engine of the tests' own in
# python3-gi), the XTEST client that sends bursts of keys (libxtst-dev), Wayland compositors (weston; sway with grim for its screenshots and jq for its answers; GNOME Shell,
# driven through python3-dbus), the clipboard reader wl-clipboard and the xkbcommon headers of our
# virtual pointer for sway; the benchmarks; the minimal system the package is installed into and the
# autopkgtest runner (debootstrap, autopkgtest); the page's browser engines (Chromium, Firefox ESR, WebKitGTK
# with its WebDriver) and brotli for its compressed files; the checks of every script (shellcheck, and
# nodejs for node --check).
test_tools=(libbenchmark-dev xclip x11-apps x11-utils x11-xserver-utils
            imagemagick clang clang-format libclang-rt-14-dev valgrind libxfixes-dev libxtst-dev ibus ibus-mozc dbus-x11
            ibus-anthy fcitx5 fcitx5-mozc python3-gi gir1.2-ibus-1.0
            metacity xfwm4 openbox xfce4-settings dbus-daemon weston wl-clipboard sway grim jq gnome-shell
            python3-dbus libxkbcommon-dev
            strace emscripten chromium firefox-esr webkit2gtk-driver brotli debootstrap autopkgtest shellcheck nodejs)
# The commands the builds run, each with the package that provides it.
commands=(c++:g++ cmake:cmake make:make pkg-config:pkg-config)

if [ "${1:-}" = list ]; then
    case ${2:-} in
      build_depends|check_depends|run_depends|run_recommends|run_suggests|package_tools|autopkgtest_depends|test_tools)
        declare -n list=$2
        printf '%s\n' "${list[@]}"
        exit 0 ;;
      *) echo "usage: tools/deps.sh list build_depends|check_depends|run_depends|run_recommends|run_suggests|package_tools|autopkgtest_depends|test_tools" >&2
         exit 2 ;;
    esac
fi

level=${1:-build}
pkgs=("${build_depends[@]}" "${run_depends[@]}" "${run_recommends[@]}" "${run_suggests[@]}")
package=("${package_tools[@]}")
case $level in
  build) ;;
  package) pkgs+=("${package[@]}"); commands+=(dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian) ;;
  test) pkgs+=("${package[@]}" "${check_depends[@]}" "${autopkgtest_depends[@]}" "${test_tools[@]}")
        commands+=(dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian) ;;
  *) echo "usage: tools/deps.sh build|package|test" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "deps: this is not a Debian system (no dpkg-query or apt-get on the PATH). Install the equivalents of"
  echo "  ${pkgs[*]}"
  echo "and try again."
  exit 1
fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "deps: missing packages. Run this, then try again:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

# A package can be installed and its command still not be found (a PATH without /usr/bin).
absent=()
for c in "${commands[@]}"; do
  command -v "${c%%:*}" >/dev/null 2>&1 || absent+=("$c")
done
if [ ${#absent[@]} -gt 0 ]; then
  for c in "${absent[@]}"; do
    echo "deps: the command ${c%%:*} is not on the PATH ($PATH); it comes with the package ${c#*:}:"
    echo "  sudo apt-get install -y ${c#*:}"
  done
  exit 1
fi
