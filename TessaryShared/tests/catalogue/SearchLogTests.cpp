#include "CatalogueFixture.h"

#include "TessaryShared/catalogue/SearchLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>

using namespace TessaryShared;
namespace fs = std::filesystem;

namespace {

class SearchLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("tessary-searchlog-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "logs");
        SearchLog::configure(SearchLog::Settings{root / "logs", "Tessary", [this] { return enabled; }});
    }
    void TearDown() override
    {
        SearchLog::configure(std::nullopt);
        fs::remove_all(root);
    }

    // Every regular file below the root, relative to it.
    std::vector<fs::path> files() const
    {
        std::vector<fs::path> list;
        for (const auto &entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file())
                list.push_back(fs::relative(entry.path(), root));
        }
        return list;
    }

    void search(const std::string &text)
    {
        SymbolMetadataQuery query;
        query.searchString = text;
        CatalogueFixture::store().symbolKeys(query);
    }

    fs::path root;
    bool enabled = true;
};

} // namespace

TEST_F(SearchLogTest, OnePrettyFilePerSearchWithGeneratedName)
{
    search("trash");
    auto written = files();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].parent_path(), fs::path("logs/Logs/Tessary/Search"));
    EXPECT_TRUE(std::regex_match(written[0].filename().string(),
                                 std::regex(R"(search-\d{8}-\d{6}-\d{6}-\d+-\d+\.json)")))
        << written[0];

    auto text = CatalogueFiles::read(root / written[0]);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\n  \"searchString\": \"trash\""), std::string::npos); // indented
    auto record = nlohmann::json::parse(*text);
    EXPECT_EQ(record["matchStyle"], "permissive");
    EXPECT_EQ(record["resultCount"], 2);
    EXPECT_EQ(record["results"][0]["name"], "trash");
    EXPECT_EQ(record["results"][0]["key"], "U+100004");
    EXPECT_EQ(record["results"][1]["name"], "trash.fill");

    search("circle");
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(SearchLogTest, NothingWithoutSearchTextOrWhileDisabled)
{
    search("");
    search("   ");
    CatalogueFixture::store().symbolKeys(SymbolMetadataQuery());
    enabled = false;
    search("trash");
    EXPECT_TRUE(files().empty());
    SearchLog::configure(std::nullopt);
    enabled = true;
    search("trash");
    EXPECT_TRUE(files().empty());
}

// Search texts and names are data: whatever they hold, the file lands in
// the search folder under a generated name, and the text is kept readable.
TEST_F(SearchLogTest, HostileSearchTextsStayInTheFolder)
{
    const std::string texts[] = {
        "../../../../escape",
        "/etc/passwd",
        "..\\..\\x",
        "a/b/../../../c.json",
        std::string("nul\0byte", 8),
        "bad \xFF\xFE utf8",
        "%s%n%x",
    };
    for (const std::string &text : texts)
        search(text);
    auto written = files();
    ASSERT_EQ(written.size(), std::size(texts));
    for (const fs::path &file : written) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(file.parent_path(), fs::path("logs/Logs/Tessary/Search"));
        EXPECT_EQ(file.filename().string().rfind("search-", 0), 0u);
        auto record = nlohmann::json::parse(*CatalogueFiles::read(root / file));
        EXPECT_TRUE(record["searchString"].is_string());
    }
    // A product name that is no plain folder name falls back to the default.
    SearchLog::configure(SearchLog::Settings{root / "logs", "../../elsewhere", [] { return true; }});
    search("circle");
    for (const fs::path &file : files())
        EXPECT_EQ(file.parent_path(), fs::path("logs/Logs/Tessary/Search"));
}

TEST(SearchLog, DefaultLogsFolderFollowsTheStateHome)
{
    const char *saved = std::getenv("XDG_STATE_HOME");
    std::string savedValue = saved ? saved : "";
    ::setenv("XDG_STATE_HOME", "/var/tmp/state", 1);
    EXPECT_EQ(SearchLog::defaultLogsFolder(), fs::path("/var/tmp/state"));
    ::setenv("XDG_STATE_HOME", "relative/path", 1); // not absolute: ignored
    auto fallback = SearchLog::defaultLogsFolder();
    if (const char *home = std::getenv("HOME"); home && home[0] == '/') {
        EXPECT_EQ(fallback, fs::path(home) / ".local/state");
    }
    if (saved)
        ::setenv("XDG_STATE_HOME", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}
