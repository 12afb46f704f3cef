# Embeds every src/shaders/*.glsl (files under lib/ only through includes) into the library as
# NUL-terminated strings. `#include "lib/x.glsl"` lines are expanded at build time, so GLSL shared by
# several sources is written once, and limits shared with C++ (MAX_LIGHTS from kMaxLights) are
# defined after each #version line.
add_executable(velorin_embed_shaders ${CMAKE_SOURCE_DIR}/cmake/embed_shaders.cpp)
set_target_properties(velorin_embed_shaders PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/host)
# The limits the sources share with C++ (MAX_LIGHTS) come from the C++ headers themselves.
target_include_directories(velorin_embed_shaders PRIVATE ${CMAKE_SOURCE_DIR}/src)

function(velorin_embed_shaders out_var shader_dir)
  file(GLOB shader_files CONFIGURE_DEPENDS ${shader_dir}/*.glsl)
  file(GLOB_RECURSE shader_all CONFIGURE_DEPENDS ${shader_dir}/*.glsl)
  set(out_cpp ${CMAKE_BINARY_DIR}/generated/shaders/embedded_shaders_table.cpp)
  add_custom_command(
    OUTPUT ${out_cpp}
    COMMAND velorin_embed_shaders ${shader_dir} ${out_cpp}
    DEPENDS velorin_embed_shaders ${shader_all}
    COMMENT "Embedding GLSL sources"
    VERBATIM)
  set(${out_var} ${out_cpp} PARENT_SCOPE)
endfunction()
