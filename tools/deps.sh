#!/usr/bin/env bash
# Makes sure the Debian packages the project needs are installed. As root it installs what is missing
# (apt-get update first); otherwise it prints the one apt-get line to run and fails.
# Usage: tools/deps.sh build|test
set -euo pipefail

build_pkgs=(g++ cmake make pkg-config libsdl2-dev libfreetype-dev libpng-dev libgtest-dev libgmock-dev
            libbenchmark-dev xfonts-shinonome xfonts-unifont)
test_pkgs=(xvfb xauth xdotool xclip x11-apps x11-utils x11-xserver-utils imagemagick clang clang-format libclang-rt-14-dev valgrind
           libx11-dev libxfixes-dev ibus ibus-mozc dbus-x11 strace emscripten chromium)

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
