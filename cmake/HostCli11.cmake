# The tools' command-line library (CLI11) is header-only, so the build machine's copy serves a cross
# build. Its own package configuration would add the host's whole include folder, whose C library
# headers would shadow the target's; instead find_package(CLI11) meets a configuration that sees
# the CLI/ folder alone, through a folder of its own in the build tree.
find_path(VELORIN_HOST_CLI11_DIR CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(VELORIN_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VELORIN_HOST_HEADERS})
file(CREATE_LINK ${VELORIN_HOST_CLI11_DIR}/CLI ${VELORIN_HOST_HEADERS}/CLI SYMBOLIC)
file(WRITE ${CMAKE_BINARY_DIR}/host-cli11/CLI11Config.cmake "
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${VELORIN_HOST_HEADERS})
endif()
")
set(CLI11_DIR ${CMAKE_BINARY_DIR}/host-cli11 CACHE PATH "" FORCE)
