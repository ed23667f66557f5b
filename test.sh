#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Kivrel and runs every test: the formatting check, the scripts' checks, the whole suite, then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, the Debian package (built,
# lintian, installed into a clean root and started; as root also installed into a minimal Debian system,
# and its autopkgtest), the page built with emscripten and tested in Chromium, Firefox ESR and WebKitGTK,
# a valgrind memcheck of the long sessions, then each fuzz target for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh test

echo "test: the C and C++ files against .clang-format"
tools/format_check.sh
tools/check_licence.sh
tools/check_sources_listed.sh
tools/check_line_length.sh
echo "test: every script's syntax (bash -n, node --check) and shellcheck at warning level"
tools/check_scripts.sh

echo "test: building and running the suite (build/default)"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

echo "test: building and running the suite under ASan and UBSan (build/asan)"
cmake --preset asan >/dev/null
cmake --build --preset asan
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan

echo "test: the Debian package: source and binary built from the tree, checked by lintian --pedantic, installed into a clean root and started"
tools/deb.sh
bash tests/debian/install_test.sh
if [ "$(id -u)" = 0 ]; then
  echo "test: the package installed into a minimal Debian system, and its autopkgtest there (build/chroot)"
  bash tests/debian/install_size.sh
  bash tests/debian/autopkgtest.sh
else
  echo "test: not root: the installs into a minimal Debian system and the autopkgtest are not run"
fi

if command -v emcc >/dev/null && command -v chromium >/dev/null; then
  echo "test: building the page (build/web) and testing it in Chromium, Firefox ESR and WebKitGTK against the desktop"
  cmake --preset web >/dev/null
  cmake --build --preset web
  tests/web/page_test.sh build/web/page build/default/tests/web/kivrel_page_reference build/default/test-out/page
else
  echo "test: emscripten or chromium is not installed (tools/deps.sh test installs them): the page is not tested"
fi

echo "test: the long leak-accounting sessions under valgrind memcheck"
KIVREL_MEMCHECK_BUILD=build/default tools/memcheck.sh

if [ -x tools/fuzz.sh ]; then
  echo "test: fuzzing each target for a short fixed time"
  tools/fuzz.sh
fi
echo "test: all passed"
