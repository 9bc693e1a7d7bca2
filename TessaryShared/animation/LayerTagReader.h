// What the layer tags of one rendering say about how the symbol was built:
// the name every layer shares, the layers of a base symbol, of a badge, of a
// slash and of each enclosure, and whether any layer has draw guides. The
// derived-symbol constructors tag their layers this way; two readers compared
// tell whether one symbol can morph into the other.
#pragma once

#include "TessaryShared/generators/Enclosure.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace TessaryShared {

// Positions in a rendering's layer list (drawing order).
using LayerIndexSet = std::set<std::size_t>;

struct LayerTagReader {
    static constexpr std::string_view badgeMarkerTag = "_badge";
    static constexpr std::string_view slashMarkerTag = "_slash";

    // An enclosure found in the tags, filled or outlined. Ordered by the
    // enclosure table (enclosures outside it after the known ones, by name),
    // outlined before filled, so the first of several is always the same one.
    struct TaggedEnclosure {
        Enclosure enclosure;
        bool isFilled = false;

        friend bool operator==(const TaggedEnclosure &, const TaggedEnclosure &) = default;
        friend bool operator<(const TaggedEnclosure &a, const TaggedEnclosure &b);
    };
    using EnclosureTags = std::map<TaggedEnclosure, LayerIndexSet>;

    std::optional<std::string> wholeSymbolTag;
    std::optional<std::string> baseSymbolTag;
    std::optional<LayerIndexSet> baseLayerIndices;
    std::optional<LayerIndexSet> badgeLayerIndices;
    std::optional<std::string> badgeType;
    std::optional<LayerIndexSet> slashLayerIndices;
    EnclosureTags enclosureTags;
    bool hasDrawPath = false;

    LayerTagReader() = default;
    // Never fails: what the tags do not tell stays absent or empty.
    explicit LayerTagReader(const SymbolRenderingInfo &renderingInfo);

    bool isBadged() const { return badgeLayerIndices && badgeType; }
    bool isSlashed() const { return slashLayerIndices.has_value(); }

    // The one tag every layer carries (enclosure markers aside); a filled
    // symbol's layers carry the outlined name and the ".fill" name, which
    // gives the latter. None without layers or without a single such tag.
    static std::optional<std::string> wholeSymbolTagOf(const SymbolRenderingInfo *renderingInfo);
    // The layers of each enclosure: those carrying an enclosure marker whose
    // other tags, apart from the whole-symbol tag, name the enclosure (the
    // whole-symbol tag names it when nothing else is left).
    static EnclosureTags enclosureTagsOf(const SymbolRenderingInfo &renderingInfo, const std::string &wholeSymbolTag);
};

} // namespace TessaryShared
