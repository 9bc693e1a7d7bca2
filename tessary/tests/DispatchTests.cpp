// The entry of the tool: dispatch on the command word, usage, help and
// version texts, and where each goes.
#include "ToolRun.h"

#include <gtest/gtest.h>

using namespace ToolRun;

namespace {

// The expected texts are read once, while the program's globals are initialised, and compared byte
// for byte. A change of wording in the tool therefore needs the same change in the golden file.
const std::string usage = readFile(std::filesystem::path(TESSARY_SOURCE_DIR) / "tessary/tests/golden/usage.txt");
const std::string searchHelp =
    readFile(std::filesystem::path(TESSARY_SOURCE_DIR) / "tessary/tests/golden/search-help.txt");
const std::string exportHelp =
    readFile(std::filesystem::path(TESSARY_SOURCE_DIR) / "tessary/tests/golden/export-help.txt");

// Each call gets a fresh home, data home and working folder, so the library of the person running
// the tests cannot influence the output.
Result runTool(const std::vector<std::string> &arguments)
{
    TempFolder home("home");
    return run(builtTool(), arguments, {{"HOME", home.path.string()}, {"XDG_DATA_HOME", home.path.string()}},
               home.path);
}

// The texts are held by pointer, so whatever they point to must outlive the table. A null pointer
// demands that the stream is empty; it does not skip the check.
struct DispatchCase {
    std::vector<std::string> arguments;
    int status;
    const std::string *out; // nullptr: empty
    const std::string *err;
};

} // namespace

TEST(Dispatch, HelpUsageAndVersionGoWhereTheyBelong)
{
    const std::string version = "tessary 1.0\n";
    // Help that was asked for goes to standard output with status 0, while a call without a
    // command puts the same usage text on standard error with status 64. An unknown topic such as
    // "Search" falls back to the usage.
    const std::vector<DispatchCase> cases = {
        {{}, 64, nullptr, &usage},
        {{"help"}, 0, &usage, nullptr},
        {{"-h"}, 0, &usage, nullptr},
        {{"--help"}, 0, &usage, nullptr},
        {{"help", "nothing"}, 0, &usage, nullptr},
        {{"help", "Search"}, 0, &usage, nullptr},
        {{"help", "search"}, 0, &searchHelp, nullptr},
        {{"-h", "search"}, 0, &searchHelp, nullptr},
        {{"--help", "export"}, 0, &exportHelp, nullptr},
        {{"help", "export", "ignored"}, 0, &exportHelp, nullptr},
        {{"search", "--help"}, 0, &searchHelp, nullptr},
        {{"search", "--help", "--bogus"}, 0, &searchHelp, nullptr},
        {{"export", "--help"}, 0, &exportHelp, nullptr},
        {{"export", "heart", "--help", "--bogus"}, 0, &exportHelp, nullptr},
        {{"--version"}, 0, &version, nullptr},
        {{"--version", "more", "words"}, 0, &version, nullptr},
    };
    for (const DispatchCase &c : cases) {
        std::string label;
        for (const auto &a : c.arguments)
            label += "[" + a + "]";
        SCOPED_TRACE(label);
        const Result result = runTool(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out ? *c.out : "");
        EXPECT_EQ(result.err, c.err ? *c.err : "");
    }
}

TEST(Dispatch, UnknownCommandNamesItAsTypedThenShowsUsage)
{
    // "Search" shows that case counts and "exports" that a longer word does not match. The empty
    // string is an unknown command too, unlike no argument at all.
    for (const std::string command : {"Search", "-x", "exports", ""}) {
        SCOPED_TRACE(command);
        const Result result = runTool({command});
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "tessary: unknown command '" + command + "'\n" + usage);
    }
}

TEST(Dispatch, ToolNameDoesNotFollowTheProgramFile)
{
    TempFolder folder("renamed");
    // The copy runs under another file name, yet both the version text and the error prefix must
    // still say "tessary".
    copyTool(folder.path / "other-name");
    const Result result = run(folder.path / "other-name", {"--version"}, {}, folder.path);
    EXPECT_EQ(result.out, "tessary 1.0\n");
    const Result unknown = run(folder.path / "other-name", {"nope"}, {}, folder.path);
    EXPECT_EQ(unknown.err.rfind("tessary: unknown command 'nope'\n", 0), 0u);
}
