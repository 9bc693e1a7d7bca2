// Older template versions cannot describe shape-backed or erasing layers, so
// their glyph outlines must carry the monochrome look on their own: shape
// layers become real contours, and the winding fill is checked against what
// the monochrome layers paint.
#pragma once

#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "VexillaLib/templates/Template.h"
#include "VexillaLib/templates/TemplateAnnotation.h"

#include <optional>
#include <unordered_map>
#include <utility>

namespace VexillaLib {

using MonochromeLayerSet = LayerSet<MonochromeInfo>;
using MonochromeLayerSets = std::unordered_map<Symbol::Configuration, MonochromeLayerSet>;

struct FlattenedTemplateSymbol {
    SimpleSymbol symbol;
    Template::Annotation annotation;
};

// The glyph written for a flattened outline: moved so its left edge sits at
// leftMargin (0 without one); no anchors, attachment data or slash; point size
// 100. None for an empty outline or a margin that is not finite.
std::optional<Glyph> flattenedGlyph(const Path &outline, std::optional<double> leftMargin,
                                    std::optional<double> rightMargin);

// Rebuilds outline in place of glyph g, keeping the outline where it was and
// g's advance; stores the result (or removes the representation) in symbol.
void storeFlattenedGlyph(SimpleSymbol &symbol, const Symbol::Configuration &configuration, const Glyph &g,
                         const Path &outline);

// Every layer's outline becomes contours of a new glyph per configuration; the
// annotation is one legacy container per configuration over those contours.
FlattenedTemplateSymbol flattenShapeLayers(const SimpleSymbol &symbol, const LayerTree::Nodes &layers);

// The monochrome set of each configuration. tree: none when the tree's
// monochrome layers cannot be legacy layers; unified: empty without a
// monochrome set; mixed: only configurations whose container has one.
std::optional<MonochromeLayerSets> monochromeLayerSets(const Template::Annotation &annotation);

// Whether the monochrome layers paint point (the whole outline when there are none).
bool monochromeCoverage(GkPoint point, const Glyph &glyph, const MonochromeLayerSet *layerSet);

// Whether outline, filled with the non-zero rule, agrees with the monochrome
// painting of glyph at points just inside and just outside every contour.
bool windingMatchesMonochrome(const Path &outline, const Glyph &glyph, const MonochromeLayerSet *layerSet);
bool windingMatchesMonochrome(const SimpleSymbol &symbol, const SimpleSymbol &paintedSymbol,
                              const MonochromeLayerSets &layerSets);

// Below 4.0: some multicolor or hierarchical layer erases, or the winding fill
// differs from the monochrome painting.
bool needsWindingCorrection(const SimpleSymbol &symbol, const Template::Annotation &annotation,
                            Template::Version version);

// The glyph the flattening works on: continuous configuration, not rounded.
std::optional<Glyph> unroundedGlyph(const SimpleSymbol &symbol, const Symbol::Configuration &configuration);

} // namespace VexillaLib
