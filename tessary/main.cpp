#include "tessary/CommandLine.h"

#include <string>
#include <vector>

// The tool calls nothing of the window toolkit (its export part, which does,
// links the toolkit itself): defined here, the version tag every file built
// with the toolkit's headers refers to does not bring the toolkit's core
// library, and the libraries it loads, into each run.
extern "C" const char qt_version_tag = 0;

int main(int argc, char **argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    tessary::exitProcess(tessary::runCommandLine(arguments));
}
