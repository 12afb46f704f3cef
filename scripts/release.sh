#!/usr/bin/env bash
# Builds every artefact of a release into build-release/ (emptied first):
#   velorin-VERSION-windows-x64.zip   64-bit Windows (scripts/build-windows.sh)
#   velorin-VERSION-windows-x86.zip   32-bit Windows (scripts/build-windows.sh --arch i686)
#   velorin_VERSION_amd64.deb         Debian package (scripts/build-deb.sh)
#   velorin-VERSION-web.zip           the static site of the browser build (scripts/build-web.sh)
#   SHA256SUMS                        their checksums (sha256sum -c SHA256SUMS in the folder)
# The version comes from CMakeLists.txt's project() line. It reuses the build trees that ./test.sh
# and scripts/test-windows.sh leave (build/, build-windows/, build-windows-i686/): what is up to
# date there is not built again, so in CI the release adds only its packaging.
# scripts/test-release.sh then tests the artefacts.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/version.sh
scripts/install-deps.sh release
JOBS=${JOBS:-2}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
release=build-release
started=$SECONDS

# The native programs and assets the package holds (and the host tools the cross builds run).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$JOBS" --target velorin velorin-capture velorin-inspect velorin-bake velorin_assets

rm -rf "$release"
mkdir -p "$release"
for arch in x86_64 i686; do
  scripts/build-windows.sh --arch "$arch"
  (. scripts/lib/windows-arch.sh --arch "$arch" && cp "$ZIP" "$release/")
done
scripts/build-deb.sh "$release"

# The browser build's static site, as one folder a web host serves as it stands. Its files carry the
# last commit's date, as the Windows zips do, so the same tree gives the same zip.
scripts/build-web.sh
web_zip=$PWD/$release/velorin-$VELORIN_VERSION-web.zip
epoch=$(git log -1 --format=%ct)
rm -rf build-web/package && mkdir -p build-web/package && cp -rL build-web/site build-web/package/velorin-web
find build-web/package -exec touch -h -d "@$epoch" {} +
(cd build-web/package && find velorin-web | LC_ALL=C sort | TZ=UTC zip -q -X -9 "$web_zip" -@)
rm -rf build-web/package

(cd "$release" && sha256sum -- *.zip *.deb >SHA256SUMS)
echo "release $VELORIN_VERSION in $release/ ($((SECONDS - started)) s):"
(cd "$release" && ls -l --block-size=K -- * | awk '{ print "  " $5 "  " $9 }')
