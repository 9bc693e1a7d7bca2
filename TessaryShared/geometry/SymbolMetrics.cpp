/*
 * Defines the weights and scales of symbols and converts them to and from JSON, display text and
 * the symbol library's own types. Most conversions look up a fixed table by the stored value,
 * while the reverse ones search the raw names. Decoding goes through that same search and throws
 * when the JSON has the wrong shape or an unknown name. The master weights are a subset of three,
 * tied to the small scale.
 */
#include "TessaryShared/geometry/SymbolMetrics.h"

#include "platform/support/Translation.h"

#include <algorithm>
#include <charconv>

namespace TessaryShared {

MetricsDecodingError MetricsDecodingError::keyNotFound(std::string_view key)
{
    return {Kind::keyNotFound, "No value associated with key \"" + std::string(key) + "\""};
}

MetricsDecodingError MetricsDecodingError::typeMismatch(std::string_view expected)
{
    return {Kind::typeMismatch, "Expected " + std::string(expected)};
}

MetricsDecodingError MetricsDecodingError::dataCorrupted(const std::string &message)
{
    return {Kind::dataCorrupted, message};
}

// A missing key and an explicit null both give a null pointer, so the caller decides whether the
// value is required. The result points into `json` and must not outlive it.
const MetricsJson *MetricsCoding::member(const MetricsJson &json, const char *key)
{
    if (!json.is_object())
        throw MetricsDecodingError::typeMismatch("an object of the keys \"ultralight\", \"regular\", \"black\"");
    auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return nullptr;
    return &*it;
}

// MARK: - Weights

namespace {

// The weight tables run in parallel and are indexed by a weight's stored value, so position i must
// mean the same weight in each. An added or moved case has to be changed in all of them.
constexpr std::array<HaldenWeight, 9> weightCases{
    HaldenWeight::ultralight, HaldenWeight::thin,     HaldenWeight::light, HaldenWeight::regular, HaldenWeight::medium,
    HaldenWeight::semibold,   HaldenWeight::bold,     HaldenWeight::heavy, HaldenWeight::black};

constexpr std::array<std::string_view, 9> weightRawValues{"ultralight", "thin", "light",  "regular", "medium",
                                                          "semibold",   "bold", "heavy", "black"};

// Translation keys (development-language titles) with their translator notes.
struct WeightTitle {
    const char *key;
    const char *comment;
};
constexpr std::array<WeightTitle, 9> weightTitles{{
    {"Ultralight", "display title for Ultralight font weight"},
    {"Thin", "display title for Thin font weight"},
    {"Light", "display title for Light font weight"},
    {"Regular", "display title for Regular font weight"},
    {"Medium", "display title for Medium font weight"},
    {"Semibold", "display title for Semibold font weight"},
    {"Bold", "display title for Bold font weight"},
    {"Heavy", "display title for Heavy font weight"},
    {"Black", "display title for Black font weight"},
}};

// The numeric font weights, from thinnest to heaviest.
constexpr std::array<double, 9> weightFloats{-0.8, -0.6, -0.4, 0.0, 0.23, 0.3, 0.4, 0.56, 0.62};

} // namespace

std::optional<HaldenWeight> HaldenWeight::fromRawValue(std::string_view text)
{
    // The match is exact and case-sensitive: "bold" is found, "Bold" is not.
    for (std::size_t i = 0; i < weightRawValues.size(); ++i)
        if (weightRawValues[i] == text)
            return weightCases[i];
    return std::nullopt;
}

std::span<const HaldenWeight> HaldenWeight::allCases()
{
    return weightCases;
}

std::string_view HaldenWeight::rawValue() const
{
    return weightRawValues[value_];
}

std::string HaldenWeight::displayName() const
{
    return Platform::translated("tessaryShared", weightTitles[value_].key);
}

double HaldenWeight::weightFloat() const
{
    // For example, medium is at index 4 and gives 0.23; regular, at index 3, gives 0.
    return weightFloats[value_];
}

VexillaLib::Symbol::Weight HaldenWeight::vxlWeight() const
{
    // Converts by number, not by name, so both types must number their weights alike.
    return static_cast<VexillaLib::Symbol::Weight::Case>(static_cast<std::uint8_t>(value_));
}

MetricsJson HaldenWeight::encode() const
{
    return std::string(rawValue());
}

HaldenWeight HaldenWeight::decode(const MetricsJson &json)
{
    // The two failures stay distinct: a value that is no string is a type mismatch, while a string
    // that names no weight is corrupted data.
    if (!json.is_string())
        throw MetricsDecodingError::typeMismatch("a weight name");
    const auto &text = json.get_ref<const std::string &>();
    if (auto weight = fromRawValue(text))
        return *weight;
    throw MetricsDecodingError::dataCorrupted("Cannot initialize HaldenWeight from invalid String value " + text);
}

HaldenWeight tssWeight(VexillaLib::Symbol::Weight weight)
{
    // A raw value past the table, 9 or more, falls back to index 3, which is regular, so this
    // conversion always gives a weight.
    return weightCases[weight.rawValue() < weightCases.size() ? weight.rawValue() : 3];
}

// MARK: - Scales

namespace {

constexpr std::array<HaldenScale, 3> scaleCases{HaldenScale::small, HaldenScale::medium, HaldenScale::large};
constexpr std::array<std::string_view, 3> scaleRawValues{"small", "medium", "large"};
constexpr std::array<std::string_view, 3> scaleDisplayNames{"Small", "Medium", "Large"};

// `text` carries the rejected name; it is empty when the stored object did not yield a single
// name.
HaldenScale::DecodingError unknownScale(std::optional<std::string> text, const std::string &why)
{
    return HaldenScale::DecodingError(std::move(text), why);
}

// The older form maps a case name to a dictionary of integers to integers.
bool isIntegerDictionary(const MetricsJson &value)
{
    if (!value.is_object())
        return false;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string &key = it.key();
        long long parsed = 0;
        // The whole key must be an integer: "12" and "-3" pass, "12a" stops early at the letter,
        // and an empty or overflowing key sets an error code.
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), parsed);
        if (ec != std::errc() || end != key.data() + key.size())
            return false;
        if (!it->is_number_integer())
            return false;
    }
    // An empty object also ends here and counts as an integer dictionary.
    return true;
}

} // namespace

std::optional<HaldenScale> HaldenScale::fromRawValue(std::string_view text)
{
    for (std::size_t i = 0; i < scaleRawValues.size(); ++i)
        if (scaleRawValues[i] == text)
            return scaleCases[i];
    return std::nullopt;
}

std::span<const HaldenScale> HaldenScale::allCases()
{
    return scaleCases;
}

std::string_view HaldenScale::rawValue() const
{
    return scaleRawValues[value_];
}

std::string_view HaldenScale::displayName() const
{
    return scaleDisplayNames[value_];
}

std::optional<std::string_view> HaldenScale::featureTag() const
{
    // Only small and large carry a tag; medium has none.
    switch (value_) {
    case small: return "ss15";
    case large: return "ss16";
    default: return std::nullopt;
    }
}

VexillaLib::Symbol::Scale HaldenScale::vxlScale() const
{
    switch (value_) {
    case small: return VexillaLib::Symbol::Scale::small;
    case medium: return VexillaLib::Symbol::Scale::medium;
    default: return VexillaLib::Symbol::Scale::large;
    }
}

MetricsJson HaldenScale::encode() const
{
    return std::string(rawValue());
}

HaldenScale HaldenScale::decode(const MetricsJson &json)
{
    std::string text;
    // The test holds for an empty object too, so `{}` gets the error about a missing key below. An
    // object with some other kind of value, such as `{"small": 5}`, is not the older form and ends
    // as a type mismatch.
    bool olderForm = json.is_object() && std::all_of(json.begin(), json.end(), isIntegerDictionary);
    if (olderForm) {
        // Key order is no reliable choice between several names: only a single key is taken.
        if (json.empty())
            throw unknownScale(std::nullopt, "A scale stored as an object needs one key; the object is empty");
        if (json.size() > 1)
            throw unknownScale(std::nullopt, "A scale stored as an object needs exactly one key; it has " +
                                                 std::to_string(json.size()));
        // Only the key names the scale and the inner dictionary is ignored: `{"medium": {"1": 2}}`
        // decodes as medium.
        text = json.begin().key();
    } else {
        if (!json.is_string())
            throw MetricsDecodingError::typeMismatch("a scale name");
        text = json.get<std::string>();
    }
    // Both forms meet here, so an unknown name gives the same error whether it was a string or an
    // object's key.
    if (auto scale = fromRawValue(text))
        return *scale;
    throw unknownScale(text, "Unknown scale \"" + text + "\"");
}

// A scale outside the three known ones gives no value, unlike `tssWeight`, which falls back to
// regular.
std::optional<HaldenScale> tssScale(VexillaLib::Symbol::Scale scale)
{
    switch (scale) {
    case VexillaLib::Symbol::Scale::small: return HaldenScale::small;
    case VexillaLib::Symbol::Scale::medium: return HaldenScale::medium;
    case VexillaLib::Symbol::Scale::large: return HaldenScale::large;
    default: return std::nullopt;
    }
}

// MARK: - Masters

std::span<const MainWeight> MainWeight::allCases()
{
    // The array is static because the returned span only refers to it and would dangle if it were
    // a local.
    static constexpr std::array<MainWeight, 3> cases{MainWeight::ultralight, MainWeight::regular, MainWeight::black};
    return cases;
}

HaldenWeight MainWeight::haldenWeight() const
{
    return MetricsDetail::haldenWeight(*this);
}

std::optional<MainWeight> MainWeight::fromMetrics(const SymbolRenderingMetrics &metrics)
{
    // Masters exist only at the small scale, so regular at medium gives none, as does bold at
    // small.
    if (metrics.scale != HaldenScale::small)
        return std::nullopt;
    switch (metrics.weight) {
    case HaldenWeight::ultralight: return MainWeight::ultralight;
    case HaldenWeight::regular: return MainWeight::regular;
    case HaldenWeight::black: return MainWeight::black;
    default: return std::nullopt;
    }
}

bool MetricsConfig::isTemplateWeight(HaldenWeight weight)
{
    // These are the same three weights that `MainWeight::fromMetrics` accepts, but the scale plays
    // no part here. Keep the two lists in step.
    return weight == HaldenWeight::ultralight || weight == HaldenWeight::regular || weight == HaldenWeight::black;
}

} // namespace TessaryShared
