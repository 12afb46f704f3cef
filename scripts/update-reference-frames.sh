#!/usr/bin/env bash
# Renders the reference frames that tests/capture compares the demo against and stores them under
# tests/data/reference_frames/. Run it only when a change of picture is intended, look at the new
# frames, and say in the commit why they changed.
#   BUILD_DIR=build-x scripts/update-reference-frames.sh   (default build directory: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
table=tests/data/reference_frames/frames.txt

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The capture renders the baked assets; build them along with the tool.
cmake --build "$build" -j2 --target velorin-capture velorin_assets

times=$(awk '!/^#/ && NF >= 2 { print $2 }' "$table" | paste -sd, -)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Without a display, as in the tests: the capture renders offscreen.
env -u DISPLAY -u WAYLAND_DISPLAY "$build/bin/velorin-capture" \
  --size 320x180 --quality low --at "$times" --out "$out"

while read -r name ms _; do
  case "$name" in '' | \#*) continue ;; esac
  cp "$out/$(printf 'frame_%06d.png' "$ms")" "tests/data/reference_frames/$name.png"
  echo "update-reference-frames: $name ($ms ms)"
done < "$table"
