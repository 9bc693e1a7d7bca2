# Every library here is a Debian 12 package; scripts/install-deps installs them.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets DBus Network Svg)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist++-2.0 libplist-2.0)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
find_package(2Geom REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
if(TESSARY_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # Tests read exported SVG back with Qt's SVG renderer; widget tests use
  # Qt Test's event helpers.
  find_package(Qt6 REQUIRED COMPONENTS Test)
  # Qt Test names the clone's own folders in two definitions that only its
  # test main and its test-data lookup read, neither of which the tests use;
  # left in, they would make every test object of one clone a stranger to the
  # compiler cache of another.
  get_target_property(tessary_qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER tessary_qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${tessary_qt_test_definitions}")
endif()
if(TESSARY_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# tessary_static_alternative(<imported target> <archive>...): a program whose
# target sets TESSARY_STATIC_SYSTEM_LIBRARIES links the archives, in that
# order, where every other program links the target's shared libraries. The
# command-line tool does so (see tessary/CMakeLists.txt): with the C++
# runtime linked in too, its search maps no shared C++ library. Without all
# of the archives, nothing changes.
function(tessary_static_alternative target)
  set(archives "")
  foreach(name IN LISTS ARGN)
    find_library(TESSARY_ARCHIVE_${name} NAMES lib${name}.a)
    if(NOT TESSARY_ARCHIVE_${name})
      return()
    endif()
    list(APPEND archives ${TESSARY_ARCHIVE_${name}})
  endforeach()
  set(static "$<BOOL:$<TARGET_PROPERTY:TESSARY_STATIC_SYSTEM_LIBRARIES>>")
  get_target_property(shared ${target} INTERFACE_LINK_LIBRARIES)
  set(chosen "")
  foreach(library IN LISTS shared)
    list(APPEND chosen "$<$<NOT:${static}>:${library}>")
  endforeach()
  foreach(archive IN LISTS archives)
    list(APPEND chosen "$<${static}:${archive}>")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${chosen}")
  set_property(GLOBAL APPEND PROPERTY TESSARY_STATIC_ALTERNATIVES ${target})
endfunction()
tessary_static_alternative(PkgConfig::ICU icui18n icuuc icudata)
tessary_static_alternative(PkgConfig::HUNSPELL hunspell-1.7)
tessary_static_alternative(PkgConfig::SODIUM sodium)
