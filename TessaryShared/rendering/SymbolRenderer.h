// Renderers turn a renderable symbol at metrics into rendering information,
// or into nothing when the symbol cannot be drawn there. They are values and
// keep nothing between calls.
#pragma once

#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"
#include "platform/geometry/GkPath.h"

#include <functional>
#include <optional>
#include <utility>

namespace TessaryShared {

class AnySymbolRenderer;
template <class Wrapped>
class MappingRenderer;

// The outline every renderer reads besides the one it draws, for the
// rendering info's reference path: regular, medium, at 100 points.
inline constexpr SymbolRenderingMetrics referenceRenderingMetrics{HaldenWeight::regular, 100, HaldenScale::medium};

class SymbolRenderer {
public:
    virtual ~SymbolRenderer() = default;

    virtual std::optional<SymbolRenderingInfo> render(const RenderableSymbol &symbol,
                                                      const SymbolRenderingMetrics &using_) const = 0;
    virtual AnySymbolRenderer eraseToAnySymbolRenderer() const = 0;

    // The translation centring(in:) would apply: the advance box's centre on
    // the rectangle's centre; identity when the symbol has no outline there.
    static GkAffineTransform centeringTransform(const RenderableSymbol &symbol, GkRect in,
                                                const SymbolRenderingMetrics &metrics);
    static GkAffineTransform centeringTransform(const RenderableSymbol &symbol, GkPoint at,
                                                const SymbolRenderingMetrics &metrics);

protected:
    SymbolRenderer() = default;
    SymbolRenderer(const SymbolRenderer &) = default;
    SymbolRenderer &operator=(const SymbolRenderer &) = default;
};

// Translation by (p.x − advance ÷ 2, p.y + capHeight ÷ 2): the baseline is
// at y = 0 and the cap line at y = −capHeight, y growing downwards.
GkAffineTransform centeringTranslation(const SymbolPath &path, GkPoint at);
GkPoint midPoint(GkRect rect);

// Gives a concrete renderer erasure and the modifiers. Each modifier returns
// a new renderer wrapping a copy of this one; a missing result stays missing.
template <class Derived>
class SymbolRendererBase : public SymbolRenderer {
public:
    AnySymbolRenderer eraseToAnySymbolRenderer() const override;

    MappingRenderer<Derived> map(std::function<void(SymbolRenderingInfo &)> change) const;
    // The result's transform is followed by t.
    MappingRenderer<Derived> transform(GkAffineTransform t) const;
    MappingRenderer<Derived> centered(GkRect in) const;
    MappingRenderer<Derived> centered(GkPoint at) const;
    MappingRenderer<Derived> backgroundColor(ColorDescriptor color) const;

private:
    const Derived &self() const { return static_cast<const Derived &>(*this); }
};

// A renderer behind a closure. Copies share nothing but the closure's captures.
class AnySymbolRenderer final : public SymbolRendererBase<AnySymbolRenderer> {
public:
    using Capture = std::function<std::optional<SymbolRenderingInfo>(const RenderableSymbol &,
                                                                     const SymbolRenderingMetrics &)>;

    explicit AnySymbolRenderer(Capture capture) : capture(std::move(capture)) {}
    // Wraps a copy of any renderer.
    template <class Renderer>
        requires std::derived_from<Renderer, SymbolRenderer> && (!std::same_as<Renderer, AnySymbolRenderer>)
    explicit AnySymbolRenderer(const Renderer &renderer)
        : capture([renderer](const RenderableSymbol &symbol, const SymbolRenderingMetrics &metrics) {
              return renderer.render(symbol, metrics);
          })
    {
    }

    std::optional<SymbolRenderingInfo> render(const RenderableSymbol &symbol,
                                              const SymbolRenderingMetrics &using_) const override
    {
        return capture(symbol, using_);
    }
    // Already erased: itself, not a second wrapping.
    AnySymbolRenderer eraseToAnySymbolRenderer() const override { return *this; }

    // Per-mode renderers (defined with them).
    static AnySymbolRenderer layeredMonochrome(ColorDescriptor base, std::optional<Percentage> variableColorThreshold,
                                               std::optional<VariableMode> variableMode, bool showGradients);
    static AnySymbolRenderer hierarchical(ColorDescriptor base, std::optional<Percentage> variableColorThreshold,
                                          std::optional<VariableMode> variableMode);
    static AnySymbolRenderer palette(std::vector<ColorDescriptor> colors,
                                     std::optional<Percentage> variableColorThreshold,
                                     std::optional<VariableMode> variableMode);
    static AnySymbolRenderer multicolor(ColorDescriptor base, std::function<ColorDescriptor(const ColorName &)> colorProvider,
                                        std::optional<Percentage> variableColorThreshold,
                                        std::optional<VariableMode> variableMode);

    Capture capture;
};

template <class Wrapped>
class MappingRenderer final : public SymbolRendererBase<MappingRenderer<Wrapped>> {
public:
    MappingRenderer(Wrapped wrapped, std::function<void(SymbolRenderingInfo &)> map)
        : wrapped(std::move(wrapped)), map_(std::move(map)) {}

    std::optional<SymbolRenderingInfo> render(const RenderableSymbol &symbol,
                                              const SymbolRenderingMetrics &using_) const override
    {
        auto result = wrapped.render(symbol, using_);
        if (result)
            map_(*result);
        return result;
    }

    Wrapped wrapped;

private:
    std::function<void(SymbolRenderingInfo &)> map_;
};

template <class Derived>
AnySymbolRenderer SymbolRendererBase<Derived>::eraseToAnySymbolRenderer() const
{
    return AnySymbolRenderer(self());
}

template <class Derived>
MappingRenderer<Derived> SymbolRendererBase<Derived>::map(std::function<void(SymbolRenderingInfo &)> change) const
{
    return MappingRenderer<Derived>(self(), std::move(change));
}

template <class Derived>
MappingRenderer<Derived> SymbolRendererBase<Derived>::transform(GkAffineTransform t) const
{
    return map([t](SymbolRenderingInfo &info) { info.transform = GkAffineTransformConcat(info.transform, t); });
}

template <class Derived>
MappingRenderer<Derived> SymbolRendererBase<Derived>::centered(GkRect in) const
{
    return centered(midPoint(in));
}

template <class Derived>
MappingRenderer<Derived> SymbolRendererBase<Derived>::centered(GkPoint at) const
{
    return map([at](SymbolRenderingInfo &info) {
        info.transform = GkAffineTransformConcat(info.transform, centeringTranslation(info.symbolPath, at));
    });
}

template <class Derived>
MappingRenderer<Derived> SymbolRendererBase<Derived>::backgroundColor(ColorDescriptor color) const
{
    return map([color = std::move(color)](SymbolRenderingInfo &info) { info.backgroundColor = color; });
}

} // namespace TessaryShared
