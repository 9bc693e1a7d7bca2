// The SVG template writer: one symbol, its layer tree and writing options
// become a 3300 x 2200 template document with notes, guides, the grid of
// configurations, the style sheet and, for newer versions, the layer tree.
#pragma once

#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/symbols/CompoundSymbol.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "VexillaLib/templates/Template.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace VexillaLib {

class SymbolTemplate;

class SVGTemplateWriter {
public:
    // A provider over a fixed dictionary; answers interpolation and annotation
    // alike: the name is known and resolves to a simple symbol with a mutator,
    // or to a compound symbol whose base and named parts resolve the same way.
    class EmptyProvider : public SymbolProvider {
    public:
        EmptyProvider() = default;
        explicit EmptyProvider(std::map<std::string, Symbol> backing) : backing_(std::move(backing)) {}
        bool canInterpolate(const std::string &name) const override { return resolves(name, 0); }
        bool canAnnotate(const std::string &name) const override { return resolves(name, 0); }
        std::optional<Symbol> getSymbol(const std::string &name) const override;

    private:
        bool resolves(const std::string &name, int depth) const;
        std::map<std::string, Symbol> backing_;
    };

    // The serialised template. Throws Template::Error (fontNotFound,
    // hiddenMulticolorLayer, nodeNotFound) and std::invalid_argument for a
    // version that can no longer be written.
    static std::string data(const Symbol &symbol, const Template::WritingOptions &options,
                            const SymbolProvider *provider = nullptr);

    // The template encoder's two operations over a template's symbol: its
    // data, and that data written to a file atomically (false when the file
    // could not be written; encoding errors are thrown).
    static std::string encode(const SymbolTemplate &symbolTemplate, const Template::WritingOptions &options,
                              const SymbolProvider *provider = nullptr);
    static bool write(const SymbolTemplate &symbolTemplate, const std::string &path,
                      const Template::WritingOptions &options, const SymbolProvider *provider = nullptr);
};

// The glyph grid of templates.
namespace TemplateGrid {
double columnWidth();
// Centre of the column of a weight.
double columnCentre(Symbol::Weight weight);
// Baseline of the row of a public scale.
double rowBaseline(Symbol::Scale scale);
} // namespace TemplateGrid

// For a symbol that can be annotated and a tree with monochrome layers: every
// stored public glyph keeps only the contours the tree's layers reference
// (renumbered from 0) and the tree follows the renumbering. Otherwise both
// come back unchanged.
std::pair<SimpleSymbol, LayerTree> applyingSubpathOrder(const SimpleSymbol &symbol, const LayerTree &tree);

// Decimal text of a number with at least one fraction digit ("100.0", "141.5").
std::string templateDecimalText(double value);

} // namespace VexillaLib
