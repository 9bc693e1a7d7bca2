// Making a metadata store from the catalogue table and the side files.
#include "TessaryShared/catalogue/CatalogueData.h"
#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"
#include "platform/support/Csv.h"
#include "platform/support/JsonScan.h"

#include <plist/plist.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace TessaryShared {

using CatalogueData::Catalogue;
using CatalogueData::Row;
using CatalogueData::SideFiles;
using CatalogueData::Warnings;
namespace JsonScan = Platform::JsonScan;

namespace {

bool isScalar(std::uint32_t value) { return value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF); }

// Hexadecimal digits alone, one to six of them, naming a Unicode scalar.
std::optional<char32_t> parseHexScalar(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || !isScalar(value))
        return std::nullopt;
    return static_cast<char32_t>(value);
}

std::vector<std::string> splitList(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view item = text.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.remove_suffix(1);
        if (!item.empty())
            items.emplace_back(item);
        start = end + 1;
    }
    return items;
}

std::string scalarText(char32_t scalar)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06X", static_cast<unsigned>(scalar));
    return buffer;
}

std::vector<Row> readTable(const std::string &text, const std::vector<std::string> &additionalColumns, Warnings &warn)
{
    std::vector<Row> rows;
    Platform::CsvTable table;
    try {
        table = Platform::CsvTable::parse(text);
    } catch (const Platform::CsvError &error) {
        warn.add(std::string("catalogue table: ") + error.what());
        return rows;
    }
    auto nameColumn = table.columnIndex("name");
    auto scalarColumn = table.columnIndex("privateScalar");
    if (!nameColumn || !scalarColumn) {
        if (!table.header().empty() || table.rowCount() > 0)
            warn.add("catalogue table: no \"name\" or \"privateScalar\" column");
        return rows;
    }
    auto compositeColumn = table.columnIndex("compositePrivateScalar");
    auto publicColumn = table.columnIndex("publicScalars");
    auto accessColumn = table.columnIndex("accessLevel");
    auto readyColumn = table.columnIndex("isReadyForAPI");
    auto modeColumn = table.columnIndex("defaultRenderingMode");
    auto localeColumn = table.columnIndex("localeSuffix");
    auto mirrorColumn = table.columnIndex("mirrorForRTL");
    auto functionsColumn = table.columnIndex("functions");
    auto restrictionColumn = table.columnIndex("useRestrictionsDescription");
    if (!accessColumn)
        warn.add("catalogue table: no \"accessLevel\" column; every symbol counts as public");
    std::vector<std::pair<std::string, std::optional<std::size_t>>> extra;
    for (const std::string &title : additionalColumns)
        extra.emplace_back(title, table.columnIndex(title));

    rows.reserve(table.rowCount());
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        const std::string where = "catalogue row " + std::to_string(i + 2);
        Row row;
        SystemSymbolCSVRow &csv = row.csv;
        auto name = table.text(i, nameColumn);
        if (!name) {
            warn.add(where + ": no name");
            continue;
        }
        csv.name = *name;
        auto scalarCell = table.text(i, scalarColumn);
        auto scalar = scalarCell ? parseHexScalar(*scalarCell) : std::nullopt;
        // U+0000 is the key of "no symbol" (the blank placeholder), never a row's.
        if (!scalar || *scalar == 0) {
            warn.add(where + " (" + csv.name + "): no valid private scalar");
            continue;
        }
        csv.privateScalar = *scalar;
        if (accessColumn) {
            auto level = table.text(i, accessColumn);
            auto parsed = level ? accessLevelFromRawValue(*level) : std::nullopt;
            if (!parsed) {
                // Unknown access must not open a symbol up; the row is left out.
                warn.add(where + " (" + csv.name + "): unknown access level");
                continue;
            }
            csv.accessLevel = *parsed;
        }
        if (auto composite = table.text(i, compositeColumn)) {
            csv.compositePrivateScalar = parseHexScalar(*composite);
            if (!csv.compositePrivateScalar)
                warn.add(where + " (" + csv.name + "): composite scalar \"" + *composite + "\" ignored");
        }
        if (auto list = table.text(i, publicColumn)) {
            for (const std::string &item : splitList(*list)) {
                if (auto value = parseHexScalar(item))
                    csv.publicScalars.push_back(*value);
                else
                    warn.add(where + " (" + csv.name + "): public scalar \"" + item + "\" ignored");
            }
        }
        if (!table.isMissing(i, readyColumn)) {
            auto ready = table.boolean(i, readyColumn);
            if (!ready)
                warn.add(where + " (" + csv.name + "): isReadyForAPI is not a Boolean");
            csv.isReadyForAPI = ready.value_or(false);
        }
        if (auto mode = table.text(i, modeColumn)) {
            csv.defaultRenderingMode = renderingModeFromRawValue(*mode);
            if (!csv.defaultRenderingMode)
                warn.add(where + " (" + csv.name + "): rendering mode \"" + *mode + "\" ignored");
        }
        csv.localeSuffix = table.text(i, localeColumn);
        if (!table.isMissing(i, mirrorColumn)) {
            auto mirror = table.boolean(i, mirrorColumn);
            if (!mirror)
                warn.add(where + " (" + csv.name + "): mirrorForRTL is not a Boolean");
            csv.mirrorForRTL = mirror.value_or(false);
        }
        if (auto functions = table.text(i, functionsColumn))
            csv.functions = splitList(*functions);
        csv.useRestrictionsDescription = table.text(i, restrictionColumn);
        for (const auto &[title, column] : extra) {
            if (auto value = table.text(i, column))
                csv.additionalColumns[title] = *value;
        }
        row.glyphOrder = static_cast<std::int64_t>(i);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The JSON of a side file; a missing file gives none silently.
std::optional<JsonScan::Value> sideJSON(CatalogueData::SideFile &file, const std::string &fileName, Warnings &warn)
{
    const std::optional<std::string> &bytes = file.bytes();
    if (!bytes) {
        if (file.unreadable())
            warn.add(fileName + ": unreadable");
        return std::nullopt;
    }
    std::optional<JsonScan::Value> root = JsonScan::parse(*bytes);
    if (!root)
        warn.add(fileName + ": not valid JSON");
    return root;
}

// {"key": {...}} of a side file, or none.
std::optional<JsonScan::Value> member(const std::optional<JsonScan::Value> &file, const char *key, bool wantArray,
                                      const std::string &fileName, Warnings &warn)
{
    if (!file)
        return std::nullopt;
    if (!file->isObject()) {
        warn.add(fileName + ": not a JSON object");
        return std::nullopt;
    }
    std::optional<JsonScan::Value> found = JsonScan::member(*file, key);
    if (!found || (wantArray ? !found->isArray() : !found->isObject())) {
        warn.add(fileName + std::string(": no ") + (wantArray ? "array" : "object") + " \"" + key + "\"");
        return std::nullopt;
    }
    return found;
}

// {name: [keywords]} of an XML or binary property list.
std::vector<std::pair<std::string, std::vector<std::string>>> readKeywords(CatalogueData::SideFile &file,
                                                                           const std::string &fileName, Warnings &warn)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> entries;
    const std::optional<std::string> &bytes = file.bytes();
    if (!bytes) {
        if (file.unreadable())
            warn.add(fileName + ": unreadable");
        return entries;
    }
    // The C interface: libplist++ 2.2 leaves the items of arrays it reads unreachable.
    plist_t root = nullptr;
    plist_from_memory(bytes->data(), static_cast<uint32_t>(bytes->size()), &root);
    std::unique_ptr<void, void (*)(plist_t)> owner(root, plist_free);
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        warn.add(fileName + ": not a property list dictionary");
        return entries;
    }
    auto text = [](plist_t node) -> std::optional<std::string> {
        if (!node || plist_get_node_type(node) != PLIST_STRING)
            return std::nullopt;
        char *value = nullptr;
        plist_get_string_val(node, &value);
        if (!value)
            return std::nullopt;
        std::string result(value);
        std::free(value);
        return result;
    };
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(root, &iterator);
    std::unique_ptr<void, void (*)(void *)> iteratorOwner(iterator, std::free);
    while (iterator) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root, iterator, &key, &value);
        if (!value) {
            std::free(key);
            break;
        }
        std::string name = key ? key : "";
        std::free(key);
        if (plist_get_node_type(value) != PLIST_ARRAY)
            continue;
        std::vector<std::string> words;
        uint32_t count = plist_array_get_size(value);
        for (uint32_t i = 0; i < count; ++i) {
            if (auto word = text(plist_array_get_item(value, i)))
                words.push_back(std::move(*word));
        }
        entries.emplace_back(std::move(name), std::move(words));
    }
    return entries;
}

std::string fileNameOf(const CatalogueData::SideFile &file)
{
    return file.path ? file.path->filename().string() : std::string();
}

// A side file read now: none (silently) when missing.
std::optional<JsonScan::Value> readSide(const std::optional<std::filesystem::path> &folder, const char *fileName,
                                        CatalogueData::SideFile &holder, Warnings &warn)
{
    if (!folder)
        return std::nullopt;
    holder.path = *folder / fileName;
    return sideJSON(holder, fileName, warn);
}

} // namespace

namespace CatalogueData {

Categories readCategories(const Catalogue &catalogue, Warnings &warn)
{
    Categories result;
    SideFiles &files = catalogue.sideFiles;
    const std::string listName = fileNameOf(files.categories);
    if (const auto list = member(sideJSON(files.categories, listName, warn), "categories", true, listName, warn)) {
        std::unordered_set<std::string> seen;
        for (const JsonScan::Value &entry : JsonScan::elements(*list)) {
            const std::optional<JsonScan::Value> key = JsonScan::member(entry, "key");
            std::optional<std::string> keyText = key ? JsonScan::string(*key) : std::nullopt;
            if (!keyText) {
                warn.add(listName + ": an entry without a key left out");
                continue;
            }
            SymbolCategory category;
            category.key.rawValue = std::move(*keyText);
            if (!seen.insert(category.key.rawValue).second)
                continue;
            if (const auto icon = JsonScan::member(entry, "icon"))
                category.iconName = JsonScan::string(*icon).value_or("");
            auto title = files.localizedCategoryTitles.find(category.key.rawValue);
            category.localizedTitle = title != files.localizedCategoryTitles.end() ? title->second
                                                                                 : category.key.rawValue;
            category.imagesDirectory = files.categoryImagesDirectory;
            result.list.push_back(std::move(category));
        }
    }
    const std::string mapName = fileNameOf(files.symbolCategories);
    if (const auto map = member(sideJSON(files.symbolCategories, mapName, warn), "symbols", false, mapName, warn)) {
        for (const JsonScan::Member &entry : JsonScan::uniqueMembers(*map)) {
            const auto row = catalogue.rowOf(entry.key);
            if (!row)
                continue;
            for (const std::string &key : JsonScan::strings(entry.value))
                result.rows[key].push_back(*row);
        }
        for (auto &[key, members] : result.rows) {
            std::sort(members.begin(), members.end());
            members.erase(std::unique(members.begin(), members.end()), members.end());
        }
    }
    return result;
}

AvailabilityTable readAvailability(SideFile &file, Warnings &warn)
{
    const std::string fileName = fileNameOf(file);
    const std::optional<JsonScan::Value> root = sideJSON(file, fileName, warn);
    Availability::PlatformLookup lookup;
    if (const auto releases = member(root, "releases", false, fileName, warn)) {
        for (const JsonScan::Member &release : JsonScan::uniqueMembers(*releases)) {
            auto year = Version::fromString(release.key);
            if (!year || !release.value.isObject()) {
                warn.add(fileName + ": release year \"" + release.key + "\" left out");
                continue;
            }
            auto &entry = lookup[*year];
            for (const JsonScan::Member &platform : JsonScan::uniqueMembers(release.value)) {
                auto which = Availability::platformFromRawValue(platform.key);
                const std::optional<std::string> versionText = JsonScan::string(platform.value);
                auto version = versionText ? Version::fromString(*versionText) : std::nullopt;
                if (!which || !version) {
                    warn.add(fileName + ": " + platform.key + " release of " + release.key + " left out");
                    continue;
                }
                entry[*which] = *version;
            }
        }
    }
    AvailabilityTable::Years years;
    if (const auto symbols = member(root, "symbols", false, fileName, warn)) {
        for (const JsonScan::Member &name : JsonScan::uniqueMembers(*symbols)) {
            if (!name.value.isObject())
                continue;
            auto &entry = years[name.key];
            for (const JsonScan::Member &feature : JsonScan::uniqueMembers(name.value)) {
                const std::optional<std::string> yearText = JsonScan::string(feature.value);
                auto year = yearText ? Version::fromString(*yearText) : std::nullopt;
                if (!year) {
                    warn.add(fileName + ": " + feature.key + " year of \"" + name.key + "\" left out");
                    continue;
                }
                entry[feature.key] = *year;
            }
        }
    }
    return AvailabilityTable::make(std::make_shared<const Availability::PlatformLookup>(std::move(lookup)), years);
}

RowTags readTags(const Catalogue &catalogue, Warnings &warn)
{
    RowTags tags;
    tags.terms.resize(catalogue.rows.size());
    tags.weak.resize(catalogue.rows.size());
    SideFiles &files = catalogue.sideFiles;
    const std::string termsName = fileNameOf(files.searchTerms);
    const std::optional<JsonScan::Value> termsFile = sideJSON(files.searchTerms, termsName, warn);
    // `weak`: the terms are associations, unless also listed as strong.
    auto add = [&](const JsonScan::Value &map, bool weak) {
        for (const JsonScan::Member &entry : JsonScan::uniqueMembers(map)) {
            if (auto row = catalogue.rowOf(entry.key)) {
                const auto at = static_cast<std::size_t>(*row);
                for (std::string &term : JsonScan::strings(entry.value)) {
                    if (weak && tags.terms[at].contains(term))
                        continue;
                    if (weak)
                        tags.weak[at].insert(term);
                    tags.terms[at].insert(std::move(term));
                }
            }
        }
    };
    if (const auto map = member(termsFile, "symbols", false, termsName, warn))
        add(*map, false);
    // Weak terms are optional.
    if (termsFile && termsFile->isObject()) {
        if (const auto weak = JsonScan::member(*termsFile, "weak")) {
            if (weak->isObject())
                add(*weak, true);
            else
                warn.add(termsName + ": \"weak\" is no object");
        }
    }
    if (files.keywords.path) {
        for (auto &[name, words] : readKeywords(files.keywords, fileNameOf(files.keywords), warn)) {
            if (auto row = catalogue.rowOf(name)) {
                const auto at = static_cast<std::size_t>(*row);
                for (std::string &word : words) {
                    tags.weak[at].erase(word);
                    tags.terms[at].insert(std::move(word));
                }
            }
        }
    }
    return tags;
}

SymbolSearch::Index makeSearchIndex(const Catalogue &catalogue, const RowTags &tags)
{
    std::vector<std::string> allNames;
    allNames.reserve(catalogue.rows.size());
    for (const Row &row : catalogue.rows)
        allNames.push_back(row.csv.name);
    const SymbolSearch::CatalogueNames names(std::move(allNames));
    std::vector<SymbolSearch::SymbolText> texts;
    texts.reserve(catalogue.rows.size());
    for (std::size_t i = 0; i < catalogue.rows.size(); ++i) {
        const Row &row = catalogue.rows[i];
        std::vector<std::string> terms, weak;
        if (i < tags.terms.size() && i < tags.weak.size()) {
            const std::set<std::string> &associations = tags.weak[i];
            for (const std::string &term : tags.terms[i])
                (associations.contains(term) ? weak : terms).push_back(term);
        }
        texts.push_back(SymbolSearch::symbolText(row.csv.name, row.aliases, terms, names.parts(row.csv.name), weak));
    }
    return SymbolSearch::Index(texts);
}

std::shared_ptr<Catalogue> makeCatalogue(const SymbolMetadataStore::Sources &sources)
{
    auto catalogue = std::make_shared<Catalogue>();
    Warnings &warn = catalogue->tableWarnings;
    std::vector<Row> table;
    if (sources.csvText)
        table = readTable(*sources.csvText, sources.additionalCSVColumns, warn);

    // Glyph order: the font's when given, else the table's own order.
    if (sources.glyphOrder) {
        for (Row &row : table) {
            auto found = sources.glyphOrder->find(row.csv.privateScalar);
            row.glyphOrder = found == sources.glyphOrder->end() ? std::nullopt
                                                                 : std::optional<std::int64_t>(found->second);
        }
    }
    // Rows are sorted as indices and moved once.
    std::vector<std::uint32_t> order(table.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&table](std::uint32_t a, std::uint32_t b) {
        const auto &ga = table[a].glyphOrder, &gb = table[b].glyphOrder;
        if (ga.has_value() != gb.has_value())
            return ga.has_value();
        return ga.has_value() && *ga < *gb;
    });

    // One row per name and per scalar: the first one wins.
    {
        std::unordered_set<std::string_view> names;
        std::unordered_set<char32_t> scalars;
        names.reserve(order.size());
        scalars.reserve(order.size());
        std::vector<std::uint32_t> unique;
        unique.reserve(order.size());
        for (std::uint32_t i : order) {
            const Row &row = table[i];
            if (!names.insert(row.csv.name).second) {
                warn.add("catalogue: second row named \"" + row.csv.name + "\" left out");
                continue;
            }
            if (!scalars.insert(row.csv.privateScalar).second) {
                warn.add("catalogue: second row with scalar " + scalarText(row.csv.privateScalar) + " (\""
                         + row.csv.name + "\") left out");
                names.erase(row.csv.name);
                continue;
            }
            unique.push_back(i);
        }
        order = std::move(unique);
    }

    const std::optional<std::filesystem::path> &folder = sources.metadataDirectory;
    CatalogueData::SideFile orderFile, aliasFile, baseFile;

    // Catalogue order: the listed names first, in the list's order, then the
    // rest in glyph order.
    if (const auto list = member(readSide(folder, "symbol_order.json", orderFile, warn), "order", true,
                                 "symbol_order.json", warn)) {
        std::unordered_map<std::string, std::size_t> place;
        for (std::string &name : JsonScan::strings(*list))
            place.emplace(std::move(name), place.size());
        std::vector<std::size_t> placeOf(table.size(), place.size());
        for (std::uint32_t i : order) {
            if (auto found = place.find(table[i].csv.name); found != place.end())
                placeOf[i] = found->second;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&placeOf](std::uint32_t a, std::uint32_t b) { return placeOf[a] < placeOf[b]; });
    }

    std::vector<Row> &rows = catalogue->rows.owned();
    rows.reserve(order.size());
    for (std::uint32_t i : order)
        rows.push_back(std::move(table[i]));
    table.clear();
    catalogue->indexRows();

    // Older names.
    {
        Warnings &aliasWarn = catalogue->aliasWarnings;
        if (const auto map = member(readSide(folder, "aliases.json", aliasFile, aliasWarn), "aliases", false,
                                    "aliases.json", aliasWarn)) {
            std::vector<std::string> listed;
            for (const JsonScan::Member &entry : JsonScan::uniqueMembers(*map)) {
                std::optional<std::string> newName = JsonScan::string(entry.value);
                if (!newName)
                    continue;
                if (catalogue->aliasTargets.emplace(entry.key, std::move(*newName)).second)
                    listed.push_back(entry.key);
            }
            for (const std::string &oldName : listed) {
                if (catalogue->rowOf(oldName))
                    continue; // a current name is no older name
                auto row = catalogue->resolveName(oldName);
                if (!row) {
                    aliasWarn.add("aliases.json: \"" + oldName + "\" leads to no symbol");
                    continue;
                }
                rows[static_cast<std::size_t>(*row)].aliases.push_back(oldName);
            }
        }
    }

    // Variants: the base map, then rows whose locale suffix ends their name
    // after a base name ("character.ar" of "character").
    auto link = [&rows](std::int32_t variant, std::int32_t base) {
        Row &v = rows[static_cast<std::size_t>(variant)];
        Row &b = rows[static_cast<std::size_t>(base)];
        if (variant == base || v.base >= 0 || b.base >= 0 || !v.variants.empty())
            return false;
        v.base = base;
        b.variants.push_back(variant);
        return true;
    };
    {
        Warnings &baseWarn = catalogue->baseWarnings;
        if (const auto map = member(readSide(folder, "base_symbols.json", baseFile, baseWarn), "bases", false,
                                    "base_symbols.json", baseWarn)) {
            for (const JsonScan::Member &entry : JsonScan::uniqueMembers(*map)) {
                auto variant = catalogue->rowOf(entry.key);
                const std::optional<std::string> baseName = JsonScan::string(entry.value);
                auto base = baseName ? catalogue->rowOf(*baseName) : std::nullopt;
                if (!variant || !base || !link(*variant, *base))
                    baseWarn.add("base_symbols.json: \"" + entry.key + "\" left out");
            }
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        if (row.base >= 0 || !row.csv.localeSuffix)
            continue;
        const std::string suffix = "." + *row.csv.localeSuffix;
        if (row.csv.name.size() > suffix.size() && row.csv.name.ends_with(suffix)) {
            if (auto base = catalogue->rowOf(row.csv.name.substr(0, row.csv.name.size() - suffix.size())))
                link(static_cast<std::int32_t>(i), *base);
        }
    }
    for (Row &row : rows)
        std::sort(row.variants.begin(), row.variants.end());

    // The parts read later, from the files as they are now.
    catalogue->sideFiles = sideFilesFor(sources);
    catalogue->sideFiles.readAll();
    return catalogue;
}

SideFiles sideFilesFor(const SymbolMetadataStore::Sources &sources)
{
    SideFiles files;
    if (const auto &folder = sources.metadataDirectory) {
        files.categories.path = *folder / "categories.json";
        files.symbolCategories.path = *folder / "symbol_categories.json";
        files.availability.path = *folder / "availability.json";
        files.searchTerms.path = *folder / "search_terms.json";
    }
    files.keywords.path = sources.enhancedKeywordsURL;
    files.localizedCategoryTitles = sources.localizedCategoryTitles;
    files.categoryImagesDirectory = sources.categoryImagesDirectory;
    return files;
}

} // namespace CatalogueData

SymbolMetadataStore SymbolMetadataStore::make(const Sources &sources)
{
    return SymbolMetadataStore(CatalogueData::makeCatalogue(sources));
}

} // namespace TessaryShared
