// The symbol objects of the application: one face for system symbols (read
// from the symbol fonts) and custom symbols. A symbol has an identity
// (Identifier) that collections, pasteboards and the sidebar store; catalogue
// facts derived from one overridable source, its system metadata; what
// rendering needs (outlines, annotation, default mode, its own draw cache);
// the checks that decide whether it may be exported as a template; and the
// way from a base symbol to its localised variants.
//
// Symbol objects are held by shared pointer and live as long as their
// holders. Nothing is cached in the base: every fact is read anew from the
// metadata, so a subclass that overrides systemMetadata() supplies them all.
#pragma once

#include "Tessary/symbols/ApplicationError.h"
#include "TessaryShared/annotation/AnnotationSelection.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/catalogue/CatalogueTypes.h"
#include "TessaryShared/catalogue/SymbolKey.h"
#include "TessaryShared/catalogue/SymbolMetadata.h"
#include "TessaryShared/catalogue/SymbolVariant.h"
#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/geometry/SymbolOutlines.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/templates/TemplateGenerator.h"
#include "VexillaLib/symbols/FontGroup.h"
#include "platform/app/Publisher.h"
#include "platform/support/Uuid.h"

#include <QByteArray>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class QMimeData;

namespace Tessary {

using TessaryShared::AccessLevel;
using TessaryShared::DrawCache;
using TessaryShared::RenderingMode;
using TessaryShared::SymbolKey;
using TessaryShared::SymbolMetadata;
using TessaryShared::SymbolOutlines;
using TessaryShared::SymbolPath;
using TessaryShared::SymbolRenderingMetrics;
using TessaryShared::SymbolVariant;
using TessaryShared::UnifiedSymbolAnnotation;

// The access level of whoever asks for a template export. The application
// always asks with public_.
enum class AppAccessLevel { public_, internal, confidential };

class TskSymbol;
using TskSymbolPtr = std::shared_ptr<TskSymbol>;

class TskSymbol : public TessaryShared::TemplateWritableSymbol, public std::enable_shared_from_this<TskSymbol> {
public:
    // The identity of a symbol across the application: a system symbol by
    // its catalogue name, a custom symbol by its UUID.
    class Identifier {
    public:
        enum class Case { systemName, customUUID };

        // Thrown when decoding meets a string that is no identifier.
        class DecodingError : public Tessary::Error {
        public:
            enum class Case { invalidString };
            explicit DecodingError(std::string string);
            Case errorCase() const { return Case::invalidString; }
            // The whole offending string.
            const std::string &string() const { return string_; }

        private:
            std::string string_;
        };

        // The system name of the empty string.
        Identifier() = default;
        static Identifier systemName(std::string name) { return Identifier(std::move(name)); }
        static Identifier customUUID(const Platform::Uuid &uuid) { return Identifier(uuid); }

        // The string form: "custom:" (exactly, case-sensitive) followed by a
        // UUID of 8-4-4-4-12 hexadecimal digits of either case is a custom
        // identifier; "custom:" followed by anything else is none; any other
        // string, the empty one too, is the system name it holds.
        static std::optional<Identifier> fromString(std::string_view string);
        // The same, throwing DecodingError with the whole string for none.
        static Identifier decoded(std::string string);
        // The name itself, or "custom:" and the UUID in upper case.
        std::string string() const;

        Case kind() const { return value_.index() == 0 ? Case::systemName : Case::customUUID; }
        // The payloads; none for the other case.
        std::optional<std::string> systemName() const;
        std::optional<Platform::Uuid> customUUID() const;

        // Same case and equal payload; names compare byte for byte.
        friend bool operator==(const Identifier &, const Identifier &) = default;

        // The sort order: names case-insensitively with runs of decimal
        // digits compared by value ("x2" < "x10"), without a locale; every
        // name before every UUID; UUIDs by their upper-case text. Two names
        // that differ only in letter case are neither equal nor ordered, so
        // this order serves sorting only: key containers by hash and
        // equality, never by this order (std::less is withheld for that).
        friend bool operator<(const Identifier &a, const Identifier &b);
        friend bool operator>(const Identifier &a, const Identifier &b) { return b < a; }
        friend bool operator<=(const Identifier &a, const Identifier &b) { return !(b < a); }
        friend bool operator>=(const Identifier &a, const Identifier &b) { return !(a < b); }

        // The case ordinal, then the payload.
        std::size_t hashValue() const;

    private:
        explicit Identifier(std::string name) : value_(std::move(name)) {}
        explicit Identifier(const Platform::Uuid &uuid) : value_(uuid) {}
        std::variant<std::string, Platform::Uuid> value_;
    };

    TskSymbol(const TskSymbol &) = delete;
    TskSymbol &operator=(const TskSymbol &) = delete;
    ~TskSymbol() override;

    // The shared blank symbol that views show before they are given one.
    // Made once, safely from any thread.
    static const TskSymbolPtr &placeholder();

    // The symbol's name: the catalogue name of a system symbol, the editable
    // name of a custom one; the base answers the empty string.
    virtual std::string name() const;

    // --- Overridable members, in this order --------------------------------

    virtual Identifier id() const;
    virtual std::optional<char32_t> privateScalar() const;
    virtual std::vector<char32_t> publicScalars() const;
    // The first public scalar; 2^32 - 1 without one.
    virtual std::uint32_t publicScalarValue() const;
    virtual std::set<std::string> tags() const;
    // Public without metadata.
    virtual AccessLevel accessLevel() const;
    // A catalogue symbol whose row is not ready for release, unless confidential.
    virtual bool isPrototype() const;
    // The row's use-restriction text, else for a symbol that may not be
    // modified the generic "This symbol may not be modified.", localised.
    virtual std::optional<std::string> legalText() const;
    virtual std::optional<std::string> localeString() const;
    // localeString() is exactly "rtl".
    virtual bool isRTL() const;
    // The catalogue row's functions.
    virtual std::vector<std::string> semanticNames() const;
    virtual std::vector<SymbolVariant> variants() const;
    virtual std::optional<SymbolMetadata> systemMetadata() const;
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override;
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override;
    // The symbol's own path at the metrics. Code that holds the symbol only as
    // a renderable symbol gets the path computed from the outlines instead.
    virtual std::optional<SymbolPath> symbolPath(const SymbolRenderingMetrics &using_) const;
    // Outlines without glyphs in the base.
    SymbolOutlines outlines() const override;
    // systemMetadata() is present.
    virtual bool isSystemSymbol() const;
    // U+0000 in the base.
    virtual SymbolKey symbolKey() const;
    // The catalogue row's mode, else monochrome; never none.
    std::optional<RenderingMode> defaultRenderingMode() const override;
    // The symbol itself in the base.
    virtual TskSymbolPtr composite() const;
    virtual TskSymbolPtr nonComposite() const;
    // May the symbol be exported as an editable (deliverable) template? The
    // base never throws; subclasses throw errors that are also LocalizedErrors.
    virtual void checkEditableExport(AppAccessLevel for_) const;
    virtual void checkDeliverableExport(AppAccessLevel for_) const;
    // The template version the annotation needs; none without annotation.
    virtual std::optional<std::int64_t> minimumRequiredVersion() const;
    std::optional<bool> hasConcreteSourceForTemplate() const override;
    // Variant navigation through the metadata's store; custom symbols are
    // base symbols without variants.
    virtual bool isBaseSymbol() const;
    virtual bool hasVariants() const;
    // The keys of the store's variant names, in its order; names without a
    // key are left out. None without store or variant list.
    virtual std::optional<std::vector<SymbolKey>> variantSymbolKeys() const;
    virtual std::int64_t numVariants() const;
    virtual bool isVariant() const;
    virtual std::optional<SymbolKey> baseSymbolKey() const;

    // --- Sort keys ---------------------------------------------------------

    // The metadata's glyph order; 2^63 - 1 without one.
    std::int64_t glyphOrder() const;
    // The ordinal of the access level (public 0 ... placeholder 4); 0 without metadata.
    std::int64_t accessLevelOrder() const;
    // 100 x major + minor of the product release that introduced the name;
    // 2^63 - 1 when that is not known.
    std::int64_t releaseYearValue() const;

    // The sort keys by the names the symbol list's sort descriptors use:
    // "name", "publicScalarValue", "glyphOrder", "accessLevelOrder",
    // "releaseYearValue". None for any other key.
    using SortValue = std::variant<std::string, std::int64_t>;
    std::optional<SortValue> sortValue(std::string_view key) const;

    // --- Rendering and template writing ------------------------------------

    // Made on the first call, safely from any thread, and never replaced: a
    // font makes thousands of symbols and draws few of them.
    std::shared_ptr<DrawCache> drawCache() const final;
    // Whether drawCache() has been called yet.
    bool hasDrawCache() const { return drawCacheMade_.load(std::memory_order_acquire); }
    bool isRightToLeft() const final { return isRTL(); }

    // Counts the symbol's announced changes, so that a picture kept of it
    // can tell it is out of date; a symbol that never changes stays at 0.
    virtual std::uint64_t contentRevision() const { return 0; }

    // Announces changes before they happen. The base itself sends nothing;
    // the published properties of subclasses send through it. Made on the
    // first call, safely from any thread.
    Platform::Subject<> &objectWillChange() const;

protected:
    // Subclasses are made through their own factories,
    // which hold them by shared pointer.
    TskSymbol();

    // This symbol as a shared pointer; it is always held by one.
    TskSymbolPtr self() const;

    // Runs once, as objectWillChange() is made: what a symbol subscribes to
    // its own announcements is subscribed then, not for every symbol listed.
    virtual void objectWillChangeWasMade(Platform::Subject<> &) const {}
    // Whether objectWillChange() was made already.
    bool hasObjectWillChange() const { return objectWillChangeMade_.load(std::memory_order_acquire); }

private:
    mutable std::once_flag drawCacheOnce_;
    mutable std::shared_ptr<DrawCache> drawCache_;
    mutable std::atomic<bool> drawCacheMade_{false};
    mutable std::once_flag objectWillChangeOnce_;
    mutable std::unique_ptr<Platform::Subject<>> objectWillChange_;
    mutable std::atomic<bool> objectWillChangeMade_{false};
};

// --- Pasteboard ---------------------------------------------------------------

// "com.orthane.Tessary.symbol-identifier": the JSON encoding of one identifier
// (a JSON string holding its string form). Made once.
const TessaryShared::ContentType &symbolIdentifierPasteboardType();
// The type under which the developer IDE reads a system symbol's name, as
// plain text. Made once.
const TessaryShared::ContentType &systemSymbolNamePasteboardType();

// The identifier's pasteboard data. Throws nlohmann::json::exception for a
// name that is not UTF-8.
QByteArray pasteboardData(const TskSymbol::Identifier &identifier);
// The identifier in pasteboard data: throws nlohmann::json::exception when the
// data is no JSON string and Identifier::DecodingError for a string that is no
// identifier.
TskSymbol::Identifier identifierFromPasteboardData(const QByteArray &data);
// Adds the identifier to a pasteboard item, and a system name also as the
// IDE's name type. False, and the item unchanged, when the identifier cannot
// be encoded.
bool addToPasteboardItem(QMimeData &item, const TskSymbol::Identifier &identifier);

// JSON coding as the string form (collection files, pasteboards). Decoding
// throws Identifier::DecodingError for a string that is no identifier; the
// container's own errors (no string at all) pass through.
template <class Json>
void to_json(Json &json, const TskSymbol::Identifier &identifier)
{
    json = identifier.string();
}

template <class Json>
void from_json(const Json &json, TskSymbol::Identifier &identifier)
{
    identifier = TskSymbol::Identifier::decoded(json.template get<std::string>());
}

} // namespace Tessary

template <>
struct std::hash<Tessary::TskSymbol::Identifier> {
    std::size_t operator()(const Tessary::TskSymbol::Identifier &identifier) const noexcept
    {
        return identifier.hashValue();
    }
};

// Withheld: the identifier order is not consistent with equality, so ordered
// containers keyed by it would merge distinct identifiers. Use
// std::unordered_set and std::unordered_map instead.
template <>
struct std::less<Tessary::TskSymbol::Identifier> {
    bool operator()(const Tessary::TskSymbol::Identifier &, const Tessary::TskSymbol::Identifier &) const = delete;
};
