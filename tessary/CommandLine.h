// The tool's entry: dispatch on the command word, the usage and version
// texts, and the error line every command failure ends with.
#pragma once

#include "tessary/CommandSupport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tessary {

// Dispatches on the first argument (the program path excluded); returns the
// process exit status. Values kept by the previous run are released first.
int runCommandLine(const std::vector<std::string> &arguments);
void printUsage(std::FILE *to);

} // namespace tessary
