# Cross build for 32-bit Windows with Debian's mingw-w64 (posix threads model).
#   cmake -S . -B build-windows-i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
#         -DVELORIN_HOST_TOOLS=build/host
# Floating-point arithmetic in SSE2 registers, as on x86_64: the x87 unit's 80-bit intermediates
# would round the procedural meshes differently from the other builds, whose mesh listings this
# one must match bit for bit. Any processor since the Pentium 4 has SSE2.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VELORIN_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
