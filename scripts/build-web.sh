#!/usr/bin/env bash
# Builds the browser version: the program compiled to WebAssembly twice (with threads for a
# cross-origin isolated page, without for any other), the page around it and the baked assets, as
# the static site build-web/site/ that any web server can serve (scripts/serve-web.sh does locally).
#   build-web/site/index.html, velorin_page.js   the page: download progress, setup form, canvas
#   build-web/site/mt/, st/                      velorin.js + velorin.wasm (mt/ also velorin.worker.js)
#   build-web/site/assets/                       the baked textures and music, and assets.json
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web

JOBS=${JOBS:-2}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# Debian's emscripten runs its JavaScript optimiser on node with Debian's acorn.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The native build bakes the assets and provides the shader embedder the web builds run.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$JOBS" --target velorin_assets velorin_embed_shaders

# Two programs from the same sources: threads need SharedArrayBuffer, which a page has only when
# its server sends the cross-origin isolation headers. CI sets VELORIN_WERROR=ON, as for ./test.sh.
for variant in mt st; do
  threads=ON
  [ "$variant" = st ] && threads=OFF
  toolchain=()
  [ -f "build-web/$variant/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  cmake -S . -B "build-web/$variant" -G Ninja -DCMAKE_BUILD_TYPE=Release "${toolchain[@]}" \
    -DVELORIN_HOST_TOOLS="$PWD/build/host" -DVELORIN_BUILD_TESTS=OFF -DVELORIN_WEB_THREADS=$threads \
    -DVELORIN_WERROR="${VELORIN_WERROR:-OFF}" >/dev/null
  cmake --build "build-web/$variant" -j"$JOBS" --target velorin
done

site=build-web/site
rm -rf "$site"
mkdir -p "$site/mt" "$site/st"
cp src/platform/web/site/index.html src/platform/web/site/velorin_page.js "$site/"
cp build-web/mt/bin/velorin.js build-web/mt/bin/velorin.wasm build-web/mt/bin/velorin.worker.js "$site/mt/"
cp build-web/st/bin/velorin.js build-web/st/bin/velorin.wasm "$site/st/"
cp -r demos/velorin/assets "$site/assets"
# The page downloads what this list names, with their sizes for its progress bar.
(
  cd "$site/assets"
  first=1
  printf '{"files": [\n'
  find . -type f ! -name assets.json | sed 's|^\./||' | LC_ALL=C sort | while read -r file; do
    [ $first = 1 ] || printf ',\n'
    first=0
    printf '  {"path": "%s", "size": %d}' "$file" "$(stat -c %s "$file")"
  done
  printf '\n]}\n'
) > "$site/assets.json.tmp"
mv "$site/assets.json.tmp" "$site/assets/assets.json"
echo "build-web: $(du -sh "$site" | cut -f1) in $site (serve it with scripts/serve-web.sh)"
