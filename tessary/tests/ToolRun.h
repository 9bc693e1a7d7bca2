// Runs the built tool in a child process and collects what it printed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace ToolRun {

// An environment value that removes the variable from the tool's environment.
inline const std::string unsetVariable = "\x01unset";

struct Result {
    int status = -1;
    std::string out;
    std::string err;
    // The run was ended by the guard below, not by the tool.
    bool stopped = false;
};

// Bounds for a run that may stall or grow: past them the tool is ended.
// The time is a guard against a test that would never end, far above what a
// run takes on any machine; the heap limit makes endless reading fail at
// once rather than take the machine's memory.
struct Guard {
    int seconds = 0;                 // 0: wait as long as the tool runs
    unsigned long long heapBytes = 0; // 0: no limit
};

// A temporary folder removed with the value.
struct TempFolder {
    explicit TempFolder(const std::string &tag);
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    std::filesystem::path path;
};

// A started tool, its output going to files until it is waited for.
struct Running {
    Running();
    pid_t pid = 0;
    std::unique_ptr<TempFolder> capture;
    // Waits for the tool to end and collects what it printed.
    Result wait(Guard guard = {});
};

// An application bundle around a copy of the tool:
// <root>/Tessary.app/Contents/Resources (a copy of the fixture resources)
// and <root>/Tessary.app/Contents/Executables/tessary. HOME and XDG_DATA_HOME point
// at <root>/home, so the user's own library is never read.
struct Installation {
    explicit Installation(const std::string &tag);
    std::filesystem::path root() const { return folder.path; }
    std::filesystem::path resources() const;
    std::filesystem::path tool() const;
    std::filesystem::path customSymbols() const;
    // Runs the installed copy from the given working folder (root when empty),
    // with the environment changed as given.
    Result run(const std::vector<std::string> &arguments, const std::filesystem::path &workingFolder = {},
               const std::map<std::string, std::string> &environment = {}, Guard guard = {}) const;
    Running start(const std::vector<std::string> &arguments, const std::filesystem::path &workingFolder = {},
                  const std::map<std::string, std::string> &environment = {}) const;
    // Writes the catalogue indexes into the bundle, as the build writes them
    // into its own.
    void makeBundledIndex() const;

    TempFolder folder;
};

// The built tool itself (no bundle found beside it unless the build made one).
std::filesystem::path builtTool();
std::filesystem::path fixtureResources();
// Places a copy of the tool at `to`.
void copyTool(const std::filesystem::path &to);

Result run(const std::filesystem::path &tool, const std::vector<std::string> &arguments,
           const std::map<std::string, std::string> &environment, const std::filesystem::path &workingFolder,
           Guard guard = {});
Running start(const std::filesystem::path &tool, const std::vector<std::string> &arguments,
              const std::map<std::string, std::string> &environment, const std::filesystem::path &workingFolder);

std::string readFile(const std::filesystem::path &path);
void writeFile(const std::filesystem::path &path, const std::string &text);

} // namespace ToolRun
