/*
 * Exercises the Font wrapper and the ZtFont under it on the fixture fonts, from names, metrics and
 * glyph lookup to refused input, shared use by threads and reading ahead. Glyphs are found by name
 * or code point, then drawn by index, and the results are compared with known indices and with
 * metrics scaled as units * size / 2048. The last test works on a padded copy of a font in a
 * temporary folder and asks the system which of its pages are in memory.
 */
#include "FixtureFonts.h"

#include "VexillaLib/paths/Path.h"
#include "VexillaLib/symbols/CompositionStore.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace VexillaLib;

namespace {

// Glyph order of the fixture fonts (the same in every one of them).
constexpr Font::GlyphID circleMedium = 2;
// The three scales of a symbol are neighbours in this order, which the lookups by code point count
// on: medium - 1 is small and medium + 1 is large.
constexpr Font::GlyphID plusSmall = 13, plusMedium = 14, plusLarge = 15;
constexpr Font::GlyphID placeholder = 67;

std::vector<Path::Segment> segments(const Platform::GkPathPtr &path) { return Path::elementList(path.get(), false); }

// Whether the system's cache holds every page of the file.
bool wholeFileCached(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0)
        return false;
    const auto size = static_cast<std::size_t>(status.st_size);
    // The mapping outlives the descriptor, and its bytes are not read here: touching a page would
    // load it and change the answer.
    void *mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return false;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounded up so that a partly filled last page counts: 5000 bytes on 4096-byte pages make two
    // entries, one byte each for mincore to fill.
    std::vector<unsigned char> resident((size + page - 1) / page);
    const bool asked = ::mincore(mapped, size, resident.data()) == 0;
    ::munmap(mapped, size);
    // Only the lowest bit of each byte tells whether the page is resident, so the other bits are
    // masked off.
    return asked && std::all_of(resident.begin(), resident.end(), [](unsigned char state) { return state & 1; });
}

} // namespace

TEST(Font, WrapsNamesAndMetrics)
{
    const Font font = FixtureFonts::open(FixtureFonts::staticMaster("Regular"));
    EXPECT_EQ(font.fontName(), "HaldenFixtureSymbols-Regular");
    EXPECT_EQ(font.styleName(), "Regular");
    EXPECT_EQ(font.version(), "Version 1.0d0e1");
    EXPECT_DOUBLE_EQ(font.ascender(), 1950 * 100.0 / 2048);
    EXPECT_DOUBLE_EQ(font.descender(), 494 * 100.0 / 2048);
    EXPECT_DOUBLE_EQ(font.capHeight(), 1443 * 100.0 / 2048);
    EXPECT_EQ(font.pointSize(), 100);
    EXPECT_EQ(font.unitsPerEm(), 2048);
    EXPECT_EQ(font.symbolScale(), Symbol::Scale::medium);
    EXPECT_TRUE(font.supportsScales());
    EXPECT_EQ(font.description(), "Font: HaldenFixtureSymbols-Regular 100.0 pt.");

    const Font noVersion = FixtureFonts::open(FixtureFonts::own("no-version.ttf"));
    EXPECT_EQ(noVersion.version(), "");
    EXPECT_EQ(noVersion.fontName(), "HaldenFixtureSymbols-Regular");
}

TEST(Font, NamedInstancesOfTheVariableFont)
{
    const Font light = FixtureFonts::instance(Symbol::Weight::ultralight);
    EXPECT_EQ(light.fontName(), "HaldenFixtureSymbols-Ultralight");
    EXPECT_EQ(light.styleName(), "Ultralight");
    EXPECT_EQ(FixtureFonts::instance(Symbol::Weight::semibold).styleName(), "Semibold");

    // The font keeps every point's delta, so the instances at the master
    // weights draw exactly what the static masters draw.
    for (const char *style : {"Ultralight", "Regular", "Black"}) {
        const Font master = FixtureFonts::open(FixtureFonts::staticMaster(style));
        const Symbol::Weight w = *Symbol::Weight::fromStringLiteral(style);
        const Font inst = FixtureFonts::instance(w);
        for (Font::GlyphID g : {plusSmall, plusLarge, circleMedium}) {
            SCOPED_TRACE(std::string(style) + " glyph " + std::to_string(g));
            EXPECT_EQ(segments(*inst.outline(g)), segments(*master.outline(g)));
            EXPECT_EQ(inst.advances(g).width, master.advances(g).width);
        }
    }
}

TEST(Font, RefusesWhatIsNoFont)
{
    EXPECT_THROW(ZtFont::create(FixtureFonts::own("missing.ttf"), 100), FontError);
    EXPECT_THROW(ZtFont::create(FixtureFonts::catalogue("tables/sycp.json"), 100), FontError);
    EXPECT_THROW(ZtFont::create(FixtureFonts::variable(), 0), FontError);
    // Named instances count from 1 and the font has nine, so 10 is one too many; a static font has
    // none, so even 1 is refused.
    EXPECT_THROW(ZtFont::create(ZtFont::Descriptor{FixtureFonts::variable(), 0, 10}, 100), FontError);
    EXPECT_THROW(ZtFont::create(ZtFont::Descriptor{FixtureFonts::staticMaster("Regular"), 0, 1}, 100), FontError);
    EXPECT_THROW(ZtFont::create(ZtFont::Descriptor{FixtureFonts::variable(), 0, 0, {{fourCharCode("wdth"), 100}}}, 100),
                 FontError);
}

TEST(Font, SymbolLookupByNameAndScale)
{
    const Font medium = FixtureFonts::open(FixtureFonts::staticMaster("Regular"));
    const Font small = medium.copyWithSmallScale();
    const Font large = medium.copyWithLargeScale();
    EXPECT_EQ(medium.gkSymbolGlyph("plus"), plusMedium);
    EXPECT_EQ(small.gkSymbolGlyph("plus"), plusSmall);
    EXPECT_EQ(large.gkSymbolGlyph("plus"), plusLarge);
    EXPECT_EQ(small.ztFont(), medium.ztFont());

    // The placeholder has no scale variants.
    for (const Font *f : {&small, &medium, &large})
        EXPECT_EQ(f->gkSymbolGlyph("confidential.placeholder"), placeholder);
    EXPECT_EQ(medium.gkSymbolGlyph("nothing.here"), 0);
    EXPECT_EQ(medium.gkGlyph("plus.small"), plusSmall);
    // gkGlyph wants the exact glyph name and adds no scale suffix, so the bare symbol name finds
    // nothing. Index 0 is .notdef and doubles as the answer for not found.
    EXPECT_EQ(medium.gkGlyph("plus"), 0);

    // Code points: the character maps to the medium glyph, the neighbours are
    // the other scales; a character the font lacks stays 0 at every scale.
    EXPECT_EQ(medium.gkSymbolGlyph("10004C"), circleMedium);
    EXPECT_EQ(small.gkSymbolGlyph("10004C"), circleMedium - 1);
    EXPECT_EQ(large.gkSymbolGlyph("10004c"), circleMedium + 1);
    // The scale step must not be applied to a missing character: 0 + 1 would name glyph 1. The
    // last two values, one past the end of Unicode and a surrogate, give 0 as well.
    EXPECT_EQ(large.glyph(0x10FFFD), 0);
    EXPECT_EQ(small.glyph(0x10FFFD), 0);
    EXPECT_EQ(large.glyph(0x110000), 0);
    EXPECT_EQ(large.glyph(0xD800), 0);

    const Font plain(medium.ztFont(), false);
    EXPECT_EQ(plain.glyph(0x100644), plusMedium);
}

TEST(Font, CodepointFromHexName)
{
    // A name is six bytes of hexadecimal, and a leading sign takes one of the six: +1004C is
    // 0x1004C, with five digits. -00000 gives 0, while -00001 would be negative and gives nothing.
    // The text with \xC3\xA9 has six bytes but five characters, so its content and not its byte
    // count rules it out; the literal is split because the digits after \xA9 would otherwise be
    // read as part of the escape.
    const std::pair<const char *, std::optional<std::uint32_t>> cases[] = {
        {"10004C", 0x10004C}, {"10004c", 0x10004C}, {"00002B", 0x2B},     {"+1004C", 0x1004C},
        {"-00000", 0},        {"-00001", std::nullopt}, {"10004", std::nullopt}, {"10004CD", std::nullopt},
        {"10004G", std::nullopt}, {" 10004", std::nullopt}, {"++1004", std::nullopt}, {"1\xC3\xA9" "004", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(Font::codepoint(text), expected) << text;
}

TEST(Font, CopiesAndConstants)
{
    const Font large = FixtureFonts::open(FixtureFonts::staticMaster("Regular")).copyWithLargeScale();
    const Font copy = large.copy(50);
    // A copy at another size falls back to the medium scale, although its source was large, and
    // keeps its scale support.
    EXPECT_EQ(copy.symbolScale(), Symbol::Scale::medium);
    EXPECT_TRUE(copy.supportsScales());
    EXPECT_EQ(copy.pointSize(), 50);
    EXPECT_DOUBLE_EQ(copy.capHeight(), 1443 * 50.0 / 2048);
    EXPECT_EQ(copy.description(), "Font: HaldenFixtureSymbols-Regular 50.0 pt.");
    // Outlines follow the size.
    const auto big = Path::elementList(large.outline(plusSmall)->get(), false);
    const auto half = Path::elementList(copy.outline(plusSmall)->get(), false);
    ASSERT_EQ(big.size(), half.size());
    // Coordinates are in points, so half the size halves them. outline takes a glyph index, so the
    // differing scales of the two wrappers play no part.
    EXPECT_DOUBLE_EQ(half[0].points[0].x * 2, big[0].points[0].x);

    EXPECT_EQ(Font::Defaults::capHeight(2048), 1443);
    EXPECT_EQ(Font::Defaults::unitsPerEm, 2048);
    // The tag packs the characters of sycp one byte each, the first in the highest byte: s is
    // 0x73, y 0x79, c 0x63 and p 0x70.
    EXPECT_EQ(Font::compositionTableTag(), 0x73796370u);
    EXPECT_EQ(fourCharCode(""), 0u);
    // With a fifth character the first drops out, so the last four decide the value.
    EXPECT_EQ(fourCharCode("abcde"), fourCharCode("bcde"));
}

TEST(Font, OutlinesAndNames)
{
    const Font font = FixtureFonts::open(FixtureFonts::staticMaster("Regular"));
    // plus.small is one contour of twelve points: move, eleven lines, close;
    // the closing edge is the close element, not a line.
    const auto plus = Path::elementList(font.outline(plusSmall)->get(), false);
    ASSERT_EQ(plus.size(), 13u);
    EXPECT_EQ(plus.front().type, kGkPathElementMoveToPoint);
    EXPECT_EQ(plus.back().type, kGkPathElementCloseSubpath);
    EXPECT_DOUBLE_EQ(plus.front().points[0].x, 678 * 100.0 / 2048);
    EXPECT_DOUBLE_EQ(plus.front().points[0].y, 1370 * 100.0 / 2048);
    EXPECT_DOUBLE_EQ(font.advances(plusSmall).width, 1496 * 100.0 / 2048);
    EXPECT_EQ(font.advances(plusSmall).height, 0);

    // Quadratic outlines stay quadratic.
    bool hasQuad = false;
    for (const auto &s : Path::elementList(font.outline(circleMedium)->get(), false))
        hasQuad = hasQuad || s.type == kGkPathElementAddQuadCurveToPoint;
    EXPECT_TRUE(hasQuad);

    // An index past the last glyph yields no outline and a zero advance instead of an exception.
    EXPECT_FALSE(font.outline(60000));
    EXPECT_EQ(font.advances(60000).width, 0);

    const std::vector<std::string> names = font.glyphNames();
    // The position in the list is the glyph index, so the constants above serve as subscripts.
    ASSERT_EQ(names.size(), 69u);
    EXPECT_EQ(names[0], ".notdef");
    EXPECT_EQ(names[plusSmall], "plus.small");
    EXPECT_EQ(names[placeholder], "confidential.placeholder");
}

TEST(Font, TablesByTag)
{
    const Font font = FixtureFonts::open(FixtureFonts::variable());
    const auto sycp = font.ztFont()->copyTable(Font::compositionTableTag());
    ASSERT_TRUE(sycp);
    const CompositionStore store = CompositionStore::decode(Coding::Json::parse(sycp->begin(), sycp->end()));
    ASSERT_TRUE(store.entries.contains("plus.circle"));
    EXPECT_TRUE(store.entries.at("plus.circle").isCompound());
    EXPECT_FALSE(FixtureFonts::open(FixtureFonts::staticMaster("Regular")).ztFont()->copyTable(fourCharCode("sycp")));
}

// One face serves every wrapper of it; using them from several threads at once
// must give what one thread gives.
TEST(Font, FaceSharedAcrossThreads)
{
    const Font medium = FixtureFonts::open(FixtureFonts::variable());
    const Font small = medium.copyWithSmallScale();
    const Font big = medium.copy(200);
    const auto expectedPath = segments(*small.outline(small.gkSymbolGlyph("magnifyingglass")));
    const auto expectedBig = segments(*big.outline(big.gkSymbolGlyph("trash")));

    std::atomic<int> mismatches = 0;
    std::atomic<int> ready = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop changes it while the threads run; the rest is captured by
        // reference and stays alive until the joins.
        threads.emplace_back([&, t] {
            ++ready;
            // The threads wait for each other here so that their work overlaps; otherwise the
            // first could be finished before the last one starts.
            while (ready < 4)
                std::this_thread::yield();
            for (int i = 0; i < 3000; ++i) {
                const Font &f = t % 2 ? small : big;
                // Odd threads draw from the 100 pt small wrapper and even ones from the 200 pt
                // copy, so a size or outline left behind by another thread would show as a
                // mismatch.
                const auto got = segments(*f.outline(f.gkSymbolGlyph(t % 2 ? "magnifyingglass" : "trash")));
                if (got != (t % 2 ? expectedPath : expectedBig))
                    ++mismatches;
                if (f.advances(plusSmall).width <= 0)
                    ++mismatches;
            }
        });
    }
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(mismatches, 0);
}

// googletest runs suites whose name ends in DeathTest before the others, so the child processes
// are started before the thread test above has run.
TEST(FontDeathTest, ScaleVariantsNeedScaleSupport)
{
    const Font plain(FixtureFonts::open(FixtureFonts::staticMaster("Regular")).ztFont(), false);
    EXPECT_DEATH((void)plain.copyWithSmallScale(), "Font does not support scales");
    EXPECT_DEATH((void)plain.copyWithLargeScale(), "Font does not support scales");
}

TEST(Font, OpeningAFontHasTheSystemReadTheWholeFileAhead)
{
    // The fixture font with a megabyte after its tables, which opening it
    // never reads, in a file whose pages the system has let go of.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("font-readahead-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Padded.ttf").string();
    {
        // The inner block closes both streams, which writes the copy out before the file is opened
        // again.
        std::ifstream source(FixtureFonts::variable(), std::ios::binary);
        std::ofstream copy(path, std::ios::binary);
        copy << source.rdbuf();
        copy << std::string(1 << 20, '\0');
    }
    // Only pages already written to disk can be dropped, so the fsync has to come before the
    // advice.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::fsync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    // The advice is only a hint, and a file system held in memory cannot follow it; with the pages
    // still cached the test would prove nothing. GTEST_SKIP returns, so the folder is removed
    // first.
    if (wholeFileCached(path)) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "the system keeps the file's pages cached";
    }

    const Font font = FixtureFonts::open(path);
    EXPECT_FALSE(font.fontName().empty());
    // The reading goes on without the process: wait for it, however loaded the machine.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool cached = wholeFileCached(path);
    while (!cached && std::chrono::steady_clock::now() < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cached = wholeFileCached(path);
    }
    // EXPECT and not ASSERT, so that the folder is removed after a failure too.
    EXPECT_TRUE(cached) << "the pages a glyph drawn later needs are still on the disk";
    std::filesystem::remove_all(folder);
}
