#!/usr/bin/env bash
# The browser build end to end in headless Chromium (Debian's; no browser is downloaded), driven by
# playwright-core from npm: tests/web/web_test.js against the site scripts/build-web.sh writes,
# served with and without cross-origin isolation and once without its music, and frames compared
# with velorin-capture's at 320x180 Low. Output and any differing frames: build-web/test/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh

JOBS=${JOBS:-2}
out=build-web/test
rm -rf "$out"
mkdir -p "$out"

# playwright-core only: it drives the installed browser and downloads none.
npm_dir=build-web/npm
if [ ! -f "$npm_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$npm_dir"
  (cd "$npm_dir" && [ -f package.json ] || echo '{"name": "velorin-web-test", "private": true}' > package.json)
  (cd "$npm_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --silent playwright-core@1.66.1)
fi

# Frames in each of the five scenes (two in the skate park) and the title card; the anaglyph in two scenes.
times=12000,27000,31500,63000,100500,120500,144000
stereo_times=63000,120500
cmake --build build -j"$JOBS" --target velorin-capture velorin_assets
build/bin/velorin-capture --size 320x180 --quality low --at "$times" --out "$out/reference/mono" -q
build/bin/velorin-capture --size 320x180 --quality low --stereo --at "$stereo_times" --out "$out/reference/stereo" -q

# The site without its music: the same files but for the missing soundtrack.
silent=$out/silent-site
mkdir -p "$silent"
for entry in build-web/site/*; do ln -s "$PWD/$entry" "$silent/"; done
rm "$silent/assets"
mkdir -p "$silent/assets"
ln -s "$PWD/build-web/site/assets/textures" "$PWD/build-web/site/assets/assets.json" "$silent/assets/"

pids=()
stop_servers() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap stop_servers EXIT
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
serve() { # port, options...
  local port=$1
  shift
  scripts/serve-web.sh --port "$port" "$@" >>"$out/servers.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "test-web: the server on port $port did not come up" >&2
  return 1
}
isolated=$(free_port); serve "$isolated"
plain=$(free_port); serve "$plain" --no-isolation
quiet=$(free_port); serve "$quiet" --root "$silent"

VELORIN_URL=http://127.0.0.1:$isolated/ VELORIN_URL_PLAIN=http://127.0.0.1:$plain/ \
VELORIN_URL_SILENT=http://127.0.0.1:$quiet/ VELORIN_REFERENCE=$out/reference \
VELORIN_TIMES=$times VELORIN_STEREO_TIMES=$stereo_times VELORIN_OUT=$out/differences \
VELORIN_PLAYWRIGHT=$PWD/$npm_dir/node_modules/playwright-core \
  node tests/web/web_test.js 2>&1 | tee "$out/web_test.log"
exit "${PIPESTATUS[0]}"
