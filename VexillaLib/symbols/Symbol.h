// The symbol type and its axes: the nine weights, the scales, configurations
// (a discrete scale and weight) and their continuous points used for
// interpolation.
//
// A Symbol value is a simple symbol (its own master glyphs) or a compound one
// (assembled from other symbols by name); its members live in Symbol.cpp.
#pragma once

#include "VexillaLib/paths/SymbolCoding.h"

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib {

class SimpleSymbol;
class CompoundSymbol;
class SymbolProvider;
class RenderingMode;
struct SymbolDefaults;

// SimpleSymbol::LanguageDirection and SimpleSymbol::Appearance; declared here
// so that Symbol can forward them.
enum class SymbolLanguageDirection { ltr, rtl };
enum class SymbolAppearance { light, dark };

class Symbol {
public:
    class Weight;
    struct ContinuousWeight;
    class Scale;
    struct ContinuousScale;
    struct Configuration;
    struct ContinuousConfiguration;

    enum class Kind { simple, compound };

    // Copies share the payload until one of them changes it.
    Symbol(SimpleSymbol simple);
    Symbol(CompoundSymbol compound);
    Symbol(const Symbol &);
    Symbol(Symbol &&) noexcept;
    Symbol &operator=(const Symbol &);
    Symbol &operator=(Symbol &&) noexcept;
    ~Symbol();

    Kind kind() const;
    // The payload of that kind, or null.
    const SimpleSymbol *simple() const;
    SimpleSymbol *simple();
    const CompoundSymbol *compound() const;
    CompoundSymbol *compound();

    // Forwarded to the payload; setting never changes the kind.
    const std::string &name() const;
    bool hasLanguageDirection() const;
    void setHasLanguageDirection(bool value);
    SymbolLanguageDirection languageDirection() const;
    void setLanguageDirection(SymbolLanguageDirection value);
    SymbolAppearance appearance() const;
    void setAppearance(SymbolAppearance value);
    RenderingMode defaultRenderingMode() const;
    void setDefaultRenderingMode(RenderingMode value);
    const SymbolDefaults &defaults() const;
    void setDefaults(SymbolDefaults value);
    // Reads the defaults, lets modify change them and sets them back.
    template <class F, class Defaults = SymbolDefaults>
    void modifyDefaults(F &&modify)
    {
        Defaults value = defaults();
        modify(value);
        setDefaults(std::move(value));
    }

    // The symbol's entry in a symbol set's contents: "idiom", "filename",
    // "scale", and "language-direction" and "appearances" when they apply.
    nlohmann::json jsonFragment() const;
    // Slash keyframes on the given subpaths of a simple symbol; a compound
    // symbol gets its slash when it is decomposed.
    void synthesizeSlashKeyframes(const std::set<std::int64_t> &subpathIndices);
    bool canInterpolate(const SymbolProvider &provider) const;
    // A simple symbol as it is; a compound one decomposed through the provider.
    SimpleSymbol simpleSymbol(const SymbolProvider &provider) const;

private:
    struct Payload;
    Payload &mutablePayload();

    std::shared_ptr<Payload> payload_;
};

// The enumeration is wrapped in a class so that a weight answers its own
// questions (w.description(), w.continuous()); it converts to its Case, which
// gives switch, equality and ordering by raw value.
class Symbol::Weight {
public:
    enum Case : std::uint8_t { ultralight, thin, light, regular, medium, semibold, bold, heavy, black };

    constexpr Weight(Case c) noexcept : value_(c) {}
    constexpr operator Case() const noexcept { return value_; }

    static std::optional<Weight> fromRawValue(std::uint64_t rawValue);
    // Lower-cased text equal to one of the nine names ("SemiBold" is semibold).
    static std::optional<Weight> fromStringLiteral(std::string_view text);

    static std::span<const Weight> allCases();
    static constexpr Weight min() { return ultralight; }
    static constexpr Weight max() { return black; }

    constexpr std::uint8_t rawValue() const noexcept { return value_; }
    std::string description() const;
    double continuous() const;
    std::optional<Weight> nextAbove() const;
    std::optional<Weight> nextBelow() const;

    Coding::Json encode() const;
    static Weight decode(const Coding::Json &json);

private:
    Case value_;
};

struct Symbol::ContinuousWeight {
    double rawValue = 0;

    static const ContinuousWeight ultralight, thin, light, regular, medium, semibold, bold, heavy, black;
    static const ContinuousWeight minWeight, maxWeight;
    static std::span<const ContinuousWeight> allCases();

    constexpr ContinuousWeight() = default;
    constexpr explicit ContinuousWeight(double raw) : rawValue(raw) {}
    ContinuousWeight(Weight discrete, double adjustment, bool extrapolate);

    static std::optional<ContinuousWeight> fromStringLiteral(std::string_view text);

    std::optional<Weight> discrete() const;
    std::string description() const;

    Coding::Json encode() const;
    static ContinuousWeight decode(const Coding::Json &json);

    friend constexpr bool operator==(ContinuousWeight a, ContinuousWeight b) { return a.rawValue == b.rawValue; }
    friend constexpr std::partial_ordering operator<=>(ContinuousWeight a, ContinuousWeight b)
    {
        return a.rawValue <=> b.rawValue;
    }
};

class Symbol::Scale {
public:
    enum Case : std::uint8_t { mini, small, medium, large };
    class Set;

    constexpr Scale(Case c) noexcept : value_(c) {}
    constexpr operator Case() const noexcept { return value_; }

    static std::optional<Scale> fromRawValue(std::uint64_t rawValue);
    static std::optional<Scale> fromStringLiteral(std::string_view text);

    static std::span<const Scale> allCases();
    // The scales symbols, templates and fonts carry: small, medium, large.
    static std::span<const Scale> publicCases();

    constexpr std::uint8_t rawValue() const noexcept { return value_; }
    std::string description() const;
    // "S", "M", "L"; mini has none and stops the process.
    std::string shortTag() const;
    // The stylistic set selecting the scale in a symbol font: "ss15" small,
    // "ss16" large; mini and medium have none and stop the process.
    std::string featureTag() const;
    double continuous() const;

    Coding::Json encode() const;
    static Scale decode(const Coding::Json &json);

private:
    Case value_;
};

class Symbol::Scale::Set {
public:
    static const Set mini, small, medium, large;
    static const Set publicScales; // small, medium, large
    static const Set internal;     // all four

    constexpr Set() = default;
    constexpr explicit Set(std::uint8_t rawValue) : rawValue_(rawValue) {}
    constexpr explicit Set(Scale scale) : rawValue_(static_cast<std::uint8_t>(1u << scale.rawValue())) {}
    constexpr Set(std::initializer_list<Set> sets)
    {
        for (Set s : sets)
            rawValue_ |= s.rawValue_;
    }

    constexpr std::uint8_t rawValue() const { return rawValue_; }
    constexpr bool isEmpty() const { return rawValue_ == 0; }
    constexpr bool contains(Scale scale) const { return (rawValue_ & Set(scale).rawValue_) != 0; }
    constexpr bool contains(Set other) const { return (rawValue_ & other.rawValue_) == other.rawValue_; }

    constexpr Set unionWith(Set o) const { return Set(rawValue_ | o.rawValue_); }
    constexpr Set intersection(Set o) const { return Set(rawValue_ & o.rawValue_); }
    constexpr Set symmetricDifference(Set o) const { return Set(rawValue_ ^ o.rawValue_); }
    constexpr Set subtracting(Set o) const { return Set(rawValue_ & ~o.rawValue_); }
    constexpr bool isSubsetOf(Set o) const { return (rawValue_ & ~o.rawValue_) == 0; }
    constexpr bool isDisjointWith(Set o) const { return (rawValue_ & o.rawValue_) == 0; }

    // Adds the bits; true when any of them was new.
    bool insert(Set o);
    // Clears the bits; the ones that were present, or none when none was.
    std::optional<Set> remove(Set o);
    // Adds the bits; the ones that were already present, or none.
    std::optional<Set> update(Set o);

    friend constexpr bool operator==(Set, Set) = default;

private:
    std::uint8_t rawValue_ = 0;
};

struct Symbol::ContinuousScale {
    double rawValue = 0;

    static const ContinuousScale xxSmall, xSmall, small, medium, large, xLarge;
    static const ContinuousScale minScale, maxScale;
    static std::span<const ContinuousScale> allCases();

    constexpr ContinuousScale() = default;
    constexpr explicit ContinuousScale(double raw) : rawValue(raw) {}

    // small, medium or large for exactly 1.0, 1.276 or 1.647; none otherwise.
    std::optional<Scale> discrete() const;

    friend constexpr bool operator==(ContinuousScale a, ContinuousScale b) { return a.rawValue == b.rawValue; }
};

struct Symbol::ContinuousConfiguration {
    ContinuousScale scale;
    ContinuousWeight weight;

    constexpr ContinuousConfiguration() = default;
    constexpr ContinuousConfiguration(ContinuousScale s, ContinuousWeight w) : scale(s), weight(w) {}
    // The point of a configuration drawn with a scale factor and a weight
    // adjustment; a mini configuration stops the process.
    ContinuousConfiguration(const Configuration &config, double scaleFactor, double weightAdjustment);

    std::optional<Configuration> discrete() const;

    friend constexpr bool operator==(const ContinuousConfiguration &, const ContinuousConfiguration &) = default;
};

struct Symbol::Configuration {
    Scale scale = Scale::small;
    Weight weight = Weight::regular;

    constexpr Configuration() = default;
    constexpr Configuration(Scale s, Weight w) : scale(s), weight(w) {}

    // "Regular-S", "Black-L"; mini also ends in M.
    std::string description() const;
    // Stops the process for a mini configuration.
    ContinuousConfiguration continuous() const;

    // The 27 configurations of the public scales, scale-major; replaceable.
    static std::vector<Configuration> &publicConfigurations();

    Coding::Json encode() const;
    static Configuration decode(const Coding::Json &json);

    friend constexpr bool operator==(const Configuration &a, const Configuration &b)
    {
        return a.scale.rawValue() == b.scale.rawValue() && a.weight.rawValue() == b.weight.rawValue();
    }
    // Componentwise: below in both scale and weight. Not a total order.
    friend constexpr bool operator<(const Configuration &a, const Configuration &b)
    {
        return a.scale.rawValue() < b.scale.rawValue() && a.weight.rawValue() < b.weight.rawValue();
    }
    friend constexpr bool operator>(const Configuration &a, const Configuration &b) { return b < a; }
    friend constexpr bool operator<=(const Configuration &a, const Configuration &b) { return !(b < a); }
    friend constexpr bool operator>=(const Configuration &a, const Configuration &b) { return !(a < b); }
};

inline constexpr Symbol::Scale::Set Symbol::Scale::Set::mini(std::uint8_t(1));
inline constexpr Symbol::Scale::Set Symbol::Scale::Set::small(std::uint8_t(2));
inline constexpr Symbol::Scale::Set Symbol::Scale::Set::medium(std::uint8_t(4));
inline constexpr Symbol::Scale::Set Symbol::Scale::Set::large(std::uint8_t(8));
inline constexpr Symbol::Scale::Set Symbol::Scale::Set::publicScales(std::uint8_t(14));
inline constexpr Symbol::Scale::Set Symbol::Scale::Set::internal(std::uint8_t(15));

inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::ultralight{-0.8};
inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::thin{-0.6};
inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::light{-0.4};
inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::regular{0.0};
inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::medium{0.23};
inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::semibold{0.3};
inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::bold{0.4};
inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::heavy{0.56};
inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::black{0.62};
inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::minWeight{-0.8};
inline constexpr Symbol::ContinuousWeight Symbol::ContinuousWeight::maxWeight{0.62};

inline constexpr Symbol::ContinuousScale Symbol::ContinuousScale::xxSmall{0.2};
inline constexpr Symbol::ContinuousScale Symbol::ContinuousScale::xSmall{0.5};
inline constexpr Symbol::ContinuousScale Symbol::ContinuousScale::small{1.0};
inline constexpr Symbol::ContinuousScale Symbol::ContinuousScale::medium{1.276};
inline constexpr Symbol::ContinuousScale Symbol::ContinuousScale::large{1.647};
inline constexpr Symbol::ContinuousScale Symbol::ContinuousScale::xLarge{2.0};
inline constexpr Symbol::ContinuousScale Symbol::ContinuousScale::minScale{0.2};
inline constexpr Symbol::ContinuousScale Symbol::ContinuousScale::maxScale{2.0};

} // namespace VexillaLib

template <>
struct std::hash<VexillaLib::Symbol::Weight> {
    std::size_t operator()(VexillaLib::Symbol::Weight w) const noexcept { return w.rawValue(); }
};
template <>
struct std::hash<VexillaLib::Symbol::Scale> {
    std::size_t operator()(VexillaLib::Symbol::Scale s) const noexcept { return s.rawValue(); }
};
template <>
struct std::hash<VexillaLib::Symbol::Configuration> {
    std::size_t operator()(const VexillaLib::Symbol::Configuration &c) const noexcept
    {
        return std::size_t(c.scale.rawValue()) << 8 | c.weight.rawValue();
    }
};
template <>
struct std::hash<VexillaLib::Symbol::ContinuousWeight> {
    std::size_t operator()(VexillaLib::Symbol::ContinuousWeight w) const noexcept
    {
        // +0 and -0 are equal, so they must hash alike.
        return std::hash<double>{}(w.rawValue == 0 ? 0.0 : w.rawValue);
    }
};
template <>
struct std::hash<VexillaLib::Symbol::ContinuousScale> {
    std::size_t operator()(VexillaLib::Symbol::ContinuousScale s) const noexcept
    {
        return std::hash<double>{}(s.rawValue == 0 ? 0.0 : s.rawValue);
    }
};
