if(TESSARY_BUILD_TESTS)
  enable_testing()
  include(GoogleTest)
endif()

# tessary_source_dir(<target>): TESSARY_SOURCE_DIR, the source tree's folder,
# in <target>'s C++ files (cmake/SourceDir.h). One small library of the build
# folder holds the path, so that the other files compile the same in any clone.
function(tessary_source_dir target)
  if(NOT TARGET tessary_source_dir)
    set(source ${PROJECT_BINARY_DIR}/source-dir/SourceDir.cpp)
    string(REPLACE "\\" "\\\\" path "${PROJECT_SOURCE_DIR}")
    string(REPLACE "\"" "\\\"" path "${path}")
    file(CONFIGURE OUTPUT ${source}
      CONTENT "#include \"cmake/SourceDir.h\"\n\nconst char *tessarySourceDir() { return \"${path}\"; }\n")
    add_library(tessary_source_dir STATIC ${source})
    target_include_directories(tessary_source_dir PRIVATE ${PROJECT_SOURCE_DIR})
  endif()
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/SourceDir.h>")
  target_link_libraries(${target} PRIVATE tessary_source_dir)
endfunction()

# tessary_build_path(<target> <macro> <path> [SOURCE <file>]): <macro> in the
# C++ files of <target> (which has tessary_source_dir), or in its <file> alone,
# is <path>, a file or folder of the build folder (generator expressions
# allowed). The path is returned by a function of the small library of
# tessary_source_dir (declared in cmake/SourceDir.h), not written into the
# compile commands, so those files compile the same in any clone.
function(tessary_build_path target macro path)
  cmake_parse_arguments(P "" "SOURCE" "" ${ARGN})
  # One function for each macro, whichever programs read it.
  get_property(known GLOBAL PROPERTY TESSARY_BUILD_PATH_${macro})
  if(NOT known)
    set_property(GLOBAL PROPERTY TESSARY_BUILD_PATH_${macro} "${path}")
    set(source ${PROJECT_BINARY_DIR}/source-dir/${macro}.cpp)
    string(REPLACE "\\" "\\\\" text "${path}")
    string(REPLACE "\"" "\\\"" text "${text}")
    file(GENERATE OUTPUT ${source}
      CONTENT "#include \"cmake/SourceDir.h\"\n\nconst char *tessaryBuildPath_${macro}() { return \"${text}\"; }\n")
    target_sources(tessary_source_dir PRIVATE ${source})
  elseif(NOT known STREQUAL path)
    message(FATAL_ERROR "${macro} names ${known} already, not ${path}")
  endif()
  set(definition "${macro}=(::tessaryBuildPath_${macro}())")
  if(P_SOURCE)
    set_property(SOURCE ${P_SOURCE} APPEND PROPERTY COMPILE_DEFINITIONS "${definition}")
  else()
    target_compile_definitions(${target} PRIVATE "${definition}")
  endif()
endfunction()

# Precompiled headers: the standard library and Qt headers most files include
# (cmake/Precompiled.h, for the test programs cmake/TestPrecompiled.h with
# GoogleTest), compiled once per component or test program instead of once
# per file. The test programs' own files are also compiled with light
# optimisation; the libraries they test keep the build type's. Neither changes
# a result: the floating-point flags are the project's in every file.
option(TESSARY_PRECOMPILED_HEADERS "Precompile the headers the components and test programs share" ON)
set(TESSARY_TEST_OPTIMIZATION "-Og" CACHE STRING
  "Optimisation of the test programs' own files in optimised builds (empty: the build type's)")

# tessary_precompiled(<target> <header>): <header> (a path under the source
# tree) precompiled for <target>'s C++ files, by tessary_share_precompiled_headers.
function(tessary_precompiled target header)
  if(NOT TESSARY_PRECOMPILED_HEADERS)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY TESSARY_PRECOMPILED_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY TESSARY_PRECOMPILED_HEADER ${header})
endfunction()

# tessary_share_precompiled_headers(): makes each precompiled header once for
# every group of targets that can use the same one, and lets the others reuse
# it. The compiler takes a precompiled header only where the macros it reads
# are defined alike: the Qt modules' QT_<MODULE>_LIB (a group links the same
# modules), and for Qt Test's users the test folder it names (a group lies in
# one folder). Called once every target is defined, when every link is known.
function(tessary_share_precompiled_headers)
  get_property(targets GLOBAL PROPERTY TESSARY_PRECOMPILED_TARGETS)
  set(hosts "")
  foreach(target IN LISTS targets)
    get_target_property(header ${target} TESSARY_PRECOMPILED_HEADER)
    tessary_linked_closure(${target} linked)
    set(modules "")
    foreach(l IN LISTS linked)
      if(l MATCHES "^Qt6::")
        list(APPEND modules ${l})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES modules)
    list(SORT modules)
    set(group "${header} ${modules}")
    if("Qt6::Test" IN_LIST modules)
      get_target_property(folder ${target} BINARY_DIR)
      string(APPEND group " ${folder}")
    endif()
    string(MD5 group "${group}")

    # The header is named as the files name it, found through the source
    # tree's include folder, so the generated header reads the same in every
    # clone and the compiler cache serves another clone too. A precompiled
    # header must come before any other code: the source tree's folder
    # (tessary_source_dir) is part of the test programs' one rather than a
    # header of its own included ahead.
    get_target_property(options ${target} COMPILE_OPTIONS)
    set(source_dir_option "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/SourceDir.h>")
    if(options AND source_dir_option IN_LIST options)
      list(REMOVE_ITEM options "${source_dir_option}")
      set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS ${options})
    endif()
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    # The headers are C++: the C files of a target compile without them.
    get_target_property(sources ${target} SOURCES)
    set(c_sources ${sources})
    list(FILTER c_sources INCLUDE REGEX "\\.c$")
    if(c_sources)
      set_source_files_properties(${c_sources} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    if(DEFINED host_${group})
      target_precompile_headers(${target} REUSE_FROM ${host_${group}})
    else()
      set(host_${group} ${target})
      set(headers "$<$<COMPILE_LANGUAGE:CXX>:<${header}$<ANGLE-R>>")
      if(header STREQUAL "cmake/TestPrecompiled.h")
        list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:<cmake/SourceDir.h$<ANGLE-R>>")
      endif()
      target_precompile_headers(${target} PRIVATE ${headers})
    endif()
  endforeach()
endfunction()

# tessary_test_compiling(<target>): the settings above for one test program.
function(tessary_test_compiling target)
  if(TESSARY_TEST_OPTIMIZATION)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:${TESSARY_TEST_OPTIMIZATION}>)
  endif()
  tessary_precompiled(${target} cmake/TestPrecompiled.h)
endfunction()

# tessary_add_tests(<name> LABELS <label>... SOURCES <file>... LIBS <target>...)
# One test program per area; every test it holds carries the area's labels.
function(tessary_add_tests name)
  if(NOT TESSARY_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  tessary_source_dir(${name})
  tessary_test_compiling(${name})
  tessary_unity(${name})
  set_property(GLOBAL APPEND PROPERTY TESSARY_TEST_PROGRAMS ${name})
  list(GET T_LABELS 0 first_label)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${first_label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
  # Discovery splits a list of labels into words, so further labels are set
  # on the discovered tests (the list ${name}_TESTS) by a file read after them.
  list(LENGTH T_LABELS label_count)
  if(label_count GREATER 1)
    set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${labels_file}"
      "foreach(test IN LISTS ${name}_TESTS)\n"
      "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${T_LABELS}\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
  endif()
endfunction()

# tessary_component(<name> SOURCES <file>... LIBS <target>...)
# A static, position-independent part of a deliverable. Deliverables link their
# parts whole; tests link only the parts they exercise. Its files compile in
# batches (tessary_unity in cmake/TessaryCompiling.cmake).
function(tessary_component name)
  cmake_parse_arguments(C "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${C_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${C_LIBS})
  tessary_precompiled(${name} cmake/Precompiled.h)
  tessary_unity(${name})
endfunction()

# tessary_link_parts(<target> PARTS <component>... LIBS <target>...)
# Links the named components whole into a deliverable; LIBS are what its users link too.
function(tessary_link_parts target)
  cmake_parse_arguments(D "" "" "PARTS;LIBS" ${ARGN})
  if(D_PARTS)
    # Plain archive files rather than targets, so the components' own links to
    # each other do not pull them in a second time.
    set(files "")
    foreach(part IN LISTS D_PARTS)
      list(APPEND files $<TARGET_FILE:${part}>)
    endforeach()
    target_link_libraries(${target} PRIVATE "-Wl,--whole-archive" ${files} "-Wl,--no-whole-archive")
    add_dependencies(${target} ${D_PARTS})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${D_LIBS})
endfunction()

# tessary_area(<parts-var> <component> DIR <folder>... DEPS <component>... LIBS <target>...)
# Subsystem folders of a deliverable: a component of the folders' *.c/*.cpp
# (globbed, linking the platform layer),
# appended to <parts-var> in the caller's scope.
# A component without sources yet is skipped, and so are dependencies that do
# not exist yet. A component over the core library takes the platform layer
# from it, which holds the layer whole, so that a program links it once.
function(tessary_area parts_var name)
  cmake_parse_arguments(A "" "" "DIR;DEPS;LIBS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS A_DIR)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(deps "")
  foreach(d IN LISTS A_DEPS)
    if(TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  set(platform TessaryPlatform)
  if(VexillaLib IN_LIST deps)
    set(platform "")
  endif()
  tessary_component(${name} SOURCES ${sources} LIBS ${platform} ${deps} ${A_LIBS})
  set(${parts_var} ${${parts_var}} ${name} PARENT_SCOPE)
endfunction()

# tessary_area_tests(<prefix> <label> LIBS <component>... [LABELS <label>...]
#                    [DIR <folder>]):
# tests/<label>/*.c/*.cpp of the current folder (tests/<folder> with DIR, for
# a program of its own inside the tests of the folder it tests) as one test
# program labelled <label> and LABELS.
function(tessary_area_tests prefix label)
  cmake_parse_arguments(T "" "DIR" "LIBS;LABELS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${label})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${T_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/${T_DIR}/*.c)
  set(libs "")
  foreach(l IN LISTS T_LIBS)
    if(TARGET ${l})
      list(APPEND libs ${l})
    endif()
  endforeach()
  if(sources AND libs)
    tessary_add_tests(${prefix}_${label}_tests LABELS ${label} ${T_LABELS} SOURCES ${sources} LIBS ${libs})
  endif()
endfunction()

# The targets of this project that <target> links, directly or through others.
function(tessary_linked_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # Only plain target names; $<LINK_ONLY:x> is followed too.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# tessary_add_runs_without_catalogue(): with the sample catalogue in the
# bundle, each test program whose code can read the bundle (it links the
# catalogue component, alone or in the shared library) runs once more from a folder where it finds none, so a
# build without the catalogue stays green too (label without-catalogue).
# Called once every target is defined.
function(tessary_add_runs_without_catalogue)
  if(NOT TESSARY_BUILD_TESTS OR NOT TESSARY_BUILD_CATALOGUE)
    return()
  endif()
  get_property(programs GLOBAL PROPERTY TESSARY_TEST_PROGRAMS)
  foreach(program IN LISTS programs)
    # The shared library holds the catalogue component whole.
    tessary_linked_closure(${program} linked)
    if(NOT "ts_catalogue" IN_LIST linked AND NOT "TessaryShared" IN_LIST linked)
      continue()
    endif()
    add_test(NAME without_catalogue.${program}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
              -DFOLDER=${PROJECT_BINARY_DIR}/without-catalogue/${program}
              -P ${PROJECT_SOURCE_DIR}/cmake/RunWithoutCatalogue.cmake)
    set_tests_properties(without_catalogue.${program} PROPERTIES
      LABELS without-catalogue ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

# tessary_add_screenshot_tests(<target> TEST <name> LABELS <label>... SOURCES <file>... LIBS <target>...
#                              [SCREEN <width>x<height>] [ARGS <argument>...])
# A program that saves screenshots in build/screenshots for review, run as one
# test: on a virtual X display managed by openbox when xvfb-run is there
# (cmake/RunUnderWindowManager.sh), so windows meet a real window manager's
# frames, placement and focus; else offscreen. The display's screen is
# 1920×1200 unless SCREEN says otherwise; ARGS go to the program. Called again
# for a program made already (without SOURCES), it adds another run of it.
function(tessary_add_screenshot_tests target)
  cmake_parse_arguments(S "" "TEST;SCREEN" "LABELS;SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT TESSARY_BUILD_TESTS OR (NOT S_SOURCES AND NOT TARGET ${target}))
    return()
  endif()
  if(NOT TARGET ${target})
    add_executable(${target} ${S_SOURCES})
    target_link_libraries(${target} PRIVATE ${S_LIBS})
    tessary_source_dir(${target})
    tessary_test_compiling(${target})
    tessary_build_path(${target} TESSARY_SCREENSHOT_DIR ${PROJECT_BINARY_DIR}/screenshots)
  endif()
  if(NOT S_SCREEN)
    set(S_SCREEN 1920x1200)
  endif()
  find_program(TESSARY_XVFB_RUN xvfb-run)
  find_program(TESSARY_OPENBOX openbox)
  if(TESSARY_XVFB_RUN AND TESSARY_OPENBOX)
    add_test(NAME ${S_TEST} COMMAND ${TESSARY_XVFB_RUN} -a -s "-screen 0 ${S_SCREEN}x24"
      ${PROJECT_SOURCE_DIR}/cmake/RunUnderWindowManager.sh $<TARGET_FILE:${target}> ${S_ARGS})
    set_tests_properties(${S_TEST} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")
  elseif(TESSARY_XVFB_RUN)
    message(STATUS "openbox not found: ${S_TEST} runs on a display without a window manager")
    add_test(NAME ${S_TEST} COMMAND ${TESSARY_XVFB_RUN} -a -s "-screen 0 ${S_SCREEN}x24" $<TARGET_FILE:${target}> ${S_ARGS})
    set_tests_properties(${S_TEST} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${S_TEST} COMMAND ${target} ${S_ARGS})
    set_tests_properties(${S_TEST} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  set_property(TEST ${S_TEST} APPEND PROPERTY LABELS ${S_LABELS})
endfunction()
