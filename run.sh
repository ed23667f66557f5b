#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Kivrel and starts it on the desktop (or under xvfb-run). Needs only what the program needs: the
# tests and benchmarks are built by ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh build
echo "run: configuring and building (build/default)"
cmake --preset default >/dev/null
cmake --build --preset default --target kivrel
exec build/default/app/kivrel "$@"
