#!/usr/bin/env bash
# Builds a Windows package on Linux: velorin.exe cross-built with mingw-w64, beside the assets the
# Linux build bakes, in the layout the demo reads, zipped with a note for the user.
#   scripts/build-windows.sh [--arch x86_64|i686] [extra Windows targets]   (test-windows.sh adds its
#                                                                            test programs)
# x86_64 (the default) builds in build-windows/ and writes build-windows/velorin-VERSION-windows-x64.zip;
# i686, 32-bit Windows, builds in build-windows-i686/ and writes velorin-VERSION-windows-x86.zip there.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/windows-arch.sh "$@"
shift "$ARCH_ARGS"
scripts/install-deps.sh "$DEPS_SET"

JOBS=${JOBS:-2}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

# The native build bakes the assets and provides the shader embedder the cross build runs.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$JOBS" --target velorin_assets velorin_embed_shaders

# The toolchain is fixed when the build folder is first configured. CI sets VELORIN_WERROR=ON, as
# for ./test.sh: there a warning in the Windows code fails the build too.
toolchain=()
[ -f "$BUILD_DIR/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$ARCH.cmake")
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${toolchain[@]}" \
  -DVELORIN_HOST_TOOLS="$PWD/build/host" -DVELORIN_WERROR="${VELORIN_WERROR:-OFF}" >/dev/null
cmake --build "$BUILD_DIR" -j"$JOBS" --target velorin velorin-inspect "$@"

# The package: the program at the top, the assets where it looks for them (relative to the folder
# it is started from), and a note for the user. The executable's time stamp (strip writes one) and
# every file's date (read in UTC, as the zip records local times) are those of the last commit, so
# that the same sources give the same zip.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
package=$BUILD_DIR/package/velorin
rm -rf "$BUILD_DIR/package" "$BUILD_DIR"/velorin-*windows*.zip
mkdir -p "$package/demos/velorin"
"$ARCH-w64-mingw32-strip" -o "$package/velorin.exe" "$BUILD_DIR/bin/velorin.exe"
cp -r demos/velorin/assets "$package/demos/velorin/assets"
title="Velorin $VELORIN_VERSION for $WINDOWS_NAME, by Korvex & Tamblin"
{
  echo "$title"
  echo "$title" | tr '[:print:]' '='
  cat <<'NOTE'

Unpack the whole folder anywhere and double-click velorin.exe (keep the demos folder beside it:
the demo reads its pictures and its music from there).

A small window asks for the resolution, the graphics quality, red/cyan anaglyph stereo and full
screen; press "Test" (or Return) to start. The demo builds its city, then plays for almost three
minutes with its music. Escape, Alt+F4 or the close box end it at any time.

It needs a graphics driver that offers OpenGL 4.6. Without a sound device, or without the music
file, it plays in silence.
NOTE
} >"$package/README.txt"
sed -i 's/$/\r/' "$package/README.txt"
find "$BUILD_DIR/package" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$BUILD_DIR/package" && find velorin | LC_ALL=C sort | TZ=UTC zip -q -X -9 "../$(basename "$ZIP")" -@)
echo "$BUILD_DIR: $(du -h "$ZIP" | cut -f1) in $ZIP"
