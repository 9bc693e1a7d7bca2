// Making glyph outlines of older templates show the monochrome look under the
// non-zero rule: either by turning contours around (when the contours nest
// cleanly), or by replacing them with the flattened outlines of the layers.
#pragma once

#include "VexillaLib/paths/VexillaError.h"
#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/paths/SubpathInfo.h"
#include "VexillaLib/symbols/GlyphContourRelationships.h"
#include "VexillaLib/templates/ShapeFlattening.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace VexillaLib {

// The subpaths of one non-erase layer, with those of every later erase layer
// of the same set (each list ascending).
struct TemplateSubpathSet {
    std::vector<SubpathInfo> paths;
    std::vector<std::vector<SubpathInfo>> erasePaths;

    friend bool operator==(const TemplateSubpathSet &, const TemplateSubpathSet &) = default;
    friend auto operator<=>(const TemplateSubpathSet &, const TemplateSubpathSet &) = default;
};

class TemplateConversionError : public VexillaLib::Error {
public:
    enum class Case { failedMonochromeWindingCorrection };

    explicit TemplateConversionError(Case c) : VexillaLib::Error("Failed monochrome winding correction"), case_(c) {}
    Case errorCase() const { return case_; }

private:
    Case case_;
};

enum class WantedContourState { filled, erased, undecided };

// One set per non-erase layer, in layer order.
template <class Info>
std::vector<TemplateSubpathSet> subpathSets(const LayerSet<Info> &set)
{
    std::vector<TemplateSubpathSet> result;
    for (const auto &layer : set.layers) {
        std::vector<SubpathInfo> sorted(layer.subpaths.begin(), layer.subpaths.end());
        if (layer.info.isErase()) {
            for (TemplateSubpathSet &s : result)
                s.erasePaths.push_back(sorted);
        } else {
            result.push_back({std::move(sorted), {}});
        }
    }
    return result;
}

struct ContainerSubpathSets {
    std::vector<TemplateSubpathSet> monochrome;
    std::vector<TemplateSubpathSet> multicolor;
    std::vector<TemplateSubpathSet> hierarchical;
};
ContainerSubpathSets subpathSets(const LayerSetsContainer &container);

// The orientation contour i must take (true = positive), resolving its parent
// first and reversing contours in place; throws TemplateConversionError when
// the wanted fill cannot be realised by direction alone.
bool resolveOrientation(std::int64_t i, std::vector<Path> &contours, std::map<std::int64_t, bool> &resolved,
                        const std::map<std::int64_t, WantedContourState> &wanted,
                        const Glyph::ContourRelationships &relationships);

// Contours reversed so the winding fill shows the monochrome layers; none
// when some configuration cannot be corrected that way.
std::optional<FlattenedTemplateSymbol> correctingMonochromeWinding(const SimpleSymbol &symbol,
                                                                   const Template::Annotation &annotation);

// The symbol and legacy annotation (unified or mixed) rewritten so that old
// templates show the monochrome look: winding correction when possible,
// otherwise the layers flattened into new contours.
FlattenedTemplateSymbol flattenedForLegacyVersions(const SimpleSymbol &symbol,
                                                   const Template::Annotation &annotation);

} // namespace VexillaLib
