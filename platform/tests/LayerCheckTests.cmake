# Cases for cmake/CheckLayers.cmake: small source trees written into WORK_DIR,
# each checked against one layer order; every case names the offences it must
# report (by file), or none.
#
#   cmake -DWORK_DIR=<scratch folder> -P LayerCheckTests.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/CheckLayers.cmake)

if(NOT WORK_DIR)
  message(FATAL_ERROR "Usage: cmake -DWORK_DIR=<scratch folder> -P LayerCheckTests.cmake")
endif()

set(order [=[
Some prose, then the block:
```layers
lib/low/sub
lib/low    # a comment
lib/high
lib
app
tool
apart app tool
```
]=])

set(failures 0)

# layer_case(<name> OFFENDERS <file>... FILES <path> <content> ...)
function(layer_case name)
  cmake_parse_arguments(C "" "" "OFFENDERS;FILES" ${ARGN})
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/docs/architecture.md" "${order}")
  # Every case starts from the same clean tree.
  file(WRITE "${root}/lib/low/sub/s.h" "#include <vector>\n")
  file(WRITE "${root}/lib/low/a.h" "#include \"lib/low/sub/s.h\"\n#include <nlohmann/json.hpp>\n")
  file(WRITE "${root}/lib/high/b.h" "#include \"lib/low/a.h\"\n")
  file(WRITE "${root}/lib/top.h" "#include \"lib/high/b.h\"\n")
  file(WRITE "${root}/app/main.cpp" "#include \"lib/top.h\"\n")
  file(WRITE "${root}/tool/main.cpp" "#include \"lib/top.h\"\n")
  set(files ${C_FILES})
  while(files)
    list(POP_FRONT files path content)
    file(WRITE "${root}/${path}" "${content}\n")
  endwhile()

  tessary_check_layers("${root}" "${root}/docs/architecture.md" problems)
  set(found "")
  foreach(problem IN LISTS problems)
    string(REGEX REPLACE "[ :].*$" "" offender "${problem}")
    list(APPEND found "${offender}")
  endforeach()
  list(SORT found)
  set(expected ${C_OFFENDERS})
  list(SORT expected)
  if(NOT "${found}" STREQUAL "${expected}")
    message("FAILED ${name}: expected offences in [${expected}], got:")
    foreach(problem IN LISTS problems)
      message("  ${problem}")
    endforeach()
    math(EXPR count "${failures} + 1")
    set(failures ${count} PARENT_SCOPE)
  endif()
endfunction()

layer_case(clean_tree)
layer_case(include_upward
  OFFENDERS lib/low/a.cpp
  FILES lib/low/a.cpp [[#include "lib/high/b.h"]])
layer_case(relative_include_upward
  OFFENDERS lib/low/a.cpp
  FILES lib/low/a.cpp [[#include "../high/b.h"]])
layer_case(relative_include_within_folder
  FILES lib/low/a.cpp [[#include "a.h"]])
layer_case(angle_include_upward
  OFFENDERS lib/low/sub/s.cpp
  FILES lib/low/sub/s.cpp [[#  include <lib/low/a.h>]])
layer_case(deliverable_root_above_its_folders
  OFFENDERS lib/high/b.cpp
  FILES lib/high/b.cpp [[#include "lib/top.h"]])
layer_case(folder_missing_from_order
  OFFENDERS lib/other/c.h
  FILES lib/other/c.h [[#include "lib/low/a.h"]])
layer_case(tests_are_not_checked
  FILES lib/low/tests/t.cpp [[#include "app/main.cpp"]])
layer_case(folders_kept_apart
  OFFENDERS app/x.cpp tool/y.cpp
  FILES app/x.cpp [[#include "tool/y.h"]]
        tool/y.h "// y" tool/y.cpp [[#include "app/x.h"]] app/x.h "// x")
layer_case(every_offence_reported
  OFFENDERS lib/low/a.cpp lib/low/a.cpp
  FILES lib/low/a.cpp "#include \"lib/high/b.h\"\n#include \"app/main.h\"")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check case(s) failed")
endif()
message("Every layer check case passed")
