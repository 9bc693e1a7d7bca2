// Texts of the interface with their placeholders filled in.
#include "Tessary/symbols/LocalizedText.h"

#include <gtest/gtest.h>

TEST(LocalizedText, PlaceholdersAreFilledInOrderAndValuesStayAsTheyAre)
{
    struct Case {
        const char *format;
        std::initializer_list<std::string_view> values;
        const char *expected;
    };
    // Inserted values aren't scanned again: the %@ inside "a %@ b" stays, and "c" fills the
    // format's second placeholder. Surplus values are dropped, and a placeholder without a value
    // remains as written.
    for (const Case &c : {Case{"Errors: %@\nWarnings: %@", {"a %@ b", "c"}, "Errors: a %@ b\nWarnings: c"},
                          Case{"%@%@", {"x", "y"}, "xy"}, Case{"no placeholder", {"x"}, "no placeholder"},
                          Case{"%@ and %@", {"one"}, "one and %@"}, Case{"“%@”", {""}, "“”"}})
        EXPECT_EQ(Tessary::formatted(c.format, c.values), c.expected) << c.format;
}
