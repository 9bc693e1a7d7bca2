#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tessary {

inline constexpr const char *toolName = "tessary";
inline constexpr const char *toolVersion = "1.0";

// Dispatches on the first argument; returns the process exit status.
int runCommandLine(const std::vector<std::string> &arguments);
void printUsage(std::FILE *to);

} // namespace tessary
