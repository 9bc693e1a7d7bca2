// The export command lives in a part of its own (tessary-export.so beside
// the tool), loaded only when it runs: the drawing stack, the window
// toolkit's image code and the font engine stay out of every other command.
#pragma once

#include <string>
#include <vector>

// The part's entry, called with the whole command line ("export ..." or a
// request for its help, "help export"); answers the exit status.
extern "C" int tessaryExportPartRun(const std::vector<std::string> *arguments);

namespace tessary::ExportPart {

// The part's file name, beside the tool.
inline constexpr const char *fileName = "tessary-export.so";

// Loads the part and runs the command line in it; a part that cannot be
// loaded fails the command with the reason.
int run(const std::vector<std::string> &arguments);

} // namespace tessary::ExportPart
