#!/usr/bin/env bash
# A Windows build under Wine, in a scratch Wine prefix on a private X server (Xvfb, 1024x768):
#   scripts/test-windows.sh [--arch x86_64|i686]   (64-bit by default; i686 under 32-bit Wine)
#   1. the unit tests cross-built with GoogleTest (build-windows/tests/test_win32.exe);
#   2. the Windows inspector's mesh listing, byte for byte against the Linux one;
#   3. the packaged program end to end, driven with xdotool: closing the setup dialog (at 144 DPI,
#      where the setup tests run a second time) starts nothing; 480p, "Low", windowed, Return: the
#      demo window with its title, lit after loading, Escape ends it with exit code 0; the same with
#      missing and damaged assets, ended by Alt+F4.
# Screenshots, listings and logs go to build-windows/wine-run/ (build-windows-i686/ for i686), and
# after a pass, wine-run/passed-zip.sha256 names the zip that passed (scripts/test-release.sh reads
# it). CI runs this for both processors after ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/windows-arch.sh "$@"

if [ -z "${VELORIN_UNDER_XVFB:-}" ]; then
  scripts/build-windows.sh --arch "$ARCH" test_win32 velorin-window-probe
  cmake --build build -j"${JOBS:-2}" --target velorin-inspect
  exec env VELORIN_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

TITLE="Velorin, by Korvex & Tamblin"
SCREEN_WIDTH=1024
SCREEN_HEIGHT=768
# 480p on this screen: the render width follows the screen's aspect ratio.
DEMO_WIDTH=$((SCREEN_WIDTH * 480 / SCREEN_HEIGHT))
DEMO_HEIGHT=480
LOAD_TIMEOUT=${LOAD_TIMEOUT:-420}
# Mean luma (16 is black in the video range): the loading screen, black but for a thin bar, stays
# near 16; any shot of the demo is well above.
LIT_LUMA=24

root=$PWD
out=$root/$BUILD_DIR/wine-run
rm -rf "$out"
mkdir -p "$out"
scratch=$(mktemp -d /tmp/velorin-wine.XXXXXX)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A 32-bit build runs in a 32-bit Wine, as on a 32-bit Windows.
[ "$ARCH" = i686 ] && export WINEARCH=win32
export MESA_GL_VERSION_OVERRIDE=4.6COMPAT MESA_GLSL_VERSION_OVERRIDE=460
# Wine's audio goes to ALSA; a null default device gives the program an output to open and play
# into, so the music path runs as on a machine with a sound card.
export HOME=$scratch/home
mkdir -p "$HOME"
printf 'pcm.!default {\n  type null\n}\n' > "$HOME/.asoundrc"

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

. scripts/lib/findings.sh test-windows "$out/findings.txt"

wineboot -i >"$out/wineboot.log" 2>&1
phase "Wine prefix ready"

# --- 1. Unit tests ---------------------------------------------------------------------------
media=$scratch/media
mkdir -p "$media"
ffmpeg -loglevel error -f lavfi -i "aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=2" -ac 2 -c:a libmp3lame -b:a 128k \
  "$media/sine440.mp3"
cp demos/velorin/assets/velorin4.mp3 "$media/"
if ! VELORIN_TEST_MEDIA=$(winepath -w "$media") wine "$BUILD_DIR/tests/test_win32.exe" --gtest_brief=1 \
  >"$out/unit-tests.log" 2>&1; then
  grep -E 'FAILED|Failure' "$out/unit-tests.log" | head -20 || true
  fail "unit tests (see $BUILD_DIR/wine-run/unit-tests.log)"
fi
grep -E '^\[  PASSED  \]|^\[==========\]' "$out/unit-tests.log" | tr -d '\r' | sed 's/^/test-windows: /'

# The dialog again at 144 DPI (a screen at 150 %): the same tests place every control at that scale.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
}
set_dpi 144
if ! wine "$BUILD_DIR/tests/test_win32.exe" --gtest_brief=1 --gtest_filter='SetupDialog*' \
  >"$out/unit-tests-144dpi.log" 2>&1; then
  fail "setup dialog tests at 144 DPI (see $BUILD_DIR/wine-run/unit-tests-144dpi.log)"
fi
phase "unit tests done"

# --- 2. Mesh listing ------------------------------------------------------------------------
wine "$BUILD_DIR/bin/velorin-inspect.exe" meshes >"$out/meshes-windows.jsonl" 2>"$out/inspect.log" ||
  fail "the Windows inspector ended with an error"
build/bin/velorin-inspect meshes >"$out/meshes-linux.jsonl"
# Both whole: one line per mesh of the table, each a complete object.
for listing in "$out/meshes-linux.jsonl" "$out/meshes-windows.jsonl"; do
  lines=$(grep -c '}$' "$listing" || true)
  [ "$lines" = 37 ] && [ "$(wc -l <"$listing")" = 37 ] || fail "$(basename "$listing"): $lines whole lines, not 37"
done
if cmp -s "$out/meshes-windows.jsonl" "$out/meshes-linux.jsonl"; then
  note "mesh listing: $(wc -l <"$out/meshes-windows.jsonl") meshes, identical to the Linux build's"
else
  diff "$out/meshes-linux.jsonl" "$out/meshes-windows.jsonl" | head -6 || true
  fail "the Windows mesh listing differs from the Linux one"
fi
phase "mesh listing compared"

# --- 3. The program ---------------------------------------------------------------------------
probe() { wine "$root/$BUILD_DIR/bin/velorin-window-probe.exe" "$1" 2>/dev/null | tr -d '\r'; }

# Waits up to $2 seconds for a shown window of class $1; its probe listing on stdout.
wait_for_window() {
  local deadline=$((SECONDS + $2)) listing
  while [ $SECONDS -lt $deadline ]; do
    if listing=$(probe "$1") && [ -n "$listing" ]; then
      echo "$listing"
      return 0
    fi
    sleep 1
  done
  return 1
}

# Centre of control $2 in probe listing $1, as "x y".
control_centre() { awk -v id="$2" '$1 == "control" && $2 == id { n = NF; print $(n-3) + int($(n-1) / 2), $(n-2) + int($n / 2) }' \
  <<<"$(sed 's/ entries=.*//; s/ checked=.*//' <<<"$1")"; }
control_line() { grep "^control $2 " <<<"$1"; }

screenshot() {  # x y width height file
  ffmpeg -loglevel error -y -f x11grab -video_size "$3x$4" -i "$DISPLAY+$1,$2" -frames:v 1 "$5"
}
mean_luma() {
  ffmpeg -hide_banner -i "$1" -vf signalstats,metadata=print:key=lavfi.signalstats.YAVG -f null - 2>&1 |
    sed -n 's/.*YAVG=\([0-9]*\).*/\1/p' | head -1
}

# Starts the packaged program from folder $1 (its working directory); its exit code goes to $1/exit.
start_program() {
  rm -f "$1/exit"
  (cd "$1" && { wine velorin.exe >program.log 2>&1; echo $? >exit; }) &
}
# Waits up to $2 seconds for the program started from $1 to end; prints its exit code.
wait_for_exit() {
  local deadline=$((SECONDS + $2))
  while [ ! -f "$1/exit" ] && [ $SECONDS -lt $deadline ]; do sleep 1; done
  if [ -f "$1/exit" ]; then cat "$1/exit"; else echo "still running"; fi
}

# Checks what the setup dialog shows, then chooses 480p, "Low", windowed and presses Return.
check_dialog_and_start() {
  local label=$1 dialog
  if ! dialog=$(wait_for_window Setup 90); then
    fail "$label: no setup dialog"
    return 1
  fi
  echo "$dialog" >"$out/$label-dialog.txt"
  local resolutions="480p|720p|Native"  # the list for a 768-line screen
  local expected=(
    'control 1 Static "Resolution:"'
    "control 2 ComboBox \"\" .* entries=\"$resolutions\" selected=2"
    'control 3 Static "Graphics:"'
    'control 4 ComboBox "" .* entries="Low|Medium|High" selected=2'
    'control 5 Static "Stereo rendering:"'
    'control 6 ComboBox "" .* entries="Disabled|3D Anaglyph" selected=0'
    'control 7 Button "Fullscreen" .* checked=1'
    'control 8 Button "Test"'
  )
  for line in "${expected[@]}"; do
    grep -q "^$line" <<<"$dialog" || fail "$label: the dialog lacks: $line"
  done
  grep -q "^window Setup \"$TITLE\"" <<<"$dialog" || fail "$label: the dialog's title"
  local xid
  if xid=$(xdotool search --onlyvisible --name "^$TITLE\$" | tail -1) && [ -n "$xid" ]; then
    eval "$(xdotool getwindowgeometry --shell "$xid")"
    screenshot "$X" "$Y" "$WIDTH" "$HEIGHT" "$out/$label-dialog.png"
  else
    fail "$label: no X window titled \"$TITLE\""
  fi

  # Each list: click it open, Home picks the first entry, Return closes it. Then the check box.
  for id in 2 4; do
    xdotool mousemove $(control_centre "$dialog" $id) click 1
    sleep 0.5
    xdotool key Home
    sleep 0.3
    xdotool key Return
    sleep 0.5
  done
  xdotool mousemove $(control_centre "$dialog" 7) click 1
  sleep 0.5
  local chosen
  chosen=$(probe Setup)
  control_line "$chosen" 2 | grep -q 'selected=0' || fail "$label: 480p was not chosen"
  control_line "$chosen" 4 | grep -q 'selected=0' || fail "$label: \"Low\" was not chosen"
  control_line "$chosen" 7 | grep -q 'checked=0' || fail "$label: full screen is still checked"
  xdotool key Return
}

# After the start: the demo window with its title and size, then a lit picture once loading is over.
check_demo_window() {
  local label=$1 started=$SECONDS demo
  if ! demo=$(wait_for_window Demo 60); then
    fail "$label: no demo window after Return"
    return 1
  fi
  grep -q "^window Demo \"$TITLE\"" <<<"$demo" || fail "$label: the demo window's title"
  DEMO_XID=$(xdotool search --onlyvisible --name "^$TITLE\$" | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$DEMO_XID")"
  [ "$WIDTH" = "$DEMO_WIDTH" ] && [ "$HEIGHT" = "$DEMO_HEIGHT" ] ||
    fail "$label: demo window is ${WIDTH}x$HEIGHT, not ${DEMO_WIDTH}x$DEMO_HEIGHT"
  local luma=0 deadline=$((SECONDS + LOAD_TIMEOUT))
  while [ $SECONDS -lt $deadline ]; do
    screenshot "$X" "$Y" "$WIDTH" "$HEIGHT" "$out/$label-first-lit.png"
    luma=$(mean_luma "$out/$label-first-lit.png")
    [ "${luma:-0}" -ge $LIT_LUMA ] && break
    sleep 3
  done
  if [ "${luma:-0}" -lt $LIT_LUMA ]; then
    fail "$label: the window stayed black (mean luma ${luma:-none}) for $LOAD_TIMEOUT s"
    return 0
  fi
  note "$label: ${WIDTH}x$HEIGHT window titled \"$TITLE\", lit (mean luma $luma) $((SECONDS - started)) s after Return"
  # The demo fades in over its first seconds and through black between some shots: the brightest
  # of a few later looks is kept as the picture of the run.
  local brightest=$luma look
  cp "$out/$label-first-lit.png" "$out/$label-playing.png"
  for look in 1 2 3 4 5; do
    sleep 3
    screenshot "$X" "$Y" "$WIDTH" "$HEIGHT" "$out/$label-look.png"
    luma=$(mean_luma "$out/$label-look.png")
    if [ "${luma:-0}" -gt "$brightest" ]; then
      brightest=$luma
      cp "$out/$label-look.png" "$out/$label-playing.png"
    fi
  done
  rm -f "$out/$label-look.png"
  note "$label: brightest of five looks over the next 15 s: mean luma $brightest ($label-playing.png)"
}

play=$scratch/play
unzip -q "$ZIP" -d "$play"
game=$play/velorin

# Closing the dialog starts nothing. Still at 144 DPI: the lists are 150 x 1.5 pixels wide.
start_program "$game"
if dialog=$(wait_for_window Setup 90); then
  echo "$dialog" >"$out/dialog-144dpi.txt"
  [ "$(control_line "$dialog" 2 | sed 's/ entries=.*//' | awk '{ print $(NF-1) }')" = 225 ] ||
    fail "at 144 DPI the resolution list is not 225 pixels wide: $(control_line "$dialog" 2)"
  xdotool key alt+F4
  code=$(wait_for_exit "$game" 30)
  [ "$code" = 0 ] || fail "dialog closed: exit code $code, not 0"
  probe Demo >/dev/null && fail "dialog closed: a demo window opened"
  note "dialog closed with Alt+F4: exit code $code, no demo window"
else
  fail "dialog closed: no setup dialog"
fi
set_dpi 96
phase "dialog run done"

# The package as shipped, ended with Escape.
start_program "$game"
if check_dialog_and_start shipped && check_demo_window shipped; then
  xdotool windowfocus "$DEMO_XID" key Escape
  code=$(wait_for_exit "$game" 60)
  [ "$code" = 0 ] || fail "shipped: exit code $code after Escape, not 0"
  note "shipped: Escape ended the demo with exit code $code"
fi
cp "$game/program.log" "$out/shipped-program.log" 2>/dev/null || true
wineserver -k >/dev/null 2>&1 || true
phase "shipped run done"

# Missing and damaged assets, ended with Alt+F4 (the route of the close box).
damaged=$scratch/damaged
cp -r "$game" "$damaged"
assets=$damaged/demos/velorin/assets
head -c 65536 "$assets/velorin4.mp3" >"$assets/cut.mp3"
head -c 20000 /dev/urandom | dd of="$assets/cut.mp3" bs=1 seek=30000 conv=notrunc status=none
mv "$assets/cut.mp3" "$assets/velorin4.mp3"
rm "$assets/textures/asphalt_02_diff_2k.jpg" "$assets/textures/overlay_title.png"
head -c 10000 "$assets/textures/concrete_wall_009_diff_2k.jpg" >"$assets/cut.jpg"
mv "$assets/cut.jpg" "$assets/textures/concrete_wall_009_diff_2k.jpg"
head -c 30000 /dev/urandom >"$assets/textures/overlay_credits.png"
start_program "$damaged"
if check_dialog_and_start damaged && check_demo_window damaged; then
  xdotool windowfocus "$DEMO_XID" key alt+F4
  code=$(wait_for_exit "$damaged" 60)
  [ "$code" = 0 ] || fail "damaged: exit code $code after Alt+F4, not 0"
  note "damaged: Alt+F4 ended the demo with exit code $code"
fi
cp "$damaged/program.log" "$out/damaged-program.log" 2>/dev/null || true
phase "damaged-assets run done"

# Resources of the packaged program: an icon (types 3 and 14, the icon and its group) and a version
# resource (16) naming this version.
resource_types=$("$ARCH-w64-mingw32-objdump" -p "$game/velorin.exe" | sed -n '/The .rsrc Resource Directory section/,/^$/p' |
  sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
[ "$resource_types" = "3 e 10 " ] || fail "velorin.exe's resource types are '$resource_types', not icon, icon group and version"
product_version=$(strings -el "$game/velorin.exe" | grep -A1 -x ProductVersion | tail -1)
[ "$product_version" = "$VELORIN_VERSION" ] || fail "velorin.exe's version resource says '$product_version', not $VELORIN_VERSION"
head -1 "$game/README.txt" | grep -q "Velorin $VELORIN_VERSION for $WINDOWS_NAME" || fail "README.txt does not name the version"
note "package: $(du -h "$ZIP" | cut -f1) zipped, velorin.exe $(du -h "$game/velorin.exe" | cut -f1)"
if [ $failures -gt 0 ]; then
  echo "test-windows: $failures check(s) failed" >&2
  exit 1
fi
(cd "$BUILD_DIR" && sha256sum "$(basename "$ZIP")") >"$out/passed-zip.sha256"
echo "test-windows: all checks passed ($WINDOWS_NAME)"
