/*
 * Turns a symbol variant into its locale suffix and glyph name, and supplies the list of scripts
 * to choose from. variantName builds on localeString, so a variant without a suffix has no name
 * either. allCases reads the script table from the resource folder on its first call and hands out
 * the same list for the rest of the run.
 */
#include "TessaryShared/catalogue/SymbolVariant.h"

#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "TessaryShared/catalogue/TessarySharedBundle.h"
#include "platform/support/Csv.h"

namespace TessaryShared {

std::vector<SymbolVariant::Script> SymbolVariant::Script::scriptsFromCSV(std::string_view text)
{
    std::vector<Script> scripts;
    Platform::CsvTable table;
    try {
        table = Platform::CsvTable::parse(text);
    } catch (const Platform::CsvError &) {
        return scripts;
    }
    auto title = table.columnIndex("title");
    auto extension = table.columnIndex("extension");
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        auto t = table.text(row, title);
        auto e = table.text(row, extension);
        if (t && e)
            scripts.push_back(Script{*t, *e});
    }
    return scripts;
}

const std::vector<SymbolVariant::Script> &SymbolVariant::Script::allCases()
{
    static const std::vector<Script> scripts = [] {
        std::vector<Script> list;
        if (const auto &folder = Bundle::tessaryShared()) {
            if (auto text = CatalogueFiles::read(*folder / "script_variants.csv"))
                list = scriptsFromCSV(*text);
        }
        // No folder, no text, a table that fails to parse and one without a complete row all end
        // up here, so callers can count on at least one script.
        if (list.empty())
            list.push_back(latin);
        return list;
    }();
    return scripts;
}

std::optional<std::string> SymbolVariant::localeString() const
{
    if (auto *script = scriptValue())
        return script->extension;
    if (isRtlCustom())
        return std::string("rtl");
    return std::nullopt;
}

std::optional<std::string> SymbolVariant::variantName(std::string_view symbolName) const
{
    auto locale = localeString();
    if (!locale)
        return std::nullopt;
    return std::string(symbolName) + "." + *locale;
}

} // namespace TessaryShared
