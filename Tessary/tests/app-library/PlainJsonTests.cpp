/*
 * Holds the plain JSON reader to the general parser by running both over the same texts and
 * comparing acceptance, value and printed form. A second test drives the scan underneath with a
 * counting reader, to pin how many events a text gives, that a reader's false ends the scan, and
 * that a text with an escape is reported as not plain. The two helpers turn a parser's exception
 * into an empty optional, so that a refusal can be compared like a result.
 */
#include "Tessary/library/PlainJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::optional<nlohmann::json> general(const std::string &text)
{
    try {
        return Platform::parseJson(text);
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
}

// Catches the same exception type as general does; an exception of another type from either reader
// leaves the helper and fails the test.
std::optional<nlohmann::json> plain(const std::string &text)
{
    try {
        return Tessary::parsePlainJson(text);
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
}

// The plain reader makes what the general parser makes of every text, the
// texts it leaves to that parser included, and refuses what it refuses.
TEST(PlainJson, MakesWhatTheGeneralParserMakesAndRefusesWhatItRefuses)
{
    // One bracket more than the nesting limit. With a limit of 3 this would be four opening
    // brackets, closed by four in the list below, while the entry after it nests exactly to the
    // limit.
    const std::string deep(Platform::maximumJsonNesting + 1, '[');
    const std::string texts[] = {
        R"({"b":{"x":[1,-2,0,-0,18446744073709551615,-9223372036854775808]},"a":[true,false,null,"s",{},[]]})",
        " \t\r\n{ \"a\" : [ 1 , 2 ] } \n",
        R"({"a":1,"a":2})",
        R"("top")",
        "17",
        R"({"e":"\u00e9 \"q\""})",
        "{\"e\":\"\xc3\xa9\"}",
        R"({"n":1.5e3,"m":18446744073709551616,"k":-9223372036854775809})",
        // Integers out of range, each alone: the general parser's floats, never 0.
        R"({"m":18446744073709551616})",
        "[-9223372036854775809]",
        std::string(88, '6'),
        deep + std::string(Platform::maximumJsonNesting + 1, ']'),
        std::string(Platform::maximumJsonNesting, '[') + std::string(Platform::maximumJsonNesting, ']'),
        // Not JSON
        "",
        "{",
        R"({"a":1,})",
        R"({"a":01})",
        R"({"a":1} [])",
        R"({"a":tru})",
        R"([1 2])",
        "{\"a\":\"\x01\"}",
        R"({'a':1})",
        R"({"a":-})",
        R"({"a":1]})",
    };
    for (const std::string &text : texts) {
        const std::optional<nlohmann::json> expected = general(text);
        const std::optional<nlohmann::json> made = plain(text);
        // Acceptance is compared before the values, and the two optionals are read only when both
        // hold one. The message is cut to 80 characters because the nested texts can be long.
        EXPECT_EQ(made.has_value(), expected.has_value()) << text.substr(0, 80);
        if (made && expected) {
            EXPECT_EQ(*made, *expected) << text.substr(0, 80);
            // Equality alone is too weak here: nlohmann compares numbers across kinds, so 1 equals
            // 1.0, but they print as 1 and 1.0.
            EXPECT_EQ(made->dump(), expected->dump()) << text.substr(0, 80) << ": the same kinds of number";
        }
    }
}

// What the reader is given of a plain text, and where it is told to stop.
TEST(PlainJson, AReaderThatStopsEndsTheScanAndOtherTextIsLeftToTheGeneralParser)
{
    struct Counting : nlohmann::json_sax<nlohmann::json> {
        // Calls are counted from 1, so a stopAt of -1 is never met and the reader takes
        // everything. With stopAt 4 the first three calls return true and the fourth returns
        // false.
        int calls = 0, stopAt = -1;
        bool call() { return ++calls != stopAt; }
        bool null() override { return call(); }
        bool boolean(bool) override { return call(); }
        bool number_integer(number_integer_t) override { return call(); }
        bool number_unsigned(number_unsigned_t) override { return call(); }
        bool number_float(number_float_t, const string_t &) override { return call(); }
        bool string(string_t &) override { return call(); }
        bool binary(binary_t &) override { return call(); }
        bool start_object(std::size_t) override { return call(); }
        bool key(string_t &) override { return call(); }
        bool end_object() override { return call(); }
        bool start_array(std::size_t) override { return call(); }
        bool end_array() override { return call(); }
        bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }
    };
    const std::string text = R"({"a":[1,"s",null],"b":{}})";
    Counting all;
    EXPECT_EQ(Tessary::scanPlainJson(text, all), Tessary::PlainScan::read);
    // The eleven: object start, key a, array start, 1, "s", null, array end, key b, object start,
    // object end, object end.
    EXPECT_EQ(all.calls, 11);
    Counting stopping;
    stopping.stopAt = 4;
    EXPECT_EQ(Tessary::scanPlainJson(text, stopping), Tessary::PlainScan::stopped);
    // The fourth event is the number 1. The count staying at 4 shows that nothing more is
    // delivered after the refusal, not even the ends of the open array and object.
    EXPECT_EQ(stopping.calls, 4);
    Counting escaped;
    // In the raw literal the value is a backslash and an n, so the text is valid JSON with an
    // escape, not one with a bare line break.
    EXPECT_EQ(Tessary::scanPlainJson(std::string(R"({"a":"\n"})"), escaped), Tessary::PlainScan::notPlain);
}

} // namespace
