#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes sure the Debian packages the project needs are installed, and that the commands the builds run
# are on the PATH. As root it installs what is missing (apt-get update first); otherwise it prints the one
# apt-get line to run and fails.
# Usage: tools/deps.sh build|package|test
#   build    what building and running the program needs (./run.sh)
#   package  that, and what building its Debian package needs (tools/deb.sh)
#   test     all of that, and what the tests, benchmarks and CI checks need (./test.sh)
set -euo pipefail

# Run-time needs beyond the build's: on Wayland, window frames come from libdecor's plugin, and the
# window surface is a texture drawn through EGL and OpenGL ES (Mesa's software driver where no GPU is).
build_pkgs=(g++ cmake make pkg-config libsdl2-dev libfreetype-dev libpng-dev xfonts-shinonome xfonts-unifont
            libdecor-0-plugin-1-cairo libegl1 libgles2 libgl1-mesa-dri)
package_pkgs=(dpkg-dev debhelper)
# The real desktop parts of the end-to-end tests: window managers (metacity, xfwm4, openbox), a clipboard
# manager (xfsettingsd of xfce4-settings, on a session bus of dbus-daemon), a Wayland compositor (weston)
# and its clipboard reader (wl-clipboard); and the checks of the package, metainfo and desktop entry.
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool xclip x11-apps x11-utils x11-xserver-utils
           imagemagick clang clang-format libclang-rt-14-dev valgrind libx11-dev libxfixes-dev ibus ibus-mozc dbus-x11
           metacity xfwm4 openbox xfce4-settings dbus-daemon weston wl-clipboard
           lintian appstream desktop-file-utils strace emscripten chromium firefox-esr webkit2gtk-driver)
# The commands the builds run, each with the package that provides it.
commands=(c++:g++ cmake:cmake make:make pkg-config:pkg-config)

level=${1:-build}
pkgs=("${build_pkgs[@]}")
case $level in
  build) ;;
  package) pkgs+=("${package_pkgs[@]}"); commands+=(dpkg-buildpackage:dpkg-dev dh:debhelper) ;;
  test) pkgs+=("${package_pkgs[@]}" "${test_pkgs[@]}"); commands+=(dpkg-buildpackage:dpkg-dev dh:debhelper) ;;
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
