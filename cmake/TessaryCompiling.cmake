# How the project is compiled and linked: a compiler cache, a fast linker and
# the amount of debug information. None of it changes what the programs do; it
# makes a build from a fresh clone quicker.

# tessary_build_note(<topic> <text>): says <text> on the first configuration
# that finds it so, not again on later ones until it changes.
function(tessary_build_note topic text)
  if(NOT "${TESSARY_NOTED_${topic}}" STREQUAL "${text}")
    if(NOT text STREQUAL "")
      message(NOTICE "${text}")
    endif()
    set(TESSARY_NOTED_${topic} "${text}" CACHE INTERNAL "")
  endif()
endfunction()

# The compiler cache. Its folder lives outside the clone (ccache's own default,
# or CCACHE_DIR), so a fresh clone still finds what an earlier one compiled:
# paths under the source tree are hashed relative to the build folder, and the
# build folder's own path is left out of the hash.
option(TESSARY_CCACHE "Compile through ccache when it is installed" ON)
set(ccache_note "")
if(TESSARY_CCACHE)
  find_program(TESSARY_CCACHE_PROGRAM ccache)
  find_program(TESSARY_ENV_PROGRAM env)
  if(TESSARY_CCACHE_PROGRAM AND TESSARY_ENV_PROGRAM)
    set(launcher ${TESSARY_ENV_PROGRAM}
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      # What a precompiled header needs to be cached (the test programs use them).
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${TESSARY_CCACHE_PROGRAM})
    # ccache stops every compile when it cannot use its folder (not writable,
    # not a folder): one small compile through it says whether it can.
    set(probe_dir ${PROJECT_BINARY_DIR}/CMakeFiles/ccache-probe)
    file(WRITE ${probe_dir}/probe.cpp "int tessary_ccache_probe() { return 0; }\n")
    execute_process(COMMAND ${launcher} ${CMAKE_CXX_COMPILER} -c probe.cpp -o probe.o
      WORKING_DIRECTORY ${probe_dir}
      RESULT_VARIABLE probe_status ERROR_VARIABLE probe_error OUTPUT_QUIET)
    if(probe_status EQUAL 0)
      # Plain variables: they stand before any launcher given in the cache or
      # the environment, which would lack the settings above.
      set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
      set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    else()
      string(STRIP "${probe_error}" probe_error)
      set(ccache_note "ccache cannot compile with its cache (${probe_error}): compiling without it, so nothing is kept for the next build")
    endif()
  else()
    set(ccache_note "ccache is not installed (scripts/install-deps installs it): compiling without a compiler cache, so every build compiles everything")
  endif()
endif()
tessary_build_note(ccache "${ccache_note}")

# The linker: mold, else lld, else the compiler's own. Linking the test
# programs with debug information is a large part of a build.
option(TESSARY_FAST_LINKER "Link with mold or lld when one is installed" ON)
if(TESSARY_FAST_LINKER AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckCXXSourceCompiles)
  foreach(linker mold lld)
    find_program(TESSARY_LINKER_${linker} NAMES ${linker} ld.${linker})
    if(TESSARY_LINKER_${linker})
      set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=${linker})
      check_cxx_source_compiles("int main() { return 0; }" TESSARY_LINKS_WITH_${linker})
      unset(CMAKE_REQUIRED_LINK_OPTIONS)
      if(TESSARY_LINKS_WITH_${linker})
        add_link_options(-fuse-ld=${linker})
        set(TESSARY_LINKER ${linker})
        break()
      endif()
    endif()
  endforeach()
  if(TESSARY_LINKER STREQUAL "mold")
    tessary_build_note(linker "")
  elseif(TESSARY_LINKER)
    tessary_build_note(linker "mold is not installed or does not link here (scripts/install-deps installs it): linking with ${TESSARY_LINKER}, which is slower")
  else()
    tessary_build_note(linker "neither mold nor lld links here (scripts/install-deps installs mold): linking with the compiler's own linker, which is much slower")
  endif()
endif()

# Debug information: full, or lines only (function names and source lines in
# a backtrace, no variables), which compiles and links in about two thirds of
# the time. The test script builds with lines.
set(TESSARY_DEBUG_INFO full CACHE STRING "Debug information of builds that have any: full or lines")
set_property(CACHE TESSARY_DEBUG_INFO PROPERTY STRINGS full lines)
if(TESSARY_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
elseif(NOT TESSARY_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "TESSARY_DEBUG_INFO is full or lines, not '${TESSARY_DEBUG_INFO}'")
endif()
