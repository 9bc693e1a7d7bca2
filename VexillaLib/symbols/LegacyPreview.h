// For annotations held as legacy per-mode sets: the order in which a glyph's
// contours are written, and the flat preview colour of each contour.
//
// Both need two relationships between the glyph's contours for an order: the
// target of a contour (the contour it is cut out of) and its occludees (the
// contours overlapping it that come earlier in the order). The glyph model
// computes them; callers pass a function giving them for an order.
#pragma once

#include "VexillaLib/layers/LayerClass.h"
#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/layers/LayerTree.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace VexillaLib {

class Glyph;

struct ContourOrderRelations {
    std::map<intptr_t, intptr_t> targets;
    std::map<intptr_t, std::set<intptr_t>> occludees;
};
// No function means no contour has a target or an occludee.
using ContourRelationsForOrder = std::function<ContourOrderRelations(std::span<const intptr_t> order)>;

// A permutation of the contour indices: contours of no layer first (highest
// first), then the layers of the preferred mode's set in order, each largest
// contour first, then contours styled alike pulled together where overlaps allow.
std::vector<intptr_t> previewCompatibleContourOrder(const LayerSetsContainer &sets, ContourList contours,
                                                    const ContourRelationsForOrder &relations);

// One coloured path of the preview replay.
struct PreviewablePath {
    intptr_t index = 0; // creation order within one computation
    std::string backgroundColor;
    std::string foregroundColor;
    int opacity = 100;
    bool hasClearBehind = false;
    bool isKnockout = false;

    const std::string &hexValue() const { return foregroundColor; }
    friend bool operator==(const PreviewablePath &, const PreviewablePath &) = default;
};

// The preview class of every contour for the preferred mode's set (multicolor,
// then hierarchical, then monochrome); none when the container holds no set.
// Contours no layer names are hidden.
std::optional<std::map<intptr_t, LayerPreviewClass>> previewClasses(const LayerSetsContainer &sets,
                                                                     ContourList contours,
                                                                     std::span<const intptr_t> order,
                                                                     const ContourRelationsForOrder &relations);

// The same for a glyph, with the relationships of its contours as the glyph
// model analyses them.
ContourRelationsForOrder contourRelations(const Glyph &glyph);
std::vector<intptr_t> previewCompatibleContourOrder(const LayerSetsContainer &sets, const Glyph &glyph);
std::optional<std::map<intptr_t, LayerPreviewClass>> previewClasses(const LayerSetsContainer &sets, const Glyph &glyph,
                                                                     std::span<const intptr_t> order);

} // namespace VexillaLib
