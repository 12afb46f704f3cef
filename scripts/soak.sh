#!/usr/bin/env bash
# Soak run: the real program for its full three minutes (480p windowed, the smallest choice) under a
# private Xvfb, with its resident memory sampled once a second. Writes the curve as CSV (seconds
# since start, resident KiB) and prints its start (after loading), peak and end.
# Not part of ./test.sh: it takes as long as the demo.
#   SOAK_BUILD_DIR  build directory holding bin/velorin (default build)
#   SOAK_SETTLE     seconds allowed for loading before the curve's start (default 30)
#   SOAK_OUT        CSV file (default <build>/soak_rss.csv)
#   SOAK_LIMIT      seconds after which a program that has not ended counts as hung (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${SOAK_BUILD_DIR:-build}
SETTLE=${SOAK_SETTLE:-30}
OUT=${SOAK_OUT:-$BUILD/soak_rss.csv}
LIMIT=${SOAK_LIMIT:-600}  # loading (up to minutes on a busy software renderer), the 177 s, its end

[ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 --target velorin

display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done

# No sound card in a CI machine: the dummy driver still runs the mixer.
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$BUILD/bin/velorin" > "$BUILD/soak_program.log" 2>&1 &
program=$!

# The setup dialog: tick off full screen, pick the first resolution (480p), start.
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name 'Velorin' | head -n1)
xdotool windowfocus --sync "$dialog"
for key in shift+Tab space shift+Tab shift+Tab shift+Tab Up Up Up Up Tab Tab Tab Tab Return; do
  xdotool key "$key"
  sleep 0.1
done

echo "seconds,rss_kib" > "$OUT"
start=$(date +%s)
while kill -0 "$program" 2>/dev/null; do
  now=$(( $(date +%s) - start ))
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$program/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$now,$rss" >> "$OUT"
  [ "$now" -ge "$LIMIT" ] && break
  sleep 1
done

if kill -0 "$program" 2>/dev/null; then
  echo "soak: the program was still running after ${LIMIT}s" >&2
  status=1
else
  wait "$program" && status=0 || status=$?
  program=""
fi

awk -F, -v settle="$SETTLE" 'NR > 1 && $1 >= settle {
    if (!started) { first = $2; firstAt = $1; started = 1 }
    if ($2 > peak) { peak = $2; peakAt = $1 }
    last = $2; lastAt = $1
  }
  END {
    if (!started) { print "soak: no samples after " settle " s"; exit 1 }
    printf "soak: resident memory after loading: start %.1f MiB (%d s), peak %.1f MiB (%d s), end %.1f MiB (%d s)\n",
           first / 1024, firstAt, peak / 1024, peakAt, last / 1024, lastAt
  }' "$OUT"
echo "soak: curve in $OUT, program exit status $status"
exit "$status"
