// A symbol that can be written as a template, for tests: given outlines,
// annotation and fonts (the fixture fonts by default).
#pragma once

#include "TessaryShared/templates/TemplateGenerator.h"

#include "VexillaLib/tests/templates/TemplateFixtures.h"

#include <memory>
#include <optional>

namespace TemplateTesting {

using namespace TessaryShared;

// Serves prepared answers to code that writes a TemplateWritableSymbol. The constructor turns the
// simple symbol into outlines once, under a random id, so repeated calls to outlines() on one
// object agree while two objects built from equal symbols get different ids. The overrides just
// return stored members, or nullopt for the rendering mode and the concrete source.
class TestSymbol final : public TemplateWritableSymbol {
public:
    TestSymbol(VexillaLib::SimpleSymbol symbol, std::optional<UnifiedSymbolAnnotation> annotation,
               std::shared_ptr<const VexillaLib::FontGroup> fonts = TemplateFixtures::fontGroup())
        : outlines_(SymbolOutlines::fromSVGSymbol(Platform::Uuid::random(), std::move(symbol))),
          annotation_(std::move(annotation)), fonts_(std::move(fonts))
    {
    }

    SymbolOutlines outlines() const override { return outlines_; }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return annotation_; }
    std::optional<RenderingMode> defaultRenderingMode() const override { return std::nullopt; }
    std::shared_ptr<DrawCache> drawCache() const override { return cache_; }
    bool isRightToLeft() const override { return rightToLeft; }
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override { return fonts_; }
    std::optional<bool> hasConcreteSourceForTemplate() const override { return std::nullopt; }

    // Public and read on each call, so a test can flip the direction after construction.
    bool rightToLeft = false;

private:
    SymbolOutlines outlines_;
    std::optional<UnifiedSymbolAnnotation> annotation_;
    std::shared_ptr<const VexillaLib::FontGroup> fonts_;
    // Made with the symbol, so drawCache() is not null and repeated calls share one cache.
    std::shared_ptr<DrawCache> cache_ = std::make_shared<DrawCache>();
};

} // namespace TemplateTesting
