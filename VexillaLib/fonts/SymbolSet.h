// Symbol sets: each symbol written as a "<name>.symbolset" folder holding
// "Contents.json" and its SVG template.
#pragma once

#include "VexillaLib/layers/AnnotationStore.h"
#include "VexillaLib/symbols/FontGroup.h"
#include "VexillaLib/symbols/Symbol.h"
#include "VexillaLib/templates/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace VexillaLib {

struct SymbolSet {
    struct Entry {
        Symbol symbol;
        // A placeholder is written without annotation.
        bool usesPlaceholder = false;
    };

    std::vector<Entry> symbols;

    // Writes every symbol into folder (which must exist). Throws
    // Template::Error (invalidSymbol for a symbol that fails the symbol
    // checks, and the writer's errors) and std::runtime_error when a file
    // cannot be written.
    void write(const std::string &folder, const AnnotationProvider &annotationProvider,
               std::shared_ptr<const FontGroup> notesFontGroup, Template::Version minTemplateVersion,
               bool enforceMinimumSetup) const;
};

} // namespace VexillaLib
