// The records of the user's custom symbols as their packages store them: a
// drawn symbol's "CustomSymbol.json" beside its template file, and a derived
// symbol's "DerivedSymbol.json". Both are one line of JSON with sorted keys.
//
// Records come from the user's library folder, so reading checks everything:
// a record that does not decode throws CustomSymbolRecordError and nothing of
// it is used. The template file name of a drawn record names a file inside the
// package; it must be a plain file name other than the two record names, both
// when a record is read and before one is written.
#pragma once

#include "Tessary/symbols/ApplicationError.h"
#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"
#include "platform/support/Uuid.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace Tessary {

// A record that cannot be read or written; the message names the field.
class CustomSymbolRecordError : public Tessary::Error {
public:
    using Tessary::Error::Error;
};

// The key of a derived-symbol treatment, e.g. "circle.fill", "badge.plus",
// "slash"; coded as its text.
using DerivedSymbolTreatmentKey = std::string;

inline constexpr std::string_view drawnSymbolRecordFileName = "CustomSymbol.json";
inline constexpr std::string_view derivedSymbolRecordFileName = "DerivedSymbol.json";

// A file name that stays inside the package folder: not empty, not "." or
// "..", without "/", "\" or NUL, and neither of the two record names.
bool isPlainTemplateFileName(std::string_view name);
// Throws CustomSymbolRecordError naming "template" when the name is not plain.
void checkTemplateFileName(std::string_view name);

struct DrawnSymbolInfo {
    struct Annotations {
        std::optional<TessaryShared::LayerSet<TessaryShared::HierarchicalRenderingLayerInfo>> hierarchical;
        std::optional<TessaryShared::LayerSet<TessaryShared::MulticolorRenderingLayerInfo>> multicolor;
        std::optional<TessaryShared::LayerSet<TessaryShared::UnifiedLayerInfo>> unified;
        std::optional<TessaryShared::UnifiedSymbolAnnotation> unifiedTree;

        friend bool operator==(const Annotations &, const Annotations &) = default;
    };

    // The version the application writes.
    static constexpr std::string_view currentVersion = "5.0-PR3";

    std::optional<std::string> version;
    // The file name of the template data inside the package.
    std::string template_;
    std::string displayName;
    // Where the design came from; kept in memory only, never stored.
    std::optional<std::string> systemSource;
    std::optional<std::string> systemSourceVersion;
    Annotations annotations;
    bool hasConcreteSource = false;

    // Version "5.0-PR3", template "template.svg", the name, nothing else.
    static DrawnSymbolInfo defaultInfo(std::string displayName);

    // {"annotations":{...},"displayName":...,"hasConcreteSource":...,
    // "template":...,"version":...} with sorted keys, no white space; the
    // optional keys only when present. Throws CustomSymbolRecordError for a
    // template name that is not plain or an annotation that cannot be coded.
    std::string encoded() const;
    nlohmann::json encode() const;
    // Requires "template" (a plain file name) and "displayName"; the other
    // keys may be absent or null; unknown keys are ignored. Throws
    // CustomSymbolRecordError.
    static DrawnSymbolInfo decoded(std::string_view json);
    static DrawnSymbolInfo decode(const nlohmann::json &json);

    friend bool operator==(const DrawnSymbolInfo &, const DrawnSymbolInfo &) = default;
};

struct DerivedSymbolAdjustments {
    struct Positioning {
        double xOffset = 0;
        double yOffset = 0;
        double scale = 0;
        double weightCompensationOffset = 0;

        friend bool operator==(const Positioning &, const Positioning &) = default;
    };

    // Absent outer positionings follow the regular one.
    std::optional<Positioning> ultralightPositioning;
    Positioning regularPositioning;
    std::optional<Positioning> blackPositioning;
    TessaryShared::ColorName multicolorColor = TessaryShared::ColorName::tintColor;

    // The positioning of a master: its own when present, else the regular one.
    const Positioning &operator[](TessaryShared::MainWeight master) const;
    // One value per master by that rule.
    template <class T, class Body>
    TessaryShared::MainWeightMap<T> perMaster(Body &&body) const
    {
        return TessaryShared::MainWeightMap<T>::make(
            [&](TessaryShared::MainWeight master) { return body((*this)[master]); });
    }

    friend bool operator==(const DerivedSymbolAdjustments &, const DerivedSymbolAdjustments &) = default;
};

struct DerivedSymbolInfo {
    // The custom symbol the derived symbol is made from.
    Platform::Uuid baseSymbol;
    DerivedSymbolTreatmentKey treatment;
    DerivedSymbolAdjustments adjustments;

    // {"adjustments":{...},"baseSymbol":"<UUID>","treatment":...} with sorted
    // keys, no white space. Throws CustomSymbolRecordError for a number that
    // is not finite (it could not be read back).
    std::string encoded() const;
    nlohmann::json encode() const;
    // Requires all three keys, "baseSymbol" a UUID of either case, every
    // positioning number a finite number; unknown keys are ignored. Throws
    // CustomSymbolRecordError.
    static DerivedSymbolInfo decoded(std::string_view json);
    static DerivedSymbolInfo decode(const nlohmann::json &json);

    friend bool operator==(const DerivedSymbolInfo &, const DerivedSymbolInfo &) = default;
};

// What one package holds: a drawn record with its template data, or a
// derived record.
struct CustomSymbolPackage {
    struct Drawn {
        DrawnSymbolInfo info;
        std::string svgTemplateData;

        friend bool operator==(const Drawn &, const Drawn &) = default;
    };
    struct Derived {
        DerivedSymbolInfo info;

        friend bool operator==(const Derived &, const Derived &) = default;
    };

    std::variant<Drawn, Derived> content;

    static CustomSymbolPackage drawn(DrawnSymbolInfo info, std::string svgTemplateData)
    {
        return CustomSymbolPackage{Drawn{std::move(info), std::move(svgTemplateData)}};
    }
    static CustomSymbolPackage derived(DerivedSymbolInfo info) { return CustomSymbolPackage{Derived{std::move(info)}}; }

    const Drawn *drawnContent() const { return std::get_if<Drawn>(&content); }
    const Derived *derivedContent() const { return std::get_if<Derived>(&content); }

    friend bool operator==(const CustomSymbolPackage &, const CustomSymbolPackage &) = default;
};

// A drawn package read on another thread than that of the symbol it is for:
// the package (none when it does not read) and what that symbol's thread
// does as the symbol takes it (the store keeping what was read, a damaged
// package named), when anything.
struct DetachedDrawnRead {
    std::optional<CustomSymbolPackage::Drawn> package;
    std::function<void()> taken;
};
// Asked on the symbol's thread: the read to make on another, or null when
// the package is to be read on the symbol's thread.
using DetachedDrawnReader = std::function<std::function<DetachedDrawnRead()>()>;

} // namespace Tessary
