#!/usr/bin/env bash
# The native demo timed as a person starts it: build/bin/velorin (what ./run.sh plays) in a window on
# a private 640x360 X server (Xvfb), its setup dialog answered with xdotool ("Native", which that
# screen makes 640x360, "Low", "Disabled", windowed; then a mouse click on "Test"), played until the
# demo clock passes --until and then ended with Escape. Prints the time from the click to the first
# demo frame and the frames per second of each shot reached, and of the steady part of the second
# shot (28 to 38 s, the figure the browser's is set against).
#
# Both ends of "first frame" are taken outside the demo's code: the click is timed around xdotool's
# call, and scripts/lib/present_log.c, preloaded into the program, logs the return of every buffer
# swap and the music's start (the demo's clock starts right before it): the first swap after the
# music is the first demo frame handed to the X server. The frame rate is swaps over demo time.
#   scripts/time-native.sh [--runs N] [--until MS] [--screen WxH] [--out DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=1
until_ms=40000
screen=640x360
out=build/time-native
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --until) until_ms=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "time-native: unknown option $1" >&2; exit 2 ;;
  esac
done

out=$(realpath -m "$out")
scripts/install-deps.sh test >/dev/null
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-2}" --target velorin velorin_assets >/dev/null
rm -rf "$out"
mkdir -p "$out"
gcc -shared -fPIC -O2 -Wall -o "$out/present_log.so" scripts/lib/present_log.c -ldl

title='Velorin, by Korvex & Tamblin'
pids=()
stop_all() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap stop_all EXIT

for run in $(seq "$runs"); do
  # Xvfb names its display once it accepts connections.
  rm -f "$out/display"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$out/display" 2>"$out/xvfb.log" &
  xvfb=$!
  pids+=("$xvfb")
  for _ in $(seq 300); do [ -s "$out/display" ] && break; sleep 0.1; done
  number=$(cat "$out/display")
  [ -n "$number" ] || { echo "time-native: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$number
  log=$out/present_$run.log
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER MESA_GL_VERSION_OVERRIDE=4.6COMPAT MESA_GLSL_VERSION_OVERRIDE=460 \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/audio_$run.raw" GTK_THEME=Adwaita NO_AT_BRIDGE=1 \
    VELORIN_PRESENT_LOG="$log" LD_PRELOAD="$out/present_log.so" build/bin/velorin >"$out/program_$run.log" 2>&1 &
  program=$!
  pids+=("$program")

  # The dialog (400x200 at 96 DPI) with the focus on "Test": untick "Fullscreen", "Low" two up from
  # "High"; "Native" stays chosen. Then the pointer onto "Test" (at 120,150, 150x28 in the dialog).
  dialog=$(timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  sleep 1
  xdotool windowfocus --sync "$dialog"
  for key in shift+Tab space shift+Tab shift+Tab Up Up; do xdotool key "$key"; sleep 0.1; done
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove --sync $((X + 195)) $((Y + 164))
  sleep 0.3
  before=$(date +%s.%N)
  xdotool click 1
  after=$(date +%s.%N)

  # Played until the demo clock passes --until, then Escape as a person ends it.
  for _ in $(seq 1800); do grep -q '^music' "$log" 2>/dev/null && break; sleep 0.1; done
  music=$(awk '$1 == "music" {print $2; exit}' "$log")
  [ -n "$music" ] || { echo "time-native: the demo did not start playing" >&2; cat "$out/program_$run.log" >&2; exit 1; }
  while kill -0 "$program" 2>/dev/null &&
        python3 -c "import sys, time; sys.exit(0 if (time.time() - $music) * 1000 < $until_ms else 1)"; do
    sleep 0.5
  done
  demo=$(xdotool search --onlyvisible --name "^$title\$" | head -1 || true)
  [ -n "$demo" ] && xdotool windowfocus --sync "$demo" key Escape
  code=0
  wait "$program" || code=$?
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  python3 - "$log" "$before" "$after" "$code" "$run" "$out/audio_$run.raw" <<'PY'
import os, sys
log, before, after, code, run, audio = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6]
entries = [(line.split()[0], float(line.split()[1])) for line in open(log) if line.strip()]
music = next(t for kind, t in entries if kind == "music")
frames = [t for kind, t in entries if kind == "swap" and t > music]
loading = [t for kind, t in entries if kind == "swap" and t < music]
sound = os.path.getsize(audio) if os.path.exists(audio) else 0
# The click happened while xdotool ran: between its start and its return.
print(f"run {run}: the first demo frame {frames[0] - after:.2f} s after xdotool's click returned "
      f"({frames[0] - before:.2f} s after it began; xdotool took {1000 * (after - before):.0f} ms); {len(loading)} "
      f"loading swaps, the music {music - after:.2f} s after the click; {len(frames)} frames; exit code {code}; "
      f"{sound} bytes of sound written")
shots = [0, 24000, 39000, 53000, 73000, 91500, 109500, 131500, 177000]
def rate(a, b):
    inside = [t for t in frames if a <= (t - music) * 1000 < b]
    return (len(inside) - 1) / (inside[-1] - inside[0]) if len(inside) > 1 else 0.0, len(inside)
reached = (frames[-1] - music) * 1000 if frames else 0
for i in range(8):
    if shots[i] >= reached: break
    fps, n = rate(shots[i], shots[i + 1])
    print(f"  shot {i + 1}: {n} frames, {fps:.2f} per second")
fps, n = rate(28000, 38000)
print(f"  steady, 28 to 38 s (second shot): {n} frames, {fps:.2f} per second")
PY
done
