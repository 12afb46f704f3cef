#!/usr/bin/env bash
# The Debian package velorin_VERSION_amd64.deb from the native build's programs and the baked
# assets (build/ and demos/velorin/assets as the build left them; nothing is rebuilt here):
#   scripts/build-deb.sh OUT_DIR
# Layout: the demo in /usr/lib/games/velorin/ behind the launcher /usr/games/velorin (the demo reads
# its assets relative to its working directory, so the launcher starts it in /usr/share/velorin);
# the tools in /usr/bin, where they find /usr/share/velorin/demos/velorin/assets without --assets;
# a desktop entry and the drawn icon; manual pages (the tools' from their --help through help2man);
# dependencies from dpkg-shlibdeps plus what the programs load at run time. lintian checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/version.sh
out=${1:?usage: scripts/build-deb.sh OUT_DIR}
MAINTAINER=${VELORIN_MAINTAINER:-Korvex & Tamblin <velorin@korvex-tamblin.example>}
TOOLS=(velorin-capture velorin-inspect velorin-bake)
declare -A SUMMARY=(
  [velorin-capture]="render frames and videos of the Velorin demo without a window"
  [velorin-inspect]="print the meshes, timeline and draw lists of the Velorin demo"
  [velorin-bake]="generate the assets the Velorin demo reads"
)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the GL and EGL dispatch libraries and
# Mesa's drivers (SDL opens them for the window or the offscreen context), the baker's font.
RUNTIME_DEPENDS="libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core"

for program in velorin "${TOOLS[@]}"; do
  [ -x "build/bin/$program" ] || { echo "build-deb: build/bin/$program is missing: build it first" >&2; exit 1; }
done
[ -f demos/velorin/assets/velorin4.mp3 ] || { echo "build-deb: no baked assets in demos/velorin/assets" >&2; exit 1; }

# Dates from the last commit, so that the same sources give the same package.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
umask 022
work=build/package-deb
root=$work/root
rm -rf "$work"
mkdir -p "$root/DEBIAN" "$out"

install_dir() { mkdir -p "$root/$1"; }
install_dir usr/lib/games/velorin
install_dir usr/games
install_dir usr/bin
strip_to() { strip --remove-section=.comment --remove-section=.note -o "$2" "$1"; chmod 0755 "$2"; }
strip_to build/bin/velorin "$root/usr/lib/games/velorin/velorin"
install -m 0755 packaging/debian/velorin.sh "$root/usr/games/velorin"
for tool in "${TOOLS[@]}"; do strip_to "build/bin/$tool" "$root/usr/bin/$tool"; done

install_dir usr/share/velorin/demos/velorin
cp -r demos/velorin/assets "$root/usr/share/velorin/demos/velorin/assets"
find "$root/usr/share/velorin" -type f -exec chmod 0644 {} +

install_dir usr/share/applications
install -m 0644 packaging/debian/velorin.desktop "$root/usr/share/applications/velorin.desktop"
python3 packaging/make_icon.py "$work/icon"
for png in "$work"/icon/velorin-*.png; do
  size=$(basename "$png" .png)
  size=${size#velorin-}
  install_dir "usr/share/icons/hicolor/${size}x$size/apps"
  install -m 0644 "$png" "$root/usr/share/icons/hicolor/${size}x$size/apps/velorin.png"
done

# Manual pages, compressed as Debian keeps them (no name or time stamp in the gzip header).
date_text=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)
install_dir usr/share/man/man6
install_dir usr/share/man/man1
sed "s/@VERSION@/$VELORIN_VERSION/; s/@DATE@/$date_text/" packaging/debian/velorin.6 | gzip -9n >"$root/usr/share/man/man6/velorin.6.gz"
# help2man runs the staged programs, which see the installed layout (the baker's default folder).
for tool in "${TOOLS[@]}"; do
  help2man --no-info --section=1 --source="velorin $VELORIN_VERSION" --name="${SUMMARY[$tool]}" \
    "$root/usr/bin/$tool" | gzip -9n >"$root/usr/share/man/man1/$tool.1.gz"
done

# The copyright note and the changelog (CHANGELOG.md in Debian's format: one entry per version).
install_dir usr/share/doc/velorin
install_dir usr/share/lintian/overrides
install -m 0644 packaging/debian/lintian-overrides "$root/usr/share/lintian/overrides/velorin"
sed "s/@MAINTAINER@/${MAINTAINER//&/\\&}/" packaging/debian/copyright >"$root/usr/share/doc/velorin/copyright"
scripts/lib/debian-changelog.sh CHANGELOG.md "$MAINTAINER" | gzip -9n >"$root/usr/share/doc/velorin/changelog.gz"

# Dependencies of the ELF files, through a scratch source folder (dpkg-shlibdeps reads debian/control).
mkdir -p "$work/src/debian"
printf 'Source: velorin\n\nPackage: velorin\nArchitecture: amd64\n' >"$work/src/debian/control"
elf=("$root/usr/lib/games/velorin/velorin")
for tool in "${TOOLS[@]}"; do elf+=("$root/usr/bin/$tool"); done
for i in "${!elf[@]}"; do elf[$i]=$(realpath "${elf[$i]}"); done
shlibs=$(cd "$work/src" && dpkg-shlibdeps -O "${elf[@]}" | sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { echo "build-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

# The maintainer's name holds "&", which sed would read as the matched text.
maintainer_text=${MAINTAINER//&/\\&}
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$VELORIN_VERSION/" -e "s/@MAINTAINER@/$maintainer_text/" -e "s/@INSTALLED_SIZE@/$size/" \
  -e "s/@DEPENDS@/$shlibs, $RUNTIME_DEPENDS/" packaging/debian/control.in >"$root/DEBIAN/control"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

deb=$out/velorin_${VELORIN_VERSION}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "build-deb: $(du -h "$deb" | cut -f1) in $deb"
