#!/usr/bin/env bash
# Measures this tree's velorin-capture against the one of an earlier commit, on this machine, in
# one run: capture frames per second at 640x360 Low and 1280x720 High (the same frames of several
# shots in both builds), the whole load at 1280x720 High with all assets, and each build's five
# costliest passes from --profile. The builds take turns (A B A B ...) so that load from other work
# on the machine falls on both alike; the figures are medians over the rounds. Every frame the two
# builds write is compared pixel for pixel as well.
#
#   scripts/perf-compare.sh BASE_COMMIT [PROFILED_COMMIT]
#
# A base without --profile gets its passes timed by PROFILED_COMMIT, a commit that adds only the
# profile's marks to it (on the perf branch: the first commit after the base).
#   PERF_ROUNDS      rounds of A B (default 2)
#   PERF_BEFORE_DIR  worktree of BASE_COMMIT (default <this tree>-before; made when missing)
#   PERF_OUT         folder for reports and frames (default build/perf-compare)
set -euo pipefail
cd "$(dirname "$0")/.."

BASE=${1:?usage: scripts/perf-compare.sh BASE_COMMIT [PROFILED_COMMIT]}
PROFILED=${2:-}
ROUNDS=${PERF_ROUNDS:-2}
BEFORE=${PERF_BEFORE_DIR:-$PWD-before}
OUT=${PERF_OUT:-build/perf-compare}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$PWD")}

# Five frames a tenth of a second apart in each of four shots (bridge, street, skate park,
# railway); at 1280x720 High three of each.
frames() {
  local per=$1 list="" shot k
  for shot in 12000 63000 100500 144000; do
    for ((k = 0; k < per; ++k)); do list+="${list:+,}$((shot + 100 * k))"; done
  done
  echo "$list"
}
LOW_FRAMES=$(frames 5)
HIGH_FRAMES=$(frames 3)

# build TREE TARGETS...: configured on first use; only the capture tool (and here the assets).
build() {
  local tree=$1
  shift
  [ -f "$tree/build/build.ninja" ] ||
    cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$tree/build" -j2 --target "$@" >/dev/null
}

# worktree DIR COMMIT: a detached worktree of COMMIT at DIR, made when missing.
worktree() {
  [ -d "$1" ] || git worktree add --detach "$1" "$2" >/dev/null
  [ "$(git -C "$1" rev-parse HEAD)" = "$(git rev-parse "$2^{commit}")" ] ||
    { echo "perf-compare: $1 is not at $2" >&2; exit 2; }
}

worktree "$BEFORE" "$BASE"
build "$BEFORE" velorin-capture
build "$PWD" velorin-capture velorin_assets
PROFILER=$BEFORE
if [ -n "$PROFILED" ]; then
  PROFILER=$PWD-profiled
  worktree "$PROFILER" "$PROFILED"
  build "$PROFILER" velorin-capture
fi
ASSETS=$PWD/demos/velorin/assets

rm -rf "$OUT"
mkdir -p "$OUT"

# run NAME TREE SIZE QUALITY FRAMES [extra options]: one capture, its report in $OUT/NAME.json.
run() {
  local name=$1 tree=$2 size=$3 quality=$4 times=$5
  shift 5
  mkdir -p "$OUT/$name"
  "$tree/build/bin/velorin-capture" --assets "$ASSETS" --size "$size" --quality "$quality" --at "$times" \
    --out "$OUT/$name" --report "$OUT/$name.json" --overwrite -q "$@"
}

for ((round = 1; round <= ROUNDS; ++round)); do
  for side in before after; do
    tree=$PWD
    [ $side = before ] && tree=$BEFORE
    echo "perf-compare: round $round, $side" >&2
    run "low_${side}_$round" "$tree" 640x360 low "$LOW_FRAMES"
    run "high_${side}_$round" "$tree" 1280x720 high "$HIGH_FRAMES"
  done
done
# The profile drains the pipeline between passes: its own runs, not timed for the pace.
for side in before after; do
  tree=$PWD
  [ $side = before ] && tree=$PROFILER
  echo "perf-compare: profiles, $side" >&2
  help=$("$tree/build/bin/velorin-capture" --help)
  if [[ $help == *--profile* ]]; then
    run "profile_low_$side" "$tree" 640x360 low "$LOW_FRAMES" --profile 2>"$OUT/profile_low_$side.txt"
    run "profile_high_$side" "$tree" 1280x720 high "$HIGH_FRAMES" --profile 2>"$OUT/profile_high_$side.txt"
  fi
done

python3 - "$OUT" "$ROUNDS" <<'PY'
import json, os, statistics, subprocess, sys
out, rounds = sys.argv[1], int(sys.argv[2])

def report(name):
    with open(os.path.join(out, name + ".json")) as f:
        return json.load(f)

def median(values):
    return statistics.median(values)

print("%-34s %12s %12s %8s" % ("", "before", "after", "ratio"))
for size in ("low", "high"):
    fps = {s: median(report(f"{size}_{s}_{r}")["capture"]["framesPerSecond"] for r in range(1, rounds + 1))
           for s in ("before", "after")}
    label = "capture fps 640x360 Low" if size == "low" else "capture fps 1280x720 High"
    print("%-34s %12.3f %12.3f %7.2fx" % (label, fps["before"], fps["after"], fps["after"] / fps["before"]))
load = {s: median(report(f"high_{s}_{r}")["loading"]["totalMs"] for r in range(1, rounds + 1))
        for s in ("before", "after")}
print("%-34s %12.0f %12.0f %7.2fx" % ("load ms 1280x720 High", load["before"], load["after"],
                                       load["after"] / load["before"]))

# The same frames from both builds, pixel for pixel: files that differ as bytes are decoded, since
# two builds may compress the same pixels differently.
def pixels(path):
    return subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                          check=True, capture_output=True).stdout

different = []
for size in ("low", "high"):
    a, b = os.path.join(out, f"{size}_before_1"), os.path.join(out, f"{size}_after_1")
    for name in sorted(os.listdir(a)):
        pa, pb = os.path.join(a, name), os.path.join(b, name)
        with open(pa, "rb") as fa, open(pb, "rb") as fb:
            if fa.read() != fb.read() and pixels(pa) != pixels(pb):
                different.append(f"{size}/{name}")
print("frames identical: %s" % ("yes" if not different else "NO: " + ", ".join(different)))

for size in ("low", "high"):
    for side in ("before", "after"):
        path = os.path.join(out, f"profile_{size}_{side}.json")
        if not os.path.exists(path):
            print(f"top passes {size} {side}: (this build has no profile)")
            continue
        mean = report(f"profile_{size}_{side}")["profile"]["mean"][:5]
        names = ", ".join("%s%s %.0f ms (%.0f%%)" % (p["pass"], " %d" % p["light"] if "light" in p else "",
                                                    p["ms"], 100 * p["share"]) for p in mean)
        print(f"top passes {size} {side}: {names}")
PY
