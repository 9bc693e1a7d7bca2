// The weights and scales every symbol is shown in, the three template masters
// with a value per master, and SymbolRenderingMetrics, the key under which a
// symbol is drawn. Plain values; the constants are built once at compile time.
#pragma once

#include "TessaryShared/geometry/SharedError.h"
#include "VexillaLib/symbols/Symbol.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace TessaryShared {

using MetricsJson = nlohmann::ordered_json;

// Decoding failures of weights, master maps and other small values of this module.
class MetricsDecodingError : public TessaryShared::Error {
public:
    enum class Kind { keyNotFound, typeMismatch, dataCorrupted };

    MetricsDecodingError(Kind kind, const std::string &message) : TessaryShared::Error(message), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

    static MetricsDecodingError keyNotFound(std::string_view key);
    static MetricsDecodingError typeMismatch(std::string_view expected);
    static MetricsDecodingError dataCorrupted(const std::string &message);

private:
    Kind kind_;
};

// Nine weights; the order of the cases is the comparison order.
class HaldenWeight {
public:
    enum Case : std::uint8_t { ultralight, thin, light, regular, medium, semibold, bold, heavy, black };

    constexpr HaldenWeight(Case c) noexcept : value_(c) {}
    constexpr operator Case() const noexcept { return value_; }

    // Exact, case-sensitive match of a raw value.
    static std::optional<HaldenWeight> fromRawValue(std::string_view text);
    static std::span<const HaldenWeight> allCases();

    std::string_view rawValue() const;
    // Localized title; the development-language text is the key ("Regular").
    std::string displayName() const;
    // The numeric font weight of the same name (ultralight -0.8 ... black 0.62).
    double weightFloat() const;
    VexillaLib::Symbol::Weight vxlWeight() const;

    MetricsJson encode() const;
    // The raw value string only; anything else throws MetricsDecodingError (dataCorrupted or typeMismatch).
    static HaldenWeight decode(const MetricsJson &json);

private:
    Case value_;
};

// Total: the two enumerations have the same nine cases in the same order.
HaldenWeight tssWeight(VexillaLib::Symbol::Weight weight);

class HaldenScale {
public:
    enum Case : std::uint8_t { small, medium, large };

    class DecodingError : public TessaryShared::Error {
    public:
        enum class Kind { unknownRawValue };
        DecodingError(std::optional<std::string> rawValue, const std::string &message)
            : TessaryShared::Error(message), rawValue_(std::move(rawValue)) {}
        Kind kind() const noexcept { return Kind::unknownRawValue; }
        // The text that matched no scale; none for an older-form object without a single key.
        const std::optional<std::string> &rawValue() const noexcept { return rawValue_; }

    private:
        std::optional<std::string> rawValue_;
    };

    constexpr HaldenScale(Case c) noexcept : value_(c) {}
    constexpr operator Case() const noexcept { return value_; }

    static std::optional<HaldenScale> fromRawValue(std::string_view text);
    static std::span<const HaldenScale> allCases();

    std::string_view rawValue() const;
    // Fixed, unlocalized.
    std::string_view displayName() const;
    // The stylistic set selecting the scale in the symbol fonts; medium has none.
    std::optional<std::string_view> featureTag() const;
    VexillaLib::Symbol::Scale vxlScale() const;

    MetricsJson encode() const;
    // The raw value string, or the older form {"large": {}}: an object with
    // exactly one key whose value maps integers to integers. An unknown text,
    // an empty object or an object of several keys throws DecodingError; a
    // value that is neither form throws MetricsDecodingError (typeMismatch).
    static HaldenScale decode(const MetricsJson &json);

private:
    Case value_;
};

// Mini has no counterpart here.
std::optional<HaldenScale> tssScale(VexillaLib::Symbol::Scale scale);

struct SymbolRenderingMetrics;

// The three masters of a symbol template, in this order.
class MainWeight {
public:
    enum Case : std::uint8_t { ultralight, regular, black };

    constexpr MainWeight(Case c) noexcept : value_(c) {}
    constexpr operator Case() const noexcept { return value_; }

    static std::span<const MainWeight> allCases();
    HaldenWeight haldenWeight() const;
    // The master that metrics show: scale small and one of the three master
    // weights; the point size does not matter.
    static std::optional<MainWeight> fromMetrics(const SymbolRenderingMetrics &metrics);

private:
    Case value_;
};

namespace MetricsCoding {
// Value coders used by the master maps' keyed forms when the caller gives none:
// nlohmann's own conversion, with its failures reported as MetricsDecodingError.
template <class T>
MetricsJson encodeValue(const T &value)
{
    return MetricsJson(value);
}
template <class T>
T decodeValue(const MetricsJson &json)
{
    try {
        return json.template get<T>();
    } catch (const nlohmann::json::exception &e) {
        throw MetricsDecodingError::typeMismatch(e.what());
    }
}
inline const char *key(MainWeight master)
{
    switch (master) {
    case MainWeight::ultralight: return "ultralight";
    case MainWeight::regular: return "regular";
    case MainWeight::black: return "black";
    }
    return "regular";
}
// The member under key, or null when it is missing or null; throws typeMismatch when json is no object.
const MetricsJson *member(const MetricsJson &json, const char *key);
} // namespace MetricsCoding

// One value per master.
template <class T>
struct MainWeightMap {
    T ultralight;
    T regular;
    T black;

    MainWeightMap(T ultralight, T regular, T black)
        : ultralight(std::move(ultralight)), regular(std::move(regular)), black(std::move(black)) {}

    static MainWeightMap singleValue(const T &value) { return MainWeightMap(value, value, value); }

    // Calls body for ultralight, regular, black in turn; a throw ends it there.
    template <class Body>
    static MainWeightMap make(Body &&body)
    {
        T u = body(MainWeight(MainWeight::ultralight));
        T r = body(MainWeight(MainWeight::regular));
        T b = body(MainWeight(MainWeight::black));
        return MainWeightMap(std::move(u), std::move(r), std::move(b));
    }

    const T &operator[](MainWeight master) const
    {
        switch (master) {
        case MainWeight::ultralight: return ultralight;
        case MainWeight::black: return black;
        default: return regular;
        }
    }
    T &operator[](MainWeight master)
    {
        return const_cast<T &>(std::as_const(*this)[master]);
    }

    template <class Encode>
    MetricsJson encode(Encode &&encodeValue) const
    {
        MetricsJson json = MetricsJson::object();
        for (MainWeight m : MainWeight::allCases())
            json[MetricsCoding::key(m)] = encodeValue((*this)[m]);
        return json;
    }
    MetricsJson encode() const { return encode(MetricsCoding::encodeValue<T>); }

    // Every key is required; the first missing or undecodable value throws.
    template <class Decode>
    static MainWeightMap decode(const MetricsJson &json, Decode &&decodeValue)
    {
        return make([&](MainWeight m) -> T {
            const MetricsJson *value = MetricsCoding::member(json, MetricsCoding::key(m));
            if (!value)
                throw MetricsDecodingError::keyNotFound(MetricsCoding::key(m));
            return decodeValue(*value);
        });
    }
    static MainWeightMap decode(const MetricsJson &json) { return decode(json, MetricsCoding::decodeValue<T>); }

    friend bool operator==(const MainWeightMap &, const MainWeightMap &) = default;
};

// A required regular value with optional overrides of the outer masters; an
// absent override means the regular value stands for that master.
template <class T>
struct OverridableMainWeightMap {
    std::optional<T> ultralight;
    T regular;
    std::optional<T> black;

    explicit OverridableMainWeightMap(T regular) : regular(std::move(regular)) {}
    OverridableMainWeightMap(std::optional<T> ultralight, T regular, std::optional<T> black)
        : ultralight(std::move(ultralight)), regular(std::move(regular)), black(std::move(black)) {}

    MainWeightMap<T> mainWeightMap() const
    {
        return MainWeightMap<T>(ultralight.value_or(regular), regular, black.value_or(regular));
    }

    // The resolved value of a master.
    T forcing(MainWeight master) const
    {
        switch (master) {
        case MainWeight::ultralight: return ultralight.value_or(regular);
        case MainWeight::black: return black.value_or(regular);
        default: return regular;
        }
    }
    // Regular replaces the regular value; an outer master gets an override,
    // even one equal to the regular value.
    void setForcing(MainWeight master, T value)
    {
        switch (master) {
        case MainWeight::ultralight: ultralight = std::move(value); break;
        case MainWeight::black: black = std::move(value); break;
        default: regular = std::move(value); break;
        }
    }

    bool isUltralightOverridden() const { return ultralight.has_value(); }
    bool isBlackOverridden() const { return black.has_value(); }
    // True copies the regular value into a missing override; false removes it.
    void setUltralightOverridden(bool value) { setOverridden(ultralight, value); }
    void setBlackOverridden(bool value) { setOverridden(black, value); }

    template <class Encode>
    MetricsJson encode(Encode &&encodeValue) const
    {
        MetricsJson json = MetricsJson::object();
        if (ultralight)
            json["ultralight"] = encodeValue(*ultralight);
        json["regular"] = encodeValue(regular);
        if (black)
            json["black"] = encodeValue(*black);
        return json;
    }
    MetricsJson encode() const { return encode(MetricsCoding::encodeValue<T>); }

    // "regular" is required; a missing or null outer key is no override.
    template <class Decode>
    static OverridableMainWeightMap decode(const MetricsJson &json, Decode &&decodeValue)
    {
        std::optional<T> u;
        if (const MetricsJson *value = MetricsCoding::member(json, "ultralight"))
            u = decodeValue(*value);
        const MetricsJson *r = MetricsCoding::member(json, "regular");
        if (!r)
            throw MetricsDecodingError::keyNotFound("regular");
        T regularValue = decodeValue(*r);
        std::optional<T> b;
        if (const MetricsJson *value = MetricsCoding::member(json, "black"))
            b = decodeValue(*value);
        return OverridableMainWeightMap(std::move(u), std::move(regularValue), std::move(b));
    }
    static OverridableMainWeightMap decode(const MetricsJson &json)
    {
        return decode(json, MetricsCoding::decodeValue<T>);
    }

    // Stored fields, not the resolved map: an override equal to the regular
    // value still differs from no override.
    friend bool operator==(const OverridableMainWeightMap &, const OverridableMainWeightMap &) = default;

private:
    void setOverridden(std::optional<T> &slot, bool value)
    {
        if (!value)
            slot.reset();
        else if (!slot)
            slot = regular;
    }
};

// The key under which a symbol is drawn. Not stored in files.
struct SymbolRenderingMetrics {
    HaldenWeight weight = HaldenWeight::regular;
    double pointSize = 100; // the em square, in points
    HaldenScale scale = HaldenScale::small;

    constexpr SymbolRenderingMetrics() = default;
    constexpr SymbolRenderingMetrics(HaldenWeight weight, double pointSize, HaldenScale scale)
        : weight(weight), pointSize(pointSize), scale(scale) {}

    // (regular, 100, small): ordinary display and the regular template master.
    static const SymbolRenderingMetrics defaultValue;
    // The three masters at 100, small, in master order.
    static const std::array<SymbolRenderingMetrics, 3> templateDefaults;
    // The draw-guide model's masters at 1000, small.
    static const SymbolRenderingMetrics drawUltralightConfig;
    static const SymbolRenderingMetrics drawRegularConfig;
    static const SymbolRenderingMetrics drawBlackConfig;

    static constexpr SymbolRenderingMetrics templateDefault(MainWeight master);
    static constexpr SymbolRenderingMetrics drawConfig(MainWeight master);

    friend constexpr bool operator==(const SymbolRenderingMetrics &a, const SymbolRenderingMetrics &b)
    {
        return a.weight == b.weight && a.pointSize == b.pointSize && a.scale == b.scale;
    }
};

namespace MetricsDetail {
constexpr HaldenWeight haldenWeight(MainWeight master)
{
    switch (master) {
    case MainWeight::ultralight: return HaldenWeight::ultralight;
    case MainWeight::black: return HaldenWeight::black;
    default: return HaldenWeight::regular;
    }
}
} // namespace MetricsDetail

constexpr SymbolRenderingMetrics SymbolRenderingMetrics::templateDefault(MainWeight master)
{
    return {MetricsDetail::haldenWeight(master), 100, HaldenScale::small};
}
constexpr SymbolRenderingMetrics SymbolRenderingMetrics::drawConfig(MainWeight master)
{
    return {MetricsDetail::haldenWeight(master), 1000, HaldenScale::small};
}

inline constexpr SymbolRenderingMetrics SymbolRenderingMetrics::defaultValue{HaldenWeight::regular, 100,
                                                                            HaldenScale::small};
inline constexpr std::array<SymbolRenderingMetrics, 3> SymbolRenderingMetrics::templateDefaults{
    templateDefault(MainWeight::ultralight), templateDefault(MainWeight::regular),
    templateDefault(MainWeight::black)};
inline constexpr SymbolRenderingMetrics SymbolRenderingMetrics::drawUltralightConfig =
    drawConfig(MainWeight::ultralight);
inline constexpr SymbolRenderingMetrics SymbolRenderingMetrics::drawRegularConfig = drawConfig(MainWeight::regular);
inline constexpr SymbolRenderingMetrics SymbolRenderingMetrics::drawBlackConfig = drawConfig(MainWeight::black);

// Settings of the editing surfaces.
namespace MetricsConfig {
// Ultralight, regular and black.
bool isTemplateWeight(HaldenWeight weight);
inline constexpr HaldenScale canvasFontScale = HaldenScale::small;
} // namespace MetricsConfig

namespace MetricsHashing {
inline void combine(std::size_t &seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}
// Positive and negative zero hash alike.
inline std::size_t hashDouble(double value)
{
    return std::hash<double>{}(value == 0 ? 0.0 : value);
}
} // namespace MetricsHashing

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::HaldenWeight> {
    std::size_t operator()(TessaryShared::HaldenWeight w) const noexcept
    {
        return std::hash<std::string_view>{}(w.rawValue());
    }
};
template <>
struct std::hash<TessaryShared::HaldenScale> {
    std::size_t operator()(TessaryShared::HaldenScale s) const noexcept
    {
        return std::hash<std::string_view>{}(s.rawValue());
    }
};
template <>
struct std::hash<TessaryShared::MainWeight> {
    std::size_t operator()(TessaryShared::MainWeight m) const noexcept { return static_cast<std::size_t>(m); }
};
template <>
struct std::hash<TessaryShared::SymbolRenderingMetrics> {
    std::size_t operator()(const TessaryShared::SymbolRenderingMetrics &m) const noexcept
    {
        std::size_t seed = std::hash<TessaryShared::HaldenWeight>{}(m.weight);
        TessaryShared::MetricsHashing::combine(seed, TessaryShared::MetricsHashing::hashDouble(m.pointSize));
        TessaryShared::MetricsHashing::combine(seed, std::hash<TessaryShared::HaldenScale>{}(m.scale));
        return seed;
    }
};
