#!/usr/bin/env bash
# Installs what building and playing need, builds the program, tools and assets (no tests), and
# plays the demo from the repository root.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_BUILD_TESTS=OFF >/dev/null
cmake --build build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the demo cannot open its window." >&2
  exit 1
fi
exec build/bin/velorin
