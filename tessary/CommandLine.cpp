#include "tessary/CommandLine.h"

#include <string_view>

namespace tessary {

namespace {

void writeAll(std::FILE *to, const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

} // namespace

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
    if (arguments.empty()) {
        printUsage(stderr);
        return 64;
    }
    const std::string &command = arguments[0];
    if (command == "help" || command == "-h" || command == "--help") {
        printUsage(stdout);
        return 0;
    }
    if (command == "--version") {
        writeAll(stdout, std::string(toolName) + " " + toolVersion + "\n");
        return 0;
    }
    if (command == "search" || command == "export") {
        writeAll(stderr, std::string(toolName) + ": the " + command + " command needs the symbol catalogue, which this build does not have yet\n");
        return 1;
    }
    writeAll(stderr, std::string(toolName) + ": unknown command '" + command + "'\n");
    printUsage(stderr);
    return 64;
}

} // namespace tessary
