// Exported templates as files: safe and distinct names, files that read back
// as templates, failures that leave existing files whole, nothing left behind
// by an export killed in the middle, and never a file outside the chosen
// folder.
#include "SheetFixtures.h"

#include "Tessary/shell/templatesheets/TemplateExport.h"
#include "Tessary/tests/app-library/LibraryFixture.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Tessary;
using namespace SheetFixtures;

namespace {

using TemplateExport = SheetTest;

std::vector<std::string> entries(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TessaryShared::TemplateGenerator designGenerator()
{
    return TessaryShared::TemplateGenerator(TessaryShared::TemplateGenerator::Intent::design);
}

TEST_F(TemplateExport, NamesAreSafeAndDistinct)
{
    const std::string longName(300, 'x');
    struct Case {
        std::string name;
        std::string file;
    };
    const Case cases[] = {
        {"star", "star.svg"},
        {"star", "star 2.svg"},
        {"a/b", "a_b.svg"},
        {"../up", "___up.svg"},
        {"..", "__.svg"},
        {std::string("nul\0byte", 8), "nul_byte.svg"},
        {"", "symbol.svg"},
        {longName, std::string(200, 'x') + ".svg"},
        {"star", "star 3.svg"},
    };
    std::vector<TskSymbolPtr> symbols;
    for (const Case &c : cases)
        symbols.push_back(FakeSymbol::make(c.name));
    const std::vector<std::string> names = templateFileNames(symbols);
    ASSERT_EQ(names.size(), std::size(cases));
    for (std::size_t index = 0; index < names.size(); ++index)
        EXPECT_EQ(names[index], cases[index].file) << index;
}

TEST_F(TemplateExport, EachSymbolBecomesATemplateFileInTheFolder)
{
    const fs::path out = folder("out");
    const std::vector<TskSymbolPtr> symbols{systemSymbol("circle"), systemSymbol("trash"), systemSymbol("plus")};
    EXPECT_TRUE(existingEntries(out, templateFileNames(symbols)).empty());
    EXPECT_TRUE(exportTemplates(designGenerator(), symbols, out).empty());
    EXPECT_EQ(entries(out), (std::vector<std::string>{"circle.svg", "plus.svg", "trash.svg"}));
    for (const char *name : {"circle.svg", "plus.svg", "trash.svg"}) {
        SCOPED_TRACE(name);
        const auto read = TessaryShared::SVGSymbol::fromSVGFile(out / name);
        EXPECT_TRUE(read->vxlSymbol().canInterpolate());
    }
    EXPECT_EQ(existingEntries(out, {"circle.svg", "heart.svg"}), std::vector<std::string>{"circle.svg"});
}

TEST_F(TemplateExport, HostileNamesStayInsideTheFolder)
{
    const fs::path out = folder("inside/out");
    std::vector<TskSymbolPtr> symbols;
    for (const std::string &name : std::vector<std::string>{"../escaped", "/etc/passwd", "..", ".hidden",
                                                            std::string("a\0b", 3), std::string(300, 'n')})
        symbols.push_back(FakeSymbol::make(name, systemSymbol("circle")));
    EXPECT_TRUE(exportTemplates(designGenerator(), symbols, out).empty());
    EXPECT_EQ(entries(out).size(), symbols.size());
    EXPECT_EQ(entries(home() / "inside"), std::vector<std::string>{"out"});
}

TEST_F(TemplateExport, FailuresAreReportedAndLeaveExistingFilesWhole)
{
    const fs::path out = folder("out");
    writeFile(out / "plus.svg", "the old plus");
    fs::create_directory(out / "trash.svg"); // a folder where a file would go
    // A symbol whose template cannot be generated.
    const auto unwritable = FakeSymbol::make("plus");
    const std::vector<TskSymbolPtr> symbols{systemSymbol("circle"), systemSymbol("trash"), unwritable};

    const std::vector<TemplateWriteFailure> failures = exportTemplates(designGenerator(), symbols, out);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].fileName, "trash.svg");
    EXPECT_EQ(failures[0].reason, "Something that is not a file is in its place.");
    EXPECT_EQ(failures[1], (TemplateWriteFailure{"plus.svg", "The fonts its template is written with are not available."}));
    EXPECT_EQ(readFile(out / "plus.svg"), "the old plus");
    EXPECT_TRUE(fs::is_directory(out / "trash.svg"));
    EXPECT_TRUE(fs::is_regular_file(out / "circle.svg"));
    EXPECT_EQ(entries(out), (std::vector<std::string>{"circle.svg", "plus.svg", "trash.svg"}));

    const AlertText alert = templateWriteFailureAlert(failures);
    EXPECT_EQ(alert.message, "2 templates could not be exported.");
    EXPECT_EQ(alert.informativeText, "trash.svg: Something that is not a file is in its place.\n"
                                     "plus.svg: The fonts its template is written with are not available.");
    EXPECT_EQ(templateWriteFailureAlert({failures[0]}).message, "1 template could not be exported.");
}

TEST_F(TemplateExport, AFullDiskLeavesNoHalfWrittenFile)
{
    // Files may not grow past 1 KB here, as on a nearly full disk.
    const fs::path out = folder("out");
    writeFile(out / "circle.svg", "the old circle");
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<TemplateWriteFailure> failures =
        exportTemplates(designGenerator(), {systemSymbol("circle"), systemSymbol("trash")}, out);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, ignored);

    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].fileName, "circle.svg");
    EXPECT_EQ(failures[0].reason, std::make_error_code(std::errc::file_too_large).message());
    EXPECT_EQ(readFile(out / "circle.svg"), "the old circle");
    // No temporary is left behind.
    EXPECT_EQ(entries(out), std::vector<std::string>{"circle.svg"});
}

// The test program started again for a child role runs it instead of the tests.
class ChildRoles : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!std::getenv(LibraryTest::childRoleVariable))
            return;
        AppTest::application();
        LibraryTest::runChildRoleIfAsked();
    }
};
[[maybe_unused]] const auto *childRoles = ::testing::AddGlobalTestEnvironment(new ChildRoles);

int stoppedReport = -1;

// Where a write passes the file size limit, in the middle of it: the child
// says so and waits there for the test to kill it.
void stopWhereTheWriteIs(int)
{
    constexpr char line[] = "writing\n";
    [[maybe_unused]] const ssize_t written = ::write(stoppedReport, line, sizeof line - 1);
    for (;;)
        ::pause();
}

// The child's part: reports its process id, then exports two templates into
// the folder; the first write past a kilobyte stops it there (see above).
const bool exportingChild = LibraryTest::registerChildRole("export-templates", [](const std::vector<std::string> &arguments,
                                                                                 int report) {
    const std::vector<TskSymbolPtr> symbols{systemSymbol("circle"), systemSymbol("trash")};
    const TessaryShared::TemplateGenerator generator = designGenerator();
    LibraryTest::reportLine(report, std::to_string(::getpid()));
    stoppedReport = report;
    std::signal(SIGXFSZ, stopWhereTheWriteIs);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    exportTemplates(generator, symbols, arguments.at(0));
    LibraryTest::reportLine(report, "exported, never stopped");
    for (;;)
        ::pause();
});

// An export killed while it writes a template leaves nothing in the user's
// folder, and the file it was replacing stays as it was. The next export
// there removes what an export killed between linking its file in under a
// hidden name and renaming it over the old one left, and nothing else: not
// the user's own hidden files, nor the temporary of a writer still running.
TEST_F(TemplateExport, AnExportKilledWhileItWritesLeavesNothingBehind)
{
    const fs::path out = folder("out");
    writeFile(out / "circle.svg", "the old circle");
    writeFile(out / ".notes", "the user's");
    LibraryTest::ChildProcess child("export-templates", {out.string()});
    ASSERT_TRUE(child.started());
    const std::string killed = child.nextLine();
    ASSERT_EQ(child.nextLine(), "writing");
    ASSERT_TRUE(child.kill());
    EXPECT_EQ(entries(out), (std::vector<std::string>{".notes", "circle.svg"}));
    EXPECT_EQ(readFile(out / "circle.svg"), "the old circle");

    const std::string cutShort = ".trash.svg." + killed + ".tmp-1A2B3C4D";
    const std::string running = ".plus.svg.1.tmp-1A2B3C4D"; // the first process runs as long as the system
    writeFile(out / cutShort, "the whole new trash");
    writeFile(out / running, "half a plus");
    EXPECT_TRUE(exportTemplates(designGenerator(), {systemSymbol("circle"), systemSymbol("plus")}, out).empty());
    EXPECT_EQ(entries(out), (std::vector<std::string>{".notes", running, "circle.svg", "plus.svg"}));
    EXPECT_NE(readFile(out / "circle.svg"), "the old circle");

    // The save of a single template cleans its folder the same way.
    writeFile(out / cutShort, "the whole new trash");
    EXPECT_FALSE(exportTemplate(designGenerator(), *systemSymbol("trash"), out / "trash.svg"));
    EXPECT_EQ(entries(out), (std::vector<std::string>{".notes", running, "circle.svg", "plus.svg", "trash.svg"}));
}

TEST_F(TemplateExport, AReadOnlyFolderIsReported)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const fs::path out = folder("out");
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec);
    const auto failures = exportTemplates(designGenerator(), {systemSymbol("circle")}, out);
    fs::permissions(out, fs::perms::owner_all);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].reason, std::make_error_code(std::errc::permission_denied).message());
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(TemplateExport, ASingleFileReplacesWhatWasThereThroughALink)
{
    // A link in the chosen place is replaced itself; its target stays as it was.
    const fs::path out = folder("out");
    writeFile(home() / "target.txt", "outside");
    fs::create_symlink(home() / "target.txt", out / "circle.svg");
    EXPECT_FALSE(exportTemplate(designGenerator(), *systemSymbol("circle"), out / "circle.svg"));
    EXPECT_EQ(readFile(home() / "target.txt"), "outside");
    EXPECT_FALSE(fs::is_symlink(out / "circle.svg"));
    EXPECT_NE(readFile(out / "circle.svg").find("<svg"), std::string::npos);

    const auto missing = exportTemplate(designGenerator(), *systemSymbol("circle"), home() / "no/such/folder/a.svg");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->fileName, "a.svg");
    EXPECT_EQ(missing->reason, std::make_error_code(std::errc::no_such_file_or_directory).message());
}

} // namespace
