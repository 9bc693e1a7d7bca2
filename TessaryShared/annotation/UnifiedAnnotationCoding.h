// JSON form of the unified annotation: one object with "layerTree" and
// "variableColorOrder" first, then the optional keys, each only when present.
// The same form fills the symbol fonts' annotation table, an object keyed by
// the symbols' scalars in hexadecimal.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"

#include <string>
#include <utility>
#include <vector>

namespace TessaryShared {

namespace UnifiedAnnotationCodingKeys {
inline constexpr RenderingInfoCodingKey layerTree{"layerTree"};
inline constexpr RenderingInfoCodingKey variableColorOrder{"variableColorOrder"};
inline constexpr RenderingInfoCodingKey preferredWiggleDirection{"preferredWiggleDirection"};
inline constexpr RenderingInfoCodingKey customWiggleAngle{"customWiggleAngle"};
inline constexpr RenderingInfoCodingKey preferredRotationDirection{"preferredRotationDirection"};
inline constexpr RenderingInfoCodingKey variableColorGaplessLooping{"variableColorGaplessLooping"};
inline constexpr RenderingInfoCodingKey rotationAnchorPoints{"rotationAnchorPoints"};
inline constexpr RenderingInfoCodingKey defaultVariableRendering{"defaultVariableRendering"};
inline constexpr RenderingInfoCodingKey compatibilityVersion{"compatibilityVersion"};
} // namespace UnifiedAnnotationCodingKeys

// A table of annotations decoded entry by entry: one bad entry costs only
// itself.
struct AnnotationTable {
    struct Failure {
        std::string key;
        std::string message;
    };
    // In the table's order.
    std::vector<std::pair<std::string, UnifiedSymbolAnnotation>> annotations;
    std::vector<Failure> failures;
};

// Throws RenderingInfoCodingError only when the table is not an object.
AnnotationTable decodeAnnotationTable(const RenderingInfoJson &table);

} // namespace TessaryShared
