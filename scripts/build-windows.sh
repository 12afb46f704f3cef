#!/usr/bin/env bash
# Builds the Windows package on Linux: velorin.exe cross-built with mingw-w64, beside the assets the
# Linux build bakes, in the layout the demo reads, as build-windows/velorin-windows.zip.
#   scripts/build-windows.sh [extra Windows targets]   (test-windows.sh adds its test programs)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows

JOBS=${JOBS:-2}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

# The native build bakes the assets and provides the shader embedder the cross build runs.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$JOBS" --target velorin_assets velorin_embed_shaders

# The toolchain is fixed when the build folder is first configured. CI sets VELORIN_WERROR=ON, as
# for ./test.sh: there a warning in the Windows code fails the build too.
toolchain=()
[ -f build-windows/CMakeCache.txt ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${toolchain[@]}" \
  -DVELORIN_HOST_TOOLS="$PWD/build/host" -DVELORIN_WERROR="${VELORIN_WERROR:-OFF}" >/dev/null
cmake --build build-windows -j"$JOBS" --target velorin velorin-inspect "$@"

# The package: the program at the top, the assets where it looks for them (relative to the folder
# it is started from), and a note for the user.
package=build-windows/package/velorin
rm -rf build-windows/package build-windows/velorin-windows.zip
mkdir -p "$package/demos/velorin"
x86_64-w64-mingw32-strip -o "$package/velorin.exe" build-windows/bin/velorin.exe
cp -r demos/velorin/assets "$package/demos/velorin/assets"
cat > "$package/README.txt" <<'NOTE'
Velorin, by Korvex & Tamblin
============================

Unpack the whole folder anywhere and double-click velorin.exe (keep the demos folder beside it:
the demo reads its pictures and its music from there).

A small window asks for the resolution, the graphics quality, red/cyan anaglyph stereo and full
screen; press "Test" (or Return) to start. The demo builds its city, then plays for almost three
minutes with its music. Escape, Alt+F4 or the close box end it at any time.

It needs a graphics driver that offers OpenGL 4.6. Without a sound device, or without the music
file, it plays in silence.
NOTE
sed -i 's/$/\r/' "$package/README.txt"
(cd build-windows/package && zip -q -r -9 ../velorin-windows.zip velorin)
echo "build-windows: $(du -h build-windows/velorin-windows.zip | cut -f1) in build-windows/velorin-windows.zip"
