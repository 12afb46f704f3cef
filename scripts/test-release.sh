#!/usr/bin/env bash
# Tests the release in build-release/ (scripts/release.sh) as users meet it, from the artefacts alone:
#   1. SHA256SUMS verifies, and the web zip holds the page, both programs and the assets;
#   2. lintian finds no error or warning in the Debian package; the package, installed with apt-get
#      into a fresh Debian bookworm made with debootstrap (the chroot gets only what the package's
#      dependencies pull in): velorin-capture --at 62000
#      writes a frame equal byte for byte to the build tree's, each tool answers (--version, the
#      inspector's mesh listing, a bake of the exit sign with the packaged font), the launcher and
#      the desktop entry point at what is installed; apt-get remove leaves nothing behind;
#   3. each Windows zip unpacked into an empty folder and played there under its Wine (dialog ->
#      play -> Escape, exit 0): scripts/test-windows.sh does exactly that with the zip it built, and
#      records the zip that passed; a release zip equal to a passed one is not played a second time,
#      any other is tested with test-windows.sh here.
# The debootstrap tarball is kept in $VELORIN_RELEASE_CACHE (default /var/cache/velorin-release),
# a folder this script makes, so that later runs on the same machine download only the package's
# dependencies. Run as root (debootstrap and chroot). Logs go to build-release/test/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/version.sh
scripts/install-deps.sh release

release=$PWD/build-release
out=$release/test
MIRROR=${VELORIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
SECURITY_MIRROR=${VELORIN_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
CACHE=${VELORIN_RELEASE_CACHE:-/var/cache/velorin-release}
SUITE=bookworm
deb=$release/velorin_${VELORIN_VERSION}_amd64.deb
[ "$(id -u)" = 0 ] || { echo "test-release: run as root (debootstrap, chroot)" >&2; exit 1; }
[ -f "$deb" ] || { echo "test-release: no $deb: run scripts/release.sh first" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"

. scripts/lib/findings.sh test-release "$out/findings.txt"

# --- 1. Checksums ----------------------------------------------------------------------------
if (cd "$release" && sha256sum --quiet -c SHA256SUMS) >"$out/sha256sums.log" 2>&1; then
  note "SHA256SUMS: $(wc -l <"$release/SHA256SUMS") files verified"
else
  cat "$out/sha256sums.log"
  fail "SHA256SUMS does not verify"
fi
for artefact in "$release"/*.zip "$release"/*.deb; do
  grep -q " $(basename "$artefact")\$" "$release/SHA256SUMS" || fail "SHA256SUMS lacks $(basename "$artefact")"
done

# The browser build's site: what a web host needs stands in the zip's one folder (the page itself
# is played in a browser by scripts/test-web.sh, from the same build-web/site/ tree).
web_zip=$(ls "$release"/velorin-*-web.zip 2>/dev/null | head -n1)
[ -n "$web_zip" ] || fail "no web zip in $release"
listing=$(unzip -Z1 "$web_zip")
for member in index.html velorin_page.js mt/velorin.js mt/velorin.wasm mt/velorin.worker.js st/velorin.js \
  st/velorin.wasm assets/assets.json assets/velorin4.mp3; do
  grep -qx "velorin-web/$member" <<<"$listing" || fail "$(basename "$web_zip") lacks velorin-web/$member"
done
note "$(basename "$web_zip"): the page, both programs and the assets ($(grep -c '^velorin-web/assets/textures/.' <<<"$listing") texture files)"

# --- 2. The Debian package in a fresh Debian -------------------------------------------------
# lintian first: no error or warning but the overridden one (README, Releases, lists the rest).
if lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$out/lintian.txt" 2>&1; then
  note "lintian: no error or warning ($(grep -c '^[IPX]:' "$out/lintian.txt" || true) notes at its default level)"
else
  grep -E '^[EW]:' "$out/lintian.txt" || cat "$out/lintian.txt"
  fail "lintian reports errors or warnings"
fi
scratch=$(mktemp -d /tmp/velorin-release.XXXXXX)
root=$scratch/root
mounted=()
xvfb_pid=""
cleanup() {
  local i
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
in_root() { chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:/usr/games HOME=/root LANG=C.UTF-8 "$@"; }

mkdir -p "$CACHE"
tarball=$CACHE/debootstrap-$SUITE-minbase-amd64.tgz
if [ ! -s "$tarball" ]; then
  debootstrap --variant=minbase --make-tarball="$tarball.part" "$SUITE" "$scratch/tarball-work" "$MIRROR" \
    >"$out/debootstrap-tarball.log" 2>&1 || { tail -5 "$out/debootstrap-tarball.log"; exit 1; }
  mv "$tarball.part" "$tarball"
  rm -rf "$scratch/tarball-work"
  phase "debootstrap tarball made: $(du -h "$tarball" | cut -f1) in $tarball"
fi
debootstrap --variant=minbase --unpack-tarball="$tarball" "$SUITE" "$root" "$MIRROR" >"$out/debootstrap.log" 2>&1 ||
  { tail -5 "$out/debootstrap.log"; exit 1; }
phase "fresh $SUITE from the cached tarball"

# The same suites as the build machine, so that the installed Mesa is the one the build tree's
# frame came from.
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $MIRROR $SUITE main
deb $MIRROR $SUITE-updates main
deb $SECURITY_MIRROR $SUITE-security main
SOURCES
for fs in proc sys dev; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done
cp "$deb" "$root/tmp/"
before=$scratch/before.txt
in_root find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp \) -prune -o -print | LC_ALL=C sort >"$before"
in_root apt-get update -qq >"$out/apt-update.log" 2>&1 || fail "apt-get update in the chroot"
if ! in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "/tmp/$(basename "$deb")" >"$out/apt-install.log" 2>&1; then
  tail -20 "$out/apt-install.log"
  fail "apt-get install ./$(basename "$deb") in a fresh $SUITE"
fi
note "installed: $(grep -c '^Setting up ' "$out/apt-install.log") packages set up, velorin $(in_root dpkg-query -W -f='${Version}' velorin 2>/dev/null)"
phase "package installed"

# The frame, in the chroot from the installed assets and beside it from the build tree.
mkdir -p "$root/tmp/frame" "$out/frame-build"
in_root sh -c 'cd /tmp && velorin-capture --at 62000 --out /tmp/frame --quiet' >"$out/capture-installed.log" 2>&1 ||
  fail "installed velorin-capture --at 62000 (see build-release/test/capture-installed.log)"
build/bin/velorin-capture --at 62000 --out "$out/frame-build" --quiet >"$out/capture-build.log" 2>&1 ||
  fail "build tree's velorin-capture --at 62000"
frame=frame_062000.png
cp "$root/tmp/frame/$frame" "$out/frame-installed.png" 2>/dev/null || true
if [ -s "$out/frame-installed.png" ] && cmp -s "$out/frame-installed.png" "$out/frame-build/$frame"; then
  note "frame at 62000 ms: installed capture equals the build tree's byte for byte ($(stat -c %s "$out/frame-installed.png") bytes)"
else
  fail "frame at 62000 ms: the installed capture differs from the build tree's (or is missing)"
fi
phase "frames compared"

# Each tool answers from its installed place.
for tool in velorin-capture velorin-inspect velorin-bake; do
  version=$(in_root "$tool" --version 2>&1 || true)
  [ "$version" = "$tool $VELORIN_VERSION" ] || fail "$tool --version printed '$version'"
  in_root man -w "$tool" >/dev/null 2>&1 || in_root test -f "/usr/share/man/man1/$tool.1.gz" ||
    fail "no manual page for $tool"
done
in_root velorin-inspect meshes >"$out/meshes-installed.jsonl" 2>"$out/inspect.log" || fail "installed velorin-inspect meshes"
build/bin/velorin-inspect meshes >"$out/meshes-build.jsonl"
cmp -s "$out/meshes-installed.jsonl" "$out/meshes-build.jsonl" || fail "installed mesh listing differs from the build tree's"
in_root velorin-inspect frame --at 62000 >"$out/inspect-frame.jsonl" 2>>"$out/inspect.log" ||
  fail "installed velorin-inspect frame without --assets"
in_root velorin-bake --help | tr -s ' \n' ' ' | grep -q '(default demos/velorin/assets)' ||
  fail "installed velorin-bake does not default to demos/velorin/assets under the working directory"
in_root velorin-bake --out /tmp/bake --only sign --quiet >"$out/bake.log" 2>&1 || fail "installed velorin-bake --only sign"
sign=textures/Notausgang.png
if cmp -s "$root/tmp/bake/$sign" "demos/velorin/assets/$sign"; then
  note "installed baker: $sign equal to the build's"
else
  fail "installed velorin-bake: the exit sign differs from the build's or is missing"
fi
# The launcher starts the demo in the folder its assets are relative to; the menu entry and icon.
grep -q '^cd /usr/share/velorin$' "$root/usr/games/velorin" && [ -d "$root/usr/share/velorin/demos/velorin/assets" ] ||
  fail "the launcher does not start the demo where its assets are"
[ -x "$root/usr/lib/games/velorin/velorin" ] || fail "the demo is not installed"
grep -qx 'Exec=velorin' "$root/usr/share/applications/velorin.desktop" && [ -s "$root/usr/share/icons/hicolor/48x48/apps/velorin.png" ] ||
  fail "desktop entry or icon missing"
phase "tools answered"

# The installed demo as a desktop user starts it: the launcher, on a private X server whose socket
# the chroot shares; in the setup dialog the keys the whole-demo test types (windowed, "Low", 480p,
# "Test"), a lit window once loading is over, Escape: exit code 0.
TITLE="Velorin, by Korvex & Tamblin"
LIT_LUMA=24  # mean luma of a shot; the loading screen stays near black (16)
display_number=90
while [ -e "/tmp/.X$display_number-lock" ] || [ -e "/tmp/.X11-unix/X$display_number" ]; do
  display_number=$((display_number + 1))
done
Xvfb ":$display_number" -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=:$display_number
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mounted+=("$root/tmp/.X11-unix")
stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
mean_luma() {
  ffmpeg -hide_banner -i "$1" -vf signalstats,metadata=print:key=lavfi.signalstats.YAVG -f null - 2>&1 |
    sed -n 's/.*YAVG=\([0-9]*\).*/\1/p' | head -1
}
played() {
  local dialog demo luma=0 deadline
  dialog=$(timeout 60 xdotool search --sync --onlyvisible --name "^$TITLE\$" | head -1) || return 1
  note "installed demo: the setup dialog is up"
  xdotool windowfocus --sync "$dialog"
  for key in shift+Tab space shift+Tab shift+Tab Up Up shift+Tab Up Up Up Up Tab Tab Tab Tab Return; do
    xdotool key "$key"
    sleep 0.1
  done
  deadline=$((SECONDS + 60))
  while [ $SECONDS -lt $deadline ]; do
    demo=$(xdotool search --onlyvisible --name "^$TITLE\$" | grep -vx "$dialog" | head -1 || true)
    [ -n "$demo" ] && break
    sleep 1
  done
  [ -n "$demo" ] || { fail "installed demo: no demo window after Return"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$demo")"
  [ "$WIDTH" = 853 ] && [ "$HEIGHT" = 480 ] || fail "installed demo: window ${WIDTH}x$HEIGHT, not 853x480"
  deadline=$((SECONDS + 300))
  while [ $SECONDS -lt $deadline ] && [ ! -f "$out/demo-exit" ]; do
    ffmpeg -loglevel error -y -f x11grab -video_size "${WIDTH}x$HEIGHT" -i "$DISPLAY+$X,$Y" -frames:v 1 "$out/demo-playing.png"
    luma=$(mean_luma "$out/demo-playing.png")
    [ "${luma:-0}" -ge $LIT_LUMA ] && break
    sleep 3
  done
  [ "${luma:-0}" -ge $LIT_LUMA ] || { fail "installed demo: the window stayed dark (mean luma ${luma:-none})"; return 1; }
  note "installed demo: ${WIDTH}x$HEIGHT window lit (mean luma $luma, build-release/test/demo-playing.png)"
  xdotool windowfocus --sync "$demo" key Escape
}
rm -f "$out/demo-exit"
(
  code=0
  in_root env DISPLAY="$DISPLAY" MESA_GL_VERSION_OVERRIDE=4.6COMPAT MESA_GLSL_VERSION_OVERRIDE=460 SDL_AUDIODRIVER=dummy \
    velorin >"$out/demo.log" 2>&1 || code=$?
  echo $code >"$out/demo-exit"
) &
demo_runner=$!
if played; then
  deadline=$((SECONDS + 60))
  while [ ! -f "$out/demo-exit" ] && [ $SECONDS -lt $deadline ]; do sleep 1; done
  code=$(cat "$out/demo-exit" 2>/dev/null || echo "still running")
  [ "$code" = 0 ] || fail "installed demo: exit code $code after Escape, not 0"
  note "installed demo: Escape ended it with exit code $code"
else
  [ -f "$out/demo-exit" ] && note "installed demo ended early: exit code $(cat "$out/demo-exit"), see build-release/test/demo.log"
  fail "installed demo: launcher, dialog or demo window missing (see build-release/test/demo.log)"
fi
# Whatever is left of it: the chroot's processes of the demo end before the package goes.
stop_demo() {
  local pid
  for pid in $(pgrep -x velorin || true); do
    if [ "$(readlink "/proc/$pid/root")" = "$root" ]; then kill "$pid" || true; fi
  done
}
[ -f "$out/demo-exit" ] || stop_demo
wait "$demo_runner" 2>/dev/null || true
stop_xvfb
unset DISPLAY
phase "installed demo played"

# Removal leaves nothing: no file of the package, nothing under /usr/share/velorin, and the tree as
# it was before the install but for the dependencies apt-get pulled in.
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q velorin >"$out/apt-remove.log" 2>&1 || fail "apt-get remove velorin"
listed=$(in_root dpkg -L velorin 2>/dev/null | grep -v '^/\.$' || true)
[ -z "$listed" ] || fail "dpkg -L velorin still lists: $(head -3 <<<"$listed" | tr '\n' ' ')"
status=$(in_root dpkg-query -W -f='${db:Status-Status}' velorin 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] || fail "velorin is '$status' after apt-get remove, not 'not-installed'"
[ ! -e "$root/usr/share/velorin" ] || fail "/usr/share/velorin is still there: $(find "$root/usr/share/velorin" | head -3 | tr '\n' ' ')"
left=0
while read -r path; do
  path=${path#.}
  [ -n "$path" ] && [ "$path" != / ] || continue
  if [ -e "$root$path" ] || [ -L "$root$path" ]; then
    # A folder that was there before, or that another package holds too (the icon theme's).
    [ -d "$root$path" ] && grep -qx "$path" "$before" && continue
    [ -d "$root$path" ] && in_root dpkg-query -S "$path" >/dev/null 2>&1 && continue
    echo "$path" >>"$out/left-behind.txt"
    left=$((left + 1))
  fi
done < <(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's,/$,,')
if [ $left = 0 ]; then
  note "removed: dpkg -L empty, status $status, no path of the package left"
else
  fail "$left paths of the package left after removal (build-release/test/left-behind.txt)"
fi
phase "package removed"

# --- 3. Windows zips ---------------------------------------------------------------------------
for arch in x86_64 i686; do
  (
    . scripts/lib/windows-arch.sh --arch "$arch"
    zip_name=$(basename "$ZIP")
    [ -f "$release/$zip_name" ] || { echo "missing $zip_name"; exit 1; }
    sum=$(cd "$release" && sha256sum "$zip_name")
    passed=$BUILD_DIR/wine-run/passed-zip.sha256
    if [ -f "$passed" ] && [ "$(cat "$passed")" = "$sum" ]; then
      echo "$zip_name: the zip scripts/test-windows.sh --arch $arch unpacked into an empty folder and played under Wine ($WINDOWS_NAME): exit 0 after Escape"
    else
      echo "$zip_name: not yet played; scripts/test-windows.sh --arch $arch"
      scripts/test-windows.sh --arch "$arch" >"$out/test-windows-$arch.log" 2>&1 || { tail -5 "$out/test-windows-$arch.log"; exit 1; }
      # The zip it rebuilt and played must be the release's (the same sources give the same zip).
      [ "$(cat "$passed")" = "$sum" ] || { echo "$zip_name is not the zip test-windows.sh played: make the release again"; exit 1; }
      echo "$zip_name: unpacked into an empty folder and played under Wine ($WINDOWS_NAME): exit 0 after Escape"
    fi
  ) >"$out/windows-$arch.txt" 2>&1 || fail "$(tail -1 "$out/windows-$arch.txt")"
  note "$(tail -1 "$out/windows-$arch.txt")"
done
phase "Windows zips"

if [ $failures -gt 0 ]; then
  echo "test-release: $failures check(s) failed" >&2
  exit 1
fi
echo "test-release: all checks passed"
