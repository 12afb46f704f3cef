#!/usr/bin/env bash
# Frame benchmark: whole frames (render, read-back, PNG writing) of every shot at 640x360 Low and
# 1280x720 High through velorin-capture, so that changes to the frame are measured the same way.
# Each shot contributes FRAMES_PER_SHOT frames a tenth of a second apart from its middle (the times
# of the reference frames, tests/data/reference_frames/frames.txt). Prints each shot's mean render
# time and each size's pace over all frames, writing included; the reports stay in the out folder.
#   BENCH_BUILD_DIR   build directory with bin/velorin-capture (default build)
#   BENCH_OUT         folder for reports and frames (default <build>/frame-bench)
#   FRAMES_PER_SHOT   default 3
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${BENCH_BUILD_DIR:-build}
OUT=${BENCH_OUT:-$BUILD/frame-bench}
PER_SHOT=${FRAMES_PER_SHOT:-3}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$PWD")}

[ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 --target velorin-capture velorin_assets >/dev/null

times=""
while read -r name ms; do
  case $name in shot*) ;; *) continue ;; esac
  for ((k = 0; k < PER_SHOT; ++k)); do times+="${times:+,}$((ms + 100 * k))"; done
done <tests/data/reference_frames/frames.txt

rm -rf "$OUT"
for config in "640x360 low" "1280x720 high"; do
  read -r size quality <<<"$config"
  mkdir -p "$OUT/$size"
  "$BUILD/bin/velorin-capture" --size "$size" --quality "$quality" --at "$times" --out "$OUT/$size" \
    --report "$OUT/$size.json" --overwrite -q
done

python3 - "$OUT" "$PER_SHOT" <<'PY'
import json, os, sys
out, per_shot = sys.argv[1], int(sys.argv[2])
names = [line.split()[0] for line in open("tests/data/reference_frames/frames.txt")
         if line.strip() and not line.startswith("#") and line.startswith("shot")]
for size in ("640x360", "1280x720"):
    report = json.load(open(os.path.join(out, size + ".json")))
    frames = report["frames"]
    print(f"{size} {report['quality']}: {report['capture']['framesPerSecond']:.3f} frames/s over "
          f"{len(frames)} frames, load {report['loading']['totalMs']:.0f} ms")
    for i, name in enumerate(names):
        shot = frames[i * per_shot:(i + 1) * per_shot]
        print(f"  {name:<18} {sum(f['renderMs'] for f in shot) / len(shot):9.1f} ms render")
PY
