// Names of the files the application writes for the user (copied images,
// exported templates): made from symbol names, safe to use as one entry of
// the chosen folder, and distinct within one batch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tessary {

// A symbol name as one file name: "/", "\" and control characters (NUL
// included) become "_", leading dots become "_" (so no hidden file and never
// "." or ".."), long names are cut at a character boundary; an empty name
// becomes "symbol".
std::string sanitizedFileName(std::string_view name);

// The name itself, or, while it is taken, "<stem> 2<ending>", "<stem> 3<ending>"...
// where the ending is "@<k>x.png", ".png" or ".svg" (else the last extension).
std::string distinctFileName(const std::string &name, const std::vector<std::string> &taken);

} // namespace Tessary
