# What both Windows toolchains share (Debian's mingw-w64, posix threads model); the toolchain
# file of each processor sets VELORIN_MINGW_PREFIX and CMAKE_SYSTEM_PROCESSOR, then includes this.
# The executables link libgcc, libstdc++ and winpthread statically, so they need no DLL beyond the
# ones every Windows installation has.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${VELORIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELORIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VELORIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELORIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test discovery and ctest start the cross-built executables through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
