// Where the draw attachments of a layer tree sit at one moment of a draw
// animation, for one glyph and one rendering mode.
#pragma once

#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/paths/TimedAttachment.h"

#include <optional>
#include <set>
#include <span>
#include <vector>

namespace VexillaLib {

// Per flat layer, the progress values at which its outline must be measured:
// those of the attachments riding on it from the same or a later layer. An
// attachment's progress is that of its draw-attachment data entry.
std::vector<std::set<double>> clipReferenceMap(const LayerTree &tree, SVGRenderingMode mode,
                                               std::span<const AttachmentMetadata> drawAttachmentData);

// Per flat layer, its attachments resolved at the layers' progress values.
// Layers backed by shapes or without an outline resolve nothing, and neither
// do attachments without data or timing. The slices handed on are indexed by
// flat position (empty for layers passed over). Mismatched lengths of progress
// values, reference map and layers give empty lists.
std::vector<std::vector<ResolvedClipStrokeAttachment>>
resolvePathAttachments(const LayerTree &tree, ContourList contours,
                       std::span<const AttachmentMetadata> drawAttachmentData, SVGRenderingMode renderingMode,
                       std::span<const double> progressValues,
                       std::span<const std::vector<AttachmentTiming>> timingInfo, DrawAnimationType animationType,
                       const TimedAttachment::Converter &progressConverter,
                       const std::optional<std::vector<std::set<double>>> &progressMap = std::nullopt);

} // namespace VexillaLib
