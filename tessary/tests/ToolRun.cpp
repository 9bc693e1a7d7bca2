/*
 * Starts a program as a child process, lets it write to files, and turns its end into a status and
 * two texts. A run passes through start, which builds the arguments and the environment and spawns
 * the child, and then through wait, which applies the guard, reaps the child and reads the files
 * back. The files live in a folder owned by the Running value, so they last only as long as it
 * does, and wait belongs once to each start. Installation adds a bundle and a home folder of its
 * own and hands its runs to the same two steps.
 */
#include "ToolRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

// POSIX leaves the declaration of this variable to the program.
extern char **environ;

namespace fs = std::filesystem;

namespace ToolRun {

// The random number keeps test programs that run side by side with the same tag apart.
TempFolder::TempFolder(const std::string &tag)
{
    std::random_device random;
    path = fs::temp_directory_path() / ("tessary-cli-" + tag + "-" + std::to_string(random()));
    fs::create_directories(path);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // A test may have taken rights away from the folder, and without write permission its entries
    // could not be removed. The error code keeps a failure from throwing out of the destructor.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

fs::path builtTool() { return TESSARY_TOOL_PATH; }

fs::path fixtureResources() { return fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources"; }

void copyTool(const fs::path &to)
{
    fs::create_directories(to.parent_path());
    // /proc/self/exe names the copy, not the original: a symbolic link would
    // not do. The parts go beside it, where the tool looks for them.
    const std::pair<fs::path, fs::path> files[] = {{builtTool(), to},
                                                   {TESSARY_EXPORT_PART_PATH, to.parent_path() / "tessary-export.so"},
                                                   {TESSARY_VECTOR_PART_PATH, to.parent_path() / "tessary-vector.so"}};
    for (const auto &[from, copy] : files) {
        std::error_code error;
        // A hard link avoids copying but works only within one file system; if the temporary
        // folder is on another, the bytes are copied instead. A linked file is the built file
        // itself, so writing into it in place would change the build's own.
        fs::create_hard_link(from, copy, error);
        if (error)
            fs::copy_file(from, copy, fs::copy_options::overwrite_existing);
    }
}

Installation::Installation(const std::string &tag) : folder(tag)
{
    // Only the parent is made here; the recursive copy creates the Resources folder itself.
    fs::create_directories(resources().parent_path());
    fs::copy(fixtureResources(), resources(), fs::copy_options::recursive);
    copyTool(tool());
    fs::create_directories(root() / "home");
}

fs::path Installation::resources() const { return root() / "Tessary.app/Contents/Resources"; }
fs::path Installation::tool() const { return root() / "Tessary.app/Contents/Executables/tessary"; }

// Nothing creates this folder in advance; it appears when a test writes a symbol into it.
fs::path Installation::customSymbols() const
{
    return root() / "home/com.orthane.Tessary/Tessary Library.tessarylibrary/Custom Symbols";
}

Running Installation::start(const std::vector<std::string> &arguments, const fs::path &workingFolder,
                            const std::map<std::string, std::string> &environment) const
{
    std::map<std::string, std::string> merged = {{"HOME", (root() / "home").string()},
                                                 {"XDG_DATA_HOME", (root() / "home").string()}};
    // The caller's entries come last and may replace both home variables. A value of unsetVariable
    // passes through here and takes effect in the free start function.
    for (const auto &[key, value] : environment)
        merged[key] = value;
    // The qualifier is needed: inside the class, plain start would find this member.
    return ToolRun::start(tool(), arguments, merged, workingFolder.empty() ? root() : workingFolder);
}

Result Installation::run(const std::vector<std::string> &arguments, const fs::path &workingFolder,
                         const std::map<std::string, std::string> &environment, Guard guard) const
{
    // The temporary Running lives until the end of this expression, so its capture folder is still
    // there when wait reads from it.
    return start(arguments, workingFolder, environment).wait(guard);
}

void Installation::makeBundledIndex() const
{
    // Beside the tool, the maker finds this bundle's framework resources as
    // the tool does.
    const fs::path maker = tool().parent_path() / "tessary-catalogue-index";
    std::error_code error;
    fs::create_hard_link(TESSARY_INDEX_MAKER_PATH, maker, error);
    if (error)
        fs::copy_file(TESSARY_INDEX_MAKER_PATH, maker, fs::copy_options::overwrite_existing);
    const Result made = ToolRun::run(maker, {resources().string()}, {}, root());
    // Failing here, with the maker's own message, keeps a test from going on without the indexes.
    if (made.status != 0)
        throw std::runtime_error("the index maker failed: " + made.err);
}

// A file that cannot be opened gives an empty text, not an error.
std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// The folder is held by pointer because it cannot be copied or moved, while start has to return
// the Running value.
Running::Running() : capture(std::make_unique<TempFolder>("capture")) {}

Running start(const fs::path &tool, const std::vector<std::string> &arguments,
              const std::map<std::string, std::string> &environment, const fs::path &workingFolder)
{
    Running running;
    const fs::path outPath = running.capture->path / "out", errPath = running.capture->path / "err";

    std::vector<std::string> argv{"tessary"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The pointers are taken once the list is complete, since adding a string could move the
    // others. The list ends with a null pointer, as the spawn call expects.
    std::vector<char *> argvPointers;
    for (std::string &a : argv)
        argvPointers.push_back(a.data());
    argvPointers.push_back(nullptr);

    // Merging through a map leaves one entry for each name, so a changed variable replaces the
    // inherited one.
    std::map<std::string, std::string> merged;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        // Splits at the first equals sign, so "A=b=c" is the variable A with the value "b=c".
        const size_t equals = entry.find('=');
        if (equals != std::string::npos)
            merged[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    // Lets Qt start without a display. It is set before the caller's changes, so a test can still
    // replace or unset it.
    merged["QT_QPA_PLATFORM"] = "offscreen";
    for (const auto &[key, value] : environment) {
        if (value == unsetVariable)
            merged.erase(key);
        else
            merged[key] = value;
    }
    std::vector<std::string> envp;
    for (const auto &[key, value] : merged)
        envp.push_back(key + "=" + value);
    std::vector<char *> envPointers;
    for (std::string &e : envp)
        envPointers.push_back(e.data());
    envPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With the null device as input, a tool that reads stdin meets the end at once instead of
    // waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string folder = workingFolder.string();
    // The child changes folder before it runs the program, so a relative tool path would be looked
    // up from there. An empty folder makes the start fail; Installation::start puts its root in
    // its place.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    const int spawned =
        posix_spawn(&running.pid, tool.c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so any value but 0 means that no child is
    // running.
    if (spawned != 0)
        throw std::runtime_error("could not start " + tool.string());
    return running;
}

Result Running::wait(Guard guard)
{
    Result result;
    if (guard.heapBytes > 0) {
        // The limit is set from outside on a child that already runs. Soft and hard limit are
        // equal, so an unprivileged child cannot raise it again.
        const struct rlimit heap {guard.heapBytes, guard.heapBytes};
        ::prlimit(pid, RLIMIT_DATA, &heap, nullptr);
    }
    if (guard.seconds > 0) {
        // Waits on the child's end itself; the time only bounds a stall.
        const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        // The process descriptor becomes readable when the child ends, which does not reap it;
        // waitpid below still does that.
        struct pollfd ended {process, POLLIN, 0};
        int ready;
        // A signal that interrupts the poll starts it again with the full time.
        while ((ready = ::poll(&ended, 1, guard.seconds * 1000)) < 0 && errno == EINTR) {
        }
        // Zero means the time ran out. The killed child is still reaped below, where its status
        // becomes 128 + 9 = 137; the flag tells this from a kill by someone else.
        if (ready == 0) {
            ::kill(pid, SIGKILL);
            result.stopped = true;
        }
        ::close(process);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    // An exit code is passed on as it is, and a death by signal becomes 128 plus its number, as
    // shells report it: signal 11 gives 139.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read only after the child has ended, when everything it wrote is in the files.
    result.out = readFile(capture->path / "out");
    result.err = readFile(capture->path / "err");
    return result;
}

Result run(const fs::path &tool, const std::vector<std::string> &arguments,
           const std::map<std::string, std::string> &environment, const fs::path &workingFolder, Guard guard)
{
    return start(tool, arguments, environment, workingFolder).wait(guard);
}

} // namespace ToolRun
