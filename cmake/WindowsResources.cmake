# The resources every Windows executable carries: the program's icon (drawn by
# packaging/make_icon.py) and a version resource with the project's version, which Explorer shows
# in the file's properties.
#   velorin_windows_resources(target "File description")
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VELORIN_ICON_DIR ${CMAKE_BINARY_DIR}/icon)
set(VELORIN_ICON_FILE ${VELORIN_ICON_DIR}/velorin.ico)
add_custom_command(
  OUTPUT ${VELORIN_ICON_FILE}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/packaging/make_icon.py ${VELORIN_ICON_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/make_icon.py
  COMMENT "Drawing the program's icon"
  VERBATIM)
add_custom_target(velorin_icon DEPENDS ${VELORIN_ICON_FILE})

function(velorin_windows_resources target description)
  set(VELORIN_RC_FILE_NAME ${target}.exe)
  set(VELORIN_RC_DESCRIPTION ${description})
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${VELORIN_ICON_FILE})
  add_dependencies(${target} velorin_icon)
endfunction()
