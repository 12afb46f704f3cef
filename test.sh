#!/usr/bin/env bash
# Installs what is missing (the test tools too), builds everything in build/ and runs the test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
# CI sets VELORIN_WERROR=ON: there a compiler warning fails the build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_BUILD_TESTS=ON \
  -DVELORIN_WERROR="${VELORIN_WERROR:-OFF}" >/dev/null
cmake --build build
# Window tests need an X server; everything else ignores it (GL tests run offscreen). The whole-demo
# run (label e2e) starts first and plays its three minutes beside the rest.
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir build --output-on-failure -j2 "$@"
