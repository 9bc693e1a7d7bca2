// The user's choice of how symbols are drawn: mode, colours, background,
// appearance, variable colour and gradients. Rendering through the model
// picks the renderer of the mode and applies the background and gradients.
#pragma once

#include "TessaryShared/rendering/ColorDescriptor.h"
#include "TessaryShared/rendering/ColorNameMapper.h"
#include "TessaryShared/rendering/ModeRenderers.h"
#include "TessaryShared/rendering/UnifiedAnnotationHandler.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TessaryShared {

// A colour the user picks, judged against a background.
struct UserColor {
    ColorName colorName;
    double opacity = 1;
    std::optional<HierarchyLevel> hierarchyLevel;
    ColorName backgroundAppearance;

    UserColor(ColorName colorName, double opacity, std::optional<HierarchyLevel> hierarchyLevel,
              ColorName backgroundAppearance)
        : colorName(std::move(colorName)), opacity(opacity), hierarchyLevel(hierarchyLevel),
          backgroundAppearance(std::move(backgroundAppearance)) {}

    UserColor withBackgroundAppearance(ColorName background) const;
    UserColor withHierarchyLevel(std::optional<HierarchyLevel> level) const;
    // The shared mapper's colour for the name and background, its alpha
    // multiplied by the opacity; none when the mapper does not know the name.
    std::optional<PlatformColor> effectivePlatformColor() const;

    friend bool operator==(const UserColor &, const UserColor &) = default;
};

class RenderingModel final : public SymbolRendererBase<RenderingModel> {
public:
    enum class Mode { automatic, monochrome, hierarchical, palette, multicolor };

    static const UserColor defaultPrimaryColor;
    static const UserColor defaultSecondaryColor;
    static const UserColor defaultBackgroundColor;

    RenderingModel();

    Mode mode = Mode::automatic;
    UserColor primaryColor;
    UserColor secondaryColor;
    std::optional<UserColor> tertiaryColor;
    std::optional<SystemAppearance::Mode> defaultSystemAppearanceMode;
    UserColor backgroundColor;
    bool isVariableColorEnabled = false;
    Percentage variableColorThreshold = Percentage::oneHundred;
    VariableMode variableMode = VariableMode::default_;
    bool showGradients = false;

    std::optional<SymbolRenderingInfo> render(const RenderableSymbol &symbol,
                                              const SymbolRenderingMetrics &using_) const override;

    // Variable colour off at 100 %; the variable mode stays.
    RenderingModel ignoringVariableColor() const;

    // Monochrome controls for automatic and monochrome, hierarchical for
    // hierarchical and palette, multicolor for multicolor; the selectable
    // system colours and the shared mapper; no reset action, no advanced options.
    UnifiedAnnotationHandler unifiedAnnotationHandler() const;

    // The mode that rendering a symbol with this model uses.
    Mode effectiveMode(const RenderableSymbol &symbol) const;
    // A colour name at an opacity, with the appearance the background asks for.
    ColorDescriptor descriptor(const ColorName &name, double opacity) const;
    // The renderer of a concrete mode (not automatic) with this model's colours.
    AnySymbolRenderer renderer(Mode concreteMode) const;

    // Every field; the threshold by whole percent.
    friend bool operator==(const RenderingModel &a, const RenderingModel &b);
};

} // namespace TessaryShared
