#include "tessary/CommandLine.h"

#include "tessary/ExportCommand.h"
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

namespace {

int runCommand(void (*command)(const std::vector<std::string> &), const std::vector<std::string> &arguments)
{
    try {
        command(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
        return exitSuccess;
    } catch (const CommandFinished &) {
        return exitSuccess;
    } catch (const CommandFailure &failure) {
        writeAll(stderr, std::string(toolName) + ": " + failure.message + "\n");
        return failure.exitCode;
    } catch (const std::bad_alloc &) {
        writeAll(stderr, std::string(toolName) + ": out of memory\n");
        return exitFailure;
    } catch (const std::exception &error) {
        // Anything a lower layer refused that the command did not expect.
        writeAll(stderr, std::string(toolName) + ": " + error.what() + "\n");
        return exitFailure;
    }
}

} // namespace

int runCommandLine(const std::vector<std::string> &arguments)
{
    keptValues().clear();
    if (arguments.empty()) {
        printUsage(stderr);
        return exitUsage;
    }
    const std::string &command = arguments[0];
    if (command == "search")
        return runCommand(SearchCommand::run, arguments);
    if (command == "export")
        return runCommand(ExportCommand::run, arguments);
    if (command == "help" || command == "-h" || command == "--help") {
        if (arguments.size() > 1 && arguments[1] == "search")
            SearchCommand::printHelp(stdout);
        else if (arguments.size() > 1 && arguments[1] == "export")
            ExportCommand::printHelp(stdout);
        else
            printUsage(stdout);
        return exitSuccess;
    }
    if (command == "--version") {
        writeAll(stdout, std::string(toolName) + " " + toolVersion + "\n");
        return exitSuccess;
    }
    writeAll(stderr, std::string(toolName) + ": unknown command '" + escapingControlCharacters(command) + "'\n");
    printUsage(stderr);
    return exitUsage;
}

} // namespace tessary
