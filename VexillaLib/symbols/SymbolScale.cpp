/*
 * Maps the discrete scales to names, tags, numbers and JSON, and implements the bit set of scales.
 * The enumerator value doubles as index into the name table and as the stored number, so the order
 * of the cases, the names and saved data depend on each other. Continuous values are plain
 * multipliers, with small at 1.0, and turn back into a case only on an exact match.
 */
#include "VexillaLib/symbols/Symbol.h"

#include "platform/support/Fatal.h"

namespace VexillaLib {

namespace {

using Scale = Symbol::Scale;

constexpr Scale allScales[] = {Scale::mini, Scale::small, Scale::medium, Scale::large};
constexpr Scale publicScales[] = {Scale::small, Scale::medium, Scale::large};

const Symbol::ContinuousScale allContinuousScales[] = {
    Symbol::ContinuousScale::xxSmall, Symbol::ContinuousScale::xSmall, Symbol::ContinuousScale::small,
    Symbol::ContinuousScale::medium,  Symbol::ContinuousScale::large,  Symbol::ContinuousScale::xLarge,
};

constexpr const char *scaleNames[] = {"mini", "small", "medium", "large"};

} // namespace

std::optional<Scale> Scale::fromRawValue(std::uint64_t rawValue)
{
    // Checked on the full 64-bit value before the cast, so a huge number cannot wrap round to a
    // valid case.
    if (rawValue > large)
        return std::nullopt;
    return Scale(static_cast<Case>(rawValue));
}

std::optional<Scale> Scale::fromStringLiteral(std::string_view text)
{
    std::string name(text);
    for (char &c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (Scale s : allScales)
        if (name == scaleNames[s])
            return s;
    return std::nullopt;
}

std::span<const Scale> Scale::allCases() { return allScales; }
std::span<const Scale> Scale::publicCases() { return publicScales; }

std::string Scale::description() const { return scaleNames[value_]; }

std::string Scale::shortTag() const
{
    switch (value_) {
    case small: return "S";
    case medium: return "M";
    case large: return "L";
    case mini: break;
    }
    TESSARY_FATAL("Fatal error");
}

std::string Scale::featureTag() const
{
    switch (value_) {
    case small: return "ss15";
    case large: return "ss16";
    case mini:
    case medium: break;
    }
    const std::string message = "no known feature for " + description();
    TESSARY_FATAL(message.c_str());
}

double Scale::continuous() const
{
    switch (value_) {
    // Mini shares the factor of small, and discrete() maps 1.0 to small, so mini does not survive
    // a round trip.
    case mini:
    case small: return 1.0;
    case medium: return 1.276;
    case large: return 1.647;
    }
    return 1.0;
}

Coding::Json Scale::encode() const { return Coding::Json(static_cast<unsigned>(value_)); }

Scale Scale::decode(const Coding::Json &json)
{
    auto raw = Coding::readUnsigned(json, large, "Scale");
    // Mini decodes to nothing usable: every continuous use of it stops the
    // process, so stored data must not bring it in.
    if (raw == mini)
        throw SymbolDecodingError::dataCorrupted("Scale 0 (mini) is not supported");
    return Scale(static_cast<Case>(raw));
}

// Scale::Set

bool Scale::Set::insert(Set o)
{
    // Taken before the merge, which would hide what is new. With 0010 held, inserting 0110 returns
    // true; inserting it again returns false.
    const bool added = (o.rawValue_ & ~rawValue_) != 0;
    rawValue_ |= o.rawValue_;
    return added;
}

std::optional<Scale::Set> Scale::Set::remove(Set o)
{
    // Holds just the overlap: removing 1100 from 0110 returns 0100 and leaves 0010. With no
    // overlap the set stays as it was.
    const std::uint8_t present = rawValue_ & o.rawValue_;
    rawValue_ &= static_cast<std::uint8_t>(~o.rawValue_);
    if (present == 0)
        return std::nullopt;
    return Set(present);
}

std::optional<Scale::Set> Scale::Set::update(Set o)
{
    // Keeps the members held before the merge, not the ones added: 0010 updated with 0110 returns
    // 0010 and becomes 0110.
    const std::uint8_t present = rawValue_ & o.rawValue_;
    rawValue_ |= o.rawValue_;
    if (present == 0)
        return std::nullopt;
    return Set(present);
}

// ContinuousScale

std::span<const Symbol::ContinuousScale> Symbol::ContinuousScale::allCases() { return allContinuousScales; }

std::optional<Scale> Symbol::ContinuousScale::discrete() const
{
    // These literals must equal the ones in continuous(), since the comparison has no tolerance.
    if (rawValue == 1.0)
        return Scale::small;
    if (rawValue == 1.276)
        return Scale::medium;
    if (rawValue == 1.647)
        return Scale::large;
    return std::nullopt;
}

} // namespace VexillaLib
