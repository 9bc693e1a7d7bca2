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
