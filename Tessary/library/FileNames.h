// Names of the files the application writes for the user (copied images,
// exported templates): made from symbol names, safe to use as one entry of
// the chosen folder, and distinct within one batch.
#pragma once

#include "platform/support/FileNames.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tessary {

// A symbol name as one file name, as the command-line tool names its files:
// "/", "\", control characters (NUL and C1 included), bidirectional marks,
// overrides and isolates and zero-width characters become "_", leading dots
// become "_" (so no hidden file and never "." or ".."), long names are cut at
// a character boundary; an empty name becomes "symbol".
using Platform::sanitizedFileName;

// The name itself, or, while it is taken, "<stem> 2<ending>", "<stem> 3<ending>"...
// where the ending is "@<k>x.png", ".png" or ".svg" (else the last extension).
std::string distinctFileName(const std::string &name, const std::vector<std::string> &taken);

} // namespace Tessary
