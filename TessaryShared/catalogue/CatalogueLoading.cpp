// Making a metadata store from the catalogue table and the side files.
#include "TessaryShared/catalogue/CatalogueData.h"
#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"
#include "platform/support/Csv.h"

#include <plist/plist.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace TessaryShared {

using CatalogueData::Catalogue;
using CatalogueData::Row;
using nlohmann::ordered_json;

namespace {

constexpr std::size_t warningLimit = 200;

class Warnings {
public:
    explicit Warnings(std::vector<std::string> &out) : out_(out) {}
    void finish()
    {
        if (dropped_ > 0)
            out_.push_back("... and " + std::to_string(dropped_) + " more");
        dropped_ = 0;
    }
    void add(std::string line)
    {
        if (out_.size() < warningLimit)
            out_.push_back(std::move(line));
        else
            ++dropped_;
    }

private:
    std::vector<std::string> &out_;
    std::size_t dropped_ = 0;
};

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

// {"key": {...}} of a side file, or nullptr.
const ordered_json *member(const std::optional<ordered_json> &file, const char *key, bool wantArray,
                           const std::string &fileName, Warnings &warn)
{
    if (!file)
        return nullptr;
    if (!file->is_object()) {
        warn.add(fileName + ": not a JSON object");
        return nullptr;
    }
    auto found = file->find(key);
    if (found == file->end() || (wantArray ? !found->is_array() : !found->is_object())) {
        warn.add(fileName + std::string(": no ") + (wantArray ? "array" : "object") + " \"" + key + "\"");
        return nullptr;
    }
    return &*found;
}

std::vector<std::string> stringList(const ordered_json &value)
{
    std::vector<std::string> list;
    if (!value.is_array())
        return list;
    for (const ordered_json &item : value) {
        if (item.is_string())
            list.push_back(item.get<std::string>());
    }
    return list;
}

// {name: [keywords]} of an XML or binary property list.
std::vector<std::pair<std::string, std::vector<std::string>>> readKeywords(const std::filesystem::path &file,
                                                                           Warnings &warn)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> entries;
    auto bytes = CatalogueFiles::read(file);
    if (!bytes) {
        std::error_code error;
        if (std::filesystem::exists(file, error))
            warn.add(file.filename().string() + ": unreadable");
        return entries;
    }
    // The C interface: libplist++ 2.2 leaves the items of arrays it reads unreachable.
    plist_t root = nullptr;
    plist_from_memory(bytes->data(), static_cast<uint32_t>(bytes->size()), &root);
    std::unique_ptr<void, void (*)(plist_t)> owner(root, plist_free);
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        warn.add(file.filename().string() + ": not a property list dictionary");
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

} // namespace

SymbolMetadataStore SymbolMetadataStore::make(const Sources &sources)
{
    auto catalogue = std::make_shared<Catalogue>();
    Warnings warn(catalogue->warnings);
    std::vector<Row> rows;
    if (sources.csvText)
        rows = readTable(*sources.csvText, sources.additionalCSVColumns, warn);

    // Glyph order: the font's when given, else the table's own order.
    if (sources.glyphOrder) {
        for (Row &row : rows) {
            auto found = sources.glyphOrder->find(row.csv.privateScalar);
            row.glyphOrder = found == sources.glyphOrder->end() ? std::nullopt
                                                                 : std::optional<std::int64_t>(found->second);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.glyphOrder.has_value() != b.glyphOrder.has_value())
            return a.glyphOrder.has_value();
        return a.glyphOrder.has_value() && *a.glyphOrder < *b.glyphOrder;
    });

    // One row per name and per scalar: the first one wins.
    {
        std::unordered_set<std::string> names;
        std::unordered_set<char32_t> scalars;
        std::vector<Row> unique;
        unique.reserve(rows.size());
        for (Row &row : rows) {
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
            unique.push_back(std::move(row));
        }
        rows = std::move(unique);
    }

    std::optional<std::filesystem::path> folder = sources.metadataDirectory;
    auto side = [&](const char *fileName) -> std::optional<ordered_json> {
        if (!folder)
            return std::nullopt;
        return CatalogueFiles::readJSON(*folder / fileName, &catalogue->warnings);
    };

    // Catalogue order: the listed names first, in the list's order, then the
    // rest in glyph order.
    if (auto file = side("symbol_order.json"); const ordered_json *order = member(file, "order", true, "symbol_order.json", warn)) {
        std::unordered_map<std::string, std::size_t> place;
        for (const std::string &name : stringList(*order))
            place.emplace(name, place.size());
        std::stable_sort(rows.begin(), rows.end(), [&place](const Row &a, const Row &b) {
            auto pa = place.find(a.csv.name);
            auto pb = place.find(b.csv.name);
            if ((pa != place.end()) != (pb != place.end()))
                return pa != place.end();
            return pa != place.end() && pa->second < pb->second;
        });
    }

    catalogue->rows = std::move(rows);
    for (std::size_t i = 0; i < catalogue->rows.size(); ++i) {
        Row &row = catalogue->rows[i];
        catalogue->rowByName.emplace(row.csv.name, static_cast<std::int32_t>(i));
        catalogue->rowByScalar.emplace(row.csv.privateScalar, static_cast<std::int32_t>(i));
        row.foldedName = SymbolSearch::fold(row.csv.name);
    }
    auto rowOf = [&catalogue](const std::string &name) -> std::optional<std::int32_t> {
        auto found = catalogue->rowByName.find(name);
        return found == catalogue->rowByName.end() ? std::nullopt : std::optional<std::int32_t>(found->second);
    };

    // Categories and their members.
    if (auto file = side("categories.json"); const ordered_json *list = member(file, "categories", true, "categories.json", warn)) {
        std::unordered_set<std::string> seen;
        for (const ordered_json &entry : *list) {
            if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) {
                warn.add("categories.json: an entry without a key left out");
                continue;
            }
            SymbolCategory category;
            category.key.rawValue = entry["key"].get<std::string>();
            if (!seen.insert(category.key.rawValue).second)
                continue;
            if (auto icon = entry.find("icon"); icon != entry.end() && icon->is_string())
                category.iconName = icon->get<std::string>();
            auto title = sources.localizedCategoryTitles.find(category.key.rawValue);
            category.localizedTitle = title != sources.localizedCategoryTitles.end() ? title->second
                                                                                     : category.key.rawValue;
            category.imagesDirectory = sources.categoryImagesDirectory;
            catalogue->categories.push_back(std::move(category));
        }
    }
    if (auto file = side("symbol_categories.json"); const ordered_json *map = member(file, "symbols", false, "symbol_categories.json", warn)) {
        for (auto &[name, keys] : map->items()) {
            auto row = rowOf(name);
            if (!row)
                continue;
            for (const std::string &key : stringList(keys)) {
                auto &members = catalogue->categoryRows[key];
                if (std::find(members.begin(), members.end(), *row) == members.end())
                    members.push_back(*row);
            }
        }
        for (auto &[key, members] : catalogue->categoryRows)
            std::sort(members.begin(), members.end());
    }

    // Availability: the release table and each name's years per feature.
    {
        auto file = side("availability.json");
        Availability::PlatformLookup lookup;
        if (const ordered_json *releases = member(file, "releases", false, "availability.json", warn)) {
            for (auto &[yearText, platforms] : releases->items()) {
                auto year = Version::fromString(yearText);
                if (!year || !platforms.is_object()) {
                    warn.add("availability.json: release year \"" + yearText + "\" left out");
                    continue;
                }
                auto &entry = lookup[*year];
                for (auto &[platformText, versionText] : platforms.items()) {
                    auto platform = Availability::platformFromRawValue(platformText);
                    auto version = versionText.is_string() ? Version::fromString(versionText.get<std::string>())
                                                           : std::nullopt;
                    if (!platform || !version) {
                        warn.add("availability.json: " + platformText + " release of " + yearText + " left out");
                        continue;
                    }
                    entry[*platform] = *version;
                }
            }
        }
        catalogue->platformLookup = std::make_shared<const Availability::PlatformLookup>(std::move(lookup));
        if (const ordered_json *symbols = member(file, "symbols", false, "availability.json", warn)) {
            for (auto &[name, features] : symbols->items()) {
                if (!features.is_object())
                    continue;
                auto &entry = catalogue->availability[name];
                for (auto &[feature, yearText] : features.items()) {
                    auto year = yearText.is_string() ? Version::fromString(yearText.get<std::string>()) : std::nullopt;
                    if (!year) {
                        warn.add("availability.json: " + feature + " year of \"" + name + "\" left out");
                        continue;
                    }
                    entry[feature] = *year;
                }
            }
        }
    }

    // Older names.
    if (auto file = side("aliases.json"); const ordered_json *map = member(file, "aliases", false, "aliases.json", warn)) {
        std::vector<std::string> order;
        for (auto &[oldName, newName] : map->items()) {
            if (!newName.is_string())
                continue;
            if (catalogue->aliasTargets.emplace(oldName, newName.get<std::string>()).second)
                order.push_back(oldName);
        }
        for (const std::string &oldName : order) {
            if (catalogue->rowByName.count(oldName))
                continue; // a current name is no older name
            auto row = catalogue->resolveName(oldName);
            if (!row) {
                warn.add("aliases.json: \"" + oldName + "\" leads to no symbol");
                continue;
            }
            catalogue->rows[static_cast<std::size_t>(*row)].aliases.push_back(oldName);
        }
    }

    // Search terms and keywords.
    if (auto file = side("search_terms.json"); const ordered_json *map = member(file, "symbols", false, "search_terms.json", warn)) {
        for (auto &[name, terms] : map->items()) {
            if (auto row = rowOf(name)) {
                for (std::string &term : stringList(terms))
                    catalogue->rows[static_cast<std::size_t>(*row)].tags.insert(std::move(term));
            }
        }
    }
    if (sources.enhancedKeywordsURL) {
        for (auto &[name, words] : readKeywords(*sources.enhancedKeywordsURL, warn)) {
            if (auto row = rowOf(name)) {
                for (std::string &word : words)
                    catalogue->rows[static_cast<std::size_t>(*row)].tags.insert(std::move(word));
            }
        }
    }

    // Variants: the base map, then rows whose locale suffix ends their name
    // after a base name ("character.ar" of "character").
    auto link = [&catalogue](std::int32_t variant, std::int32_t base) {
        Row &v = catalogue->rows[static_cast<std::size_t>(variant)];
        Row &b = catalogue->rows[static_cast<std::size_t>(base)];
        if (variant == base || v.base >= 0 || b.base >= 0 || !v.variants.empty())
            return false;
        v.base = base;
        b.variants.push_back(variant);
        return true;
    };
    if (auto file = side("base_symbols.json"); const ordered_json *map = member(file, "bases", false, "base_symbols.json", warn)) {
        for (auto &[variantName, baseName] : map->items()) {
            auto variant = rowOf(variantName);
            auto base = baseName.is_string() ? rowOf(baseName.get<std::string>()) : std::nullopt;
            if (!variant || !base || !link(*variant, *base))
                warn.add("base_symbols.json: \"" + variantName + "\" left out");
        }
    }
    for (std::size_t i = 0; i < catalogue->rows.size(); ++i) {
        const Row &row = catalogue->rows[i];
        if (row.base >= 0 || !row.csv.localeSuffix)
            continue;
        const std::string suffix = "." + *row.csv.localeSuffix;
        if (row.csv.name.size() > suffix.size() && row.csv.name.ends_with(suffix)) {
            if (auto base = rowOf(row.csv.name.substr(0, row.csv.name.size() - suffix.size())))
                link(static_cast<std::int32_t>(i), *base);
        }
    }
    for (Row &row : catalogue->rows)
        std::sort(row.variants.begin(), row.variants.end());

    warn.finish();
    return SymbolMetadataStore(std::move(catalogue), std::make_shared<const CatalogueData::CustomIndex>());
}

} // namespace TessaryShared
