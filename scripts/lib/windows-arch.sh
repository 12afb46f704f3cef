# What a Windows build of one processor is called and where it lives. Sourced by build-windows.sh
# and test-windows.sh with their arguments: an optional leading "--arch x86_64|i686" (default
# x86_64) is read, and ARCH_ARGS says how many arguments it took.
. scripts/lib/version.sh
ARCH=x86_64
ARCH_ARGS=0
if [ "${1:-}" = --arch ]; then
  ARCH=${2:-}
  ARCH_ARGS=2
fi
case "$ARCH" in
  x86_64)
    BUILD_DIR=build-windows
    WINDOWS_NAME="64-bit Windows"
    ZIP_ARCH=x64
    DEPS_SET=windows
    ;;
  i686)
    BUILD_DIR=build-windows-i686
    WINDOWS_NAME="32-bit Windows"
    ZIP_ARCH=x86
    DEPS_SET=windows
    ;;
  *)
    echo "usage: $0 [--arch x86_64|i686] ..." >&2
    exit 2
    ;;
esac
ZIP=$BUILD_DIR/velorin-$VELORIN_VERSION-windows-$ZIP_ARCH.zip
