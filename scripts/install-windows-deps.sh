#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its Wine tests need, only those that are
# missing: the mingw-w64 cross compiler (posix threads), GoogleTest's sources, Wine, zip, and the X
# tools that drive the program under Xvfb.
set -euo pipefail

PACKAGES=(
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

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install-windows-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
