// A set of flags over an unsigned 32-bit raw value. Bits without a name stay
// set and take part in every operation like the named ones.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace VexillaLib {

// Gives a flag type its set algebra when that type derives from this template and passes itself as
// Derived, so results come back as the concrete type. Combining methods compute a raw value and
// wrap it with make, leaving their operands unchanged, while insert and remove alter rawValue in
// place. The friend operators forward to the named methods.
template <class Derived>
struct OptionSet {
    uint32_t rawValue = 0;

    constexpr OptionSet() = default;
    constexpr explicit OptionSet(uint32_t raw) : rawValue(raw) {}
    // The bitwise OR of the members; an empty list gives 0.
    constexpr OptionSet(std::initializer_list<Derived> members)
    {
        for (const Derived &m : members)
            rawValue |= m.rawValue;
    }

    // Default-constructs and then assigns the bits, so Derived needs a default constructor but
    // need not inherit the one taking a raw value.
    static constexpr Derived make(uint32_t raw)
    {
        Derived d;
        d.rawValue = raw;
        return d;
    }

    constexpr bool isEmpty() const { return rawValue == 0; }
    // Needs all bits of member, not just one: 0b011 contains 0b010 but not 0b110. An empty member
    // is contained in any set.
    constexpr bool contains(Derived member) const { return (rawValue & member.rawValue) == member.rawValue; }
    constexpr Derived unionWith(Derived other) const { return make(rawValue | other.rawValue); }
    constexpr Derived intersection(Derived other) const { return make(rawValue & other.rawValue); }
    constexpr Derived symmetricDifference(Derived other) const { return make(rawValue ^ other.rawValue); }
    constexpr Derived subtracting(Derived other) const { return make(rawValue & ~other.rawValue); }
    constexpr void insert(Derived member) { rawValue |= member.rawValue; }
    constexpr void remove(Derived member) { rawValue &= ~member.rawValue; }
    constexpr bool isSubset(Derived other) const { return (rawValue & ~other.rawValue) == 0; }
    constexpr bool isSuperset(Derived other) const { return (other.rawValue & ~rawValue) == 0; }
    constexpr bool isDisjoint(Derived other) const { return (rawValue & other.rawValue) == 0; }

    friend constexpr Derived operator|(Derived a, Derived b) { return a.unionWith(b); }
    friend constexpr Derived operator&(Derived a, Derived b) { return a.intersection(b); }
    friend constexpr Derived operator^(Derived a, Derived b) { return a.symmetricDifference(b); }
    friend constexpr bool operator==(const Derived &a, const Derived &b) { return a.rawValue == b.rawValue; }
};

} // namespace VexillaLib

// Use it at global scope with the qualified type name, because it specialises a std template. The
// hash reads rawValue alone, just as operator== does, so equal sets hash alike.
#define VEXILLA_OPTION_SET_HASH(Type)                                                   \
    template <>                                                                         \
    struct std::hash<Type> {                                                            \
        size_t operator()(const Type &v) const noexcept { return std::hash<uint32_t>()(v.rawValue); } \
    }
