// The catalogue's index kept in a cache folder: the same store and the same
// annotations as read from the sources, rebuilt when stale or damaged, and
// never in the way when it cannot be kept.
#include "TessaryShared/catalogue/CatalogueCache.h"
#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QtGlobal>
#include <QString>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <functional>
#include <algorithm>

namespace {

using namespace TessaryShared;
namespace fs = std::filesystem;

const fs::path fixtureResources = fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources";

struct TempFolder {
    TempFolder()
    {
        std::random_device random;
        path = fs::temp_directory_path() / ("tessary-index-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::string readBytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path &file, const std::string &bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A copy of the fixture resources, so that tests can change the side files.
struct Resources {
    Resources() { fs::copy(fixtureResources, folder.path / "Resources", fs::copy_options::recursive); }
    fs::path path() const { return folder.path / "Resources"; }
    TempFolder folder;
};

SymbolFontReader reader(const fs::path &resources, std::optional<fs::path> cache)
{
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = cryptonFontTableDecryptor;
    options.metadataDirectory = resources / "Metadata";
    options.enhancedKeywordsURL = resources / "symbols_with_enhanced_keywords.plist";
    options.indexCacheDirectory = std::move(cache);
    return *FontPackReader(resources / "Fonts/manifest.json").makeBrowsingFontReader(options);
}

std::vector<fs::path> indexFiles(const fs::path &folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder, error))
        files.push_back(entry.path());
    return files;
}

std::string availabilityText(const std::optional<Availability> &availability)
{
    if (!availability)
        return "-";
    std::string text = availability->earliestYear.description();
    for (Availability::Platform platform : Availability::allPlatforms) {
        if (auto release = availability->earliestSupportedRelease(platform))
            text += " " + std::string(Availability::rawValue(platform)) + "=" + release->description();
    }
    return text;
}

// Everything a reader's store and annotations answer, as text.
std::string describe(const SymbolFontReader &reader)
{
    std::ostringstream out;
    const SymbolMetadataStore &store = reader.metadataStore();
    SymbolMetadataQuery all;
    all.symbolVariantFilter = SymbolMetadataQuery::SymbolVariantFilter::allFlattened();
    for (const SymbolMetadata &m : store.symbolMetadata(all)) {
        const SystemSymbolCSVRow &row = *m.csvRow();
        out << m.name() << " " << std::hex << static_cast<unsigned>(row.privateScalar) << std::dec << " level "
            << static_cast<int>(row.accessLevel) << " ready " << row.isReadyForAPI << " mirror " << row.mirrorForRTL
            << " composite " << (row.compositePrivateScalar ? static_cast<long>(*row.compositePrivateScalar) : -1)
            << " mode " << (row.defaultRenderingMode ? static_cast<int>(*row.defaultRenderingMode) : -1) << " locale "
            << row.localeSuffix.value_or("-") << " restriction " << row.useRestrictionsDescription.value_or("-")
            << " order " << m.glyphOrder().value_or(-1) << "\n  public";
        for (char32_t scalar : row.publicScalars)
            out << " " << static_cast<unsigned>(scalar);
        out << "\n  functions";
        for (const std::string &function : row.functions)
            out << " " << function;
        out << "\n  tags";
        for (const std::string &tag : m.tags())
            out << " [" << tag << "]";
        out << "\n  history";
        for (const NameHistoryEntry &entry : m.nameHistory())
            out << " " << entry.name << " (" << availabilityText(entry.availability) << ")";
        for (const SymbolFeature &feature : {SymbolFeature::hierarchical, SymbolFeature::multicolor})
            out << "\n  " << feature.rawValue << " " << availabilityText(m.availability(feature));
        out << "\n  base " << store.baseName(m.name()).value_or("-") << " variants";
        for (const std::string &variant : store.variantNames(m.name()).value_or(std::vector<std::string>{}))
            out << " " << variant;
        const std::optional<UnifiedSymbolAnnotation> annotation = reader.annotation(row.privateScalar);
        out << "\n  annotation " << (annotation ? annotation->encode().dump() : "-") << "\n";
    }
    for (const SymbolCategory &category : store.categories())
        out << "category " << category.key.rawValue << " " << category.iconName << " " << category.localizedTitle << "\n";
    for (const std::string &warning : store.loadWarnings())
        out << "warning " << warning << "\n";

    const char *queries[] = {"circle", "circ", "c", "fill circle", "plus ci", "bin", "delete", "deleting", "circles",
                             "searching", "arrows right", "boxes", "men", "ircle", "glass", "U+10004C", "10004C",
                             "trash.fill", "arrow.right", "2x2", "zz", "ring", "box", ""};
    for (const char *text : queries) {
        for (SymbolMetadataQuery::MatchStyle style : SymbolMetadataQuery::allMatchStyles) {
            for (const char *category : {"", "shapes", "nothing"}) {
                SymbolMetadataQuery query;
                query.searchString = text;
                query.matchStyle = style;
                query.matchPrivateScalarsInSearchString = true;
                if (*category)
                    query.limitingCategoryKey = SymbolCategory::Key{category};
                out << "query '" << text << "' " << SymbolMetadataQuery::rawValue(style) << " " << category << ":";
                for (const auto &result : store.scoredResults(query))
                    out << " " << result.metadata.name() << "=" << result.relevance;
                out << "\n";
            }
        }
    }
    return out.str();
}

} // namespace

// The store and the annotations from a kept index are those made from the
// sources: cold (the index is written) and warm (it is read).
TEST(CatalogueIndex, AnswersAsTheSourcesDo)
{
    TempFolder cache;
    const std::string fromSources = describe(reader(fixtureResources, std::nullopt));
    EXPECT_TRUE(indexFiles(cache.path).empty());
    const std::string cold = describe(reader(fixtureResources, cache.path));
    ASSERT_EQ(indexFiles(cache.path).size(), 1u);
    const std::string warm = describe(reader(fixtureResources, cache.path));
    EXPECT_EQ(cold, fromSources);
    EXPECT_EQ(warm, fromSources);

    // The kept index answers without the table of annotations.
    auto tables = std::make_shared<std::vector<std::uint32_t>>();
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = [tables](const VexillaLib::ZtFont &font, std::uint32_t tag) {
        tables->push_back(tag);
        return cryptonFontTableDecryptor(font, tag);
    };
    options.metadataDirectory = fixtureResources / "Metadata";
    options.enhancedKeywordsURL = fixtureResources / "symbols_with_enhanced_keywords.plist";
    options.indexCacheDirectory = cache.path;
    const SymbolFontReader kept = *FontPackReader(fixtureResources / "Fonts/manifest.json").makeBrowsingFontReader(options);
    const auto symbol = kept.symbol("trash", false);
    ASSERT_TRUE(symbol);
    ASSERT_TRUE(symbol->annotation);
    EXPECT_EQ(symbol->annotation->encode(),
              reader(fixtureResources, std::nullopt).annotations().at(symbol->privateScalar).encode());
    EXPECT_TRUE(tables->empty());
}

// Weak search terms stay weak in a kept index.
TEST(CatalogueIndex, KeepsWeakTermsApart)
{
    Resources resources;
    const fs::path terms = resources.path() / "Metadata/search_terms.json";
    std::string text = readBytes(terms);
    const std::size_t end = text.rfind('}');
    ASSERT_NE(end, std::string::npos);
    text.insert(end, ", \"weak\": {\"square\": [\"ring\", \"box\"], \"trash\": [\"box\", \"delete\"]}");
    writeBytes(terms, text);
    TempFolder cache;
    const std::string fromSources = describe(reader(resources.path(), std::nullopt));
    EXPECT_EQ(describe(reader(resources.path(), cache.path)), fromSources);
    ASSERT_EQ(indexFiles(cache.path).size(), 1u);
    const SymbolFontReader kept = reader(resources.path(), cache.path);
    EXPECT_EQ(describe(kept), fromSources);

    SymbolMetadataQuery query;
    query.searchString = "ring";
    const auto ring = kept.metadataStore().scoredResults(query);
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_EQ(ring[0].metadata.name(), "circle"); // a search term of its own
    EXPECT_EQ(ring[1].metadata.name(), "square"); // an association
    EXPECT_LT(ring[1].relevance, ring[0].relevance - 1000);
    // Weak terms are search terms too; a term listed both ways is strong.
    const SymbolMetadataStore &store = kept.metadataStore();
    EXPECT_EQ(store.symbolMetadata(*store.symbolKey("trash"))->tags(),
              (std::set<std::string>{"bin", "box", "delete", "discard", "remove"}));
    query.searchString = "delete";
    const auto deleted = store.scoredResults(query);
    const auto asBefore = reader(fixtureResources, std::nullopt).metadataStore().scoredResults(query);
    ASSERT_EQ(deleted.size(), 1u);
    ASSERT_EQ(asBefore.size(), 1u);
    EXPECT_EQ(deleted[0].relevance, asBefore[0].relevance);
}

// The fixture's kept index as a reader writes it, and what the sources answer.
struct KeptFixtureIndex {
    KeptFixtureIndex()
    {
        describe(reader(fixtureResources, cache.path));
        const std::vector<fs::path> files = indexFiles(cache.path);
        if (files.size() == 1) {
            file = files.front();
            good = readBytes(file);
        }
    }
    // With `bytes` in the file's place the store is the sources' still, and
    // the file is written again (byte for byte what it was) by the next reader.
    void expectRefused(const std::string &bytes) const
    {
        writeBytes(file, bytes);
        EXPECT_EQ(describe(reader(fixtureResources, cache.path)), expected);
        describe(reader(fixtureResources, cache.path));
        EXPECT_EQ(readBytes(file), good);
    }

    TempFolder cache;
    const std::string expected = describe(reader(fixtureResources, std::nullopt));
    fs::path file;
    std::string good;
};

// Any damage to the file means it is not used: the store is made from the
// sources, and the file is written again (byte for byte what it was).
TEST(CatalogueIndex, DamagedFilesAreIgnoredAndRebuilt)
{
    const KeptFixtureIndex index;
    ASSERT_FALSE(index.file.empty());
    const std::string &good = index.good;
    ASSERT_GT(good.size(), 1000u);

    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"header only", good.substr(0, 64)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"text", "{\"not\": \"an index\"}\n"},
        {"zeros", std::string(good.size(), '\0')},
    };
    std::mt19937 random(26);
    std::string noise(good.size(), '\0');
    for (char &c : noise)
        c = static_cast<char>(random());
    cases.push_back({"noise", noise});
    // A bit flipped in the header, in the section table, and throughout the sections.
    std::vector<std::size_t> places = {0, 9, 13, 17, 30, 57, 61, 64, 70, 80, 100, 150};
    for (std::size_t at = 200; at < good.size(); at += good.size() / 37)
        places.push_back(at);
    places.push_back(good.size() - 1);
    for (std::size_t at : places) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
        cases.push_back({"bit flipped at " + std::to_string(at), flipped});
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A damaged part found late drops the file too.
        index.expectRefused(c.bytes);
    }
}

// A file cut at the edges of each section is refused, and so is each
// section cut short with every checksum made to match (its lists then run
// past its end): the store is made from the sources, never read out of bounds.
TEST(CatalogueIndex, FilesCutAtSectionEdgesAreRefused)
{
    const KeptFixtureIndex index;
    ASSERT_FALSE(index.file.empty());
    const std::string &good = index.good;

    // The section table: count at 56, then (id, checksum, offset, size) from 64.
    constexpr std::size_t tableAt = 64, entrySize = 24;
    std::uint32_t count = 0;
    std::memcpy(&count, good.data() + 56, sizeof count);
    ASSERT_GE(count, 7u);
    struct Section {
        std::uint32_t id;
        std::uint64_t offset, size;
        std::size_t entry; // where its entry lies
    };
    std::vector<Section> sections;
    for (std::uint32_t i = 0; i < count; ++i) {
        Section section{};
        section.entry = tableAt + i * entrySize;
        std::memcpy(&section.id, good.data() + section.entry, 4);
        std::memcpy(&section.offset, good.data() + section.entry + 8, 8);
        std::memcpy(&section.size, good.data() + section.entry + 16, 8);
        ASSERT_LE(section.offset + section.size, good.size());
        sections.push_back(section);
    }

    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases = {{"inside the section table", good.substr(0, tableAt + entrySize + 5)},
                               {"after the section table", good.substr(0, tableAt + count * entrySize)}};
    for (const Section &s : sections) {
        const std::string name = "section " + std::to_string(s.id);
        cases.push_back({name + " cut at its start", good.substr(0, s.offset)});
        cases.push_back({name + " cut in its middle", good.substr(0, s.offset + s.size / 2)});
        cases.push_back({name + " cut one byte short", good.substr(0, s.offset + s.size - 1)});
        for (std::uint64_t shorter : {std::uint64_t(1), std::uint64_t(3), s.size / 2}) {
            if (shorter == 0 || shorter > s.size)
                continue;
            std::string bytes = good;
            const std::uint64_t size = s.size - shorter;
            std::memcpy(bytes.data() + s.entry + 16, &size, sizeof size);
            cases.push_back({name + " " + std::to_string(shorter) + " bytes short, resealed",
                             CatalogueCache::resealed(bytes)});
        }
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (void)CatalogueCache::readAll(c.bytes);
        index.expectRefused(c.bytes);
    }
}

// An index of other sources, or of another program, is not used: its key differs.
TEST(CatalogueIndex, IndexesOfOtherSourcesAreNotUsed)
{
    Resources resources;
    TempFolder cache;
    describe(reader(resources.path(), cache.path));
    const fs::path file = indexFiles(cache.path).front();
    const std::string first = readBytes(file);

    // A file written for another key (another program, other tables) in its place.
    const SymbolMetadataStore other = SymbolMetadataStore::make({});
    CatalogueCache::KeyBuilder otherKey;
    otherKey.add("program", "another version");
    ASSERT_TRUE(CatalogueCache::write(file, otherKey.digest(), other.catalogue(), AnnotationEntries{}));
    EXPECT_EQ(reader(resources.path(), cache.path).metadataStore().systemSymbolCount(), 20u);
    EXPECT_EQ(readBytes(file), first);

    // A side file changed: the index is made again and holds the change.
    const fs::path terms = resources.path() / "Metadata/search_terms.json";
    std::string text = readBytes(terms);
    const std::size_t symbols = text.find("\"symbols\"");
    ASSERT_NE(symbols, std::string::npos);
    text.insert(text.find('{', symbols) + 1, "\"square\": [\"wastebasket\"],");
    writeBytes(terms, text);
    SymbolMetadataQuery query;
    query.searchString = "wastebasket";
    std::vector<std::string> found;
    for (const SymbolMetadata &m : reader(resources.path(), cache.path).metadataStore().symbolMetadata(query))
        found.push_back(m.name());
    EXPECT_EQ(found, (std::vector<std::string>{"square"}));
    EXPECT_NE(readBytes(file), first);
    EXPECT_EQ(describe(reader(resources.path(), cache.path)), describe(reader(resources.path(), std::nullopt)));
}

TEST(CatalogueIndex, KeysTellSourcesApart)
{
    auto digest = [](std::initializer_list<std::pair<const char *, std::string>> parts) {
        CatalogueCache::KeyBuilder key;
        for (const auto &[label, bytes] : parts)
            key.add(label, bytes);
        return key.digest();
    };
    EXPECT_EQ(digest({{"a", "b"}}), digest({{"a", "b"}}));
    EXPECT_NE(digest({{"a", "b"}}), digest({{"a", "c"}}));
    EXPECT_NE(digest({{"ab", ""}}), digest({{"a", "b"}}));
    EXPECT_NE(digest({{"a", "b"}, {"c", "d"}}), digest({{"c", "d"}, {"a", "b"}}));

    TempFolder folder;
    const fs::path file = folder.path / "side.json";
    auto fileDigest = [&file] {
        CatalogueCache::KeyBuilder key;
        key.addFile("side", file);
        return key.digest();
    };
    const auto missing = fileDigest();
    writeBytes(file, "{}");
    const auto written = fileDigest();
    EXPECT_NE(missing, written);
    writeBytes(file, "{ }");
    EXPECT_NE(fileDigest(), written);
    EXPECT_NE(CatalogueCache::programIdentity().find(' '), std::string::npos); // version and build
}

// Without a folder to keep the index in, the store is made as before.
TEST(CatalogueIndex, AFolderThatCannotBeWrittenChangesNothing)
{
    TempFolder folder;
    const fs::path notAFolder = folder.path / "file";
    writeBytes(notAFolder, "x");
    const std::string expected = describe(reader(fixtureResources, std::nullopt));
    for (const fs::path &cache : {notAFolder / "cache", notAFolder}) {
        SCOPED_TRACE(cache.string());
        EXPECT_EQ(describe(reader(fixtureResources, cache)), expected);
    }
    EXPECT_EQ(readBytes(notAFolder), "x");
}

// Readers building the index at once all get the store, and the file is whole.
TEST(CatalogueIndex, BuildersAtOnceAllSucceed)
{
    TempFolder cache;
    const std::string expected = describe(reader(fixtureResources, std::nullopt));
    std::vector<std::string> results(6);
    std::vector<std::thread> builders;
    for (std::string &result : results)
        builders.emplace_back([&result, &cache] { result = describe(reader(fixtureResources, cache.path)); });
    for (std::thread &builder : builders)
        builder.join();
    for (const std::string &result : results)
        EXPECT_EQ(result, expected);
    ASSERT_EQ(indexFiles(cache.path).size(), 1u); // no temporary file left behind
    EXPECT_EQ(describe(reader(fixtureResources, cache.path)), expected);
}

// The index's checksum is the same sum on every machine, whichever way it
// is computed: the known check value, and the instruction against the table
// at every length and alignment around the 8-byte steps, and at the lengths
// around the runs it sums as three strands (3 x 256 and 3 x 8192 bytes).
TEST(CatalogueIndex, ChecksumsAreCRC32CEveryWay)
{
    using CatalogueFiles::ChecksumRoute;
    EXPECT_EQ(CatalogueFiles::checksum("123456789", ChecksumRoute::portable), 0xE3069283u);
    EXPECT_EQ(CatalogueFiles::checksum("123456789"), 0xE3069283u);
    EXPECT_EQ(CatalogueFiles::checksum(""), 0u);
    std::string bytes(2 * 3 * 8192 + 3 * 256 + 100, '\0');
    std::mt19937 random(7);
    for (char &byte : bytes)
        byte = static_cast<char>(random());
    const auto same = [&](std::size_t start, std::size_t length) {
        const std::string_view piece = std::string_view(bytes).substr(start, length);
        return CatalogueFiles::checksum(piece) == CatalogueFiles::checksum(piece, ChecksumRoute::portable);
    };
    for (std::size_t start = 0; start < 9; ++start)
        for (std::size_t length = 0; length <= 100; ++length)
            ASSERT_TRUE(same(start, length)) << start << " " << length;
    for (std::size_t start : {0, 3})
        for (std::size_t run : {3 * 256, 3 * 8192, 3 * 8192 + 3 * 256, 2 * 3 * 8192 + 3 * 256})
            for (std::size_t length = run - 9; length <= run + 9 && start + length <= bytes.size(); ++length)
                ASSERT_TRUE(same(start, length)) << start << " " << length;
}

// A kept index makes each row when it is first asked for: threads asking
// for the same rows at once all get the one row, as the sources hold it.
TEST(CatalogueIndex, RowsMadeOnDemandAreSharedAcrossThreads)
{
    TempFolder cache;
    (void)reader(fixtureResources, cache.path); // writes the index
    const SymbolFontReader kept = reader(fixtureResources, cache.path);
    const SymbolFontReader sources = reader(fixtureResources, std::nullopt);
    SymbolMetadataQuery all;
    all.symbolVariantFilter = SymbolMetadataQuery::SymbolVariantFilter::allFlattened();
    const std::vector<SymbolMetadata> symbols = kept.metadataStore().symbolMetadata(all);
    ASSERT_FALSE(symbols.empty());

    std::vector<std::vector<const SystemSymbolCSVRow *>> seen(4);
    std::vector<std::thread> readers;
    for (std::size_t t = 0; t < seen.size(); ++t)
        readers.emplace_back([&symbols, &seen, t] {
            // Each thread walks the rows from another place, so that first asks meet.
            std::vector<const SystemSymbolCSVRow *> &rows = seen[t];
            rows.resize(symbols.size());
            for (std::size_t k = 0; k < symbols.size(); ++k) {
                const std::size_t i = (k + t * symbols.size() / 4) % symbols.size();
                rows[i] = symbols[i].csvRow();
            }
        });
    for (std::thread &thread : readers)
        thread.join();
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        for (const auto &rows : seen)
            ASSERT_EQ(rows[i], seen[0][i]) << symbols[i].name();
        const std::optional<SymbolKey> key = sources.metadataStore().symbolKey(symbols[i].name());
        ASSERT_TRUE(key) << symbols[i].name();
        const std::optional<SymbolMetadata> original = sources.metadataStore().symbolMetadata(*key);
        ASSERT_TRUE(original) << symbols[i].name();
        EXPECT_EQ(*seen[0][i], *original->csvRow()) << symbols[i].name();
    }
}

// --- The index the application bundle carries ---------------------------------

namespace {

// A copy of the fixture resources with the bundle's index written, as the
// build writes it, for the reading options of reader().
struct Bundle {
    Bundle()
    {
        SymbolFontReader::MetadataReadingOptions options;
        options.fontTableDecryptor = cryptonFontTableDecryptor;
        options.metadataDirectory = resources.path() / "Metadata";
        options.enhancedKeywordsURL = resources.path() / "symbols_with_enhanced_keywords.plist";
        const FontPackReader pack(resources.path() / "Fonts/manifest.json");
        EXPECT_TRUE(pack.makeBrowsingFontReader(options)->writeBundledIndex(pack.bundledIndexFolder()));
        for (const fs::path &file : indexFiles(folder()))
            if (file.extension() == ".index")
                index = file;
    }
    fs::path path() const { return resources.path(); }
    fs::path folder() const { return resources.path() / "Fonts"; }

    Resources resources;
    fs::path index;
};

// What the catalogue's log said while `run` ran, counted as from the start
// of a run.
std::vector<std::string> loggedWhile(const std::function<void()> &run)
{
    static std::vector<std::string> *lines = nullptr;
    std::vector<std::string> logged;
    lines = &logged;
    CatalogueFiles::forgetNotices();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
            if (context.category && std::string_view(context.category) == "com.orthane.Tessary.catalogue")
                lines->push_back(message.toStdString());
        });
    run();
    qInstallMessageHandler(previous);
    lines = nullptr;
    return logged;
}

std::size_t countContaining(const std::vector<std::string> &lines, std::string_view part)
{
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [part](const std::string &line) { return line.find(part) != std::string::npos; }));
}

} // namespace

// A first run reads the bundle's index as a later run reads its own: the same
// answers, nothing deciphered, and no index of the user's written.
TEST(BundledCatalogueIndex, ServesAFirstRun)
{
    const Bundle bundle;
    ASSERT_FALSE(bundle.index.empty());
    const std::string expected = describe(reader(bundle.path(), std::nullopt));
    TempFolder cache;
    EXPECT_EQ(describe(reader(bundle.path(), cache.path)), expected);
    EXPECT_TRUE(indexFiles(cache.path).empty());

    auto tables = std::make_shared<std::vector<std::uint32_t>>();
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = [tables](const VexillaLib::ZtFont &font, std::uint32_t tag) {
        tables->push_back(tag);
        return cryptonFontTableDecryptor(font, tag);
    };
    options.metadataDirectory = bundle.path() / "Metadata";
    options.enhancedKeywordsURL = bundle.path() / "symbols_with_enhanced_keywords.plist";
    options.indexCacheDirectory = cache.path;
    const SymbolFontReader first = *FontPackReader(bundle.path() / "Fonts/manifest.json").makeBrowsingFontReader(options);
    ASSERT_TRUE(first.symbol("trash", false));
    EXPECT_TRUE(first.symbol("trash", false)->annotation);
    EXPECT_TRUE(tables->empty());

    // Other reading options have an index of their own, or none.
    options.enhancedKeywordsURL.reset();
    const SymbolFontReader other = *FontPackReader(bundle.path() / "Fonts/manifest.json").makeBrowsingFontReader(options);
    EXPECT_EQ(other.metadataStore().systemSymbolCount(), 20u);
    EXPECT_EQ(indexFiles(cache.path).size(), 1u);
}

// Sources changed after the build (a font pack replaced, a side file edited)
// are noticed: the bundle's index is left alone and the user's own is made.
TEST(BundledCatalogueIndex, ChangedSourcesAreIndexedPerUser)
{
    struct Case {
        const char *name;
        std::function<void(const fs::path &resources)> change;
    };
    const Case cases[] = {
        {"font replaced",
         [](const fs::path &resources) {
             fs::copy_file(fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/failures/bad-annotation.ttf",
                           resources / "Fonts/HaldenFixtureSymbols.ttf", fs::copy_options::overwrite_existing);
         }},
        {"side file edited",
         [](const fs::path &resources) {
             const fs::path terms = resources / "Metadata/search_terms.json";
             std::string text = readBytes(terms);
             text.insert(text.find('{', text.find("\"symbols\"")) + 1, "\"square\": [\"wastebasket\"],");
             writeBytes(terms, text);
         }},
        {"side file removed", [](const fs::path &resources) { fs::remove(resources / "Metadata/aliases.json"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bundle bundle;
        const std::string index = readBytes(bundle.index);
        c.change(bundle.path());
        TempFolder cache;
        const std::string expected = describe(reader(bundle.path(), std::nullopt));
        EXPECT_EQ(describe(reader(bundle.path(), cache.path)), expected);
        EXPECT_EQ(indexFiles(cache.path).size(), 1u);
        EXPECT_EQ(describe(reader(bundle.path(), cache.path)), expected);
        EXPECT_EQ(readBytes(bundle.index), index);
    }
}

// A bundle index that cannot serve is noticed and said once; the catalogue
// is read from its sources (and kept per user), never wrong.
TEST(BundledCatalogueIndex, UnusableIndexesAreRefused)
{
    const Bundle model;
    const std::string good = readBytes(model.index);
    CatalogueCache::KeyBuilder otherBuild;
    otherBuild.add("build", "another build");
    // A damaged annotation is found only when it is read: the rest of the
    // index serves, and that annotation comes from the font.
    struct Case {
        const char *name;
        std::function<void(const Bundle &)> spoil;
        bool keptPerUser = true;
    };
    const Case cases[] = {
        {"truncated", [&](const Bundle &b) { writeBytes(b.index, good.substr(0, good.size() / 3)); }},
        {"damaged annotation", [&](const Bundle &b) {
             std::string bytes = good;
             // The annotation texts end before the digest of the sources (32 bytes).
             bytes[bytes.size() - 32 - 10] ^= 0x20;
             writeBytes(b.index, bytes);
         }, false},
        {"another build", [&](const Bundle &b) {
             const SymbolFontReader sources = reader(b.path(), std::nullopt);
             ASSERT_TRUE(CatalogueCache::write(b.index, otherBuild.digest(), sources.metadataStore().catalogue(),
                                               AnnotationEntries{}));
         }},
        {"another font pack", [&](const Bundle &b) {
             Bundle other;
             fs::copy_file(fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/failures/bad-annotation.ttf",
                           other.path() / "Fonts/HaldenFixtureSymbols.ttf", fs::copy_options::overwrite_existing);
             fs::remove(other.index);
             const FontPackReader pack(other.path() / "Fonts/manifest.json");
             SymbolFontReader::MetadataReadingOptions options;
             options.fontTableDecryptor = cryptonFontTableDecryptor;
             options.metadataDirectory = other.path() / "Metadata";
             options.enhancedKeywordsURL = other.path() / "symbols_with_enhanced_keywords.plist";
             ASSERT_TRUE(pack.makeBrowsingFontReader(options)->writeBundledIndex(pack.bundledIndexFolder()));
             fs::copy_file(other.index, b.index, fs::copy_options::overwrite_existing);
         }},
        {"a folder in its place", [&](const Bundle &b) {
             fs::remove(b.index);
             fs::create_directory(b.index);
         }},
        // Opened without waiting for a writer that never comes.
        {"a pipe in its place", [&](const Bundle &b) {
             fs::remove(b.index);
             ASSERT_EQ(::mkfifo(b.index.c_str(), 0600), 0);
         }},
        // A place that cannot be looked at, as an unreadable folder's.
        {"a place that cannot be looked at", [&](const Bundle &b) {
             fs::remove(b.index);
             fs::create_symlink(b.index.filename(), b.index);
         }},
    };
    // The sources are the fixture's: what they answer without any index.
    const std::string expected = describe(reader(fixtureResources, std::nullopt));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bundle bundle;
        c.spoil(bundle);
        TempFolder cache;
        const std::vector<std::string> logged = loggedWhile([&] {
            EXPECT_EQ(describe(reader(bundle.path(), cache.path)), expected);
            EXPECT_EQ(describe(reader(bundle.path(), cache.path)), expected);
        });
        EXPECT_EQ(countContaining(logged, "index in the application bundle"), 1u);
        EXPECT_EQ(indexFiles(cache.path).size(), c.keptPerUser ? 1u : 0u);
    }
}

// A cache folder that is a file keeps no index and is said once; the bundle's
// index serves all the same.
TEST(BundledCatalogueIndex, ACacheFolderThatIsAFileIsSaidOnce)
{
    TempFolder folder;
    const fs::path notAFolder = folder.path / "file";
    writeBytes(notAFolder, "x");
    const std::string expected = describe(reader(fixtureResources, std::nullopt));
    const std::vector<std::string> logged = loggedWhile([&] {
        EXPECT_EQ(describe(reader(fixtureResources, notAFolder)), expected);
        EXPECT_EQ(describe(reader(fixtureResources, notAFolder)), expected);
    });
    EXPECT_EQ(countContaining(logged, "cannot be written"), 1u);
    EXPECT_EQ(readBytes(notAFolder), "x");

    const Bundle bundle;
    EXPECT_EQ(describe(reader(bundle.path(), notAFolder)), describe(reader(bundle.path(), std::nullopt)));
}
