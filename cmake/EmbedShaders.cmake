# Embeds every src/shaders/*.glsl (files under lib/ only through includes) into the library as
# NUL-terminated strings. `#include "lib/x.glsl"` lines are expanded at build time, so GLSL shared by
# several sources is written once, and limits shared with C++ (MAX_LIGHTS from kMaxLights) are
# defined after each #version line.
if(CMAKE_CROSSCOMPILING)
  # The embedder runs during the build, so a cross build borrows the one a native build made.
  set(VELORIN_HOST_TOOLS "" CACHE PATH "host/ folder of a native build (holds velorin_embed_shaders)")
  find_program(VELORIN_HOST_EMBED_SHADERS velorin_embed_shaders PATHS ${VELORIN_HOST_TOOLS} NO_DEFAULT_PATH REQUIRED)
  add_executable(velorin_embed_shaders IMPORTED)
  set_target_properties(velorin_embed_shaders PROPERTIES IMPORTED_LOCATION ${VELORIN_HOST_EMBED_SHADERS})
else()
  add_executable(velorin_embed_shaders ${CMAKE_SOURCE_DIR}/cmake/embed_shaders.cpp)
  set_target_properties(velorin_embed_shaders PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/host)
  # The limits the sources share with C++ (MAX_LIGHTS) come from the C++ headers themselves.
  target_include_directories(velorin_embed_shaders PRIVATE ${CMAKE_SOURCE_DIR}/src)
endif()

function(velorin_embed_shaders out_var shader_dir)
  file(GLOB shader_files CONFIGURE_DEPENDS ${shader_dir}/*.glsl)
  file(GLOB_RECURSE shader_all CONFIGURE_DEPENDS ${shader_dir}/*.glsl)
  set(out_cpp ${CMAKE_BINARY_DIR}/generated/shaders/embedded_shaders_table.cpp)
  # The browser build embeds the same sources in OpenGL ES's dialect.
  set(dialect)
  if(EMSCRIPTEN)
    set(dialect --web)
  endif()
  add_custom_command(
    OUTPUT ${out_cpp}
    COMMAND velorin_embed_shaders ${shader_dir} ${out_cpp} ${dialect}
    DEPENDS velorin_embed_shaders ${shader_all}
    COMMENT "Embedding GLSL sources"
    VERBATIM)
  set(${out_var} ${out_cpp} PARENT_SCOPE)
endfunction()
