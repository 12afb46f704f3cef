#!/usr/bin/env bash
# Installs what is missing, builds, and plays the demo from the repository root.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the demo cannot open its window." >&2
  exit 1
fi
# Mesa's software rasteriser (machines without a GPU) offers the OpenGL 4.6 compatibility profile the
# demo asks for only when told to; other drivers ignore these.
export MESA_GL_VERSION_OVERRIDE=${MESA_GL_VERSION_OVERRIDE:-4.6COMPAT}
export MESA_GLSL_VERSION_OVERRIDE=${MESA_GLSL_VERSION_OVERRIDE:-460}
exec build/bin/velorin
