/*
 * Holds the JSON scanner against the nlohmann library as a reference: the same texts go to both,
 * and verdicts, member order and decoded strings must match. The scanner's results are views of
 * values that keep their source text, so the tests also compare that text directly. Elements and
 * members are taken from a root that has parsed, which is why each test asserts the root first. A
 * last test covers the encoding of single scalars as UTF-8.
 */
#include "platform/support/JsonScan.h"
#include "platform/support/Text.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Repeated keys stay in the list, so one comparison checks order and duplicates together.
std::vector<std::string> keysOf(const std::vector<JsonScan::Member> &members)
{
    std::vector<std::string> keys;
    for (const auto &m : members)
        keys.push_back(m.key);
    return keys;
}

} // namespace

// The scanner accepts exactly the texts the JSON library accepts.
TEST(JsonScan, AcceptsWhatTheJsonLibraryAccepts)
{
    struct Case {
        const char *name;
        std::string text;
        bool valid;
    };
    // A number is judged by its final value, not by its exponent alone: 0.00001e320 is 1e315, past
    // the double range of about 1.8e308, while 0.001e310 is 1e307 and fits. A value too small for
    // a double becomes zero and is accepted.
    const Case cases[] = {
        {"object", R"({"a": [1, -2.5e3, true, false, null, "x"], "b": {}})", true},
        {"scalar root", " 12 ", true},
        {"string root", R"("\u00e9\n")", true},
        {"byte order mark", "\xEF\xBB\xBF{}", true},
        {"broken byte order mark", "\xEF\xBB{}", false},
        {"empty", "", false},
        {"blanks only", " \n\t", false},
        {"trailing comma in object", R"({"a":1,})", false},
        {"trailing comma in array", "[1,]", false},
        {"missing colon", R"({"a" 1})", false},
        {"unquoted key", "{a:1}", false},
        {"two roots", "{} {}", false},
        {"trailing garbage", "[1] x", false},
        {"leading zero", "01", false},
        {"bare minus", "-", false},
        {"point without digits", "1.", false},
        {"exponent without digits", "1e+", false},
        {"plus sign", "+1", false},
        {"number too large", "1e400", false},
        {"long integer too large", std::string(400, '9'), false},
        {"long integer that fits", std::string(300, '9'), true},
        {"tiny number becomes zero", "1e-400", true},
        {"zero with huge exponent", "0e999", true},
        {"fraction times exponent too large", "0.00001e320", false},
        {"fraction times exponent that fits", "0.001e310", true},
        {"control character in string", "\"a\x01\"", false},
        {"raw tab in string", "\"a\tb\"", false},
        {"unknown escape", R"("\q")", false},
        {"short unicode escape", R"("\u12")", false},
        {"surrogate pair", R"("\ud83d\ude00")", true},
        {"lone high surrogate", R"("\ud83d")", false},
        {"high surrogate then letter", R"("\ud83dx")", false},
        {"lone low surrogate", R"("\ude00")", false},
        {"valid UTF-8", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", true},
        {"overlong UTF-8", "\"\xC0\xAF\"", false},
        {"UTF-8 surrogate", "\"\xED\xA0\x80\"", false},
        {"UTF-8 beyond U+10FFFF", "\"\xF4\x90\x80\x80\"", false},
        {"truncated UTF-8", "\"\xE2\x82\"", false},
        {"unclosed string", "\"abc", false},
        {"unclosed object", R"({"a":[1,2])", false},
        {"mismatched closer", "[1}", false},
        {"misspelled literal", "nul", false},
        {"comment", "/* x */ 1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonScan::parse(c.text).has_value(), c.valid);
        // The library is checked against the same column, so a wrong entry in the table fails here
        // and cannot pass as a scanner rule.
        EXPECT_EQ(nlohmann::json::accept(c.text), c.valid);
    }
}

TEST(JsonScan, DeepNestingIsCheckedWithoutRecursion)
{
    // Recursion would need a stack frame for each of the 200000 levels. The root still has just
    // one element, the next array inside it, and a single missing closer must fail the whole text.
    const std::size_t depth = 200000;
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    const auto root = JsonScan::parse(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(JsonScan::elements(*root).size(), 1u);
    EXPECT_FALSE(JsonScan::parse(std::string(depth, '[') + std::string(depth - 1, ']')));
}

// Members keep the document's order; repeated keys are kept the way the
// library keeps them: first place, last value.
TEST(JsonScan, MembersInDocumentOrderAndRepeatedKeys)
{
    const std::string text = R"({"z": 1, "a": {"in": [1, "}"]}, "m": "x", "a": 2, "\u0041": 3})";
    const auto root = JsonScan::parse(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(keysOf(JsonScan::members(*root)), (std::vector<std::string>{"z", "a", "m", "a", "A"}));

    // Five members become four: a keeps its place after z but takes the later value 2.
    const auto unique = JsonScan::uniqueMembers(*root);
    const nlohmann::ordered_json library = nlohmann::ordered_json::parse(text);
    // The loop below indexes unique by the library's count, so a difference in size has to stop
    // the test here.
    ASSERT_EQ(unique.size(), library.size());
    std::size_t k = 0;
    for (const auto &[key, value] : library.items()) {
        EXPECT_EQ(unique[k].key, key);
        EXPECT_EQ(nlohmann::ordered_json::parse(unique[k].value.text()), value);
        ++k;
    }
    // Lookup follows the same last-value rule and compares decoded keys, so A is found although
    // the text spells it as an escape.
    EXPECT_EQ(JsonScan::member(*root, "a")->text(), "2");
    EXPECT_EQ(JsonScan::member(*root, "A")->text(), "3");
    EXPECT_FALSE(JsonScan::member(*root, "missing"));
    // The value of z is the number 1, and a value that is not an object has no members to find.
    EXPECT_EQ(JsonScan::member(*JsonScan::member(*root, "z"), "x"), std::nullopt);
}

TEST(JsonScan, ValuesAndStrings)
{
    const std::string text =
        R"([ "plain", "esc\"aped\\\/\b\f\n\r\t", "\u00e9\ud83d\ude00", 1.5e2 , {"k":[]}, [ ], null, true ])";
    const auto root = JsonScan::parse(text);
    ASSERT_TRUE(root);
    const auto items = JsonScan::elements(*root);
    ASSERT_EQ(items.size(), 8u);
    const nlohmann::json library = nlohmann::json::parse(text);
    // The first three items hold the escapes, including a surrogate pair that must become one
    // four-byte character.
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(JsonScan::string(items[k]), library[k].get<std::string>());
    // A value's text is its exact source without the blanks around it: the number keeps its
    // exponent form, and [ ] keeps its inner blank.
    EXPECT_EQ(items[3].text(), "1.5e2");
    EXPECT_EQ(items[3].kind(), JsonScan::Kind::number);
    EXPECT_EQ(items[4].text(), R"({"k":[]})");
    EXPECT_EQ(items[5].text(), "[ ]");
    EXPECT_TRUE(JsonScan::elements(items[5]).empty());
    EXPECT_EQ(items[6].kind(), JsonScan::Kind::null);
    EXPECT_EQ(items[7].kind(), JsonScan::Kind::boolean);
    EXPECT_EQ(JsonScan::string(items[4]), std::nullopt);
    // Elements that are not strings are skipped, so three of the eight remain.
    EXPECT_EQ(JsonScan::strings(*root), (std::vector<std::string>{library[0], library[1], library[2]}));
    // Asking an array for members, or an object for elements, gives an empty list and not a
    // failure.
    EXPECT_TRUE(JsonScan::members(items[5]).empty());
    EXPECT_TRUE(JsonScan::elements(items[4]).empty());
}

TEST(Text, UTF8EncodingOfEveryLengthAndOfWhatIsNoScalar)
{
    struct Case {
        char32_t scalar;
        std::string expected;
    };
    // The scalars sit at the edges of the encoded lengths: 0x7FF is the last of two bytes, 0x800
    // the first of three, 0x10000 the first of four. Surrogates and values past 0x10FFFF become
    // U+FFFD, the bytes EF BF BD.
    for (const Case &c : {Case{U'A', "A"}, Case{0x7FF, "\xDF\xBF"}, Case{0x800, "\xE0\xA0\x80"},
                          Case{0xFFFF, "\xEF\xBF\xBF"}, Case{0x10000, "\xF0\x90\x80\x80"},
                          Case{0x10FFFD, "\xF4\x8F\xBF\xBD"}, Case{0xD800, "\xEF\xBF\xBD"},
                          Case{0xDFFF, "\xEF\xBF\xBD"}, Case{0x110000, "\xEF\xBF\xBD"}}) {
        std::string out;
        appendUTF8(out, c.scalar);
        EXPECT_EQ(out, c.expected) << std::hex << static_cast<unsigned long>(c.scalar);
    }
}
