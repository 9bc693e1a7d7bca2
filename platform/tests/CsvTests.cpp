/*
 * Checks the CSV reader and writer at two levels: raw records of strings, and a table with a
 * header and typed cells. The record tests compare parsed text with literal records, check that
 * broken quoting throws with a line number, and read written text back. The table tests look up
 * columns by name and pass the optional index to the typed accessors, so an absent column can be
 * handled like a missing cell.
 */
#include "platform/support/Csv.h"

#include <gtest/gtest.h>

using namespace Platform;

using Records = std::vector<std::vector<std::string>>;

// Each case pairs a text with the records it must give. A line without any characters gives no
// record, while a line holding just a pair of quotes gives a record with one empty field.
TEST(Csv, ParsesQuotingLineEndsAndEmptyLines)
{
    struct Case {
        const char *name;
        std::string text;
        Records expected;
    };
    const Case cases[] = {
        {"crlf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"lf without final break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"lone cr", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
        {"empty lines skipped", "a\r\n\r\n\nb\n", {{"a"}, {"b"}}},
        {"empty cells kept", "a,,\n,\n", {{"a", "", ""}, {"", ""}}},
        {"quoted comma and quote", "\"x, \"\"y\"\"\",z\n", {{"x, \"y\"", "z"}}},
        {"quoted line breaks", "\"one\r\ntwo\nthree\",4\n", {{"one\r\ntwo\nthree", "4"}}},
        {"quoted empty field is a record", "\"\"\n", {{""}}},
        {"bare quote inside a field is data", "ab\"c,d\n", {{"ab\"c", "d"}}},
        {"byte order mark", "\xEF\xBB\xBFname\nx\n", {{"name"}, {"x"}}},
        {"utf8 data", "\xE2\x97\x8B,\xD8\xB9\n", {{"\xE2\x97\x8B", "\xD8\xB9"}}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases) {
        // Adds the case name to a failure message, since all cases share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Csv::parseRecords(c.text), c.expected);
    }
}

TEST(Csv, MalformedQuotingIsRefusedWithItsLine)
{
    try {
        Csv::parseRecords("a,b\n1,\"open\n2,3\n");
        FAIL() << "expected CsvError";
    } catch (const CsvError &error) {
        EXPECT_EQ(error.line(), 4u);
        EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos);
    }
    // After a closing quote a field must end: further text is refused, a comma is accepted.
    EXPECT_THROW(Csv::parseRecords("\"closed\"junk,1\n"), CsvError);
    EXPECT_NO_THROW(Csv::parseRecords("\"closed\",1\n"));
}

TEST(Csv, WriteQuotesOnlyWhatNeedsItAndReadsBack)
{
    const Records records = {
        {"name", "note"},
        {"plain", "comma, here"},
        {"quote \"q\"", "line\nbreak"},
        {"", "cr\ronly"},
    };
    std::string text = Csv::write(records);
    // The header takes 9 characters and its CR LF 2, hence 11. Neither name needs quotes.
    EXPECT_EQ(text.substr(0, 11), "name,note\r\n");
    EXPECT_NE(text.find("plain,\"comma, here\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"quote \"\"q\"\"\""), std::string::npos);
    // The break and the lone CR inside fields must have been quoted, since a bare one would end
    // the record on reading.
    EXPECT_EQ(Csv::parseRecords(text), records);
}

TEST(CsvTable, TypedCellsAndMissingValues)
{
    CsvTable table = CsvTable::parse("name,flag,count,ratio\n"
                                     "a,true,3,0.5\n"
                                     "b,FALSE,-2,1e2\n"
                                     "c,yes,x,\n"
                                     "d,#N/A,NULL,n/a\n"
                                     "short\n");
    auto flag = table.columnIndex("flag");
    auto count = table.columnIndex("count");
    auto ratio = table.columnIndex("ratio");
    // Tests that the columns were found, not their index values; an index of 0 would pass too.
    ASSERT_TRUE(flag && count && ratio);
    // Column names are matched with their case.
    EXPECT_FALSE(table.columnIndex("Flag"));
    // The header is not counted, and the short last line still is a row.
    ASSERT_EQ(table.rowCount(), 5u);

    EXPECT_EQ(table.boolean(0, flag), true);
    EXPECT_EQ(table.boolean(1, flag), false);
    EXPECT_EQ(table.boolean(2, flag), std::nullopt); // not a Boolean
    EXPECT_EQ(table.integer(0, count), 3);
    EXPECT_EQ(table.integer(1, count), -2);
    // The cell holds "x": text is present, but it does not read as an integer.
    EXPECT_EQ(table.integer(2, count), std::nullopt);
    EXPECT_EQ(table.number(1, ratio), 100.0);

    // Missing markers, an absent column and a short row are all missing.
    EXPECT_TRUE(table.isMissing(3, flag));
    EXPECT_TRUE(table.isMissing(3, count));
    EXPECT_TRUE(table.isMissing(3, ratio));
    // The line "c,yes,x," ends in a comma, so its ratio cell exists and is empty.
    EXPECT_TRUE(table.isMissing(2, ratio));
    // Row 4 has a single cell, so the flag column lies beyond its end.
    EXPECT_TRUE(table.isMissing(4, flag));
    EXPECT_TRUE(table.isMissing(0, std::nullopt));
    EXPECT_EQ(table.text(4, table.columnIndex("name")), "short");
    EXPECT_EQ(table.text(3, flag), std::nullopt);

    // Markers match exactly: "null" and "NULL" are missing but "Null" is not, and neither a blank
    // nor "NaN" counts as missing.
    for (const char *marker : {"", "#N/A", "#N/A N/A", "#NA", "N/A", "NA", "NULL", "n/a", "nil", "null"})
        EXPECT_TRUE(Csv::isMissing(marker)) << marker;
    for (const char *value : {"0", "Null", "none", " ", "NaN"})
        EXPECT_FALSE(Csv::isMissing(value)) << value;
}

TEST(CsvTable, WriteRoundTrips)
{
    // Covers a comma, an empty cell and quotes inside a cell, all of which must come back
    // unchanged.
    CsvTable table({"a", "b"}, {{"1", "x,y"}, {"", "\"q\""}});
    CsvTable back = CsvTable::parse(table.write());
    EXPECT_EQ(back.header(), table.header());
    EXPECT_EQ(back.rows(), table.rows());
}
