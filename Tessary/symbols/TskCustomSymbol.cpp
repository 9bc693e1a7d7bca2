/*
 * Derives a short tag from a symbol's outlines and carries the name, undo, saving and change
 * announcements of user-owned symbols. A change is announced through objectWillChange() first; the
 * subscription made here raises the revision and passes the UUID to the manager, and only then is
 * the value stored and, for a rename by the user, the package handed over for saving. The manager
 * is held weakly, so each use locks it anew and copes with its absence.
 */
#include "Tessary/symbols/TskCustomSymbol.h"

#include "Tessary/symbols/CustomSymbolManager.h"
#include "TessaryShared/geometry/SymbolMetrics.h"

#include <cstdio>

namespace Tessary {

namespace {

std::string twoDecimals(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

} // namespace

std::string customLayerPathText(const TessaryShared::RenderableSymbol &symbol)
{
    const SymbolOutlines outlines = symbol.outlines();
    std::string text;
    bool first = true;
    for (const SymbolRenderingMetrics &metrics : SymbolRenderingMetrics::templateDefaults) {
        // The separator is written even for a master without a path, so the positions stay
        // distinct: a gap in the second of three reads like "a;1.00!!b;1.00".
        if (!first)
            text += '!';
        first = false;
        if (const auto path = outlines.symbolPath(metrics))
            text += TessaryShared::roundedPathDString(path->path().get()) + ";" + twoDecimals(path->advance());
    }
    return text;
}

std::int64_t djb2Hash(std::string_view text)
{
    // Unsigned arithmetic makes the overflow wrap instead of being undefined. Empty text gives
    // 5381, and "a" gives 5381 * 33 + 97 = 177670.
    std::uint64_t hash = 5381;
    for (const char byte : text)
        hash = hash * 33 + static_cast<unsigned char>(byte);
    return static_cast<std::int64_t>(hash);
}

std::int64_t customLayerPathHash(const TessaryShared::RenderableSymbol &symbol)
{
    return djb2Hash(customLayerPathText(symbol));
}

std::string pathTag(std::int64_t hash)
{
    const bool negative = hash < 0;
    // The magnitude of the most negative value does not fit the signed type.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hash) : static_cast<std::uint64_t>(hash);
    std::string digits;
    // Runs at least once so that zero gives "0". Digits come lowest first and go in at the front:
    // 26 yields "a", then "1a".
    do {
        digits.insert(digits.begin(), "0123456789abcdef"[magnitude % 16]);
        magnitude /= 16;
    } while (magnitude != 0);
    return negative ? "-" + digits : digits;
}

UnifiedSymbolAnnotation appendingTag(UnifiedSymbolAnnotation annotation, const std::string &tag)
{
    annotation.layerTree.modifyInfo([&](const TessaryShared::UnifiedLayerInfo &info) {
        TessaryShared::UnifiedLayerInfo tagged = info;
        tagged.tags.push_back(tag);
        return tagged;
    });
    return annotation;
}

// --- TskCustomSymbol -----------------------------------------------------------

TskCustomSymbol::TskCustomSymbol(const Platform::Uuid &uuid, std::string name,
                                 const std::shared_ptr<CustomSymbolManager> &manager)
    : manager_(manager), uuid_(uuid), name_(std::move(name))
{
}

TskCustomSymbol::~TskCustomSymbol() = default;

void TskCustomSymbol::forwardChangesToManager()
{
    // Set before the test: a subject made later is subscribed by the hook below, one that exists
    // already is subscribed here. Asking hasObjectWillChange() avoids creating a subject just to
    // listen to it.
    forwardsChanges_ = true;
    if (hasObjectWillChange())
        subscribeForwarding(objectWillChange());
}

void TskCustomSymbol::objectWillChangeWasMade(Platform::Subject<> &subject) const
{
    if (forwardsChanges_)
        subscribeForwarding(subject);
}

void TskCustomSymbol::subscribeForwarding(Platform::Subject<> &subject) const
{
    // Made while no pointer holds the symbol (as it goes): nothing to forward.
    const std::shared_ptr<const TskSymbol> held = weak_from_this().lock();
    if (!held)
        return;
    // The subject belongs to the symbol, so the sink gets a weak pointer; an owning one could keep
    // the symbol alive through its own member.
    uuidWillChangeSink_ = subject.sink(std::weak_ptr<TskSymbol>(std::const_pointer_cast<TskSymbol>(held)),
                                       [uuid = uuid_](TskSymbol &symbol) {
                                           auto &custom = static_cast<TskCustomSymbol &>(symbol);
                                           // Counted even without a manager, and before the
                                           // manager's listeners hear of the change.
                                           ++custom.revision_;
                                           if (const auto manager = custom.manager())
                                               manager->uuidWillChange().send(uuid);
                                       });
}

void TskCustomSymbol::takeStoredName(std::string name)
{
    if (name == name_.get())
        return;
    // Not done through setName(), which would register an undo, might alter the name and would
    // save again what was just read.
    objectWillChange().send();
    name_.set(std::move(name));
}

TskCustomSymbol::Taken TskCustomSymbol::takeStoredPackage(const CustomSymbolPackage &) { return Taken::refused; }

Platform::UndoManager *TskCustomSymbol::undoManager() const
{
    const auto manager = this->manager();
    return manager ? manager->undoManager() : nullptr;
}

CustomSymbolPackage TskCustomSymbol::customSymbolPackage() const
{
    return CustomSymbolPackage::drawn(DrawnSymbolInfo::defaultInfo({}), {});
}

// The package is built during the call, so the new value must be stored before this runs.
void TskCustomSymbol::scheduleSave() const
{
    // A preview, or a derived symbol whose base cannot be named, is never saved.
    if (const auto manager = this->manager(); manager && savesPackage())
        manager->scheduleWrite(uuid(), customSymbolPackage());
}

void TskCustomSymbol::setName(std::string name)
{
    const std::string oldName = this->name();
    registerUndo<TskCustomSymbol>([oldName](TskCustomSymbol &symbol) { symbol.setName(oldName); });
    // The symbol bears its own name: the check would rename it to "name.2".
    if (name == oldName)
        return;
    if (const auto manager = this->manager())
        name = manager->uniqueName(name);
    publish(name_, std::move(name));
    // Compares the stored name, as uniqueName() may have altered the requested one.
    if (this->name() != oldName)
        scheduleSave();
}

std::string TskCustomSymbol::pathHashString() const
{
    return pathTag(customLayerPathHash(*this));
}

std::shared_ptr<const VexillaLib::FontGroup> TskCustomSymbol::templateFontGroup() const
{
    const auto manager = this->manager();
    return manager ? manager->templateFontGroup() : nullptr;
}

} // namespace Tessary
