// Reading a font file's tables without the font engine: the same table bytes
// and the same glyph of each private-use scalar as the engine gives, and
// nothing at all from files that are no fonts or are cut short.
#include "TessaryShared/catalogue/FontFileTables.h"
#include "VexillaLib/symbols/ZtFont.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using namespace TessaryShared;
namespace fs = std::filesystem;

const fs::path fixtures = fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures";

// The engine's glyph of every plane-16 scalar it maps.
std::unordered_map<char32_t, std::int64_t> engineGlyphs(const VexillaLib::ZtFont &font)
{
    std::unordered_map<char32_t, std::int64_t> glyphs;
    for (char32_t scalar = 0x100000; scalar <= 0x10FFFD; ++scalar) {
        const char32_t offset = scalar - 0x10000;
        const char16_t units[2] = {static_cast<char16_t>(0xD800 + (offset >> 10)),
                                   static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
        VexillaLib::ZtFont::GlyphID ids[2] = {0, 0};
        font.glyphsForCharacters(units, ids);
        if (ids[0] != 0)
            glyphs.emplace(scalar, ids[0]);
    }
    return glyphs;
}

std::string readBytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(FontFileTables, AnswersAsTheFontEngine)
{
    for (const fs::path &file : {fixtures / "Resources/Fonts/HaldenFixtureSymbols.ttf",
                                 fixtures / "static/HaldenFixtureSymbols-Regular.ttf",
                                 fixtures / "failures/bad-annotation.ttf", fixtures / "failures/no-symp.ttf"}) {
        SCOPED_TRACE(file.filename().string());
        const std::optional<FontFileTables> tables = FontFileTables::open(file);
        ASSERT_TRUE(tables);
        const auto font = VexillaLib::ZtFont::create(file.string(), 100);
        for (const char *tag : {"symp", "syls", "sycp", "cmap", "maxp", "zzzz"}) {
            const std::uint32_t code = VexillaLib::fourCharCode(tag);
            const std::optional<std::vector<std::uint8_t>> engine = font->copyTable(code);
            const std::optional<std::string_view> ours = tables->table(code);
            ASSERT_EQ(ours.has_value(), engine.has_value()) << tag;
            if (ours) {
                EXPECT_EQ(*ours, std::string_view(reinterpret_cast<const char *>(engine->data()), engine->size())) << tag;
            }
        }
        EXPECT_EQ(tables->privateUseGlyphs(), engineGlyphs(*font));
    }
    EXPECT_FALSE(FontFileTables::open(fixtures / "Resources/Fonts/HaldenFixtureSymbols.ttf", 1));
}

// Files that are no fonts, and fonts cut anywhere or with noise written over
// their character map: never a crash, never a glyph outside the font.
TEST(FontFileTables, DamagedFilesAnswerNothingWrong)
{
    const std::string good = readBytes(fixtures / "Resources/Fonts/HaldenFixtureSymbols.ttf");
    const fs::path file = fs::temp_directory_path() / ("tessary-tables-" + std::to_string(::getpid()) + ".ttf");
    auto write = [&file](const std::string &bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; };
    const auto reference = FontFileTables::open(fixtures / "Resources/Fonts/HaldenFixtureSymbols.ttf");
    ASSERT_TRUE(reference);
    const std::string_view cmap = *reference->table(VexillaLib::fourCharCode("cmap"));
    const std::size_t cmapAt = good.find(std::string(cmap));
    ASSERT_NE(cmapAt, std::string::npos);

    std::vector<std::string> cases = {"", "OTTO", std::string(64, '\0'), "ttcf" + std::string(40, '\xff')};
    for (std::size_t cut : {std::size_t(5), std::size_t(12), std::size_t(100), cmapAt + 20, good.size() / 2})
        cases.push_back(good.substr(0, cut));
    std::mt19937 random(58);
    for (int round = 0; round < 40; ++round) {
        std::string bytes = good;
        for (int k = 0; k < 8; ++k)
            bytes[cmapAt + random() % cmap.size()] = static_cast<char>(random());
        cases.push_back(std::move(bytes));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        write(cases[i]);
        if (const std::optional<FontFileTables> tables = FontFileTables::open(file)) {
            for (const auto &[scalar, glyph] : tables->privateUseGlyphs()) {
                EXPECT_GE(scalar, 0x100000u);
                EXPECT_LE(scalar, 0x10FFFDu);
                EXPECT_GT(glyph, 0);
                EXPECT_LT(glyph, 65536);
            }
        }
    }
    fs::remove(file);
}
