# The tools' header-only libraries (CLI11 for the command line, nlohmann/json for the JSON they
# write) serve a cross build from the build machine's copies. Their own package configurations
# would add the host's whole include folder, whose C library headers would shadow the target's;
# instead find_package meets configurations that see the libraries' own folders alone, through a
# folder of links in the build tree.
set(VELORIN_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VELORIN_HOST_HEADERS})

# velorin_host_header_library(PACKAGE TARGET FOLDER PROBE): FOLDER under /usr/include (found by its
# header PROBE) becomes the imported TARGET of find_package(PACKAGE), with the host's version.
function(velorin_host_header_library package target folder probe)
  find_path(host_dir_${package} ${folder}/${probe} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(CREATE_LINK ${host_dir_${package}}/${folder} ${VELORIN_HOST_HEADERS}/${folder} SYMBOLIC)
  set(config_dir ${CMAKE_BINARY_DIR}/host-${package})
  file(WRITE ${config_dir}/${package}Config.cmake "
if(NOT TARGET ${target})
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${VELORIN_HOST_HEADERS})
endif()
")
  set(${package}_DIR ${config_dir} CACHE PATH "" FORCE)
endfunction()

velorin_host_header_library(CLI11 CLI11::CLI11 CLI CLI.hpp)
velorin_host_header_library(nlohmann_json nlohmann_json::nlohmann_json nlohmann json.hpp)
# The JSON library is asked for by major version: its version file, arch-independent, carries over.
find_file(VELORIN_HOST_JSON_VERSION nlohmann_jsonConfigVersion.cmake PATHS /usr/share/cmake/nlohmann_json
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${VELORIN_HOST_JSON_VERSION} DESTINATION ${CMAKE_BINARY_DIR}/host-nlohmann_json)
