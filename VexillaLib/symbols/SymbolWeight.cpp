/*
 * Describes the nine weights by one table row each and interpolates between neighbouring rows for
 * weights that fall in between. Lookups use the enumerator value as row index, and stepping up or
 * down is plus or minus one, so the cases must stay consecutive and in table order. A continuous
 * weight keeps a bare number; it regains a name only when that number equals a table entry
 * exactly.
 */
#include "VexillaLib/symbols/Symbol.h"

#include "platform/support/Numbers.h"

#include <cmath>

namespace VexillaLib {

namespace {

using Weight = Symbol::Weight;

struct WeightRow {
    const char *description;
    const char *lowerName;
    double continuous;
};

constexpr WeightRow weightRows[] = {
    {"Ultralight", "ultralight", -0.8}, {"Thin", "thin", -0.6},         {"Light", "light", -0.4},
    {"Regular", "regular", 0.0},        {"Medium", "medium", 0.23},     {"Semibold", "semibold", 0.3},
    {"Bold", "bold", 0.4},              {"Heavy", "heavy", 0.56},       {"Black", "black", 0.62},
};

constexpr Weight allWeights[] = {Weight::ultralight, Weight::thin,  Weight::light,
                                 Weight::regular,    Weight::medium, Weight::semibold,
                                 Weight::bold,       Weight::heavy,  Weight::black};

const Symbol::ContinuousWeight allContinuousWeights[] = {
    Symbol::ContinuousWeight::ultralight, Symbol::ContinuousWeight::thin,  Symbol::ContinuousWeight::light,
    Symbol::ContinuousWeight::regular,    Symbol::ContinuousWeight::medium, Symbol::ContinuousWeight::semibold,
    Symbol::ContinuousWeight::bold,       Symbol::ContinuousWeight::heavy,  Symbol::ContinuousWeight::black,
};

// Folds ASCII letters only, independent of the locale, so "SemiBold" matches the row semibold;
// spaces are kept and prevent a match.
std::string lowered(std::string_view text)
{
    std::string s(text);
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

std::optional<Weight> Weight::fromRawValue(std::uint64_t rawValue)
{
    if (rawValue > black)
        return std::nullopt;
    return Weight(static_cast<Case>(rawValue));
}

std::optional<Weight> Weight::fromStringLiteral(std::string_view text)
{
    std::string name = lowered(text);
    for (Weight w : allWeights)
        if (name == weightRows[w].lowerName)
            return w;
    return std::nullopt;
}

std::span<const Weight> Weight::allCases() { return allWeights; }

std::string Weight::description() const { return weightRows[value_].description; }

double Weight::continuous() const { return weightRows[value_].continuous; }

std::optional<Weight> Weight::nextAbove() const
{
    if (value_ == black)
        return std::nullopt;
    return Weight(static_cast<Case>(value_ + 1));
}

std::optional<Weight> Weight::nextBelow() const
{
    if (value_ == ultralight)
        return std::nullopt;
    return Weight(static_cast<Case>(value_ - 1));
}

// The case number itself is stored, so renumbering the cases would change the meaning of saved
// data.
Coding::Json Weight::encode() const { return Coding::Json(static_cast<unsigned>(value_)); }

Weight Weight::decode(const Coding::Json &json)
{
    auto raw = Coding::readUnsigned(json, black, "Weight");
    return Weight(static_cast<Case>(raw));
}

// ContinuousWeight

std::span<const Symbol::ContinuousWeight> Symbol::ContinuousWeight::allCases() { return allContinuousWeights; }

// Moves a weight part of the way to the next heavier row, with the adjustment limited to 0..1 as
// the fraction. Regular at 0.5 gives (0.23 - 0) * 0.5 + 0 = 0.115; at 2 it stops at 0.23, medium's
// value.
Symbol::ContinuousWeight::ContinuousWeight(Weight discrete, double adjustment, bool extrapolate)
{
    const double c = discrete.continuous();
    if (adjustment == 0) {
        rawValue = c;
        return;
    }
    double t = 0; // negative and NaN adjustments leave the weight at its table value
    if (adjustment >= 1)
        t = 1;
    else if (adjustment > 0)
        t = adjustment;

    switch (discrete) {
    case Weight::ultralight:
        // The numbers repeat the table's first two rows, so a change there must be made here too.
        rawValue = (-0.6 - (-0.8)) * t + (-0.8);
        break;
    case Weight::black:
        // Black has no heavier row, so the step from heavy to black, 0.06, is used instead.
        // Extrapolating adds it, reaching up to 0.68; otherwise the weight falls back towards
        // heavy's 0.56.
        rawValue = extrapolate ? (0.56 - 0.62) * (-t) + 0.62 : (0.56 - 0.62) * t + 0.62;
        break;
    default: {
        const double n = weightRows[discrete.rawValue() + 1].continuous;
        rawValue = (n - c) * t + c;
        break;
    }
    }
}

std::optional<Symbol::ContinuousWeight> Symbol::ContinuousWeight::fromStringLiteral(std::string_view text)
{
    if (auto w = Weight::fromStringLiteral(text))
        return ContinuousWeight(w->continuous());
    return std::nullopt;
}

std::optional<Weight> Symbol::ContinuousWeight::discrete() const
{
    for (Weight w : allWeights)
        if (w.continuous() == rawValue)
            return w;
    return std::nullopt;
}

std::string Symbol::ContinuousWeight::description() const
{
    // A value between rows has no name and is printed as a number, while 0.23 reads Medium.
    if (auto w = discrete())
        return w->description();
    return Platform::formatDouble(rawValue);
}

Coding::Json Symbol::ContinuousWeight::encode() const
{
    // Stored as an object holding the number, so in-between weights can be kept, unlike the case
    // number of a discrete weight.
    Coding::Json j = Coding::Json::object();
    j["rawValue"] = Coding::number(rawValue);
    return j;
}

Symbol::ContinuousWeight Symbol::ContinuousWeight::decode(const Coding::Json &json)
{
    return ContinuousWeight(Coding::readDouble(Coding::require(json, "rawValue"), "rawValue"));
}

} // namespace VexillaLib
