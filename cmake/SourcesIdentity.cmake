# Names one build of some code: a header defining a macro as a digest of the
# code's sources (paths relative to the source tree) and of the settings it is
# built with. The header is rewritten only when the digest changes, so an
# unchanged build compiles nothing again.
#
# Included, it defines
#   tessary_sources_identity(<target> <macro> <header> <file>...)
# which makes the header <generated>/<header> for the target's sources.
# Run as a script, it writes one header:
#   cmake -DROOT=<source dir> -DOUT=<header> -DNAME=<macro> -DFILES=<file;...> -DSETTINGS=<text>
#         -P SourcesIdentity.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  set(text "${SETTINGS}\n")
  list(SORT FILES)
  foreach(file IN LISTS FILES)
    file(SHA256 "${file}" digest)
    file(RELATIVE_PATH name "${ROOT}" "${file}")
    string(APPEND text "${name} ${digest}\n")
  endforeach()
  string(SHA256 identity "${text}")
  get_filename_component(folder "${OUT}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(WRITE "${OUT}.new" "// Made by cmake/SourcesIdentity.cmake.\n#define ${NAME} \"${identity}\"\n")
  file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUT}.new")
  return()
endif()

set(TESSARY_SOURCES_IDENTITY_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(tessary_sources_identity target macro header)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${header})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DOUT=${out} -DNAME=${macro} "-DFILES=${ARGN}"
            "-DSETTINGS=${PROJECT_VERSION} ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_BUILD_TYPE} seed:${TESSARY_TABLE_KEY_SEED}"
            -P ${TESSARY_SOURCES_IDENTITY_SCRIPT}
    DEPENDS ${ARGN} ${TESSARY_SOURCES_IDENTITY_SCRIPT}
    COMMENT "Naming this build of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()
