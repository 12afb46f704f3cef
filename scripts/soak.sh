#!/usr/bin/env bash
# Soak run: the real program for its full three minutes (480p windowed, the smallest choice) under a
# private Xvfb, with its resident memory sampled once a second. Writes the curve as CSV (seconds
# since start, resident KiB, whether loading had ended) and prints its start after loading, peak
# and end.
# Not part of ./test.sh: it takes as long as the demo.
#   SOAK_BUILD_DIR  build directory holding bin/velorin (default build)
#   SOAK_OUT        CSV file (default <build>/soak_rss.csv)
#   SOAK_LIMIT      seconds after which a program that has not ended counts as hung (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${SOAK_BUILD_DIR:-build}
OUT=${SOAK_OUT:-$BUILD/soak_rss.csv}
LIMIT=${SOAK_LIMIT:-600}  # loading (up to minutes on a busy software renderer), the 177 s, its end
SCREEN_WIDTH=1920
SCREEN_HEIGHT=1080
WANTED_HEIGHT=480  # the dialog's smallest resolution

fail() {
  echo "soak: $*" >&2
  exit 1
}

[ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 --target velorin velorin_assets

scratch=$(mktemp -d)
xvfb=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp 3>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb named no display within 10 s"
export DISPLAY=:$(head -n1 "$scratch/display")
answered=""
for _ in $(seq 50); do
  if xdpyinfo >/dev/null 2>&1; then answered=yes; break; fi
  sleep 0.2
done
[ -n "$answered" ] || fail "Xvfb on $DISPLAY does not answer"
echo "soak: Xvfb on $DISPLAY"

# No sound card in a CI machine: the disk driver writes the mixer's output to a file, and the first
# sound in it marks the end of loading (clock and music start together).
audio=$scratch/audio.raw
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio "$BUILD/bin/velorin" > "$BUILD/soak_program.log" 2>&1 &
program=$!

# The setup dialog: tick off full screen, pick the first resolution (480p), start.
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name 'Velorin' | head -n1) ||
  fail "no setup dialog within 30 s"
xdotool windowfocus --sync "$dialog"
for key in shift+Tab space shift+Tab shift+Tab shift+Tab Up Up Up Up Tab Tab Tab Tab Return; do
  xdotool key "$key"
  sleep 0.1
done

# The demo's window, once the dialog is gone: it must have the chosen resolution.
window=""
for _ in $(seq 150); do
  for id in $(xdotool search --onlyvisible --name 'Velorin' 2>/dev/null || true); do
    [ "$id" != "$dialog" ] && window=$id
  done
  [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || fail "the program ended before opening its window"
  sleep 0.2
done
[ -n "$window" ] || fail "no demo window within 30 s of starting it from the dialog"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$HEIGHT" -eq "$WANTED_HEIGHT" ] ||
  fail "the demo window is ${WIDTH}x${HEIGHT}, not ${WANTED_HEIGHT} lines: the dialog keys chose another resolution"
echo "soak: demo window ${WIDTH}x${HEIGHT}"

# Whether the audio file holds a non-zero byte; reads only what was added since the last look.
checked=0
music_started() {
  local size
  size=$(stat -c %s "$audio" 2>/dev/null || echo 0)
  [ "$size" -gt "$checked" ] || return 1
  local sound
  sound=$(tail -c +"$((checked + 1))" "$audio" | head -c "$((size - checked))" | tr -d '\0' | head -c 1 | wc -c)
  checked=$size
  [ "$sound" -gt 0 ]
}

echo "seconds,rss_kib,loaded" > "$OUT"
start=$(date +%s)
loaded=0
while kill -0 "$program" 2>/dev/null; do
  now=$(( $(date +%s) - start ))
  if [ "$loaded" -eq 0 ] && music_started; then
    loaded=1
    echo "soak: loading ended after ${now} s"
  fi
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$program/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$now,$rss,$loaded" >> "$OUT"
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

awk -F, 'NR > 1 && $3 == 1 {
    if (!started) { first = $2; firstAt = $1; started = 1 }
    if ($2 > peak) { peak = $2; peakAt = $1 }
    last = $2; lastAt = $1
  }
  END {
    if (!started) { print "soak: loading never ended (no sound from the demo)"; exit 1 }
    printf "soak: resident memory after loading: start %.1f MiB (%d s), peak %.1f MiB (%d s), end %.1f MiB (%d s)\n",
           first / 1024, firstAt, peak / 1024, peakAt, last / 1024, lastAt
  }' "$OUT"
echo "soak: curve in $OUT, program exit status $status"
exit "$status"
