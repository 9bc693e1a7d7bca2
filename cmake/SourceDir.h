// The source tree's folder, for the tests, benchmarks and fuzz replays that
// read files kept in it. Only the build folder's SourceDir.cpp names the path,
// so nothing else compiled depends on where the clone lies and the compiler
// cache serves a clone in another folder too. Included into those programs'
// files by the build (tessary_source_dir in cmake/TessaryTesting.cmake).
#pragma once

const char *tessarySourceDir();

#define TESSARY_SOURCE_DIR (::tessarySourceDir())
