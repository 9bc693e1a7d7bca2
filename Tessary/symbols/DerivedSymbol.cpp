/*
 * Turns a base symbol and a treatment into a drawable custom symbol. The adjustments live in
 * published fields: edits by the user go through one routine that publishes, registers an undo,
 * schedules a save and drops the build, while a stored package is taken in without undo or save.
 * Drawing data comes from a build made on demand and kept until it is invalidated, so code that
 * changes a field or learns of a change in the base has to invalidate it. Symbols are made through
 * a factory because the change signals can be connected only once a shared pointer to the symbol
 * exists.
 */
#include "Tessary/symbols/DerivedSymbol.h"

#include "Tessary/symbols/CustomSymbolManager.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <cmath>

namespace Tessary {

using TessaryShared::UnifiedLayerInfo;

// --- The base as a treatment gets it --------------------------------------------

std::optional<UnifiedSymbolAnnotation> TreatableSymbol::renderingAnnotation() const
{
    std::optional<UnifiedSymbolAnnotation> annotation = wrapped_->renderingAnnotation();
    if (!annotation)
        return annotation;
    // A single layer with a monochrome mode, anywhere in the tree, is enough to leave the
    // annotation as it is.
    if (annotation->layerTree.containsInfo([](const UnifiedLayerInfo &info) { return info.monochrome.has_value(); }))
        return annotation;
    // Without a path at the default metrics there are no subpath indices to build a layer from, so
    // the annotation goes out unchanged.
    const auto path = wrapped_->symbolPath(SymbolRenderingMetrics::defaultValue);
    if (!path)
        return annotation;
    // The indices are taken from the path itself: subpaths indexed 0, 1 and 2 give a layer over
    // {0, 1, 2}.
    TessaryShared::SubpathIndexSet subpaths;
    for (const auto &[index, subpath] : TessaryShared::subpathsByIndex(path->path().get()))
        subpaths.insert(index);
    UnifiedLayerInfo info;
    info.monochrome = UnifiedLayerInfo::MonochromeMode::draw;
    info.shapeGroupBehavior = UnifiedLayerInfo::MonochromeMode::draw;
    auto &tree = annotation->layerTree;
    // The content is stored under the layer's ID first, then the root is given that ID as its
    // child.
    tree.tree.setContent(TessaryShared::Layer<UnifiedLayerInfo>(std::move(info), std::move(subpaths)),
                         monochromeFallbackLayerID);
    tree.tree.setChildren({monochromeFallbackLayerID}, tree.rootID());
    return annotation;
}

// --- The editable-template error -------------------------------------------------

DerivedSymbol::DerivedSymbolEditableTemplateError::DerivedSymbolEditableTemplateError(
    std::shared_ptr<const DerivedSymbol> symbol)
    : Tessary::Error("DerivedSymbolEditableTemplateError"), symbol_(std::move(symbol))
{
}

std::optional<std::string> DerivedSymbol::DerivedSymbolEditableTemplateError::recoverySuggestion() const
{
    return localized("Symbols created with symbol components can't be exported as editable templates.",
                     "error alert informative text when the user tries to export a symbol that was made with a "
                     "symbol component");
}

// --- Creation ----------------------------------------------------------------------

DerivedSymbol::DerivedSymbol(const Platform::Uuid &uuid, TskSymbolPtr baseSymbol, const DerivedSymbolInfo &info,
                             std::shared_ptr<const DerivedSymbolTreatment> treatment,
                             const std::shared_ptr<CustomSymbolManager> &manager, bool isPreview)
    : TskCustomSymbol(uuid, treatment->makeDerivedSymbolName(baseSymbol->name()), manager),
      baseSymbol_(std::move(baseSymbol)), treatment_(std::move(treatment)), isPreview_(isPreview),
      overrideUltralight_(info.adjustments.ultralightPositioning.has_value()),
      explicitUltralight_(info.adjustments.ultralightPositioning.value_or(info.adjustments.regularPositioning)),
      regular_(info.adjustments.regularPositioning),
      overrideBlack_(info.adjustments.blackPositioning.has_value()),
      explicitBlack_(info.adjustments.blackPositioning.value_or(info.adjustments.regularPositioning)),
      multicolorColorName_(info.adjustments.multicolorColor)
{
}

// Both public factories end here and differ in the preview flag alone. The base, the manager and
// the treatment are checked before construction, because the constructor already dereferences the
// base and the treatment to make the name.
std::shared_ptr<DerivedSymbol> DerivedSymbol::create(const Platform::Uuid &uuid, TskSymbolPtr baseSymbol,
                                                     const DerivedSymbolInfo &info,
                                                     const std::shared_ptr<CustomSymbolManager> &manager,
                                                     bool isPreview)
{
    if (!manager || !baseSymbol)
        return nullptr;
    const auto found = manager->derivedSymbolTreatments().find(info.treatment);
    if (found == manager->derivedSymbolTreatments().end() || !found->second)
        return nullptr;
    // The constructor is private, so std::make_shared could not call it. Base classes are
    // initialised before members, so the name is made while the base and the treatment are still
    // unmoved.
    std::shared_ptr<DerivedSymbol> symbol(
        new DerivedSymbol(uuid, std::move(baseSymbol), info, found->second, manager, isPreview));
    symbol->forwardChangesToManager();
    // The sink gets a weak pointer, so the subscription to the base does not keep this symbol
    // alive.
    symbol->baseSink_ =
        symbol->baseSymbol_->objectWillChange().sink(std::weak_ptr<DerivedSymbol>(symbol), [](DerivedSymbol &derived) {
            // A change of the base is passed on to this symbol's own listeners, then the build
            // made from the base's earlier drawing data is dropped.
            derived.objectWillChange().send();
            derived.invalidate();
        });
    return symbol;
}

std::shared_ptr<DerivedSymbol> DerivedSymbol::make(const Platform::Uuid &uuid, TskSymbolPtr baseSymbol,
                                                   const DerivedSymbolInfo &info,
                                                   const std::shared_ptr<CustomSymbolManager> &manager)
{
    return create(uuid, std::move(baseSymbol), info, manager, false);
}

std::shared_ptr<DerivedSymbol> DerivedSymbol::makePreview(const Platform::Uuid &uuid, TskSymbolPtr baseSymbol,
                                                          const DerivedSymbolInfo &info,
                                                          const std::shared_ptr<CustomSymbolManager> &manager)
{
    return create(uuid, std::move(baseSymbol), info, manager, true);
}

std::shared_ptr<DerivedSymbol> CustomSymbolManager::makeDerivedSymbolPreview(const TskSymbolPtr &base,
                                                                            const DerivedSymbolTreatmentKey &key)
{
    const auto found = treatments_.find(key);
    if (!base || found == treatments_.end() || !found->second)
        return nullptr;
    DerivedSymbolInfo info;
    // The UUID is a filler: creation uses the base pointer and reads just the treatment key and
    // the adjustments from this record. The base may therefore be a symbol that is no custom
    // symbol.
    info.baseSymbol = Platform::Uuid::random();
    info.treatment = found->second->key();
    info.adjustments = found->second->defaultAdjustments(TreatableSymbol(base));
    return DerivedSymbol::makePreview(Platform::Uuid::random(), base, info, shared_from_this());
}

// --- Adjustments -------------------------------------------------------------------

DerivedSymbolAdjustments DerivedSymbol::adjustments() const
{
    // An outer positioning goes into the record only while its flag is on. With the flag off, an
    // explicit x offset of 3 and a regular one of 1, the record holds just the 1, and a symbol
    // created from that record starts with 1 as its explicit offset too.
    DerivedSymbolAdjustments adjustments;
    if (overrideUltralightPositioning())
        adjustments.ultralightPositioning = explicitUltralightPositioning();
    adjustments.regularPositioning = regularPositioning();
    if (overrideBlackPositioning())
        adjustments.blackPositioning = explicitBlackPositioning();
    adjustments.multicolorColor = multicolorColorName();
    return adjustments;
}

const DerivedSymbol::Positioning &DerivedSymbol::ultralightPositioning() const
{
    return overrideUltralightPositioning() ? explicitUltralightPositioning() : regularPositioning();
}

const DerivedSymbol::Positioning &DerivedSymbol::blackPositioning() const
{
    return overrideBlackPositioning() ? explicitBlackPositioning() : regularPositioning();
}

// The undo action calls this function again with the old value, so undoing also publishes, saves,
// invalidates and registers its own inverse. Equal values are not filtered out: writing the
// current value still registers an undo and schedules a save.
template <class T>
void DerivedSymbol::edit(Platform::Published<T> DerivedSymbol::*field, T value)
{
    // Copied before publishing, since the field is about to be overwritten and the undo needs the
    // earlier value.
    T old = (this->*field).get();
    publish(this->*field, std::move(value));
    registerUndo<DerivedSymbol>([field, old](DerivedSymbol &symbol) { symbol.edit(field, old); }, &(this->*field));
    scheduleSave();
    invalidate();
}

namespace {

// A positioning with a number that is not finite could not be saved (nor
// read back): such a write changes nothing.
bool isStorable(const DerivedSymbol::Positioning &p)
{
    // One bad number refuses the whole positioning: with offsets 1 and 2 and a NaN scale, the
    // offsets are not stored either.
    return std::isfinite(p.xOffset) && std::isfinite(p.yOffset) && std::isfinite(p.scale) &&
           std::isfinite(p.weightCompensationOffset);
}

} // namespace

// Changes the flag alone. Turning it on brings back the explicit positioning kept from before, not
// a copy of the current regular one.
void DerivedSymbol::setOverrideUltralightPositioning(bool value) { edit(&DerivedSymbol::overrideUltralight_, value); }
void DerivedSymbol::setExplicitUltralightPositioning(Positioning value)
{
    if (isStorable(value))
        edit(&DerivedSymbol::explicitUltralight_, value);
}
void DerivedSymbol::setRegularPositioning(Positioning value)
{
    if (isStorable(value))
        edit(&DerivedSymbol::regular_, value);
}
void DerivedSymbol::setOverrideBlackPositioning(bool value) { edit(&DerivedSymbol::overrideBlack_, value); }
void DerivedSymbol::setExplicitBlackPositioning(Positioning value)
{
    if (isStorable(value))
        edit(&DerivedSymbol::explicitBlack_, value);
}
void DerivedSymbol::setMulticolorColorName(TessaryShared::ColorName value)
{
    edit(&DerivedSymbol::multicolorColorName_, std::move(value));
}

// Without a default for this master, the explicit positioning becomes the treatment's default
// regular one, not the symbol's current regular one. If the default x offset is 0 and the current
// one is 4, the explicit offset becomes 0, but the flag goes off and the master follows the 4.
// These are two edits, each with its own undo registration.
void DerivedSymbol::resetUltralight()
{
    const DerivedSymbolAdjustments defaults = treatment_->defaultAdjustments(TreatableSymbol(baseSymbol_));
    setExplicitUltralightPositioning(defaults.ultralightPositioning.value_or(defaults.regularPositioning));
    setOverrideUltralightPositioning(defaults.ultralightPositioning.has_value());
}

// This also moves each outer master whose override flag is off, since it reads the regular
// positioning.
void DerivedSymbol::resetRegular()
{
    setRegularPositioning(treatment_->defaultAdjustments(TreatableSymbol(baseSymbol_)).regularPositioning);
}

void DerivedSymbol::resetBlack()
{
    const DerivedSymbolAdjustments defaults = treatment_->defaultAdjustments(TreatableSymbol(baseSymbol_));
    setExplicitBlackPositioning(defaults.blackPositioning.value_or(defaults.regularPositioning));
    setOverrideBlackPositioning(defaults.blackPositioning.has_value());
}

void DerivedSymbol::adjustTreatment(GkSize by, const SymbolRenderingMetrics &using_)
{
    // Stays null for a weight that has nothing to move, which ends the call before the treatment
    // is asked for a delta.
    Platform::Published<Positioning> DerivedSymbol::*target = nullptr;
    switch (using_.weight) {
    case TessaryShared::HaldenWeight::ultralight:
        // While the flag is off the explicit positioning is not what is drawn, so moving it would
        // have no visible effect.
        if (overrideUltralightPositioning())
            target = &DerivedSymbol::explicitUltralight_;
        break;
    case TessaryShared::HaldenWeight::regular:
        target = &DerivedSymbol::regular_;
        break;
    case TessaryShared::HaldenWeight::black:
        if (overrideBlackPositioning())
            target = &DerivedSymbol::explicitBlack_;
        break;
    default:
        break;
    }
    if (!target)
        return;
    // Computed once, before either edit, so both axes use a delta from the same state. The
    // treatment turns the canvas translation into offset units.
    const GkSize delta = treatment_->adjustmentDelta(by, TreatableSymbol(baseSymbol_), using_);
    Positioning moved = (this->*target).get();
    moved.xOffset += delta.width;
    edit(target, moved);
    // Read again so that the second edit builds on the first. From offsets (2, 3) and a delta of
    // (1, -1), the first edit stores (3, 3) and the second (3, 2), with (3, 3) as the value its
    // undo restores.
    moved = (this->*target).get();
    moved.yOffset += delta.height;
    edit(target, moved);
}

// --- Building and drawing ------------------------------------------------------------

void DerivedSymbol::invalidate() const
{
    // The path tag is left in place; the annotation reads it only after a successful build, which
    // sets it anew.
    svgSymbol_.reset();
    drawCache()->invalidate();
}

void DerivedSymbol::rebuildSVGSymbol() const
{
    if (svgSymbol_)
        return;
    // The treatment gets the base through the wrapper, so a base without a monochrome layer is
    // given the fallback layer where possible. A null result leaves no build, and the next drawing
    // call tries again.
    auto built = treatment_->makeTreatedSymbol(std::make_shared<TreatableSymbol>(baseSymbol_), adjustments());
    if (!built)
        return;
    svgSymbol_ = std::move(built);
    cachedPathTag_ = pathTag(customLayerPathHash(*svgSymbol_));
}

SymbolOutlines DerivedSymbol::outlines() const
{
    rebuildSVGSymbol();
    // After a failed build the outlines are made from an empty span, so callers get an object
    // without paths instead of a null dereference.
    return svgSymbol_ ? svgSymbol_->outlines() : SymbolOutlines(std::span<const SymbolPath>());
}

std::optional<SymbolPath> DerivedSymbol::symbolPath(const SymbolRenderingMetrics &using_) const
{
    return outlines().symbolPath(using_);
}

std::optional<UnifiedSymbolAnnotation> DerivedSymbol::renderingAnnotation() const
{
    rebuildSVGSymbol();
    if (!svgSymbol_)
        return std::nullopt;
    auto annotation = svgSymbol_->renderingAnnotation();
    if (annotation && cachedPathTag_)
        return appendingTag(std::move(*annotation), *cachedPathTag_);
    return annotation;
}

void DerivedSymbol::checkEditableExport(AppAccessLevel) const
{
    // The error holds a shared pointer to this symbol, which keeps it alive while the error is
    // handled.
    throw DerivedSymbolEditableTemplateError(std::static_pointer_cast<const DerivedSymbol>(self()));
}

// --- Saving --------------------------------------------------------------------------

bool DerivedSymbol::savesPackage() const
{
    // Tested first, so a preview on a base that is no custom symbol is turned down without a log
    // line.
    if (isPreview_)
        return false;
    if (std::dynamic_pointer_cast<TskCustomSymbol>(baseSymbol_))
        return true;
    // The flag limits the message to one per symbol object, however many times saving is asked
    // about.
    if (!loggedUnsavable_) {
        loggedUnsavable_ = true;
        symbolsLog().error("The derived symbol %s is not saved: its base is no custom symbol.",
                           uuid().uuidString().c_str());
    }
    return false;
}

TskCustomSymbol::Taken DerivedSymbol::takeStoredPackage(const CustomSymbolPackage &package)
{
    const CustomSymbolPackage::Derived *derived = package.derivedContent();
    const auto base = std::dynamic_pointer_cast<TskCustomSymbol>(baseSymbol_);
    // The order matters: the record and the base are tested for null before the later conditions
    // dereference them. Nothing has been published yet, so a refusal leaves the symbol as it was.
    if (!derived || isPreview_ || !base || derived->info.baseSymbol != base->uuid() ||
        derived->info.treatment != treatment_->key())
        return Taken::refused;
    const DerivedSymbolAdjustments &stored = derived->info.adjustments;
    Taken taken = Taken::unchanged;
    // Publishes directly instead of through edit, since values that come from storage need neither
    // an undo nor another save. Equal fields are skipped, so a package that matches the symbol
    // publishes nothing and keeps the current build.
    const auto take = [&](auto &field, const auto &value) {
        if (field.get() == value)
            return;
        publish(field, value);
        taken = Taken::changed;
    };
    // An outer master that follows the regular one keeps its explicit positioning.
    take(overrideUltralight_, stored.ultralightPositioning.has_value());
    if (stored.ultralightPositioning)
        take(explicitUltralight_, *stored.ultralightPositioning);
    take(regular_, stored.regularPositioning);
    take(overrideBlack_, stored.blackPositioning.has_value());
    if (stored.blackPositioning)
        take(explicitBlack_, *stored.blackPositioning);
    take(multicolorColorName_, stored.multicolorColor);
    // One invalidation after all fields covers the whole package, however many of them changed.
    if (taken == Taken::changed)
        invalidate();
    return taken;
}

CustomSymbolPackage DerivedSymbol::customSymbolPackage() const
{
    DerivedSymbolInfo info;
    const auto base = std::dynamic_pointer_cast<TskCustomSymbol>(baseSymbol_);
    // A record needs some UUID here even when the base has none to offer; savesPackage returns
    // false for such a base.
    info.baseSymbol = base ? base->uuid() : Platform::Uuid::random();
    info.treatment = treatment_->key();
    info.adjustments = adjustments();
    return CustomSymbolPackage::derived(std::move(info));
}

} // namespace Tessary
