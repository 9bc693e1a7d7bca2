// Layer changes that the derived-symbol constructors and the generators of
// derived annotations share: renumbering a base symbol's subpaths behind the
// parts placed before it, the layer info a base symbol takes inside a derived
// symbol, and tags added to a whole subtree.
#pragma once

#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/renderinginfo/ColorName.h"

#include <cstdint>
#include <string>

namespace TessaryShared {

// Derived symbols are built, and their parts measured, at 100 points.
inline constexpr double derivedSymbolPointSize = 100;

// Fixed node ids of derived annotations: the node that takes a base symbol's
// top-level nodes, the base symbol's subtree inside the derived annotation,
// and the prefix of every id copied from the base.
namespace DerivedSymbolIDs {
inline constexpr const char *encapsulatedSymbol = "encapsulated-symbol";
inline constexpr const char *enclosedShape = "enclosed-shape";
inline constexpr const char *enclosedPrefix = "__enclosed-";
} // namespace DerivedSymbolIDs

// Every subpath index of every layer at or below the node raised by the
// offset; indices that would overflow are dropped.
void offsetSubpathIndices(UnifiedSymbolAnnotation &annotation, const std::string &fromID, std::int64_t offset);

// A base symbol's layer inside a derived symbol: a drawing layer takes the
// multicolour colour at 100 % and the secondary level, an erasing layer
// erases in multicolour and hierarchical rendering too, a layer outside the
// monochrome rendering stays out of those two; none of them pulses.
void refineAsDerivedBase(UnifiedLayerInfo &info, const ColorName &multicolor);

// The layer of a symbol's own subpaths next to a slash or a badge found in its
// outline: drawn, "tintColor" at 100 %, secondary; no tags, draw guides,
// gradient or flags. Built once.
const UnifiedLayerInfo &baseSymbolLayerInfo();

// Appends the tag to every layer and shape group at or below the node, even
// where it is present already.
void appendTag(UnifiedSymbolAnnotation &annotation, const std::string &id, const std::string &tag);

} // namespace TessaryShared
