#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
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
  openbox
  libx11-dev
  x11-utils
  libmp3lame-dev
  libmpg123-dev
  fonts-dejavu-core
  ffmpeg
  clang
  libclang-rt-14-dev
)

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
