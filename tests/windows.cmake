# Windows build: one test program of the tests that need no OpenGL context and no POSIX process
# control (math, geometry, timeline, the driver's loop and configuration, the neutral platform
# pieces), together with the tests of the Win32 backend under tests/platform/win32/ (the worker
# threads behind texture generation among them). It runs
# under Wine on the build machine (scripts/test-windows.sh).
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB windows_test_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/math/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/timeline/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/geometry/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/win32/*.cpp)
# These need the offscreen GL context of the Linux build.
list(REMOVE_ITEM windows_test_sources ${CMAKE_CURRENT_SOURCE_DIR}/geometry/mesh_upload_test.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/app/missing_entry_point_test.cpp)
list(APPEND windows_test_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/runtime_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/worker_group_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/setup_layout_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/window_placement_test.cpp
  ${CMAKE_SOURCE_DIR}/tools/inspect/inspect_cli.cpp
  ${CMAKE_SOURCE_DIR}/tools/inspect/inspect_meshes.cpp
  ${CMAKE_SOURCE_DIR}/tools/inspect/inspect_timeline.cpp)

add_executable(test_win32 ${windows_test_sources})
set_target_properties(test_win32 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_include_directories(test_win32 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tools/inspect)
target_compile_definitions(test_win32 PRIVATE VELORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                              VELORIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
target_link_libraries(test_win32 PRIVATE velorin_app velorin_tool_cli gtest gmock gtest_main)
# One process for the whole set: starting Wine once per test would cost more than the tests.
add_test(NAME win32_units COMMAND test_win32)

# For the end-to-end run under Wine: reads the controls of the running demo's windows.
add_executable(velorin-window-probe ${CMAKE_CURRENT_SOURCE_DIR}/platform/win32/probe/window_probe.cpp)
