#!/usr/bin/env bash
# Watches the whole demo in Debian's Chromium as a person would (tests/web/watch_web.js): serves the
# site, opens the page in a real browser window on a private X server (Xvfb), fills in the setup
# form with the mouse and keys (xdotool), presses Start and plays all 177 s with the music to the
# page's end, grabbing the canvas at intervals through the five scenes and sampling the music.
# Pictures, the log and watch.json land in build-web/watch/ (or --out).
#   scripts/watch-web.sh [--headless] [--screen WxH] [--resolution L] [--graphics L] [--stereo L]
#                        [--fullscreen] [--no-isolation] [--query Q] [--until MS] [--look-every MS]
#                        [--measure] [--out DIR] [--no-build]
#   --headless      no window: headless Chromium, playwright's clicks and the page's screenshots
#   --screen WxH    the screen (default 1280x720); the form's resolutions follow from it
#   --resolution L  the form's entries, by their labels (default: the first resolution, Low, Disabled)
#   --query Q       extra address parameters, e.g. size=320x180
#   --until MS      press Escape once the demo clock passes MS instead of watching to the end
#   --measure       figures only (first frame, frames per second): no pictures, no error-flag reads
#   --no-build      use build-web/site as it is (default: scripts/build-web.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
headless=0
screen=1280x720
isolation=()
out=build-web/watch
build=1
vars=()
while [ $# -gt 0 ]; do
  case "$1" in
    --headless) headless=1; shift ;;
    --screen) screen=$2; shift 2 ;;
    --resolution) vars+=("VELORIN_RESOLUTION=$2"); shift 2 ;;
    --graphics) vars+=("VELORIN_GRAPHICS=$2"); shift 2 ;;
    --stereo) vars+=("VELORIN_STEREO=$2"); shift 2 ;;
    --fullscreen) vars+=("VELORIN_FULLSCREEN=1"); shift ;;
    --no-isolation) isolation=(--no-isolation); shift ;;
    --query) vars+=("VELORIN_QUERY=$2"); shift 2 ;;
    --until) vars+=("VELORIN_UNTIL_MS=$2"); shift 2 ;;
    --look-every) vars+=("VELORIN_LOOK_EVERY_MS=$2"); shift 2 ;;
    --measure) vars+=("VELORIN_MEASURE=1"); shift ;;
    --out) out=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "watch-web: unknown option $1" >&2; exit 2 ;;
  esac
done

if [ $build = 1 ]; then
  scripts/build-web.sh
else
  [ -f build-web/site/index.html ] || { echo "watch-web: no site in build-web/site (run scripts/build-web.sh)" >&2; exit 1; }
fi

npm_dir=build-web/npm
if [ ! -f "$npm_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$npm_dir"
  (cd "$npm_dir" && [ -f package.json ] || echo '{"name": "velorin-web-test", "private": true}' > package.json)
  (cd "$npm_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --silent playwright-core@1.66.1)
fi

rm -rf "$out"
mkdir -p "$out"
pids=()
stop_all() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap stop_all EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
scripts/serve-web.sh --port "$port" "${isolation[@]}" >"$out/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done

if [ $headless = 0 ]; then
  # A screen of its own: Xvfb names its display once it accepts connections.
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$out/display" 2>"$out/xvfb.log" &
  pids+=($!)
  for _ in $(seq 300); do [ -s "$out/display" ] && break; sleep 0.1; done
  number=$(cat "$out/display")
  [ -n "$number" ] || { echo "watch-web: Xvfb did not start" >&2; exit 1; }
  vars+=("VELORIN_DISPLAY=:$number")
fi

env "${vars[@]}" VELORIN_URL="http://127.0.0.1:$port/" VELORIN_SCREEN="$screen" VELORIN_OUT="$out" \
  VELORIN_PLAYWRIGHT="$PWD/$npm_dir/node_modules/playwright-core" \
  node tests/web/watch_web.js 2>&1 | tee "$out/watch.log"
exit "${PIPESTATUS[0]}"
