#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   scripts/install-deps.sh           the Linux build and its tests
#   scripts/install-deps.sh windows   the Windows cross build and its tests under Wine
set -euo pipefail

PACKAGES=(
  cmake
  ninja-build
  g++
  pkg-config
  ccache
  libsdl2-dev
  libsdl2-mixer-dev
  libgtk-3-dev
  libstb-dev
  libgl-dev
  libegl-dev
  libgl1-mesa-dri
  libegl-mesa0
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  xvfb
  xauth
  xdotool
  libx11-dev
  x11-utils
  libmp3lame-dev
  libmpg123-dev
  fonts-dejavu-core
  ffmpeg
  clang
  libclang-rt-14-dev
)

# The mingw-w64 cross compiler (posix threads), GoogleTest's sources, Wine, zip, and the X tools that
# drive the program under Xvfb.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev
  googletest
  wine
  wine64
  libgl1
  libxrandr2
  zip
  unzip
  xvfb
  xauth
  xdotool
  x11-utils
  ffmpeg
)
[ "${1:-}" = windows ] && PACKAGES=("${WINDOWS_PACKAGES[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
