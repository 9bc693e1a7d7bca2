#include "VexillaLib/fonts/Crypton.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using VexillaLib::Crypton;
using VexillaLib::fourCharCode;

const std::filesystem::path fixtures = std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures";

std::vector<std::uint8_t> fromHex(const std::string &hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

struct Vector {
    std::uint32_t tag;
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> sealed;
};

Vector cipherVector()
{
    std::ifstream file(fixtures / "cipher-vector.json");
    const nlohmann::json json = nlohmann::json::parse(file);
    return {fourCharCode(json.at("tag").get<std::string>()), fromHex(json.at("plain").get<std::string>()),
            fromHex(json.at("sealed").get<std::string>())};
}

TEST(Crypton, OpensTheGeneratorsBox)
{
    const Vector vector = cipherVector();
    EXPECT_EQ(Crypton::openSealedTable(vector.tag, vector.sealed), vector.plain);
}

TEST(Crypton, RefusesAlteredBoxes)
{
    const Vector vector = cipherVector();
    struct Case {
        const char *what;
        std::uint32_t tag;
        std::vector<std::uint8_t> sealed;
    };
    std::vector<Case> cases;
    cases.push_back({"another tag", fourCharCode("syls"), vector.sealed});
    for (std::size_t at : {std::size_t(0), std::size_t(12), vector.sealed.size() / 2, vector.sealed.size() - 1}) {
        auto flipped = vector.sealed;
        flipped[at] ^= 0x01;
        cases.push_back({"flipped byte", vector.tag, flipped});
    }
    cases.push_back({"truncated", vector.tag, {vector.sealed.begin(), vector.sealed.end() - 1}});
    cases.push_back({"shorter than nonce and tag", vector.tag, {vector.sealed.begin(), vector.sealed.begin() + 27}});
    cases.push_back({"empty", vector.tag, {}});
    auto extended = vector.sealed;
    extended.push_back(0);
    cases.push_back({"trailing byte", vector.tag, extended});
    for (const Case &c : cases)
        EXPECT_FALSE(Crypton::openSealedTable(c.tag, c.sealed)) << c.what;
}

TEST(Crypton, FontTables)
{
    const auto font = VexillaLib::ZtFont::create((fixtures / "Resources/Fonts/HaldenFixtureSymbols.ttf").string(), 100);
    const auto symp = Crypton::decryptObfuscatedFontTable(fourCharCode("symp"), *font);
    ASSERT_TRUE(symp);
    std::ifstream plain(fixtures / "tables/symp.csv", std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(plain)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string(symp->begin(), symp->end()), expected);
    EXPECT_TRUE(Crypton::decryptObfuscatedFontTable(fourCharCode("syls"), *font));
    // A plain table is no sealed box; a missing one gives nothing.
    EXPECT_FALSE(Crypton::decryptObfuscatedFontTable(fourCharCode("sycp"), *font));
    EXPECT_FALSE(Crypton::decryptObfuscatedFontTable(fourCharCode("zzzz"), *font));

    for (const char *name : {"tampered-box.ttf", "wrong-tag-box.ttf", "no-symp.ttf"}) {
        const auto broken = VexillaLib::ZtFont::create((fixtures / "failures" / name).string(), 100);
        EXPECT_FALSE(Crypton::decryptObfuscatedFontTable(fourCharCode("symp"), *broken)) << name;
    }
}

} // namespace
