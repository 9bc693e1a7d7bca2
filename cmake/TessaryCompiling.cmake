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

# Debug information: lines only (function names and source lines in a
# backtrace, no variables), which compiles and links in about two thirds of
# the time of full. Every build folder compiles with the same flags by
# default, so build/ and build-test/ share what the compiler cache keeps;
# full is there for a debugger session.
set(TESSARY_DEBUG_INFO lines CACHE STRING "Debug information of builds that have any: lines or full")
set_property(CACHE TESSARY_DEBUG_INFO PROPERTY STRINGS full lines)
if(TESSARY_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
elseif(NOT TESSARY_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "TESSARY_DEBUG_INFO is full or lines, not '${TESSARY_DEBUG_INFO}'")
endif()

# Unity batches: the components and test programs compile their files a few
# at a time
# as one file each, so that the project's headers they share are parsed once
# per batch instead of once per file. A batch file of the build folder
# includes its members by their paths under the source tree, through the
# source tree's include folder, so it reads the same in every clone and build
# folder and the compiler cache serves them all; it is rewritten only when its
# members change, so a new configuration compiles nothing again. The files of
# cmake/UnityAlone.cmake, and those with compile settings of their own,
# compile alone. The tool and its parts take objects from the components'
# archives one by one, as they need them: a batch holds files that the same
# of those programs take (cmake/ToolLinkedFiles.cmake), so that none of them
# takes a file, or a library, it did not take before. The test programs'
# files compile in batches too.
option(TESSARY_UNITY_BUILD "Compile the components in batches of files" ON)
set(TESSARY_UNITY_BATCH 8 CACHE STRING "Files in one batch of a component")
if(NOT TESSARY_UNITY_BATCH MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "TESSARY_UNITY_BATCH is a number of files, not '${TESSARY_UNITY_BATCH}'")
endif()

# tessary_unity(<target>): <target>'s C++ files in batches, made by
# tessary_make_unity_batches once every target and its files' settings are known.
function(tessary_unity target)
  set_property(GLOBAL APPEND PROPERTY TESSARY_UNITY_TARGETS ${target})
endfunction()

# tessary_make_unity_batches(): the batches of every target given to
# tessary_unity. Called once every target is defined.
function(tessary_make_unity_batches)
  if(NOT TESSARY_UNITY_BUILD)
    return()
  endif()
  include(UnityAlone)
  include(ToolLinkedFiles)
  set(alone_seen "")
  # Settings a batch cannot give one of its files alone.
  set(own_settings COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
    SKIP_PRECOMPILE_HEADERS HEADER_FILE_ONLY)
  get_property(targets GLOBAL PROPERTY TESSARY_UNITY_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_target_property(includes ${target} INCLUDE_DIRECTORIES)
    set(members "")
    foreach(s IN LISTS sources)
      if(NOT s MATCHES "\\.cpp$" OR s MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE file)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${file} NORMALIZE in_sources)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${file} NORMALIZE in_build)
      if(NOT in_sources OR in_build)
        continue()
      endif()
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
      if(relative IN_LIST TESSARY_UNITY_ALONE)
        list(APPEND alone_seen ${relative})
        continue()
      endif()
      set(own FALSE)
      foreach(setting IN LISTS own_settings)
        get_source_file_property(value ${file} TARGET_DIRECTORY ${target} ${setting})
        if(value)
          set(own TRUE)
        endif()
      endforeach()
      if(NOT own)
        list(APPEND members ${relative})
      endif()
    endforeach()
    # Files that the same programs of the tool take from the archive share
    # batches (cmake/ToolLinkedFiles.cmake): a batch the tool takes holds only
    # files it took one by one.
    set(groups "")
    foreach(member IN LISTS members)
      set(group "g")
      foreach(programs IN ITEMS TESSARY_TOOL_FILES TESSARY_EXPORT_PART_FILES TESSARY_VECTOR_PART_FILES)
        if(member IN_LIST ${programs})
          string(APPEND group "1")
        else()
          string(APPEND group "0")
        endif()
      endforeach()
      list(APPEND group_${group} ${member})
      list(APPEND groups ${group})
    endforeach()
    list(REMOVE_DUPLICATES groups)
    list(SORT groups)
    set(batch 0)
    foreach(group IN LISTS groups)
      set(members ${group_${group}})
      unset(group_${group})
      list(SORT members)
      list(LENGTH members count)
      set(index 0)
      while(index LESS count)
        math(EXPR rest "${count} - ${index}")
        if(rest GREATER TESSARY_UNITY_BATCH)
          set(rest ${TESSARY_UNITY_BATCH})
        endif()
        list(SUBLIST members ${index} ${rest} batch_members)
        math(EXPR index "${index} + ${rest}")
        # A batch of one file is that file.
        if(rest EQUAL 1)
          break()
        endif()
        math(EXPR batch "${batch} + 1")
        set(content "// Unity batch ${batch} of ${target}: these files compile as one.\n")
        set(batch_files "")
        foreach(member IN LISTS batch_members)
          string(APPEND content "#include \"${member}\"\n")
          list(APPEND batch_files ${PROJECT_SOURCE_DIR}/${member})
        endforeach()
        set(batch_file ${binary_dir}/unity/${target}-${batch}.cpp)
        file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}" @ONLY)
        set_source_files_properties(${batch_files} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
        target_sources(${target} PRIVATE ${batch_file})
        if(NOT PROJECT_SOURCE_DIR IN_LIST includes)
          set_source_files_properties(${batch_file} TARGET_DIRECTORY ${target}
            PROPERTIES INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR})
        endif()
      endwhile()
    endforeach()
  endforeach()
  # A name left in the list after its file went is found by the full build;
  # one without the tests (the fuzz build) compiles only part of the files.
  if(TESSARY_BUILD_TESTS)
    foreach(relative IN LISTS TESSARY_UNITY_ALONE)
      if(NOT relative IN_LIST alone_seen)
        message(FATAL_ERROR "cmake/UnityAlone.cmake names ${relative}, which no batched component compiles")
      endif()
    endforeach()
  endif()
endfunction()
