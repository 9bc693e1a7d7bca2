/*
 * Answers for one catalogue symbol from the shared font reader, looking up variants, annotation
 * and outlines at the first request. Variants and annotation are settled once per symbol behind
 * once-flags. Outlines pass through a process-wide list of recent readings, so they can be dropped
 * and read again. A symbol starts without a twin; linkTwins() joins a plain and a composite one,
 * and until then composite() and nonComposite() both give the symbol itself.
 */
#include "Tessary/symbols/SystemSymbol.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <algorithm>
#include <optional>
#include <string>

namespace Tessary {

using TessaryShared::SymbolFontReader;

SystemSymbol::RestrictedUseError::RestrictedUseError(std::shared_ptr<const SystemSymbol> symbol)
    : Tessary::Error("Symbols with use restrictions cannot be modified."), symbol_(std::move(symbol))
{
}

// The base error is given fixed English text; this one goes through the string table when asked.
std::optional<std::string> SystemSymbol::RestrictedUseError::recoverySuggestion() const
{
    return localized("Symbols with use restrictions cannot be modified.",
                     "error alert informative text shown when the user tries to export a template from a system "
                     "symbol with use restrictions");
}

SystemSymbol::SystemSymbol(MakeToken, std::shared_ptr<const SymbolFontReader> symbolFontReader, char32_t nonCompositePUA,
                           SymbolMetadata metadata, std::optional<std::vector<SymbolVariant>> variants,
                           std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup,
                           std::optional<char32_t> compositePUA)
    : nonCompositePUA_(nonCompositePUA), symbolFontReader_(std::move(symbolFontReader)),
      metadata_(std::move(metadata)), myVariants_(std::move(variants)), compositePUA_(compositePUA),
      myTemplateFontGroup_(std::move(templateFontGroup))
{
}

std::shared_ptr<SystemSymbol> SystemSymbol::make(std::shared_ptr<const SymbolFontReader> symbolFontReader,
                                                 char32_t nonCompositePUA, SymbolMetadata metadata,
                                                 std::vector<SymbolVariant> variants,
                                                 std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup,
                                                 std::optional<char32_t> compositePUA)
{
    return std::make_shared<SystemSymbol>(MakeToken(), std::move(symbolFontReader), nonCompositePUA,
                                          std::move(metadata), std::move(variants), std::move(templateFontGroup),
                                          compositePUA);
}

// Leaves the variants unset, which tells variants() to search the catalogue. A list given to the
// other overload counts as known, even when empty.
std::shared_ptr<SystemSymbol> SystemSymbol::make(std::shared_ptr<const SymbolFontReader> symbolFontReader,
                                                 char32_t nonCompositePUA, SymbolMetadata metadata,
                                                 std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup,
                                                 std::optional<char32_t> compositePUA)
{
    return std::make_shared<SystemSymbol>(MakeToken(), std::move(symbolFontReader), nonCompositePUA,
                                          std::move(metadata), std::nullopt, std::move(templateFontGroup),
                                          compositePUA);
}

void SystemSymbol::linkTwins(SystemSymbol &nonComposite, const std::shared_ptr<SystemSymbol> &composite)
{
    // The plain symbol owns its twin and the twin points back weakly; two strong pointers would
    // keep each other alive for good.
    nonComposite.compositeSymbol_ = composite;
    composite->nonCompositeSymbol_ = nonComposite.self();
    composite->isCompositeTwin_ = true;
}

std::string SystemSymbol::name() const { return metadata_.name(); }

// ParsedFont makes a twin from the same metadata, so it has the same id as its plain symbol.
TskSymbol::Identifier SystemSymbol::id() const { return Identifier::systemName(name()); }

namespace {

// The variants a symbol may have besides its mirror image, in this order:
// its own right-to-left glyph, then one per script.
const std::vector<SymbolVariant> &localizedCandidates()
{
    static const std::vector<SymbolVariant> candidates = [] {
        std::vector<SymbolVariant> list{SymbolVariant::rtlCustom()};
        for (const SymbolVariant::Script &script : SymbolVariant::Script::allCases())
            list.push_back(SymbolVariant::script(script));
        return list;
    }();
    return candidates;
}

std::vector<SymbolVariant> catalogueVariants(const SymbolMetadata &metadata)
{
    std::vector<SymbolVariant> variants;
    if (metadata.mirrorForRTL())
        variants.push_back(SymbolVariant::rtlMirror());
    // An entry that is itself localized, or whose metadata has no store, gets at most the mirror
    // image; the catalogue is not searched for it.
    const std::optional<TessaryShared::SymbolMetadataStore> store = metadata.store();
    if (metadata.localeSuffix() || !store)
        return variants;
    for (const SymbolVariant &candidate : localizedCandidates()) {
        // The dereference relies on variantName() giving a name for every candidate.
        const auto key = store->symbolKey(*candidate.variantName(metadata.name()));
        const auto variant = key ? store->symbolMetadata(*key) : std::nullopt;
        // A matching name is not enough: the entry found must also carry the candidate's own
        // locale.
        if (variant && variant->localeSuffix() == candidate.localeString())
            variants.push_back(candidate);
    }
    return variants;
}

} // namespace

std::vector<SymbolVariant> SystemSymbol::variants() const
{
    // Threads that ask together wait for one search. If it throws, the flag stays unset and the
    // next call searches again.
    std::call_once(variantsOnce_, [this] {
        if (!myVariants_)
            myVariants_ = catalogueVariants(metadata_);
    });
    return *myVariants_;
}

std::optional<SymbolMetadata> SystemSymbol::systemMetadata() const { return metadata_; }

std::shared_ptr<const VexillaLib::FontGroup> SystemSymbol::templateFontGroup() const { return myTemplateFontGroup_; }

const std::optional<UnifiedSymbolAnnotation> &SystemSymbol::baseAnnotation() const
{
    // This symbol's entry alone: the font's whole table is never decoded.
    std::call_once(annotationOnce_, [this] {
        // The pointer holds an optional, so a missing annotation is remembered too and not read a
        // second time.
        baseAnnotation_ = std::make_unique<const std::optional<UnifiedSymbolAnnotation>>(
            symbolFontReader_->annotation(drawnPUA()));
        // Set after the pointer is in place, so a thread that sees the flag through an acquire
        // load also sees the annotation.
        annotationRead_.store(true, std::memory_order_release);
    });
    return *baseAnnotation_;
}

std::optional<UnifiedSymbolAnnotation> SystemSymbol::renderingAnnotation() const
{
    const auto &base = baseAnnotation();
    if (!base)
        return std::nullopt;
    // Works on a copy, so the stored annotation stays untagged and repeated calls do not pile up
    // names. For a symbol named "star", a layer tagged "a" comes back tagged "a", "star".
    UnifiedSymbolAnnotation annotation = *base;
    const std::string tag = name();
    annotation.layerTree.modifyInfo([&tag](const TessaryShared::UnifiedLayerInfo &info) {
        TessaryShared::UnifiedLayerInfo tagged = info;
        tagged.tags.push_back(tag);
        return tagged;
    });
    return annotation;
}

std::optional<SymbolPath> SystemSymbol::symbolPath(const SymbolRenderingMetrics &using_) const
{
    return TessaryShared::symbolPath(outlines().vxlSymbol(), using_);
}

namespace {

// The outlines of the last symbols asked, most recent first; a symbol holds
// its own weakly. One lock guards the list and every symbol's hold.
struct KeptOutlines {
    std::mutex lock;
    // These are strong references: once an entry falls out, the symbol's weak one can expire, and
    // the next request reads the font again.
    std::vector<std::shared_ptr<const SymbolOutlines>> recent;

    // Puts them first, letting the least recent go beyond the count.
    void keep(const std::shared_ptr<const SymbolOutlines> &outlines)
    {
        // A reading already listed moves to the front instead of appearing twice: keeping c in a,
        // b, c gives c, a, b. As at most one entry is added, a single pop restores the limit.
        const auto found = std::find(recent.begin(), recent.end(), outlines);
        if (found != recent.end())
            recent.erase(found);
        recent.insert(recent.begin(), outlines);
        if (recent.size() > SystemSymbol::keptOutlinesCount)
            recent.pop_back();
    }
};

KeptOutlines &keptOutlines()
{
    static KeptOutlines kept;
    return kept;
}

} // namespace

SymbolOutlines SystemSymbol::outlines() const
{
    KeptOutlines &kept = keptOutlines();
    {
        const std::lock_guard guard(kept.lock);
        // A failed reading is final: the symbol holds its empty outlines itself, outside the
        // recent list, and does not ask the font again.
        if (unreadableOutlines_)
            return *unreadableOutlines_;
        if (const auto outlines = outlines_.lock()) {
            kept.keep(outlines);
            return *outlines;
        }
    }
    // Read without the lock: other symbols are read meanwhile.
    std::shared_ptr<const SymbolOutlines> read;
    std::optional<std::string> unreadable;
    try {
        read = std::make_shared<const SymbolOutlines>(TessaryShared::outlines(*symbolFontReader_, drawnPUA()));
    } catch (const std::exception &error) {
        // The text is copied because what() need not outlive the catch block.
        unreadable = error.what();
        read = std::make_shared<const SymbolOutlines>(std::span<const SymbolPath>());
    }
    // Another thread may have finished the same reading while the lock was free, so both holds are
    // checked again. A second failure returns the first one's outlines and is not logged again.
    const std::lock_guard guard(kept.lock);
    if (unreadable) {
        if (unreadableOutlines_)
            return *unreadableOutlines_;
        symbolsLog().error("No outlines for the symbol U+%06X: %s", static_cast<unsigned>(drawnPUA()),
                           unreadable->c_str());
        unreadableOutlines_ = read;
    } else if (const auto other = outlines_.lock()) {
        // Another thread read them first: every caller shares one reading.
        read = other;
    } else {
        outlines_ = read;
    }
    if (!unreadable)
        kept.keep(read);
    // Set after failed readings as well. The early returns need not set it, since the call that
    // filled the hold they found did so under the same lock.
    outlinesRead_.store(true, std::memory_order_release);
    return *read;
}

SymbolKey SystemSymbol::symbolKey() const { return SymbolKey::systemPrivateScalar(drawnPUA()); }

// linkTwins() fills compositeSymbol_ on the plain symbol only, so a twin asked for its composite
// returns itself.
TskSymbolPtr SystemSymbol::composite() const { return compositeSymbol_ ? compositeSymbol_ : self(); }

TskSymbolPtr SystemSymbol::nonComposite() const
{
    // A twin that has outlived its plain symbol falls back to itself, so the result is not null.
    if (TskSymbolPtr twin = nonCompositeSymbol_.lock())
        return twin;
    return self();
}

// Refuses a single pairing, the public application level with a symbol that may not be modified;
// every other combination passes. The error shares ownership, so the symbol lives as long as the
// error does. shared_from_this() needs the shared pointer that make() creates.
void SystemSymbol::checkExport(AppAccessLevel level) const
{
    if (level == AppAccessLevel::public_ && metadata_.accessLevel() == AccessLevel::publicNonModifiable)
        throw RestrictedUseError(std::static_pointer_cast<const SystemSymbol>(shared_from_this()));
}

void SystemSymbol::checkEditableExport(AppAccessLevel for_) const { checkExport(for_); }

void SystemSymbol::checkDeliverableExport(AppAccessLevel for_) const { checkExport(for_); }

// Depends on the link, not on the composite scalar: a symbol made with one answers 2 until
// linkTwins() marks it, then 4.
std::optional<std::int64_t> SystemSymbol::minimumRequiredVersion() const { return isCompositeTwin_ ? 4 : 2; }

} // namespace Tessary
