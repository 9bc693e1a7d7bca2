// A small synthetic symbol for renderer tests: four unit squares in a row as
// the regular outline at 100 pt, with an annotation given as JSON.
#pragma once

#include "TessaryShared/renderable/RenderableSymbol.h"

#include "platform/geometry/GkPathPtr.h"

#include <memory>
#include <string>
#include <vector>

namespace TessaryShared::Fixtures {

inline SymbolPath squaresPath(int count, const SymbolRenderingMetrics &metrics = SymbolRenderingMetrics())
{
    Platform::GkMutablePathPtr path;
    for (int i = 0; i < count; ++i) {
        const double x = 10.0 * i;
        path.moveTo(x, 0);
        path.lineTo(x + 8, 0);
        path.lineTo(x + 8, -8);
        path.lineTo(x, -8);
        path.close();
    }
    return SymbolPath(metrics, path, 10.0 * count, symbolCapHeightAt100);
}

class TestSymbol final : public RenderableSymbol {
public:
    TestSymbol(SymbolOutlines outlines, std::optional<UnifiedSymbolAnnotation> annotation,
               std::optional<RenderingMode> defaultMode = std::nullopt)
        : outlines_(std::move(outlines)), annotation_(std::move(annotation)), defaultMode_(defaultMode)
    {
    }

    SymbolOutlines outlines() const override { return outlines_; }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return annotation_; }
    std::optional<RenderingMode> defaultRenderingMode() const override { return defaultMode_; }
    std::shared_ptr<DrawCache> drawCache() const override { return cache_; }

private:
    SymbolOutlines outlines_;
    std::optional<UnifiedSymbolAnnotation> annotation_;
    std::optional<RenderingMode> defaultMode_;
    std::shared_ptr<DrawCache> cache_ = std::make_shared<DrawCache>();
};

inline SymbolOutlines squaresOutlines(int count)
{
    const std::vector<SymbolPath> paths{squaresPath(count)};
    return SymbolOutlines(paths);
}

inline UnifiedSymbolAnnotation annotationFromJSON(const std::string &text)
{
    return UnifiedSymbolAnnotation::decode(RenderingInfoJson::parse(text));
}

// Layers back to front over squares 0…3:
// 0: draws; primary; systemRedColor; automatic threshold 68 %.
// 1: draws; tertiary; tintColor at 50 %; automatic threshold 34 %.
// 2: erases in every mode; automatic threshold 0 %.
// 3: draws; secondary; systemGreenColor; no threshold; pulses, motion tags.
inline const char *const annotatedSquaresJSON = R"({
  "layerTree": [
    {"type": "layer", "components": [0], "monochrome": "draw", "hierarchical": 0,
     "multicolor": {"color": "systemRedColor"}, "autovariable": true},
    {"type": "layer", "components": [1], "monochrome": "draw", "hierarchical": 2,
     "multicolor": {"color": "tintColor", "opacity": 50}, "autovariable": true},
    {"type": "layer", "components": [2], "monochrome": "erase", "hierarchical": -1,
     "multicolor": {"color": "erase"}, "autovariable": true},
    {"type": "layer", "components": [3], "monochrome": "draw", "hierarchical": 1,
     "multicolor": {"color": "systemGreenColor"}, "canPulse": true, "tags": ["ring"]}
  ],
  "variableColorOrder": "frontToBack"
})";

inline TestSymbol annotatedSquares(std::optional<RenderingMode> defaultMode = std::nullopt)
{
    return TestSymbol(squaresOutlines(4), annotationFromJSON(annotatedSquaresJSON), defaultMode);
}

} // namespace TessaryShared::Fixtures
