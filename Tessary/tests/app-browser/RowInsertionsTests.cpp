// The rows a browser's list gained, told apart from any other change.
#include "Tessary/browser/RowInsertions.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tessary::insertedRows;
using Tessary::RowRun;

// One character stands for one row, so a whole list is spelled as a short string, and "" is the
// empty list.
std::vector<char> items(const std::string &text) { return {text.begin(), text.end()}; }

TEST(RowInsertions, InsertionsOnlyGiveTheirRunsAnythingElseNone)
{
    using Runs = std::optional<std::vector<RowRun>>;
    // A run is the first gained row, counted in the new list, and its length: in "axbyyc" the x
    // sits at 1 and the two y's start at 3, because x has already pushed b down. An empty vector
    // means the lists are alike, which is a different answer from nullopt.
    const struct {
        const char *before;
        const char *after;
        Runs runs;
    } cases[] = {
        {"abc", "abc", std::vector<RowRun>{}},
        {"", "ab", std::vector<RowRun>{{0, 2}}},
        {"abc", "xabc", std::vector<RowRun>{{0, 1}}},
        {"abc", "abcxy", std::vector<RowRun>{{3, 2}}},
        {"abc", "axbyyc", std::vector<RowRun>{{1, 1}, {3, 2}}},
        {"abc", "xaybzcw", std::vector<RowRun>{{0, 1}, {2, 1}, {4, 1}, {6, 1}}},
        {"abc", "ab", std::nullopt},   // one went
        {"abc", "acb", std::nullopt},  // moved
        {"abc", "axc", std::nullopt},  // replaced
        {"abc", "bcax", std::nullopt}, // moved, with one new
        {"abc", "", std::nullopt},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(std::string(test.before) + " -> " + test.after);
        EXPECT_EQ(insertedRows(items(test.before), items(test.after), std::equal_to<>()), test.runs);
    }
}

} // namespace
