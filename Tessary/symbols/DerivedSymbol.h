// A custom symbol made from another symbol of the library (its base) and a
// treatment, with a positioning per template master. It builds its outlines
// and annotation lazily through the treatment and throws the build away
// whenever an adjustment or its base changes. Every edit is undoable and
// saved as the record "DerivedSymbol.json".
//
// The outer masters follow the regular positioning unless their override
// flag is on; the explicit positioning is kept while the flag is off. A
// positioning holding a number that is not finite is never stored: such a
// write changes nothing, so every record stays readable.
#pragma once

#include "Tessary/symbols/DerivedSymbolTreatment.h"
#include "Tessary/symbols/TskCustomSymbol.h"

#include <memory>
#include <optional>

namespace Tessary {

// A base symbol as a treatment gets it: its own drawing data, with one
// monochrome layer over all its subpaths when its annotation has no layer of
// a monochrome mode.
class TreatableSymbol final : public TessaryShared::RenderableSymbol {
public:
    explicit TreatableSymbol(TskSymbolPtr wrapped) : wrapped_(std::move(wrapped)) {}

    const TskSymbolPtr &wrapped() const { return wrapped_; }
    SymbolOutlines outlines() const override { return wrapped_->outlines(); }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override;
    std::optional<RenderingMode> defaultRenderingMode() const override { return wrapped_->defaultRenderingMode(); }
    std::shared_ptr<DrawCache> drawCache() const override { return wrapped_->drawCache(); }

    static constexpr const char *monochromeFallbackLayerID = "monochrome-path-concatenation";

private:
    TskSymbolPtr wrapped_;
};

class DerivedSymbol final : public TskCustomSymbol {
public:
    using Positioning = DerivedSymbolAdjustments::Positioning;

    // Refuses symbols made with symbol components as editable templates.
    class DerivedSymbolEditableTemplateError : public Tessary::Error {
    public:
        explicit DerivedSymbolEditableTemplateError(std::shared_ptr<const DerivedSymbol> symbol);
        const std::shared_ptr<const DerivedSymbol> &symbol() const { return symbol_; }
        std::optional<std::string> recoverySuggestion() const override;

    private:
        std::shared_ptr<const DerivedSymbol> symbol_;
    };

    // None when the manager's table has no treatment under the record's key.
    // The record's base UUID is not read: the caller resolved it.
    static std::shared_ptr<DerivedSymbol> make(const Platform::Uuid &uuid, TskSymbolPtr baseSymbol,
                                               const DerivedSymbolInfo &info,
                                               const std::shared_ptr<CustomSymbolManager> &manager);
    // The same, for a symbol that shows what a treatment would make: its
    // edits are undoable but never saved.
    static std::shared_ptr<DerivedSymbol> makePreview(const Platform::Uuid &uuid, TskSymbolPtr baseSymbol,
                                                      const DerivedSymbolInfo &info,
                                                      const std::shared_ptr<CustomSymbolManager> &manager);

    const TskSymbolPtr &baseSymbol() const { return baseSymbol_; }
    const std::shared_ptr<const DerivedSymbolTreatment> &treatment() const { return treatment_; }
    bool isPreview() const { return isPreview_; }

    DerivedSymbolAdjustments adjustments() const;

    bool overrideUltralightPositioning() const { return overrideUltralight_.get(); }
    void setOverrideUltralightPositioning(bool value);
    const Positioning &explicitUltralightPositioning() const { return explicitUltralight_.get(); }
    void setExplicitUltralightPositioning(Positioning value);
    // The explicit positioning when overridden, else the regular one; writing
    // always stores the explicit one.
    const Positioning &ultralightPositioning() const;
    void setUltralightPositioning(Positioning value) { setExplicitUltralightPositioning(value); }
    void resetUltralight();

    const Positioning &regularPositioning() const { return regular_.get(); }
    void setRegularPositioning(Positioning value);
    void resetRegular();

    bool overrideBlackPositioning() const { return overrideBlack_.get(); }
    void setOverrideBlackPositioning(bool value);
    const Positioning &explicitBlackPositioning() const { return explicitBlack_.get(); }
    void setExplicitBlackPositioning(Positioning value);
    const Positioning &blackPositioning() const;
    void setBlackPositioning(Positioning value) { setExplicitBlackPositioning(value); }
    void resetBlack();

    const TessaryShared::ColorName &multicolorColorName() const { return multicolorColorName_.get(); }
    void setMulticolorColorName(TessaryShared::ColorName value);

    // Moves the positioning of the master the metrics' weight names by a
    // translation in canvas points: x, then y, two edits. Other weights, and
    // an outer master that follows the regular one, change nothing.
    void adjustTreatment(GkSize by, const SymbolRenderingMetrics &using_);

    // Builds the symbol when there is none; a failed build leaves none.
    void rebuildSVGSymbol() const;
    // The built symbol and its path tag; none before a successful build.
    const std::shared_ptr<TessaryShared::SVGSymbol> &svgSymbol() const { return svgSymbol_; }
    const std::optional<std::string> &cachedPathTag() const { return cachedPathTag_; }

    CustomSymbolPackage customSymbolPackage() const override;
    // Takes the adjustments of a record of the same base and treatment;
    // refuses any other package (and every package, for a preview).
    Taken takeStoredPackage(const CustomSymbolPackage &package) override;
    // A preview is never saved, nor is a record whose base is no custom
    // symbol (its base could not be found again).
    bool savesPackage() const override;

    SymbolOutlines outlines() const override;
    std::optional<SymbolPath> symbolPath(const SymbolRenderingMetrics &using_) const override;
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override;
    // Always throws DerivedSymbolEditableTemplateError.
    void checkEditableExport(AppAccessLevel for_) const override;

private:
    DerivedSymbol(const Platform::Uuid &uuid, TskSymbolPtr baseSymbol, const DerivedSymbolInfo &info,
                  std::shared_ptr<const DerivedSymbolTreatment> treatment,
                  const std::shared_ptr<CustomSymbolManager> &manager, bool isPreview);
    static std::shared_ptr<DerivedSymbol> create(const Platform::Uuid &uuid, TskSymbolPtr baseSymbol,
                                                 const DerivedSymbolInfo &info,
                                                 const std::shared_ptr<CustomSymbolManager> &manager, bool isPreview);

    // Stores the value, then registers the undo that writes the old value
    // back, saves and drops the build.
    template <class T>
    void edit(Platform::Published<T> DerivedSymbol::*field, T value);
    void invalidate() const;

    TskSymbolPtr baseSymbol_;
    Platform::Cancellable baseSink_;
    std::shared_ptr<const DerivedSymbolTreatment> treatment_;
    bool isPreview_ = false;
    mutable std::shared_ptr<TessaryShared::SVGSymbol> svgSymbol_;
    mutable std::optional<std::string> cachedPathTag_;
    mutable bool loggedUnsavable_ = false;
    Platform::Published<bool> overrideUltralight_;
    Platform::Published<Positioning> explicitUltralight_;
    Platform::Published<Positioning> regular_;
    Platform::Published<bool> overrideBlack_;
    Platform::Published<Positioning> explicitBlack_;
    Platform::Published<TessaryShared::ColorName> multicolorColorName_;
};

} // namespace Tessary
