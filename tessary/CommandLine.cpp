/*
 * Picks the command from the first word and turns its outcome into an exit status. Search runs
 * under runCommand, which maps exceptions to statuses, while export receives the whole argument
 * list and returns its own status. Usage goes to stdout when asked for and to stderr after a
 * mistake.
 */
#include "tessary/CommandLine.h"

#include "tessary/ExportPart.h"
#include "tessary/SearchCommand.h"

#include <cstdio>
#include <exception>

namespace tessary {

void printUsage(std::FILE *to)
{
    const std::string name = toolName;
    writeAll(to, "usage: " + name + " <command> [<args>]\n"
                 "\n"
                 "Commands:\n"
                 "  search    Search the Tessary catalog\n"
                 "  export    Export a symbol to SVG, PNG, or PDF\n"
                 "  help      Show help for a command\n"
                 "\n"
                 "Run '" + name + " help <command>' for command-specific help.\n");
}

int runCommandLine(const std::vector<std::string> &arguments)
{
    // Done before any dispatch, so values kept by an earlier run in the same process don't pile
    // up.
    keptValues().clear();
    if (arguments.empty()) {
        printUsage(stderr);
        return exitUsage;
    }
    const std::string &command = arguments[0];
    if (command == "search")
        return runCommand(SearchCommand::run, arguments);
    if (command == "export")
        return ExportPart::run(arguments);
    if (command == "help" || command == "-h" || command == "--help") {
        // Any other topic, or none, gets the general usage and still counts as success.
        if (arguments.size() > 1 && arguments[1] == "search")
            SearchCommand::printHelp(stdout);
        else if (arguments.size() > 1 && arguments[1] == "export")
            return ExportPart::run(arguments);
        else
            printUsage(stdout);
        return exitSuccess;
    }
    if (command == "--version") {
        writeAll(stdout, std::string(toolName) + " " + toolVersion + "\n");
        return exitSuccess;
    }
    // The word comes from the user, so control characters are escaped before they reach the
    // terminal.
    writeAll(stderr, std::string(toolName) + ": unknown command '" + escapingControlCharacters(command) + "'\n");
    printUsage(stderr);
    return exitUsage;
}

} // namespace tessary
