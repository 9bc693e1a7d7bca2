// The search command on the fixture catalogue: option errors, the table and
// the JSON records.
#include "ToolRun.h"

#include "tessary/CommandLine.h"
#include "tessary/SearchCommand.h"

#include <gtest/gtest.h>

using namespace ToolRun;
namespace fs = std::filesystem;

namespace {

// The expected JSON is read from the source tree at run time, so a changed golden file counts
// without a rebuild.
const fs::path golden = fs::path(TESSARY_SOURCE_DIR) / "tessary/tests/golden";

// One installation serves the whole suite, because making it copies the resources and the tool.
// Its home folder is shared too: a custom symbol written by one test is seen by the next, so tests
// that search start by clearing them.
class Search : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation = new Installation("search"); }
    static void TearDownTestSuite()
    {
        // Deleting the installation also removes its temporary folder, with the copied bundle and
        // the home folder in it.
        delete installation;
        installation = nullptr;
    }
    // Puts the command name in front and runs the installed copy from its root. No guard is
    // passed, so the call lasts as long as the tool runs.
    static Result search(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "search");
        return installation->run(arguments);
    }
    // Lays out one symbol as a folder named after its uuid with the record inside; writeFile makes
    // the folders on the way, so the library need not exist yet.
    static void addCustomSymbol(const std::string &uuid, const std::string &recordJSON)
    {
        writeFile(installation->customSymbols() / (uuid + ".customsymbol") / "CustomSymbol.json", recordJSON);
    }
    // Removing a folder that is not there is no error, so a test may call this before any symbol
    // was added.
    static void removeCustomSymbols() { fs::remove_all(installation->customSymbols()); }
    static inline Installation *installation = nullptr;
};

// Splits at line feeds. A final line feed adds no empty entry, while one in the middle does:
// "a\n\nb\n" gives "a", "" and "b". For a last line without a line feed, the count from npos is
// past the end and substr cuts it to what is left.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

} // namespace

TEST_F(Search, OptionErrorsStopBeforeTheCatalogueIsRead)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The long --limit value exceeds 64 bits and is refused like text that is no number. A
    // platform spec is trimmed before it is quoted, and "16" leaves an empty name in front of its
    // version. In the last case the unknown option is reported although --help follows it.
    const std::vector<Case> cases = {
        {{"--limit"}, "--limit requires a non-negative integer"},
        {{"--limit", "-1"}, "--limit requires a non-negative integer"},
        {{"--limit", "1.5"}, "--limit requires a non-negative integer"},
        {{"--limit", ""}, "--limit requires a non-negative integer"},
        {{"--limit", "99999999999999999999"}, "--limit requires a non-negative integer"},
        {{"--category-filter"}, "--category-filter requires a value"},
        {{"--min-platform"}, "--min-platform requires a value (e.g. 'Corvane16')"},
        {{"--min-platform", "Corvane"}, "--min-platform expects PLATFORMVERSION, got 'Corvane' (e.g. 'Corvane16')"},
        {{"--min-platform", "  Corvane\t"}, "--min-platform expects PLATFORMVERSION, got 'Corvane' (e.g. 'Corvane16')"},
        {{"--min-platform", "16"}, "unknown platform '' (valid: Corvane, Brintel, ferro, Lumetra, Horalis, Spectrel)"},
        {{"--min-platform", "Tessary7"},
         "unknown platform 'Tessary' (valid: Corvane, Brintel, ferro, Lumetra, Horalis, Spectrel)"},
        {{"--min-platform", "Corvane16.x"}, "could not parse version '16.x' for Corvane"},
        {{"--min-platform", "Corvane\u00bd"}, "could not parse version '\u00bd' for Corvane"},
        {{"--match-style"}, "--match-style requires a value (permissive, nameContains, or exactName)"},
        {{"--match-style", "exact"}, "unknown match style 'exact' (valid: permissive, nameContains, exactName)"},
        {{"-h"}, "unknown option '-h' (run 'tessary help search')"},
        {{"-x"}, "unknown option '-x' (run 'tessary help search')"},
        {{"heart", "--bogus", "--help"}, "unknown option '--bogus' (run 'tessary help search')"},
    };
    // Without a catalogue an accepted argument list would fail differently.
    // Two levels down: the parent folder is listed too, and it stays empty.
    TempFolder nowhere("nowhere");
    const fs::path tool = nowhere.path / "bin/tessary";
    copyTool(tool);
    for (const Case &c : cases) {
        // The brackets keep an empty or blank argument visible in a failure message: --limit with
        // "" is shown as [--limit][].
        std::string label;
        for (const auto &a : c.arguments)
            label += "[" + a + "]";
        SCOPED_TRACE(label);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), "search");
        const Result result = run(tool, arguments, {{"XDG_DATA_HOME", nowhere.path.string()}},
                                  nowhere.path);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // The whole of stderr is compared, so a second message after the expected one would fail
        // as well.
        EXPECT_EQ(result.err, "tessary: " + c.message + "\n");
    }
    // The counterpart to the cases: valid options get as far as looking for the application and
    // fail there, which shows that the runs above ended earlier. It also pins that a plus sign, a
    // lower-case platform and a blank before the version are accepted.
    const Result accepted = run(tool, {"search", "--limit", "+7", "--min-platform", "corvane 16.4"},
                                {{"XDG_DATA_HOME", nowhere.path.string()}}, nowhere.path);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves its remainder open.
    EXPECT_EQ(accepted.err.rfind("tessary: tessary could not find an Tessary.app", 0), 0u) << accepted.err;
}

// Calls the parser in the test's own process, without running the tool. Case and outer blanks do
// not matter, and "ferro" and "ferrowind" give the same platform.
TEST_F(Search, PlatformSpecs)
{
    using tessary::SearchCommand::parsePlatformSpec;
    using Platform = TessaryShared::Availability::Platform;
    using TessaryShared::Version;
    // Version parts left out become 0: "Corvane 16.4" is 16.4.0 and "lumetra9" is 9.0.0.
    const std::vector<std::pair<std::string, TessaryShared::PlatformRequirement>> cases = {
        {"corvane16", {Platform::corvane, Version{16, 0, 0}}},
        {"Corvane 16.4", {Platform::corvane, Version{16, 4, 0}}},
        {"\tFERRO17.1.2 ", {Platform::ferrowind, Version{17, 1, 2}}},
        {"ferrowind15", {Platform::ferrowind, Version{15, 0, 0}}},
        {"Brintel10.15", {Platform::brintel, Version{10, 15, 0}}},
        {"lumetra9", {Platform::lumetra, Version{9, 0, 0}}},
        {"Horalis10", {Platform::horalis, Version{10, 0, 0}}},
        {"spectrel1", {Platform::spectrel, Version{1, 0, 0}}},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parsePlatformSpec(text), expected);
    }
}

TEST_F(Search, JsonRecordsMatchTheGoldenFiles)
{
    // The golden files hold the fixture symbols alone; a custom symbol left by another test would
    // add a record.
    removeCustomSymbols();
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
    };
    const std::vector<Case> cases = {
        // Every symbol with the default platforms, glyphs on.
        {{"--json", "--show-glyph", "--show-availability", "--limit", "0"}, "search-all.json"},
        // As of the first release: older names with their current ones, the
        // required platforms (one twice) as the only keys.
        {{"--json", "--min-platform", "Corvane13", "--min-platform", "Lumetra6", "--min-platform", "corvane14",
          "--limit", "0"},
         "search-asof.json"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const Result result = search(c.arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        // Compared byte for byte, line ends included. A golden file that cannot be opened reads as
        // empty text and so shows up as a mismatch with nothing expected.
        EXPECT_EQ(result.out, readFile(golden / c.file));
    }
}

TEST_F(Search, QueriesLimitsAndStyles)
{
    removeCustomSymbols();
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    // --category-filter takes the next argument whatever it looks like: in "--category-filter
    // --json plus" the category is "--json", so the output is an empty table and not the "[]" of
    // JSON mode. Options may follow the query, and after "--" even "-x" is a query. With a minimum
    // platform, "trash" finds the entry under its older name.
    const std::vector<Case> cases = {
        {{"--match-style", "EXACTNAME", "trash"}, "trash\n"},
        {{"--match-style", "nameContains", "circle", "--limit", "+7"}, "circle\ncircle.fill\nplus.circle\n"},
        {{"--limit", "1", "--match-style", "nameContains", "circle"}, "circle\n"},
        // Code-point lookup, whatever the style.
        {{"--match-style", "exactName", "U+10004C"}, "circle\n"},
        {{"--show-codepoint", "--match-style", "exactName", "10004c"}, "U+10004C  circle\n"},
        {{"--category-filter", "shapes", "--match-style", "nameContains", "plus"}, "plus\nplus.circle\nbadge.plus\n"},
        {{"--category-filter", "--json", "plus"}, ""},
        {{"--category-filter", "nothing-here"}, ""},
        {{"--", "-x"}, ""},
        {{"--min-platform", "Corvane13", "--match-style", "exactName", "trash"}, "bin (renamed to: trash)\n"},
        {{"--min-platform", "Corvane13", "heart"}, ""},
    };
    for (const Case &c : cases) {
        std::string label;
        for (const auto &a : c.arguments)
            label += "[" + a + "]";
        SCOPED_TRACE(label);
        const Result result = search(c.arguments);
        // Finding nothing is a success too: the status stays 0 and stderr stays empty.
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, c.out);
    }

    const Result all = search({});
    EXPECT_EQ(all.status, 0);
    // Only a lower bound, so symbols can be added to the fixture without touching this test.
    EXPECT_GT(lines(all.out).size(), 10u);
    // JSON output without a match is still a complete document, an empty array, where the table
    // prints nothing.
    const Result empty = search({"--json", "--match-style", "exactName", "no.such.symbol"});
    EXPECT_EQ(empty.out, "[]\n");
}

TEST_F(Search, TableColumns)
{
    removeCustomSymbols();
    // The glyph column is its widest glyph plus two; a platform named twice is
    // shown twice; names are padded because columns follow.
    const Result result = search({"--show-codepoint", "--show-availability", "--show-glyph", "--min-platform",
                                  "Corvane13", "--min-platform", "corvane13", "--match-style", "nameContains", "trash"});
    EXPECT_EQ(result.status, 0);
    // The columns keep their order whatever the order of the options. The longer name has 33
    // characters and the shorter 23, so the shorter gets 10 blanks of padding before the separator
    // of 2. The glyph is followed by 4 blanks: 2 of column width and 2 of separator.
    EXPECT_EQ(result.out, "\U00100004    U+100004  bin (renamed to: trash)            Corvane=13.0  Corvane=13.0\n"
                          "\U00100005    U+100005  bin.fill (renamed to: trash.fill)  Corvane=13.0  Corvane=13.0\n");
}

TEST_F(Search, CustomSymbolsHaveNamesOnlyAndCannotDriveTheTerminal)
{
    removeCustomSymbols();
    // In the raw string the escape stays six characters in the file; reading the JSON turns it
    // into a real escape character, which would start a colour change in a terminal.
    addCustomSymbol("0E5C2D8F-3A1B-4C6D-9E8F-0A1B2C3D4E5F", R"({"displayName": "star\u001b[31m.red"})");
    // With availability asked for but no cells on any row: no columns, no
    // padding, no trailing blanks.
    writeFile(installation->customSymbols() / "1F6D3E9A-4B2C-4D7E-8F9A-1B2C3D4E5F60.customsymbol/DerivedSymbol.json",
              "{}");
    const Result table = search({"--show-glyph", "--show-codepoint", "--show-availability", "--min-platform",
                                 "Corvane13", "--match-style", "nameContains", "star"});
    EXPECT_EQ(table.status, 0);
    // The four blanks are the glyph column, 0 wide plus 2, and its separator of 2. The code point
    // column has no cell either and takes no room.
    EXPECT_EQ(table.out, "    star\\x1B[31m.red\n");
    // The derived symbol is mentioned on stderr alone and does not change the exit status.
    EXPECT_EQ(table.err, "tessary: skipped 1 derived custom symbol(s) (not yet supported)\n");

    const Result json = search({"--json", "--show-glyph", "--match-style", "nameContains", "star"});
    // JSON has its own escape for the control character. The glyph was asked for, but a symbol
    // without one gets no key rather than an empty value.
    EXPECT_EQ(json.out, "[\n  {\n    \"name\": \"star\\u001b[31m.red\"\n  }\n]\n");
    // The installation outlives this test, so the symbols must not stay in it.
    removeCustomSymbols();
}

// Tests the table functions directly, on rows made by hand, so no installation is needed.
TEST(SearchTable, LayoutRules)
{
    using namespace tessary::SearchCommand;
    using TessaryShared::CustomSymbol;
    const auto uuid = *Platform::Uuid::fromString("0E5C2D8F-3A1B-4C6D-9E8F-0A1B2C3D4E5F");
    // The rows share one uuid and differ only in their names, which is all the table shows of
    // them.
    const auto row = [&](const std::string &name) {
        return makeRow(TessaryShared::SymbolMetadata(CustomSymbol{uuid, name}), {});
    };
    const std::vector<Row> rows = {row("a"), row("\u00e9t\u00e9.\U0001F600"), row("tab\there\u0085")};
    const std::vector<TessaryShared::Availability::Platform> platforms(defaultAvailabilityPlatforms.begin(),
                                                                      defaultAvailabilityPlatforms.end());
    // Accented letters and the emoji pass unchanged. U+0085 is two bytes in UTF-8 but is escaped
    // once, by its code point.
    EXPECT_EQ(tableText(rows, platforms, {}), "a\n\u00e9t\u00e9.\U0001F600\ntab\\x09here\\x85\n");
    // An empty glyph part of width 0 still takes its separator; no trailing blanks.
    EXPECT_EQ(tableText(rows, platforms, {true, true, true}), "    a\n    \u00e9t\u00e9.\U0001F600\n    tab\\x09here\\x85\n");
    EXPECT_EQ(tableText({}, platforms, {true, true, true}), "");
    // Width counts what a reader sees as one character: the letter with its combining accent is
    // one and the two regional indicators form one flag, so four code points give 2.
    EXPECT_EQ(perceivedLength("e\u0301\U0001F1EB\U0001F1F7"), 2u);
    EXPECT_EQ(perceivedLength("arrow.up.circle"), 15u);
    EXPECT_EQ(perceivedLength("a\r\nb"), 3u); // a line break of two bytes is one character

    // Bytes that are not UTF-8 are escaped too; well-formed text is kept.
    const std::vector<std::pair<std::string, std::string>> escapes = {
        {"plain.name", "plain.name"},
        {"del\x7F", "del\\x7F"},
        {"csi\xC2\x9B" "2J", "csi\\x9B" "2J"},
        {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},
        {"stray\x9B" "2J", "stray\\x9B" "2J"},
        {"cut\xE2\x82", "cut\\xE2\\x82"},
        {"overlong\xC0\xAF", "overlong\\xC0\\xAF"},
        {"surrogate\xED\xA0\x80", "surrogate\\xED\\xA0\\x80"},
    };
    // A control character encoded in two bytes and the same value as a stray byte both end as
    // \x9B. Broken sequences are escaped byte by byte, while the no-break space, just above the
    // control range, is kept. The literals are split before "2J" because a hex escape would
    // otherwise take the 2 as a further digit.
    for (const auto &[raw, shown] : escapes)
        EXPECT_EQ(tessary::escapingControlCharacters(raw), shown) << raw;
}
