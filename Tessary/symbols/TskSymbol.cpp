/*
 * Derives most facts about a symbol from a few virtual calls: a subclass supplies metadata, name,
 * outlines and annotation, and the methods here work out the rest, with a neutral answer when
 * there is no metadata. Questions about variants and bases go on from the metadata to its store
 * and are looked up there by name. The draw cache and the change subject are made on first use,
 * each under its own once flag. The sort values turn a missing fact into a number, so that symbols
 * without it can still be ordered.
 */
#include "Tessary/symbols/TskSymbol.h"

#include "Tessary/symbols/LocalizedText.h"
#include "TessaryShared/annotation/AnnotationToCore.h"

#include <limits>

namespace Tessary {

using TessaryShared::Availability;
using TessaryShared::SymbolFeature;

namespace {

// The largest value, so that symbols without an order come last in an ascending sort.
constexpr std::int64_t noOrder = std::numeric_limits<std::int64_t>::max();

} // namespace

TskSymbol::TskSymbol() = default;

TskSymbol::~TskSymbol() = default;

const TskSymbolPtr &TskSymbol::placeholder()
{
    // An instance of the base class itself, so it gives the defaults below, such as an empty name.
    // Every call returns the same object.
    static const TskSymbolPtr symbol(new TskSymbol());
    return symbol;
}

std::shared_ptr<DrawCache> TskSymbol::drawCache() const
{
    std::call_once(drawCacheOnce_, [this] {
        drawCache_ = std::make_shared<DrawCache>();
        // Stored after the pointer and with release order: a thread that reads true with acquire
        // order also sees the finished cache.
        drawCacheMade_.store(true, std::memory_order_release);
    });
    return drawCache_;
}

Platform::Subject<> &TskSymbol::objectWillChange() const
{
    std::call_once(objectWillChangeOnce_, [this] {
        objectWillChange_ = std::make_unique<Platform::Subject<>>();
        // The hook runs inside the once call, before any caller has the subject. An override must
        // use the subject it is given, since calling objectWillChange() from there would re-enter
        // the same once flag and could hang.
        objectWillChangeWasMade(*objectWillChange_);
        objectWillChangeMade_.store(true, std::memory_order_release);
    });
    return *objectWillChange_;
}

// Needs a shared pointer that already holds the symbol; otherwise shared_from_this() throws
// std::bad_weak_ptr. It therefore cannot be used in a constructor, and the same goes for the
// default composite() and nonComposite().
TskSymbolPtr TskSymbol::self() const { return std::const_pointer_cast<TskSymbol>(shared_from_this()); }

std::string TskSymbol::name() const { return {}; }

TskSymbol::Identifier TskSymbol::id() const { return Identifier::systemName({}); }

std::optional<char32_t> TskSymbol::privateScalar() const
{
    const auto metadata = systemMetadata();
    return metadata ? metadata->privateScalar() : std::nullopt;
}

std::vector<char32_t> TskSymbol::publicScalars() const
{
    const auto metadata = systemMetadata();
    return metadata ? metadata->publicScalars() : std::vector<char32_t>{};
}

std::uint32_t TskSymbol::publicScalarValue() const
{
    const std::vector<char32_t> scalars = publicScalars();
    // Only the first scalar counts. A symbol without one gets 4294967295, which lies above the
    // highest Unicode code point, 0x10FFFF, and so sorts after the others.
    return scalars.empty() ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(scalars.front());
}

std::set<std::string> TskSymbol::tags() const
{
    const auto metadata = systemMetadata();
    return metadata ? metadata->tags() : std::set<std::string>{};
}

AccessLevel TskSymbol::accessLevel() const
{
    const auto metadata = systemMetadata();
    return metadata ? metadata->accessLevel() : AccessLevel::public_;
}

bool TskSymbol::isPrototype() const
{
    const auto metadata = systemMetadata();
    // A symbol without a catalogue row is no prototype. One with a row that is not ready counts as
    // a prototype unless it is confidential.
    if (!metadata || !metadata->csvRow() || metadata->csvRow()->isReadyForAPI)
        return false;
    return metadata->accessLevel() != AccessLevel::confidential;
}

std::optional<std::string> TskSymbol::legalText() const
{
    const auto metadata = systemMetadata();
    if (!metadata)
        return std::nullopt;
    // The specific restriction text goes before the generic sentence, which serves only symbols
    // marked non-modifiable without a text of their own.
    if (const auto restriction = metadata->useRestrictionsDescription())
        return localized(*restriction, "Legal text for csv");
    if (metadata->accessLevel() == AccessLevel::publicNonModifiable)
        return localized("This symbol may not be modified.",
                         "Generic message when a symbol cannot be modified as we lack a specific legal text with the reason");
    return std::nullopt;
}

std::optional<std::string> TskSymbol::localeString() const
{
    const auto metadata = systemMetadata();
    return metadata ? metadata->localeSuffix() : std::nullopt;
}

// A missing suffix compares unequal to the text, so it gives false.
bool TskSymbol::isRTL() const { return localeString() == "rtl"; }

std::vector<std::string> TskSymbol::semanticNames() const
{
    const auto metadata = systemMetadata();
    return metadata ? metadata->functions() : std::vector<std::string>{};
}

std::vector<SymbolVariant> TskSymbol::variants() const { return {}; }

std::optional<SymbolMetadata> TskSymbol::systemMetadata() const { return std::nullopt; }

std::shared_ptr<const VexillaLib::FontGroup> TskSymbol::templateFontGroup() const { return nullptr; }

std::optional<UnifiedSymbolAnnotation> TskSymbol::renderingAnnotation() const { return std::nullopt; }

std::optional<SymbolPath> TskSymbol::symbolPath(const SymbolRenderingMetrics &) const { return std::nullopt; }

SymbolOutlines TskSymbol::outlines() const { return SymbolOutlines(std::span<const SymbolPath>()); }

bool TskSymbol::isSystemSymbol() const { return systemMetadata().has_value(); }

SymbolKey TskSymbol::symbolKey() const { return SymbolKey::systemPrivateScalar(0); }

std::optional<RenderingMode> TskSymbol::defaultRenderingMode() const
{
    // A mode in the catalogue row wins; a missing row or a row without a mode falls back to
    // monochrome, so this version never returns an empty value.
    const auto metadata = systemMetadata();
    if (metadata && metadata->csvRow() && metadata->csvRow()->defaultRenderingMode)
        return metadata->csvRow()->defaultRenderingMode;
    return RenderingMode::monochrome;
}

TskSymbolPtr TskSymbol::composite() const { return self(); }

TskSymbolPtr TskSymbol::nonComposite() const { return self(); }

// Refusal is signalled by throwing, so the empty body lets every level pass.
void TskSymbol::checkEditableExport(AppAccessLevel) const {}

void TskSymbol::checkDeliverableExport(AppAccessLevel) const {}

std::optional<std::int64_t> TskSymbol::minimumRequiredVersion() const
{
    const auto annotation = renderingAnnotation();
    if (!annotation)
        return std::nullopt;
    return TessaryShared::requiredVersion(*annotation);
}

std::optional<bool> TskSymbol::hasConcreteSourceForTemplate() const { return std::nullopt; }

bool TskSymbol::isBaseSymbol() const
{
    const auto metadata = systemMetadata();
    // Without metadata the symbol counts as its own base. With metadata but no store it is neither
    // a base here nor a variant in isVariant().
    if (!metadata)
        return true;
    const auto store = metadata->store();
    return store && store->isBaseSymbol(name());
}

bool TskSymbol::hasVariants() const
{
    const auto metadata = systemMetadata();
    const auto store = metadata ? metadata->store() : std::nullopt;
    return store && store->hasVariants(name());
}

std::optional<std::vector<SymbolKey>> TskSymbol::variantSymbolKeys() const
{
    const auto metadata = systemMetadata();
    const auto store = metadata ? metadata->store() : std::nullopt;
    if (!store)
        return std::nullopt;
    const auto names = store->variantNames(name());
    if (!names)
        return std::nullopt;
    std::vector<SymbolKey> keys;
    // Names for which the store has no key are left out, so three names with one unknown give two
    // keys. An empty list differs from no value, which means there was no store or no entry for
    // the name.
    for (const std::string &variant : *names)
        if (auto key = store->symbolKey(variant))
            keys.push_back(*key);
    return keys;
}

std::int64_t TskSymbol::numVariants() const
{
    // Counts the keys found, not the names listed, and builds the whole list on each call.
    const auto keys = variantSymbolKeys();
    return keys ? static_cast<std::int64_t>(keys->size()) : 0;
}

bool TskSymbol::isVariant() const
{
    const auto metadata = systemMetadata();
    const auto store = metadata ? metadata->store() : std::nullopt;
    return store && store->isVariantSymbol(name());
}

std::optional<SymbolKey> TskSymbol::baseSymbolKey() const
{
    const auto metadata = systemMetadata();
    const auto store = metadata ? metadata->store() : std::nullopt;
    if (!store)
        return std::nullopt;
    // Takes two lookups, from name to base name and from there to its key; a miss in either gives
    // no value.
    const auto base = store->baseName(name());
    return base ? store->symbolKey(*base) : std::nullopt;
}

std::int64_t TskSymbol::glyphOrder() const
{
    const auto metadata = systemMetadata();
    const auto order = metadata ? metadata->glyphOrder() : std::nullopt;
    return order.value_or(noOrder);
}

std::int64_t TskSymbol::accessLevelOrder() const
{
    const auto metadata = systemMetadata();
    // The numeric values of the enumerators serve as the sort order, so renumbering them changes
    // how lists sort.
    return metadata ? static_cast<std::int64_t>(metadata->accessLevel()) : 0;
}

std::int64_t TskSymbol::releaseYearValue() const
{
    const auto metadata = systemMetadata();
    if (!metadata)
        return noOrder;
    const auto availability = metadata->availability(SymbolFeature::name);
    if (!availability)
        return noOrder;
    const auto release = availability->earliestSupportedRelease(Availability::Platform::tessary);
    if (!release)
        return noOrder;
    // Release 5.1 gives 501 and 5.0 gives 500. The order holds while minor numbers stay below 100,
    // since 4.100 would also give 500.
    return 100 * static_cast<std::int64_t>(release->major) + release->minor;
}

std::optional<TskSymbol::SortValue> TskSymbol::sortValue(std::string_view key) const
{
    if (key == "name")
        return name();
    // Widened to 64 bits, so the value for a missing scalar stays positive and sorts last.
    if (key == "publicScalarValue")
        return static_cast<std::int64_t>(publicScalarValue());
    if (key == "glyphOrder")
        return glyphOrder();
    if (key == "accessLevelOrder")
        return accessLevelOrder();
    if (key == "releaseYearValue")
        return releaseYearValue();
    return std::nullopt;
}

} // namespace Tessary
