// A symbol's geometry in every weight and scale: a core simple symbol holding
// master glyphs (and interpolating the rest), identified by where it came
// from. Equality and hashing look at the source only, so outlines are cheap
// dictionary keys; only flattened outlines compare glyphs.
#pragma once

#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "platform/geometry/GkPathPtr.h"
#include "platform/support/Uuid.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <typeinfo>
#include <utility>
#include <variant>

namespace TessaryShared {

// The cap height of every symbol path made from a core symbol, at point size 100 (100 * 1443 / 2048).
inline constexpr double symbolCapHeightAt100 = 70.458984375;

class SymbolOutlines {
public:
    struct Configuration {
        HaldenScale scale;
        HaldenWeight weight;

        friend bool operator==(const Configuration &, const Configuration &) = default;
        friend bool operator<(const Configuration &a, const Configuration &b)
        {
            return std::pair(a.scale.rawValue(), a.weight.rawValue()) < std::pair(b.scale.rawValue(), b.weight.rawValue());
        }
    };

    // A flattened glyph: the outline at point size 100 (y down, baseline 0) and its advance there.
    struct Glyph {
        Platform::GkPathPtr path;
        double advance = 0;

        friend bool operator==(const Glyph &a, const Glyph &b)
        {
            return GkPathEqualToPath(a.path.get(), b.path.get()) && a.advance == b.advance;
        }
    };

    // A hashable value of any type; equal when the types and the values are.
    class ErasedKey {
    public:
        template <class T>
            requires std::equality_comparable<T> && requires(const T &t) { std::hash<T>{}(t); }
        explicit ErasedKey(T value) : box_(std::make_shared<Model<T>>(std::move(value))) {}

        template <class T>
        const T *get() const
        {
            return box_->type() == typeid(T) ? &static_cast<const Model<T> &>(*box_).value : nullptr;
        }
        std::size_t hashValue() const { return box_->hash(); }
        friend bool operator==(const ErasedKey &a, const ErasedKey &b) { return a.box_->equals(*b.box_); }

    private:
        struct Base {
            virtual ~Base() = default;
            virtual const std::type_info &type() const = 0;
            virtual bool equals(const Base &other) const = 0;
            virtual std::size_t hash() const = 0;
        };
        template <class T>
        struct Model final : Base {
            explicit Model(T v) : value(std::move(v)) {}
            const std::type_info &type() const override { return typeid(T); }
            bool equals(const Base &other) const override
            {
                return other.type() == typeid(T) && static_cast<const Model &>(other).value == value;
            }
            std::size_t hash() const override { return std::hash<T>{}(value) ^ typeid(T).hash_code(); }
            T value;
        };
        std::shared_ptr<const Base> box_;
    };

    // Where the outlines came from: their identity.
    struct Flattened {
        std::map<Configuration, Glyph> glyphs;
        friend bool operator==(const Flattened &, const Flattened &) = default;
    };
    struct Provider {
        ErasedKey providerID;
        ErasedKey symbol;
        friend bool operator==(const Provider &, const Provider &) = default;
    };
    struct SvgSymbol {
        Platform::Uuid id;
        friend bool operator==(const SvgSymbol &, const SvgSymbol &) = default;
    };
    using Source = std::variant<Flattened, Provider, SvgSymbol>;

    // Empty flattened outlines: no glyphs.
    SymbolOutlines();
    // Flattened from symbol paths, each brought to point size 100 (a path whose
    // size cannot be, from a zero or non-finite size, is left out); a later
    // path of the same scale and weight replaces an earlier one.
    explicit SymbolOutlines(std::span<const SymbolPath> symbolPaths);
    static SymbolOutlines fromProvider(ErasedKey providerID, ErasedKey symbol, VexillaLib::SimpleSymbol vxlSymbol);
    static SymbolOutlines fromSVGSymbol(const Platform::Uuid &id, VexillaLib::SimpleSymbol vxlSymbol);

    // The paths of the three master metrics at 100, small, that the function
    // gives, flattened (those it gives none for are skipped).
    static SymbolOutlines interpolatable(
        const std::function<std::optional<SymbolPath>(const SymbolRenderingMetrics &)> &symbolPathUsing);
    // The same for any renderable symbol.
    template <class Renderable>
        requires requires(const Renderable &s, const SymbolRenderingMetrics &m) {
            { s.symbolPath(m) } -> std::convertible_to<std::optional<SymbolPath>>;
        }
    static SymbolOutlines interpolatable(const Renderable &symbol)
    {
        return interpolatable([&](const SymbolRenderingMetrics &m) -> std::optional<SymbolPath> {
            return symbol.symbolPath(m);
        });
    }

    const Source &source() const { return *source_; }
    const VexillaLib::SimpleSymbol &vxlSymbol() const { return vxlSymbol_; }

    // None when the core symbol can neither give nor interpolate the
    // configuration. The last few made on a thread are remembered for these
    // outlines and their copies, so asking again hands out the same path.
    std::optional<SymbolPath> symbolPath(const SymbolRenderingMetrics &metrics) const;
    // The three small masters at pointSize; none when one is missing, a glyph
    // cannot be made or the masters cannot be interpolated.
    std::optional<SymbolPathStore> interpolatablePathStore(double pointSize) const;

    friend bool operator==(const SymbolOutlines &a, const SymbolOutlines &b);
    std::size_t hashValue() const;

private:
    SymbolOutlines(Source source, VexillaLib::SimpleSymbol vxlSymbol);

    std::shared_ptr<const Source> source_;
    VexillaLib::SimpleSymbol vxlSymbol_;
};

// The path of a core symbol at metrics: its glyph at the configuration (not
// rounded, no scale factor or weight adjustment) flipped to y down, built at
// 100 with cap height 70.458984375 and scaled to the metrics' size. None
// also for a point size that is not finite.
std::optional<SymbolPath> symbolPath(const VexillaLib::SimpleSymbol &symbol, const SymbolRenderingMetrics &metrics);

// A core glyph of a symbol path (flipped to y up, margins from the outline's
// bounds and the advance, no anchors); none when no glyph can be made.
std::optional<VexillaLib::Glyph> vxlGlyph(const SymbolPath &path, double pointSize);

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::SymbolOutlines> {
    std::size_t operator()(const TessaryShared::SymbolOutlines &o) const noexcept { return o.hashValue(); }
};
template <>
struct std::hash<TessaryShared::SymbolOutlines::Configuration> {
    std::size_t operator()(const TessaryShared::SymbolOutlines::Configuration &c) const noexcept
    {
        std::size_t seed = std::hash<TessaryShared::HaldenScale>{}(c.scale);
        TessaryShared::MetricsHashing::combine(seed, std::hash<TessaryShared::HaldenWeight>{}(c.weight));
        return seed;
    }
};
