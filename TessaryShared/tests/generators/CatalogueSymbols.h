// Catalogue symbols for the generator tests: the symbols of a resources
// folder's browsing font reader (the committed fixture catalogue's or the
// generated sample bundle's) as renderable snapshots, with one layer over
// every subpath for those stored without an annotation; and a check that a
// symbol renders in every mode.
#pragma once

#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/templates/TemplateGenerator.h"

#include "TessaryShared/tests/catalogue/SampleBundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace GeneratorTesting {

using namespace TessaryShared;

inline std::size_t subpathCount(const RenderableSymbol &symbol)
{
    const auto path = symbol.symbolPath(SymbolRenderingMetrics::defaultValue);
    return path ? subpathsByIndex(path->path().get()).size() : 0;
}

// One layer over every subpath, for catalogue symbols stored without an annotation.
inline UnifiedSymbolAnnotation oneLayer(const RenderableSymbol &symbol)
{
    SubpathIndexSet all;
    for (std::size_t i = 0; i < subpathCount(symbol); ++i)
        all.insert(SubpathIndex(static_cast<std::int64_t>(i)));
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), all), "all");
    annotation.layerTree.tree.setChildren({"all"}, annotation.layerTree.rootID());
    return annotation;
}

inline std::shared_ptr<const RenderableSymbol> annotated(RenderableSymbolSnapshot snapshot)
{
    if (snapshot.renderingAnnotation())
        return std::make_shared<RenderableSymbolSnapshot>(std::move(snapshot));
    return std::make_shared<RenderableSymbolSnapshot>(snapshot.outlines(), oneLayer(snapshot), std::nullopt,
                                                      snapshot.drawCache());
}

class CatalogueSymbols {
public:
    explicit CatalogueSymbols(const std::filesystem::path &resources)
        : reader_(SampleBundle::browsingReader(resources))
    {
    }

    const std::optional<SymbolFontReader> &reader() const { return reader_; }

    // None for a name the catalogue does not have.
    std::shared_ptr<const RenderableSymbol> symbol(const std::string &name) const
    {
        const auto found = reader_ ? reader_->symbol(name, false) : std::nullopt;
        if (!found)
            return nullptr;
        return annotated(found->snapshot());
    }

    // The glyph of a private scalar (the composite form of a badge), with the
    // annotation stored for it; none when the fonts do not have it.
    std::shared_ptr<const RenderableSymbol> symbol(char32_t scalar) const
    {
        if (!reader_)
            return nullptr;
        try {
            SymbolOutlines outlines = TessaryShared::outlines(*reader_, scalar);
            const auto &annotations = reader_->annotations();
            const auto stored = annotations.find(scalar);
            std::optional<UnifiedSymbolAnnotation> annotation;
            if (stored != annotations.end())
                annotation = stored->second;
            auto snapshot = RenderableSymbolSnapshot(std::move(outlines), std::move(annotation), std::nullopt,
                                                     std::make_shared<DrawCache>());
            if (!snapshot.symbolPath(SymbolRenderingMetrics::defaultValue))
                return nullptr;
            return annotated(std::move(snapshot));
        } catch (const std::exception &) {
            return nullptr;
        }
    }

    std::shared_ptr<const VexillaLib::FontGroup> fonts(const std::string &name) const
    {
        return TemplateWritableFontSymbol(*reader_->symbol(name, false)).templateFontGroup();
    }

private:
    std::optional<SymbolFontReader> reader_;
};

// Renders in every mode, at the regular and the black master.
inline void expectRendersInEveryMode(const RenderableSymbol &symbol)
{
    for (MainWeight weight : {MainWeight::regular, MainWeight::black})
        for (auto mode : {RenderingModel::Mode::monochrome, RenderingModel::Mode::hierarchical,
                          RenderingModel::Mode::palette, RenderingModel::Mode::multicolor}) {
            RenderingModel model;
            model.mode = mode;
            const auto info = model.render(symbol, SymbolRenderingMetrics::templateDefault(weight));
            ASSERT_TRUE(info) << static_cast<int>(mode);
            EXPECT_FALSE(info->constructedLayerSet().layers.empty()) << static_cast<int>(mode);
        }
}

} // namespace GeneratorTesting
