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

# A window made of areas: the contract below them, one folder per area kept
# apart from every other, the frame above that puts them together.
set(areas_order [=[
```layers
lib
win/contract
win/areas/*   # every area at one level
win
apart win/areas/*
```
]=])

set(failures 0)

# layer_case(<name> [AREAS] OFFENDERS <file>... FILES <path> <content> ...)
# AREAS checks against the order of areas and its tree.
function(layer_case name)
  cmake_parse_arguments(C "AREAS" "" "OFFENDERS;FILES" ${ARGN})
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  # Every case starts from the same clean tree.
  if(C_AREAS)
    file(WRITE "${root}/docs/architecture.md" "${areas_order}")
    file(WRITE "${root}/lib/l.h" "#include <vector>\n")
    file(WRITE "${root}/win/contract/context.h" "#include \"lib/l.h\"\n")
    file(WRITE "${root}/win/areas/grid/grid.h" "#include \"win/contract/context.h\"\n")
    file(WRITE "${root}/win/areas/list/list.h" "#include \"win/contract/context.h\"\n")
    file(WRITE "${root}/win/frame.cpp" "#include \"win/areas/grid/grid.h\"\n#include \"win/areas/list/list.h\"\n")
  else()
    file(WRITE "${root}/docs/architecture.md" "${order}")
    file(WRITE "${root}/lib/low/sub/s.h" "#include <vector>\n")
    file(WRITE "${root}/lib/low/a.h" "#include \"lib/low/sub/s.h\"\n#include <nlohmann/json.hpp>\n")
    file(WRITE "${root}/lib/high/b.h" "#include \"lib/low/a.h\"\n")
    file(WRITE "${root}/lib/top.h" "#include \"lib/high/b.h\"\n")
    file(WRITE "${root}/app/main.cpp" "#include \"lib/top.h\"\n")
    file(WRITE "${root}/tool/main.cpp" "#include \"lib/top.h\"\n")
  endif()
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

# Areas of a window.
layer_case(areas_clean_tree AREAS)
layer_case(a_new_area_needs_no_line_of_its_own AREAS
  FILES win/areas/gallery/gallery.cpp [[#include "win/contract/context.h"]])
layer_case(an_area_includes_another AREAS
  OFFENDERS win/areas/list/list.cpp
  FILES win/areas/list/list.cpp [[#include "win/areas/grid/grid.h"]])
layer_case(an_area_includes_another_relatively AREAS
  OFFENDERS win/areas/grid/grid.cpp
  FILES win/areas/grid/grid.cpp [[#include "../list/list.h"]])
layer_case(an_area_includes_its_own_headers AREAS
  FILES win/areas/grid/cell.h [[#include "grid.h"]] win/areas/grid/grid.cpp "#include \"win/areas/grid/cell.h\"")
layer_case(an_area_includes_the_frame AREAS
  OFFENDERS win/areas/grid/grid.cpp
  FILES win/areas/grid/grid.cpp [[#include "win/frame.h"]] win/frame.h "// frame")
layer_case(the_contract_includes_an_area AREAS
  OFFENDERS win/contract/context.cpp
  FILES win/contract/context.cpp [[#include "win/areas/grid/grid.h"]])
layer_case(a_folder_inside_an_area_is_placed_too AREAS
  OFFENDERS win/areas/grid/cells/cell.h
  FILES win/areas/grid/cells/cell.h [[#include "lib/l.h"]])

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check case(s) failed")
endif()
message("Every layer check case passed")
