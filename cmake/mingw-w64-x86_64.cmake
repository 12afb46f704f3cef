# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads model).
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DVELORIN_HOST_TOOLS=build/host
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELORIN_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
