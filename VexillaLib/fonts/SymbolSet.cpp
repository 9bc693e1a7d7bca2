/*
 * Turns a list of symbols into one folder each, holding a JSON record and an SVG template. Each
 * entry takes the same path: its annotation is applied, the symbol is checked and encoded in
 * memory, and only then are its folder and two files written. The first failure throws out of the
 * loop, so what was written for earlier entries stays on disk.
 */
#include "VexillaLib/fonts/SymbolSet.h"

#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateWriter.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>

namespace VexillaLib {

void SymbolSet::write(const std::string &folder, const AnnotationProvider &annotationProvider,
                      std::shared_ptr<const FontGroup> notesFontGroup, Template::Version minTemplateVersion,
                      bool enforceMinimumSetup) const
{
    for (const Entry &entry : symbols) {
        // The entry is const here, so the annotation is applied to a local Symbol.
        Symbol symbol = entry.symbol;
        LayerTree tree;
        if (!entry.usesPlaceholder) {
            const AnnotationEntry annotation = annotationProvider.entry(symbol.name());
            if (SimpleSymbol *simple = symbol.simple())
                simple->apply(annotation);
            tree = annotation.tree;
        }
        // Fails with invalidSymbol when the symbol checks fail.
        const SymbolTemplate checked = SymbolTemplate::fromSymbol(symbol);
        const Template::WritingOptions options(minTemplateVersion, Template::Version::version_7_0, notesFontGroup,
                                               tree, Template::Setup::system(), std::nullopt, enforceMinimumSetup,
                                               false, true, true, false, true, false);
        const std::string data = checked.encode(options);

        // The name is outside input: it never becomes a path by itself.
        const std::string base = safeTemplateFileName(symbol.name());
        const std::string setFolder = folder + "/" + base + ".symbolset";
        // An existing path is accepted, so a set can be written again over an earlier one. mkdir
        // creates one level only, which is why folder must exist.
        if (::mkdir(setFolder.c_str(), 0777) != 0 && errno != EEXIST)
            throw std::runtime_error("Could not create " + setFolder);
        // ordered_json keeps insertion order, so a new "filename" lands after the members already
        // present, and "symbols" comes before "info".
        nlohmann::ordered_json fragment = nlohmann::ordered_json::parse(symbol.jsonFragment().dump());
        fragment["filename"] = base + ".svg";
        nlohmann::ordered_json contents;
        contents["symbols"] = nlohmann::ordered_json::array({fragment});
        contents["info"] = {{"author", "tessary"}, {"version", 1}};
        if (!writeFileAtomically(setFolder + "/Contents.json", contents.dump(2)) ||
            !writeFileAtomically(setFolder + "/" + base + ".svg", data))
            throw std::runtime_error("Could not write " + setFolder);
    }
}

} // namespace VexillaLib
