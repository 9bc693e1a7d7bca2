/*
 * Translates the user's drawing choices into a renderer and runs it. Rendering first settles the
 * mode, asking the symbol if the choice is automatic, then builds a renderer from colour
 * descriptors and finally adds the background and gradient flag to the result. The descriptors
 * take their appearance from the model's background and default appearance. The model itself is
 * not changed by rendering.
 */
#include "TessaryShared/rendering/RenderingModel.h"

namespace TessaryShared {

const UserColor RenderingModel::defaultPrimaryColor{ColorName::labelColor, 1, std::nullopt,
                                                    ColorName::defaultSymbolBackground};
const UserColor RenderingModel::defaultSecondaryColor{ColorName::tintColor, 1, std::nullopt,
                                                      ColorName::defaultSymbolBackground};
const UserColor RenderingModel::defaultBackgroundColor{ColorName::defaultSymbolBackground, 1, std::nullopt,
                                                       ColorName::defaultSymbolBackground};

UserColor UserColor::withBackgroundAppearance(ColorName background) const
{
    UserColor copy = *this;
    copy.backgroundAppearance = std::move(background);
    return copy;
}

UserColor UserColor::withHierarchyLevel(std::optional<HierarchyLevel> level) const
{
    UserColor copy = *this;
    copy.hierarchyLevel = level;
    return copy;
}

std::optional<PlatformColor> UserColor::effectivePlatformColor() const
{
    // The level selects the mapper overload. The opacity is multiplied into the alpha the mapper
    // returns, so a colour that is already translucent becomes fainter still.
    const auto &mapper = ColorNameMapper::shared();
    std::optional<PlatformColor> color = hierarchyLevel
        ? mapper.platformColor(colorName, *hierarchyLevel, backgroundAppearance)
        : mapper.platformColor(colorName, backgroundAppearance);
    if (!color)
        return std::nullopt;
    return color->multipliedAlpha(opacity);
}

RenderingModel::RenderingModel()
    : primaryColor(defaultPrimaryColor), secondaryColor(defaultSecondaryColor),
      backgroundColor(defaultBackgroundColor)
{
}

// Fields are listed by hand, so a new field must be added here or models that differ in it will
// compare equal.
bool operator==(const RenderingModel &a, const RenderingModel &b)
{
    return a.mode == b.mode && a.primaryColor == b.primaryColor && a.secondaryColor == b.secondaryColor
        && a.tertiaryColor == b.tertiaryColor && a.defaultSystemAppearanceMode == b.defaultSystemAppearanceMode
        && a.backgroundColor == b.backgroundColor && a.isVariableColorEnabled == b.isVariableColorEnabled
        && a.variableColorThreshold == b.variableColorThreshold && a.variableMode == b.variableMode
        && a.showGradients == b.showGradients;
}

RenderingModel RenderingModel::ignoringVariableColor() const
{
    // Resetting the threshold as well as the flag makes two models that differ only in these
    // settings compare equal after this call.
    RenderingModel copy = *this;
    copy.isVariableColorEnabled = false;
    copy.variableColorThreshold = Percentage::oneHundred;
    return copy;
}

UnifiedAnnotationHandler RenderingModel::unifiedAnnotationHandler() const
{
    using ControlsMode = UnifiedAnnotationHandler::ControlsMode;
    ControlsMode controls = ControlsMode::monochrome;
    switch (mode) {
    case Mode::hierarchical:
    case Mode::palette: controls = ControlsMode::hierarchical; break;
    case Mode::multicolor: controls = ControlsMode::multicolor; break;
    case Mode::automatic:
    case Mode::monochrome: break;
    }
    return UnifiedAnnotationHandler{controls, selectableSystemColorNames(), ColorNameMapper::sharedPointer(), false, {}};
}

RenderingModel::Mode RenderingModel::effectiveMode(const RenderableSymbol &symbol) const
{
    // An explicit choice wins over the symbol's preference. The result is never automatic, which
    // is what renderer expects.
    if (mode != Mode::automatic)
        return mode;
    const auto preferred = symbol.defaultRenderingMode();
    if (!preferred)
        return Mode::monochrome;
    switch (*preferred) {
    case RenderingMode::hierarchical: return Mode::hierarchical;
    case RenderingMode::multicolor: return Mode::multicolor;
    // Palette needs the user's palette colours, which automatic does not
    // choose: such symbols show as monochrome rather than not at all.
    case RenderingMode::palette:
    case RenderingMode::monochrome: return Mode::monochrome;
    }
    return Mode::monochrome;
}

ColorDescriptor RenderingModel::descriptor(const ColorName &name, double opacity) const
{
    ColorDescriptor result(name);
    result.opacity = Percentage::fromGkFloatValue(opacity);
    // Dark is tested first, so it wins when the background and the default appearance ask for
    // different things. If neither names an appearance, the descriptor keeps the one it was
    // constructed with.
    if (backgroundColor.colorName == ColorName::darkSymbolBackground
        || defaultSystemAppearanceMode == SystemAppearance::Mode::dark)
        result.systemAppearanceMode = SystemAppearance::Mode::dark;
    else if (backgroundColor.colorName == ColorName::lightSymbolBackground
             || defaultSystemAppearanceMode == SystemAppearance::Mode::light)
        result.systemAppearanceMode = SystemAppearance::Mode::light;
    return result;
}

AnySymbolRenderer RenderingModel::renderer(Mode concreteMode) const
{
    const ColorDescriptor base = descriptor(primaryColor.colorName, primaryColor.opacity);
    // With variable colour off the renderer gets no threshold, and layerOperation then keeps the
    // plain paint. The variable mode is passed on regardless.
    const std::optional<Percentage> threshold =
        isVariableColorEnabled ? std::optional<Percentage>(variableColorThreshold) : std::nullopt;
    switch (concreteMode) {
    case Mode::hierarchical:
        return AnySymbolRenderer::hierarchical(base, threshold, variableMode);
    case Mode::palette: {
        // The palette has two colours, or three with a tertiary colour, and this count decides how
        // PaletteRenderer assigns them to levels.
        std::vector<ColorDescriptor> colors{base, descriptor(secondaryColor.colorName, secondaryColor.opacity)};
        if (tertiaryColor)
            colors.push_back(descriptor(tertiaryColor->colorName, tertiaryColor->opacity));
        return AnySymbolRenderer::palette(std::move(colors), threshold, variableMode);
    }
    case Mode::multicolor: {
        // The provider captures copies because the renderer can outlive this call, and it must not
        // see later changes to the model.
        RenderingModel model = *this;
        auto provider = [model, base](const ColorName &name) {
            // Layers named tintColor take the user's primary colour with its opacity. Other names
            // start fully opaque, and the renderer then applies the layer's opacity.
            return name == ColorName::tintColor ? base : model.descriptor(name, 1);
        };
        return AnySymbolRenderer::multicolor(base, provider, threshold, variableMode);
    }
    case Mode::automatic:
    case Mode::monochrome:
        break;
    }
    return AnySymbolRenderer::layeredMonochrome(base, threshold, variableMode, showGradients);
}

std::optional<SymbolRenderingInfo> RenderingModel::render(const RenderableSymbol &symbol,
                                                          const SymbolRenderingMetrics &using_) const
{
    auto result = renderer(effectiveMode(symbol)).render(symbol, using_);
    if (!result)
        return std::nullopt;
    // The mode renderers do not know the background or the gradient setting, so both are filled in
    // on the finished result.
    result->backgroundColor = descriptor(backgroundColor.colorName, backgroundColor.opacity);
    result->showGradients = showGradients;
    return result;
}

} // namespace TessaryShared
