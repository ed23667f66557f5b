#!/usr/bin/env bash
# Makes sure the Debian packages the project needs are installed. As root it installs what is missing
# (apt-get update first); otherwise it prints the one apt-get line to run and fails.
# Usage: tools/deps.sh build|test
set -euo pipefail

# Run-time needs beyond the build's: on Wayland, window frames come from libdecor's plugin, and the
# window surface is a texture drawn through EGL and OpenGL ES (Mesa's software driver where no GPU is).
build_pkgs=(g++ cmake make pkg-config libsdl2-dev libfreetype-dev libpng-dev libgtest-dev libgmock-dev
            libbenchmark-dev xfonts-shinonome xfonts-unifont
            libdecor-0-plugin-1-cairo libegl1 libgles2 libgl1-mesa-dri)
# The real desktop parts of the end-to-end tests: window managers (metacity, xfwm4), a clipboard manager
# (xfsettingsd of xfce4-settings, on a session bus of dbus-daemon), a Wayland compositor (weston) and its
# clipboard reader (wl-clipboard).
test_pkgs=(xvfb xauth xdotool xclip x11-apps x11-utils x11-xserver-utils imagemagick clang clang-format libclang-rt-14-dev valgrind
           libx11-dev libxfixes-dev ibus ibus-mozc dbus-x11
           metacity xfwm4 xfce4-settings dbus-daemon weston wl-clipboard strace emscripten chromium)

pkgs=("${build_pkgs[@]}")
if [ "${1:-build}" = test ]; then pkgs+=("${test_pkgs[@]}"); fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "deps: missing packages. Run this, then try again:"
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi
