#include "TessaryShared/catalogue/CatalogueOpening.h"

#include "TessaryShared/catalogue/CatalogueData.h"
#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "TessaryShared/catalogue/FontFileTables.h"
#include "TessaryShared/catalogue/Lemmatizer.h"
#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/TessarySharedBundle.h"
#include "VexillaLib/fonts/Crypton.h"

#include "platform/support/Log.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace TessaryShared {

namespace {

using Options = CatalogueSources;

// A table tag of four ASCII letters.
constexpr std::uint32_t tagOf(std::string_view text)
{
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16)
           | (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

// The framework's table of category titles; none without the framework's resources.
std::optional<std::filesystem::path> categoryTitlesFile()
{
    const std::optional<std::filesystem::path> &framework = Bundle::tessaryShared();
    return framework ? std::optional(*framework / "category_titles.json") : std::nullopt;
}

// What a store is made of, besides the table text and the glyph order.
SymbolMetadataStore::Sources sourcesOf(const Options &options)
{
    SymbolMetadataStore::Sources sources;
    sources.additionalCSVColumns = options.additionalCSVColumns.value_or(std::vector<std::string>{});
    sources.metadataDirectory = options.metadataDirectory;
    sources.enhancedKeywordsURL = options.enhancedKeywordsURL;
    // The categories' titles and images are the framework's own resources.
    if (const std::optional<std::filesystem::path> titles = categoryTitlesFile())
        sources.localizedCategoryTitles = loadCategoryTitles(*titles);
    if (const std::optional<std::filesystem::path> &framework = Bundle::tessaryShared()) {
        std::error_code error;
        if (std::filesystem::is_directory(*framework / "CategoryImages", error))
            sources.categoryImagesDirectory = *framework / "CategoryImages";
    }
    return sources;
}

// The options that change what is read of the catalogue table.
void addTableOptions(CatalogueCache::KeyBuilder &key, const Options &options)
{
    key.add("csv", options.customCSVData ? "custom\n" + *options.customCSVData : std::string("font"));
    std::string columns;
    for (const std::string &column : options.additionalCSVColumns.value_or(std::vector<std::string>{}))
        columns += std::to_string(column.size()) + ":" + column;
    key.add("columns", columns);
}

// "catalogue-<the digest's first 16 hex digits>.index" in the folder.
std::filesystem::path indexFile(const std::filesystem::path &folder, const CatalogueCache::Digest &digest)
{
    char text[40];
    std::snprintf(text, sizeof text, "catalogue-%02x%02x%02x%02x%02x%02x%02x%02x.index", digest[0], digest[1],
                  digest[2], digest[3], digest[4], digest[5], digest[6], digest[7]);
    return folder / text;
}

void addTables(CatalogueCache::KeyBuilder &key, const CatalogueFont &font, const Options &options)
{
    // The stored tables themselves: the catalogue and annotations, and the
    // character map that gives the glyph order.
    for (const char *tag : {"symp", "syls", "cmap"}) {
        const std::optional<std::string_view> stored = font.storedTable(tagOf(tag));
        key.add(tag, stored ? *stored : std::string_view("none"));
    }
    addTableOptions(key, options);
}

std::optional<std::filesystem::path> metadataFile(const Options &options, const char *name)
{
    return options.metadataDirectory ? std::optional(*options.metadataDirectory / name) : std::nullopt;
}

// What a kept index of this catalogue in the user's cache folder is made
// from: the files by where they are and when they changed.
CatalogueCache::Digest userIndexKey(const CatalogueFont &font, const Options &options)
{
    CatalogueCache::KeyBuilder key;
    key.add("program", CatalogueCache::programIdentity());
    key.addFile("font", font.file());
    key.add("face", std::to_string(font.faceIndex()));
    addTables(key, font, options);
    for (const char *name : CatalogueData::metadataFileNames)
        key.addFile(name, metadataFile(options, name));
    key.addFile("keywords", options.enhancedKeywordsURL);
    key.addFile("category titles", categoryTitlesFile());
    key.addFile("affixes", Lemmatizer::englishAffixFile());
    key.addFile("dictionary", Lemmatizer::englishDictionaryFile());
    return key.digest();
}

// What the index a bundle carries is made from. By contents, which copying
// the bundle keeps (the index's key): the bundle's files by their bytes. By
// times (the index's sources key): the bundle's files by their sizes and
// modification times, so that while they stay as they were written their
// contents need not be read. The system's dictionary counts as its package
// installed it either way.
enum class BundledKey { byContents, byTimes };

CatalogueCache::Digest bundledKey(BundledKey kind, const CatalogueFont &font, const Options &options,
                                  const SymbolMetadataStore::Sources &sources)
{
    CatalogueCache::KeyBuilder key;
    const bool byContents = kind == BundledKey::byContents;
    auto addBundleFile = [&key, byContents](std::string_view label, const std::optional<std::filesystem::path> &file) {
        byContents ? key.addContent(label, file) : key.addInstalledFile(label, file);
    };
    key.add("build", CatalogueCache::buildIdentity());
    key.add("face", std::to_string(font.faceIndex()));
    if (byContents) {
        addTables(key, font, options);
    } else {
        key.addInstalledFile("font", font.file());
        addTableOptions(key, options);
    }
    for (const char *name : CatalogueData::metadataFileNames)
        addBundleFile(name, metadataFile(options, name));
    addBundleFile("keywords", options.enhancedKeywordsURL);
    addBundleFile("category titles", categoryTitlesFile());
    // The categories' image folder is kept in the index by its path.
    key.add("category images", sources.categoryImagesDirectory ? sources.categoryImagesDirectory->string() : "none");
    key.addInstalledFile("affixes", Lemmatizer::englishAffixFile());
    key.addInstalledFile("dictionary", Lemmatizer::englishDictionaryFile());
    return key.digest();
}

// One index file per font file, so that catalogues of several bundles do not
// take turns in one file.
std::filesystem::path userIndexFile(const std::filesystem::path &folder, const std::filesystem::path &fontFile)
{
    CatalogueCache::KeyBuilder name;
    std::error_code error;
    const std::filesystem::path font = std::filesystem::absolute(fontFile, error);
    name.add("font", font.string());
    return indexFile(folder, name.digest());
}

// The bundle's index for these options: one per set of options, named by
// what of them the bundle's programs may differ in.
std::filesystem::path bundledIndexFile(const std::filesystem::path &folder, const Options &options)
{
    CatalogueCache::KeyBuilder name;
    name.add("keywords", options.enhancedKeywordsURL ? "listed" : "none");
    addTableOptions(name, options);
    return indexFile(folder, name.digest());
}

// A catalogue made from the font's table and the side files.
std::shared_ptr<CatalogueData::Catalogue> catalogueFromSources(const CatalogueFont &font,
                                                               SymbolMetadataStore::Sources sources)
{
    sources.csvText = font.csvText();
    sources.glyphOrder = font.privateUseGlyphs();
    return CatalogueData::makeCatalogue(sources);
}

// A file that is there, or that may be but cannot be looked at.
bool present(const std::filesystem::path &file)
{
    std::error_code error;
    return std::filesystem::exists(file, error) || (error && error != std::errc::no_such_file_or_directory);
}

// Whether the folder is one (made when missing) that can be written.
bool writableFolder(const std::filesystem::path &folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0;
}

} // namespace

OpenedCatalogue openCatalogue(const CatalogueFont &font, const Options &options)
{
    const SymbolMetadataStore::Sources sources = sourcesOf(options);
    const std::optional<std::filesystem::path> bundled =
        options.bundledIndexFolder ? std::optional(bundledIndexFile(*options.bundledIndexFolder, options)) : std::nullopt;
    if (bundled && present(*bundled)) {
        if (std::optional<CatalogueCache::Opened> opened =
                CatalogueCache::openBundled(*bundled, bundledKey(BundledKey::byTimes, font, options, sources),
                                            [&] { return bundledKey(BundledKey::byContents, font, options, sources); })) {
            if (auto catalogue = opened->catalogue(CatalogueData::sideFilesFor(sources)))
                return {SymbolMetadataStore(std::move(catalogue)), std::move(opened)};
        }
        CatalogueFiles::noteOnce(CatalogueFiles::Notice::bundledIndexRefused,
                 "Catalogue: the index in the application bundle (%s) cannot be used: it is unreadable or damaged, "
                 "or another build or another font pack made it; the catalogue is read from its sources instead.",
                 bundled->string());
    }

    std::optional<CatalogueCache::Digest> key;
    std::filesystem::path file;
    if (options.indexCacheDirectory) {
        key = userIndexKey(font, options);
        file = userIndexFile(*options.indexCacheDirectory, font.file());
        if (std::optional<CatalogueCache::Opened> opened = CatalogueCache::open(file, *key)) {
            if (auto catalogue = opened->catalogue(CatalogueData::sideFilesFor(sources)))
                return {SymbolMetadataStore(std::move(catalogue)), std::move(opened)};
        }
    }

    std::shared_ptr<CatalogueData::Catalogue> catalogue = catalogueFromSources(font, sources);
    if (key) {
        catalogue->buildAllParts();
        catalogue->prepareSearchLemmas();
        if (!CatalogueCache::write(file, *key, *catalogue, font.annotationTable())
            && !writableFolder(options.indexCacheDirectory.value()))
            CatalogueFiles::noteOnce(CatalogueFiles::Notice::cacheFolderUnwritable,
                     "Catalogue: the cache folder %s cannot be written; the catalogue is read from its sources on "
                     "every run.",
                     options.indexCacheDirectory->string());
    }
    return {SymbolMetadataStore(std::move(catalogue)), std::nullopt};
}

bool writeBundledIndex(const CatalogueFont &font, const Options &options, const std::filesystem::path &folder)
{
    const SymbolMetadataStore::Sources sources = sourcesOf(options);
    std::shared_ptr<CatalogueData::Catalogue> catalogue = catalogueFromSources(font, sources);
    catalogue->buildAllParts();
    catalogue->prepareSearchLemmas();
    return CatalogueCache::write(bundledIndexFile(folder, options),
                                 bundledKey(BundledKey::byContents, font, options, sources), *catalogue,
                                 font.annotationTable(), CatalogueCache::Place::bundle,
                                 bundledKey(BundledKey::byTimes, font, options, sources));
}

// --- A font file read without a font engine ----------------------------------

namespace {

class FontFile final : public CatalogueFont {
public:
    FontFile(std::filesystem::path file, FontFileTables tables, std::optional<std::string> customCSV)
        : file_(std::move(file)), tables_(std::move(tables)), customCSV_(std::move(customCSV))
    {
    }

    std::filesystem::path file() const override { return file_; }
    unsigned faceIndex() const override { return 0; }
    std::optional<std::string_view> storedTable(std::uint32_t tag) const override { return tables_.table(tag); }

    std::optional<std::string> csvText() const override
    {
        if (customCSV_)
            return customCSV_;
        const std::optional<std::vector<std::uint8_t>> table = opened(tagOf("symp"));
        if (!table)
            return std::nullopt;
        return std::string(table->begin(), table->end());
    }

    std::unordered_map<char32_t, std::int64_t> privateUseGlyphs() const override { return tables_.privateUseGlyphs(); }

    const AnnotationEntries &annotationTable() const override
    {
        std::call_once(entriesOnce_, [this] {
            if (const std::optional<std::vector<std::uint8_t>> table = opened(tagOf("syls"))) {
                entriesText_.assign(table->begin(), table->end());
                entries_ = AnnotationEntries::index(entriesText_);
            }
        });
        return entries_;
    }

private:
    std::optional<std::vector<std::uint8_t>> opened(std::uint32_t tag) const
    {
        const std::optional<std::string_view> sealed = tables_.table(tag);
        if (!sealed)
            return std::nullopt;
        return VexillaLib::Crypton::openSealedTable(
            tag, std::span(reinterpret_cast<const std::uint8_t *>(sealed->data()), sealed->size()));
    }

    std::filesystem::path file_;
    FontFileTables tables_;
    std::optional<std::string> customCSV_;
    mutable std::once_flag entriesOnce_;
    mutable std::string entriesText_;
    mutable AnnotationEntries entries_;
};

} // namespace

std::unique_ptr<CatalogueFont> catalogueFontFile(const std::filesystem::path &file, const Options &options)
{
    std::optional<FontFileTables> tables = FontFileTables::open(file);
    if (!tables)
        return nullptr;
    return std::make_unique<FontFile>(file, std::move(*tables), options.customCSVData);
}

} // namespace TessaryShared
