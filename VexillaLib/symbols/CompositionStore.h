// The composition table of a symbol font: for every assembled symbol, its
// parts and, per master, how each part is placed.
#pragma once

#include "VexillaLib/paths/Anchor.h"

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace VexillaLib {

struct ComponentDescription {
    std::string name;
    GkAffineTransform transform = GkAffineTransformIdentity;

    // [name, []] for the exact identity, else [name, [a, b, c, d, tx, ty]].
    Coding::Json encode() const;
    static ComponentDescription decode(const Coding::Json &json);

    friend bool operator==(const ComponentDescription &a, const ComponentDescription &b)
    {
        return a.name == b.name && GkAffineTransformEqualToTransform(a.transform, b.transform);
    }
};

// One master's composition: the first component names the base symbol, the
// rest are laid over it.
struct GlyphCompositionEntry {
    CompositionAnchorStore anchors = CompositionAnchorStore::empty;
    std::vector<ComponentDescription> components;
    bool isCompound = false;

    // [anchors, [components], isCompound]
    Coding::Json encode() const;
    static GlyphCompositionEntry decode(const Coding::Json &json);

    friend bool operator==(const GlyphCompositionEntry &, const GlyphCompositionEntry &) = default;
};

struct SymbolCompositionEntry {
    GlyphCompositionEntry ultralight;
    GlyphCompositionEntry regular;
    GlyphCompositionEntry black;

    // Only the regular master decides.
    bool isCompound() const { return regular.isCompound; }

    Coding::Json encode() const;
    static SymbolCompositionEntry decode(const Coding::Json &json);

    friend bool operator==(const SymbolCompositionEntry &, const SymbolCompositionEntry &) = default;
};

struct CompositionStore {
    std::map<std::string, SymbolCompositionEntry> entries;

    CompositionStore() = default;
    // A name given twice is a programming error and stops the process.
    CompositionStore(std::initializer_list<std::pair<std::string, SymbolCompositionEntry>> pairs);

    // The entries object itself: {name: [ultralight, regular, black]}.
    Coding::Json encode() const;
    static CompositionStore decode(const Coding::Json &json);

    friend bool operator==(const CompositionStore &, const CompositionStore &) = default;
};

} // namespace VexillaLib
