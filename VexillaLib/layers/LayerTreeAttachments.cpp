/*
 * Resolves the draw attachments of a flattened layer tree at given progress values.
 * clipReferenceMap collects, per layer, the progress values of the attachments that ride on it;
 * resolvePathAttachments takes that map, or one handed in, turns each layer's outline into mapped
 * slices and lets TimedAttachment::applying place the attachments. Layers are walked in flat
 * order, because an attachment is measured against its own or an earlier layer, whose slices must
 * exist by then.
 */
#include "VexillaLib/layers/LayerTreeAttachments.h"

#include <algorithm>

namespace VexillaLib {

namespace {

const AttachmentMetadata *dataAt(std::span<const AttachmentMetadata> data, std::int64_t index)
{
    if (index < 0 || static_cast<std::uint64_t>(index) >= data.size())
        return nullptr;
    return &data[static_cast<std::size_t>(index)];
}

// At p = 0.25 an "on" animation yields 0 to 0.25, or 0.75 to 1 in reverse; an "off" animation
// yields the rest of the stroke, 0.25 to 1, or 0 to 0.75 in reverse.
ClosedRange<double> progressRange(double p, DrawAnimationType type)
{
    p = std::clamp(p, 0.0, 1.0); // never an inverted range
    if (type.isOn)
        return type.isReverse ? ClosedRange<double>{1 - p, 1} : ClosedRange<double>{0, p};
    return type.isReverse ? ClosedRange<double>{0, 1 - p} : ClosedRange<double>{p, 1};
}

} // namespace

std::vector<std::set<double>> clipReferenceMap(const LayerTree &tree, SVGRenderingMode mode,
                                               std::span<const AttachmentMetadata> drawAttachmentData)
{
    std::vector<LayerTree::Layer> flat = tree.flatLayers();
    std::vector<std::set<double>> map(flat.size());
    for (std::size_t i = 0; i < flat.size(); ++i) {
        const BaseInfo *info = flat[i].baseInfo(mode);
        if (!info)
            continue;
        // The sets drop duplicates, so two attachments at progress 0.5 on one layer ask for a
        // single measurement.
        for (const ClipStrokeAttachment &a : info->drawAttachments) {
            // Only this layer or an earlier one can be measured in time.
            if (a.attachingLayerIndex < 0 || static_cast<std::uint64_t>(a.attachingLayerIndex) > i)
                continue;
            if (const AttachmentMetadata *data = dataAt(drawAttachmentData, a.metadataIndex))
                map[static_cast<std::size_t>(a.attachingLayerIndex)].insert(double(data->progress));
        }
    }
    return map;
}

std::vector<std::vector<ResolvedClipStrokeAttachment>>
resolvePathAttachments(const LayerTree &tree, ContourList contours,
                       std::span<const AttachmentMetadata> drawAttachmentData, SVGRenderingMode renderingMode,
                       std::span<const double> progressValues,
                       std::span<const std::vector<AttachmentTiming>> timingInfo, DrawAnimationType animationType,
                       const TimedAttachment::Converter &progressConverter,
                       const std::optional<std::vector<std::set<double>>> &progressMap)
{
    std::vector<LayerTree::Layer> flat = tree.flatLayers();
    if (progressValues.size() != flat.size())
        return {};
    // Sized up front, so a layer passed over below keeps its empty list and the result stays
    // aligned with the flat layers.
    std::vector<std::vector<ResolvedClipStrokeAttachment>> result(flat.size());
    std::vector<std::set<double>> references =
        progressMap ? *progressMap : clipReferenceMap(tree, renderingMode, drawAttachmentData);
    if (references.size() != flat.size())
        return result;

    // Indexed by flat position, so that attachments find their layer's slices
    // even when an earlier layer had none.
    std::vector<std::vector<ClipStrokeMappedSlice>> slices;
    slices.reserve(flat.size());
    // Each pass appends exactly one entry to slices, whichever way it leaves, so slices[j] belongs
    // to flat layer j.
    for (std::size_t i = 0; i < flat.size(); ++i) {
        const LayerTree::Layer &layer = flat[i];
        std::optional<Path> outline;
        if (!layer.backing.shapeList())
            outline = layer.resolvedPath(contours);
        if (!outline) {
            slices.emplace_back();
            continue;
        }
        std::vector<double> values(references[i].begin(), references[i].end());
        if (outline->clipStrokeKeyframes().isEmpty())
            slices.emplace_back();
        else
            slices.push_back(mappedSlices(*outline, progressRange(progressValues[i], animationType), values, 0,
                                          Platform::LineCap::round));

        const BaseInfo *info = layer.baseInfo(renderingMode);
        if (!info)
            continue;
        std::vector<TimedAttachment> timed;
        // k counts the layer's attachments and not the kept ones, so dropping one does not shift
        // the timings of the others: if attachment 0 has no data, attachment 1 still takes
        // timingInfo[i][1].
        for (std::size_t k = 0; k < info->drawAttachments.size(); ++k) {
            const ClipStrokeAttachment &a = info->drawAttachments[k];
            const AttachmentMetadata *data = dataAt(drawAttachmentData, a.metadataIndex);
            if (!data || i >= timingInfo.size() || k >= timingInfo[i].size())
                continue;
            timed.push_back(TimedAttachment{a, *data, timingInfo[i][k]});
        }
        // At this point slices holds layers 0 to i, enough for attachments to this layer or an
        // earlier one.
        result[i] = TimedAttachment::applying(timed, progressValues, progressConverter, slices, animationType);
    }
    return result;
}

} // namespace VexillaLib
