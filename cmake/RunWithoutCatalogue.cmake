# cmake -DPROGRAM=<test program> -DFOLDER=<folder> -P RunWithoutCatalogue.cmake
#
# Runs every test of a GoogleTest program, each in a process of its own as
# CTest runs them, from a link to the program in FOLDER: there no sample
# catalogue lies beside the program, so it sees what a build without the
# catalogue gives it. Fails when any test fails, printing that test's output.
if(NOT PROGRAM OR NOT FOLDER)
  message(FATAL_ERROR "PROGRAM and FOLDER must be given")
endif()

get_filename_component(name "${PROGRAM}" NAME)
file(MAKE_DIRECTORY "${FOLDER}")
set(copy "${FOLDER}/${name}")
file(REMOVE "${copy}")
file(CREATE_LINK "${PROGRAM}" "${copy}" COPY_ON_ERROR)

execute_process(COMMAND "${copy}" --gtest_list_tests
  WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE listed OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${name} could not list its tests:\n${listing}${listing_errors}")
endif()

# "Suite." lines, then "  Test" lines, either followed by "  # parameter".
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(tests "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*$" "" line "${line}")
  if(line MATCHES "^[^ ]")
    string(STRIP "${line}" suite)
  else()
    string(STRIP "${line}" test)
    if(NOT test STREQUAL "")
      list(APPEND tests "${suite}${test}")
    endif()
  endif()
endforeach()

set(failed "")
list(LENGTH tests count)
foreach(test IN LISTS tests)
  execute_process(COMMAND "${copy}" "--gtest_filter=${test}"
    WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    list(APPEND failed "${test}")
    message("${output}")
  endif()
endforeach()

list(LENGTH failed failures)
if(failures GREATER 0)
  list(JOIN failed "\n  " names)
  message(FATAL_ERROR "${failures} of ${count} tests of ${name} failed without the sample catalogue:\n  ${names}")
endif()
message("${count} tests of ${name} passed or were skipped without the sample catalogue")
