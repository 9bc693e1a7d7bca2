/*
 * Builds JSON texts of known depth and checks that the nesting check and the parse calls agree on
 * them. The check gives the offset of the first bracket past the bound, or nothing when the text
 * stays within it. Where it gives an offset, both throwing parses must throw and the discarding
 * one must return a discarded value.
 */
#include "platform/support/JsonNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps inner in depth pairs of open and close. An object opener needs an inner value, since
// {"k":} is not JSON.
std::string nested(std::size_t depth, const std::string &open = "[", const std::string &close = "]",
                   const std::string &inner = "")
{
    std::string text;
    for (std::size_t level = 0; level < depth; ++level)
        text += open;
    text += inner;
    for (std::size_t level = 0; level < depth; ++level)
        text += close;
    return text;
}

TEST(JsonNesting, OnlyLevelsPastTheBoundAreRefusedAndBracketsInStringsDoNotCount)
{
    const std::size_t bound = Platform::maximumJsonNesting;
    const std::string deepString = "\"" + std::string(100000, '[') + "\"";
    // Offsets count from zero: after bound brackets the first excess one sits at bound. With {"k":
    // taking five characters a level it sits at bound * 5, which is 2560 for 512 levels.
    const struct {
        const char *what;
        std::string text;
        std::optional<std::size_t> refusedAt;
    } cases[] = {
        {"flat", R"({"a":[1,2,{"b":null}]})", std::nullopt},
        {"at the bound", nested(bound), std::nullopt},
        {"one past the bound", nested(bound + 1), bound},
        {"objects past the bound", nested(bound + 1, "{\"k\":", "}", "1"), bound * 5},
        {"a hundred thousand deep", nested(100000), bound},
        {"brackets in a string", "[" + deepString + "]", std::nullopt},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(600, '{') + "\"]", std::nullopt},
        {"siblings do not add up", "[" + nested(bound - 1) + "," + nested(bound - 1) + "]", std::nullopt},
        {"unbalanced closers", std::string(1000, ']') + nested(bound), std::nullopt},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(Platform::jsonNestingExcess(item.text), item.refusedAt);
        if (item.refusedAt) {
            EXPECT_THROW(Platform::parseJson(item.text), nlohmann::json::parse_error);
            EXPECT_THROW(Platform::parseJson<nlohmann::ordered_json>(item.text), nlohmann::json::exception);
            EXPECT_TRUE(Platform::parseJsonOrDiscarded(item.text).is_discarded());
        } else if (item.text.front() == '[' || item.text.front() == '{') {
            // The text that starts with unmatched closers is not JSON, so it is measured but not
            // parsed. Calling front() relies on no text in the table being empty.
            EXPECT_NO_THROW(Platform::parseJson(item.text));
            EXPECT_FALSE(Platform::parseJsonOrDiscarded(item.text).is_discarded());
        }
    }
    try {
        Platform::parseJson(nested(100000));
        ADD_FAILURE() << "read";
    } catch (const nlohmann::json::parse_error &error) {
        EXPECT_NE(std::string(error.what()).find("nested deeper than 512 levels"), std::string::npos) << error.what();
    }
    // Malformed text within the bound is discarded too, without an exception.
    EXPECT_TRUE(Platform::parseJsonOrDiscarded("{not json").is_discarded());
}

} // namespace
