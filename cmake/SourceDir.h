// The source tree's folder, for the tests, benchmarks and fuzz replays that
// read files kept in it. Only the build folder's SourceDir.cpp names the path,
// so nothing else compiled depends on where the clone lies and the compiler
// cache serves a clone in another folder too. Included into those programs'
// files by the build (tessary_source_dir in cmake/TessaryTesting.cmake).
#pragma once

const char *tessarySourceDir();

#define TESSARY_SOURCE_DIR (::tessarySourceDir())

// Paths in the build folder that the build hands some test programs, as the
// macros of the same names (tessary_build_path in cmake/TessaryTesting.cmake):
// each is defined in the build folder's small library, so the files that use
// them compile the same in any clone too.
const char *tessaryBuildPath_TESSARY_SCREENSHOT_DIR();
const char *tessaryBuildPath_TESSARY_TEST_FONTS_DIR();
const char *tessaryBuildPath_TESSARY_APP_PATH();
const char *tessaryBuildPath_TESSARY_START_PROBE();
const char *tessaryBuildPath_TESSARY_TOOL_PATH();
const char *tessaryBuildPath_TESSARY_EXPORT_PART_PATH();
const char *tessaryBuildPath_TESSARY_VECTOR_PART_PATH();
const char *tessaryBuildPath_TESSARY_OTHER_BUILD_PART_PATH();
const char *tessaryBuildPath_TESSARY_OTHER_BUILD_VECTOR_PART_PATH();
const char *tessaryBuildPath_TESSARY_INDEX_MAKER_PATH();
