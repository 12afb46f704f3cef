#!/usr/bin/env bash
# Where a capture's time goes: runs build/bin/velorin-capture with the options given and reads the
# CPU time of each of its threads (and of its encoder) from /proc while it works, then prints
#   loading   the wall and CPU time until the last loading step;
#   serial    per frame, the main thread's CPU time: scene update, command submission and the
#             driver's set-up, which no rasteriser thread can take over;
#   parallel  per frame, the rasteriser threads' CPU time (llvmpipe-N), the part that spreads over
#             cores (LP_NUM_THREADS of them);
#   other     per frame, the frame writer thread and the encoder (ffmpeg).
# With LP_NUM_THREADS=1 the serial and parallel parts of a frame hardly overlap, so their sum is
# the CPU time a frame costs, the figure --jobs divides among the cores.
#   scripts/capture-split.sh --video /tmp/a.mkv --codec ffv1 --fps 30 --from 62000 --to 64000 --no-audio
#   CAPTURE=other/bin/velorin-capture scripts/capture-split.sh ...   (another build)
set -euo pipefail
cd "$(dirname "$0")/.."
CAPTURE=${CAPTURE:-build/bin/velorin-capture}
[ -x "$CAPTURE" ] || {
  echo "capture-split: no $CAPTURE (cmake --build build --target velorin-capture)" >&2
  exit 2
}
ticks=$(getconf CLK_TCK)
events=$(mktemp)
trap 'rm -f "$events"' EXIT

start=$(date +%s.%N)
"$CAPTURE" "$@" --progress json >"$events" &
pid=$!

# The latest CPU ticks of every thread seen, by kind; a thread that ended keeps its last figure.
declare -A seen_kind seen_ticks
sample() {
  local stat tid rest comm fields
  for stat in /proc/"$pid"/task/*/stat; do
    read -r rest <"$stat" 2>/dev/null || continue
    tid=${rest%% *}
    comm=${rest#*(}
    comm=${comm%)*}
    fields=${rest##*) }
    read -r -a f <<<"$fields"
    # utime and stime: fields 14 and 15 of stat, 12 and 13 after the command name.
    seen_ticks[$tid]=$((f[11] + f[12]))
    if [ "$tid" = "$pid" ]; then seen_kind[$tid]=main; elif [[ $comm == llvmpipe* ]]; then seen_kind[$tid]=raster; else seen_kind[$tid]=other; fi
  done
  local child
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
    read -r rest <"/proc/$child/stat" 2>/dev/null || continue
    fields=${rest##*) }
    read -r -a f <<<"$fields"
    seen_ticks[c$child]=$((f[11] + f[12] + f[13] + f[14]))
    seen_kind[c$child]=other
  done
}
sum() {
  local kind=$1 total=0 id
  for id in "${!seen_kind[@]}"; do [ "${seen_kind[$id]}" = "$kind" ] && total=$((total + seen_ticks[$id])); done
  echo "$total"
}

loaded="" load_wall="" load_main=0 load_raster=0 load_other=0
while kill -0 "$pid" 2>/dev/null; do
  sample
  if [ -z "$loaded" ] && grep -q '"step":75,' "$events"; then
    loaded=yes
    load_wall=$(awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN { print a - b }')
    load_main=$(sum main) load_raster=$(sum raster) load_other=$(sum other)
  fi
  sleep 0.1
done
code=0
wait "$pid" || code=$?
end=$(date +%s.%N)
[ "$code" -eq 0 ] || {
  echo "capture-split: the capture ended with $code" >&2
  exit "$code"
}
frames=$(grep -c '"event":"frame"' "$events" || true)
[ "$frames" -gt 0 ] || {
  echo "capture-split: no frames were rendered" >&2
  exit 1
}
awk -v t="$ticks" -v n="$frames" -v lw="$load_wall" -v w="$(awk -v a="$end" -v b="$start" 'BEGIN { print a - b }')" \
  -v lm="$load_main" -v lr="$load_raster" -v lo="$load_other" \
  -v m="$(sum main)" -v r="$(sum raster)" -v o="$(sum other)" 'BEGIN {
    printf "loading: %.1f s wall, %.1f CPU-s\n", lw, (lm + lr + lo) / t
    printf "frames: %d in %.1f s wall, %.3f s a frame\n", n, w - lw, (w - lw) / n
    s = (m - lm) / t / n; p = (r - lr) / t / n; x = (o - lo) / t / n
    printf "per frame: serial %.3f CPU-s (main thread), parallel %.3f CPU-s (rasteriser threads), other %.3f CPU-s (writer, encoder); %.3f CPU-s in all\n", s, p, x, s + p + x
    printf "share of a frame: serial %.0f %%, parallel %.0f %%, other %.0f %%\n", 100 * s / (s + p + x), 100 * p / (s + p + x), 100 * x / (s + p + x)
  }'
