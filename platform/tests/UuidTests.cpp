/*
 * Checks the text form of Uuid in both directions and the properties of random values. Parsing
 * accepts either case but only the exact hyphenated layout, while output is upper case. The random
 * test sends each value through text and back, then through an ordered and a hashed set.
 */
#include "platform/support/Uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

using Platform::Uuid;

TEST(Uuid, ParsingIsStrict)
{
    struct Case {
        const char *text;
        bool valid;
    };
    // Several bad rows are padded to 36 characters, such as the one with a missing hyphen, so a
    // length check alone can't reject them.
    Case cases[] = {
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", true},
        {"e621e1f8-c36c-495a-93fc-0c247a3e6e5f", true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"", false},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5", false},    // short
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", false},  // long
        {"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", false}, // braces
        {"E621E1F8C36C-495A-93FC-0C247A3E6E5F0", false},   // hyphen missing
        {"E621E1F-8C36C-495A-93FC-0C247A3E6E5F", false},   // hyphen misplaced
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5G", false},   // not hex
        {" E621E1F8-C36C-495A-93FC-0C247A3E6E5", false},   // blank
        {"E621E1F8-C36C-495A-93FC+0C247A3E6E5F", false},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5\xC3", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Uuid::fromString(c.text).has_value(), c.valid) << c.text;

    auto upper = Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    auto lower = Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    // Stops the test here, since dereferencing an empty optional below would be undefined.
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(*upper, *lower);
    EXPECT_EQ(lower->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(upper->bytes()[0], 0xE6);
    EXPECT_EQ(upper->bytes()[15], 0x5F);
    // An embedded NUL is not a short text.
    std::string withNul("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // Index 35 is the last character, and the string keeps its length of 36.
    withNul[35] = '\0';
    EXPECT_FALSE(Uuid::fromString(withNul));
}

TEST(Uuid, RandomUuidsAreVersion4AndDistinct)
{
    std::set<Uuid> seen;
    std::unordered_set<Uuid> hashed;
    for (int i = 0; i < 200; ++i) {
        Uuid u = Uuid::random();
        EXPECT_EQ(u.bytes()[6] >> 4, 4);
        // The top two bits must be binary 10, so this byte lies between 0x80 and 0xBF.
        EXPECT_EQ(u.bytes()[8] >> 6, 2);
        std::string text = u.uuidString();
        // Byte 6 starts here, after twelve hex digits and two hyphens.
        EXPECT_EQ(text[14], '4');
        EXPECT_EQ(Uuid::fromString(text), u);
        for (char c : text)
            EXPECT_FALSE(c >= 'a' && c <= 'z') << text;
        seen.insert(u);
        hashed.insert(u);
    }
    // A repeated value, or one its set wrongly takes for equal, would leave fewer than 200.
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_EQ(hashed.size(), 200u);
    EXPECT_TRUE(Uuid().isNil());
    EXPECT_FALSE(Uuid::random().isNil());
}
