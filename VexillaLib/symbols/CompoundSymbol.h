// Compound symbols: a base symbol with parts laid over it, every one fetched by
// name through a symbol provider. Drawing one means decomposing it into a
// simple symbol.
#pragma once

#include "VexillaLib/symbols/SimpleSymbol.h"
#include "VexillaLib/symbols/Symbol.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace VexillaLib {

// Where symbols are fetched by name.
class SymbolProvider {
public:
    virtual ~SymbolProvider() = default;
    virtual bool canInterpolate(const std::string &name) const = 0;
    virtual bool canAnnotate(const std::string &name) const = 0;
    // None for a name the provider does not hold.
    virtual std::optional<Symbol> getSymbol(const std::string &name) const = 0;
};

class CompoundSymbol {
public:
    // The placement of a part in the three masters.
    struct ComponentTransform {
        GkAffineTransform ultralight;
        GkAffineTransform regular;
        GkAffineTransform black;

        // Identity in every master.
        ComponentTransform() : ComponentTransform(GkAffineTransformIdentity, GkAffineTransformIdentity, GkAffineTransformIdentity) {}
        ComponentTransform(GkAffineTransform ultralight_, GkAffineTransform regular_, GkAffineTransform black_)
            : ultralight(ultralight_), regular(regular_), black(black_)
        {
        }

        // Each of the six numbers mixed with the configuration's computed
        // scalars: R + light * (U - R) + bold * (B - R).
        GkAffineTransform transform(const Symbol::Configuration &config) const;

        friend bool operator==(const ComponentTransform &a, const ComponentTransform &b);
    };

    struct Component {
        // The named symbol's outline, placed per master.
        struct Generic {
            std::string name;
            ComponentTransform transform;
        };
        // The named symbol's glyph, its attachment anchor on the base's matching anchor.
        struct Badge {
            std::string name;
        };
        // Drawn exactly like a generic part.
        struct Enclosed {
            std::string name;
            ComponentTransform transform;
        };
        // A slash across the base, along its slash guide or the diagonal of its bounds.
        struct Slash {};

        std::variant<Generic, Badge, Enclosed, Slash> value;

        static Component generic(std::string name, ComponentTransform transform)
        {
            return {Generic{std::move(name), transform}};
        }
        static Component badge(std::string name) { return {Badge{std::move(name)}}; }
        static Component enclosed(std::string name, ComponentTransform transform)
        {
            return {Enclosed{std::move(name), transform}};
        }
        static Component slash() { return {Slash{}}; }

        // The symbol the part draws; null for a slash.
        const std::string *name() const;
    };

    explicit CompoundSymbol(std::string name_) : name(std::move(name_)) {}

    std::string name;
    std::optional<std::string> base;
    std::vector<Component> children;
    bool hasLanguageDirection = false;
    SimpleSymbol::LanguageDirection languageDirection = SimpleSymbol::LanguageDirection::ltr;
    SimpleSymbol::Appearance appearance = SimpleSymbol::Appearance::light;
    RenderingMode defaultRenderingMode = RenderingMode::monochrome;
    SymbolDefaults defaults;
    SimpleSymbol::InterpolationScalars scheme = SimpleSymbol::InterpolationScalars::computed;

    // Whether the provider can interpolate (annotate) the base and every named part.
    bool canInterpolate(const SymbolProvider &provider) const;
    bool canAnnotate(const SymbolProvider &provider) const;

    // For every configuration, the base glyph with each part laid over what
    // the parts before it made. A base or part that leads back to a compound
    // symbol still being decomposed counts as unknown, so cycles end.
    SimpleSymbol decomposed(const SymbolProvider &provider) const;

    // The translations that put the component's attachment anchor on the base's
    // matching anchor in the three masters; none when a glyph or anchor is missing.
    static std::optional<ComponentTransform> anchoredComponentTransform(const Symbol &base, const Symbol &component,
                                                                        const SymbolProvider &provider);

private:
    // The compound symbols a decomposition is inside of.
    struct Decomposition;
    SimpleSymbol decomposed(const SymbolProvider &provider, Decomposition &progress) const;
    // The simple form of a fetched symbol; none for a name the provider does
    // not hold and for a compound symbol that would close a cycle.
    static std::optional<SimpleSymbol> fetch(const SymbolProvider &provider, const std::string &name,
                                             Decomposition &progress);
};

} // namespace VexillaLib

template <>
struct std::hash<VexillaLib::CompoundSymbol::ComponentTransform> {
    std::size_t operator()(const VexillaLib::CompoundSymbol::ComponentTransform &t) const noexcept;
};
