// The export command lives in a part of its own (tessary-export.so beside
// the tool), loaded only when it runs: the drawing stack, the window
// toolkit's image code and the font engine stay out of every other command.
#pragma once

#include <string>
#include <vector>

// The part's entries. The build it was made in (ExportPart::build() there);
// and the command, called with the whole command line ("export ..." or a
// request for its help, "help export"), which answers the exit status.
extern "C" const char *tessaryExportPartBuild();
extern "C" int tessaryExportPartRun(const std::vector<std::string> *arguments);

namespace tessary::ExportPart {

// The part's file name, beside the tool.
inline constexpr const char *fileName = "tessary-export.so";

// This build of the tool and its part: a digest of the code they are made of.
const char *build();

// Loads the part that lies beside the running tool's own file (never one
// that the library search path or the working folder would give) and runs
// the command line in it. A part that is missing, cannot be loaded or comes
// from another build fails the command with the reason.
int run(const std::vector<std::string> &arguments);

} // namespace tessary::ExportPart
