# The project's version, as CMakeLists.txt's project() line states it (the one place it is written).
# Sourced by the packaging scripts, from the source tree's top folder: VELORIN_VERSION=1.2.3.
VELORIN_VERSION=$(sed -n 's/^project(velorin VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
if [ -z "$VELORIN_VERSION" ]; then
  echo "no version in CMakeLists.txt's project() line" >&2
  exit 1
fi
