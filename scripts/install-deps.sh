#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   scripts/install-deps.sh         what building and playing need (./run.sh)
#   scripts/install-deps.sh test    that and the test tools (./test.sh, CI, the scripts in scripts/)
#   scripts/install-deps.sh windows that, and the Windows cross builds (64- and 32-bit) with their
#                                   tests under Wine
#   scripts/install-deps.sh release that, and what making and testing the release takes
#   scripts/install-deps.sh web     that (build and test), and the browser build with its tests
set -euo pipefail

# Building the program, the tools and the assets, and playing the demo.
BUILD_PACKAGES=(
  cmake
  ninja-build
  g++
  pkg-config
  ccache
  libsdl2-dev
  libsdl2-mixer-dev
  libgtk-3-dev
  libstb-dev
  libcli11-dev
  nlohmann-json3-dev
  libgl-dev
  libegl-dev
  libgl1-mesa-dri
  libegl-mesa0
  libmp3lame-dev
  fonts-dejavu-core
)

# The tests, benchmarks, window tests under a private X server, video captures, sanitizer and
# fuzz builds, the three-node batch cluster the render-farm test starts in network namespaces of its
# own (iproute2), python3 for the namespace script the structure tests run and the performance
# comparison (scripts/perf-compare.sh reads the capture reports), and the Khronos reference GLSL
# compiler that checks every shader the demo sends (tests/demo/reference_compiler_test.cpp). The
# compiler runtime comes through its unversioned package, which follows the release's default clang.
TEST_PACKAGES=(
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libmpg123-dev
  libx11-dev
  xvfb
  xauth
  xdotool
  openbox
  x11-utils
  ffmpeg
  clang
  clang-format
  python3
  libclang-rt-dev
  slurm-wlm
  munge
  iproute2
  glslang-tools
)

# The Windows packages and their tests under Wine (scripts/build-windows.sh, scripts/test-windows.sh),
# beside the build and test tools: the mingw-w64 cross compilers with posix threads for 64-bit and
# 32-bit Windows, GoogleTest's sources, Wine for both (the 32-bit side, with the 32-bit Mesa it
# draws through, from the i386 architecture), zip, and python3 for the icon the executables carry.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev
  g++-mingw-w64-i686-posix
  binutils-mingw-w64-i686
  mingw-w64-i686-dev
  googletest
  wine
  wine64
  wine32:i386
  libgl1:i386
  libgl1-mesa-dri:i386
  libxrandr2:i386
  libgl1
  libxrandr2
  zip
  unzip
  python3
)

# The release (scripts/release.sh, scripts/test-release.sh): the Debian package's tools (its
# dependencies, manual pages from the tools' help, its checks) and a fresh Debian to install it in.
RELEASE_PACKAGES=(
  dpkg-dev
  fakeroot
  help2man
  lintian
  debootstrap
)

# The browser build and its tests (scripts/build-web.sh, scripts/test-web.sh): the WebAssembly
# compiler (its JavaScript optimiser runs on node with Debian's node-acorn), the reference GLSL
# compiler for the OpenGL ES texts, and a browser that the tests drive headless. npm comes with
# node; Debian's own package is taken only where no npm is on the path (a node from elsewhere brings
# its own and conflicts with Debian's).
WEB_PACKAGES=(
  emscripten
  nodejs
  chromium
  glslang-tools
)
command -v npm >/dev/null || WEB_PACKAGES+=(npm)

case "${1:-build}" in
  build) wanted=("${BUILD_PACKAGES[@]}") ;;
  test) wanted=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  windows) wanted=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}") ;;
  release) wanted=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}") ;;
  web) wanted=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}") ;;
  *) echo "usage: $0 [build|test|windows|release|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  # A name without an architecture lists one line per architecture installed (libgl1-mesa-dri
  # beside libgl1-mesa-dri:i386).
  dpkg-query -W -f='${db:Status-Status}\n' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: missing ${missing[*]}; run this as root or install sudo" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Packages of another architecture (wine32:i386) need it known to dpkg before the update.
for p in "${missing[@]}"; do
  case "$p" in
    *:*)
      arch=${p#*:}
      if [ "$arch" != "$(dpkg --print-architecture)" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        "${SUDO[@]}" dpkg --add-architecture "$arch"
      fi
      ;;
  esac
done
"${SUDO[@]}" apt-get update -qq

# Releases before the unversioned compiler-runtime package have only libclang-rt-N-dev: take N
# from the clang package's own dependency (clang -> clang-N).
for i in "${!missing[@]}"; do
  if [ "${missing[$i]}" = libclang-rt-dev ] && ! apt-cache show libclang-rt-dev >/dev/null 2>&1; then
    version=$(apt-cache depends clang | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n1)
    missing[$i]=libclang-rt-${version}-dev
  fi
done

echo "install-deps: installing ${missing[*]}"
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
