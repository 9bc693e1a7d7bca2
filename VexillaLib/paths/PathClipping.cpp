/*
 * Feeds a path and one of its keyframe sets to the stroke engine and turns the answer into a Path,
 * a length or a list of slices. Each of the three engine users filters the keyframes with
 * usableSet and reduces the outline with closedSubpathsOnly first. Clipping and length estimation
 * also sort the keyframes with clipOrdered, while clipStrokeMap passes them in store order.
 * Clipping needs two engine calls in sequence, a join and then a clip, on the same keyframe
 * buffer.
 */
#include "VexillaLib/paths/PathClipping.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace VexillaLib {

namespace {

using Keyframe = Path::RawClipStrokeKeyframe;
using Set = Path::ClipStrokeKeyframeStore::Set;

// The chosen set, only keyframes the engine can take; an unknown set is empty.
Set usableSet(const Path::ClipStrokeKeyframeStore &store, int64_t index)
{
    // Valid indexes run from 0 to count() - 1: with two sets, both -1 and 2 give an empty set, not
    // an error.
    if (index < 0 || static_cast<uint64_t>(index) >= store.count())
        return {};
    // Malformed keyframes are dropped singly and the rest keep their store order, so the result
    // can be shorter than the stored set or empty.
    Set set;
    for (const Keyframe &k : store[static_cast<size_t>(index)])
        if (k.isWellFormed())
            set.push_back(k);
    return set;
}

int32_t engineCap(Platform::LineCap cap) { return static_cast<int32_t>(cap); }

} // namespace

std::vector<Keyframe> clipOrdered(std::span<const Keyframe> keyframes)
{
    // Each subpath's keyframes all simple or all compound, so the order below is a strict weak order.
    Set set = Path::ClipStrokeKeyframeStore::normalizedSet(Set(keyframes.begin(), keyframes.end()));
    // Compound keyframes of one subpath compare equal both ways, so only the stability of the sort
    // keeps their given order. Simple ones on subpath 1 with progress 0.7 and 0.2 come out as 0.2,
    // 0.7, behind everything on subpath 0.
    std::stable_sort(set.begin(), set.end(), [](const Keyframe &x, const Keyframe &y) {
        int64_t sx = x.distance0.subpathIndex(), sy = y.distance0.subpathIndex();
        // Testing x alone is enough, since after normalizedSet two keyframes of one subpath are of
        // the same kind.
        if (!x.isCompound() && sx == sy)
            return x.progress < y.progress;
        return sx < sy;
    });
    return set;
}

// Gathers elements in run and moves them to kept when a close arrives, so a run that never closes
// is lost. M L L Z M L M L Z becomes M L L Z M L Z, and M L Z L Z becomes M L Z M L Z with the
// added move going to the first start point.
Platform::GkPathPtr closedSubpathsOnly(GkPathRef path)
{
    // Holds its own copy of the points, so elements can be replayed after the walk has ended.
    struct Element {
        GkPathElementType type;
        GkPoint points[3];
    };
    std::vector<Element> kept;
    std::vector<Element> run; // elements since the last close
    bool changed = false;
    bool afterClose = false;
    GkPoint start{0, 0};
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        Element element{e.type, {}};
        std::copy_n(e.points, Platform::pointCount(e.type), element.points);
        switch (e.type) {
        case kGkPathElementMoveToPoint: {
            // A run of bare moves draws nothing, so dropping it does not by itself force a
            // rebuild.
            bool open = std::any_of(run.begin(), run.end(),
                                    [](const Element &r) { return r.type != kGkPathElementMoveToPoint; });
            changed = changed || open;
            run.clear();
            run.push_back(element);
            // A close leaves start alone, so several subpaths drawn without a move of their own
            // all begin at the last explicit move.
            start = e.points[0];
            afterClose = false;
            return;
        }
        case kGkPathElementCloseSubpath:
            // A second close in a row forms a run of its own and is kept, so the number of closes
            // stays that of the input.
            run.push_back(element);
            kept.insert(kept.end(), run.begin(), run.end());
            run.clear();
            afterClose = true;
            return;
        default:
            if (afterClose) {
                // After a close the subpath goes on from its start; the engine's walk needs the move.
                run.push_back({kGkPathElementMoveToPoint, {start}});
                changed = true;
                afterClose = false;
            }
            run.push_back(element);
            return;
        }
    });
    // No later move judges the last run, so a trailing contour left open is detected here.
    changed = changed || std::any_of(run.begin(), run.end(), [](const Element &r) {
                  return r.type != kGkPathElementMoveToPoint;
              });
    if (!changed)
        return Platform::GkPathPtr::retain(path);
    // If the path draws something but never closes, kept is empty here and the result is an empty
    // path.
    Platform::GkMutablePathPtr result;
    for (const Element &e : kept) {
        const GkPoint *p = e.points;
        switch (e.type) {
        case kGkPathElementMoveToPoint: result.moveTo(p[0].x, p[0].y); break;
        case kGkPathElementAddLineToPoint: result.lineTo(p[0].x, p[0].y); break;
        case kGkPathElementAddQuadCurveToPoint: result.quadTo(p[0].x, p[0].y, p[1].x, p[1].y); break;
        case kGkPathElementAddCurveToPoint: result.cubicTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
        case kGkPathElementCloseSubpath: result.close(); break;
        }
    }
    return Platform::GkPathPtr::adopt(result.release());
}

// When either engine call yields nothing, the input path comes back with its keyframes; on success
// the result has an empty store.
Path clipped(const Path &path, double progress, int64_t keyframeSetIndex, Platform::LineCap linecap, bool masked,
             Path::RawClipStrokeFlags flags)
{
    const Path::ClipStrokeKeyframeStore &store = path.clipStrokeKeyframes();
    if (store.isEmpty())
        return path;
    std::vector<Keyframe> records = clipOrdered(usableSet(store, keyframeSetIndex));
    uint64_t count = records.size();
    Platform::GkPathPtr outline = closedSubpathsOnly(path.path());
    // engineKeyframes points into records, so records must neither be resized nor go out of scope
    // before the second engine call.
    GkPathClipStrokeKeyframe *engineKeyframes = PathTypes::engineRecords(records.data());
    // The count is passed by address and may be changed by the join, so the clip call must use the
    // same variable, not records.size().
    Platform::GkPathPtr joined = Platform::GkPathPtr::adopt(
        GkPathCreateJoinedStrokePath(outline.get(), engineKeyframes, &count, engineCap(linecap), flags.rawValue));
    if (!joined)
        return path;
    Platform::GkPathPtr result = Platform::GkPathPtr::adopt(GkPathCreateClippedStrokePath(
        joined.get(), engineKeyframes, count, engineCap(linecap), flags.rawValue, progress));
    if (!result)
        return path;
    // The mask is the path as given, not the reduced outline, so subpaths that were never closed
    // still take part in it.
    if (masked)
        result = Platform::intersection(result.get(), path.path());
    return Path::from(result.get(), Path::ClipStrokeKeyframeStore());
}

// The count check makes index 0 valid. If the only set holds nothing but malformed keyframes, the
// engine is still asked, with zero records.
double estimatedClipStrokeLength(const Path &path)
{
    const Path::ClipStrokeKeyframeStore &store = path.clipStrokeKeyframes();
    if (store.count() != 1)
        return 0;
    std::vector<Keyframe> records = clipOrdered(usableSet(store, 0));
    Platform::GkPathPtr outline = closedSubpathsOnly(path.path());
    return GkPathMeasureClippedStrokePath(0, outline.get(), PathTypes::engineRecords(records.data()), records.size());
}

std::vector<ClipStrokeMappedSlice> mappedSlices(const Path &path, ClosedRange<double> range,
                                                std::span<const double> values, int64_t keyframeSetIndex,
                                                Platform::LineCap linecap)
{
    return clipStrokeMap(path.path(), path.clipStrokeKeyframes(), keyframeSetIndex, values, range, linecap);
}

std::vector<ClipStrokeMappedSlice> clipStrokeMap(GkPathRef path, const Path::ClipStrokeKeyframeStore &store,
                                                 int64_t keyframeSet, std::span<const double> values,
                                                 ClosedRange<double> range, Platform::LineCap linecap)
{
    if (store.isEmpty())
        return {};
    Set records = usableSet(store, keyframeSet);
    // The map cannot follow a corner split; such ties are mapped as plain ties.
    for (Keyframe &k : records)
        k.flags.remove(Path::RawClipStrokeKeyframeFlags::corner);
    // The engine takes floats, so a slice's progress may differ slightly from the double asked
    // for.
    std::vector<float> floats(values.begin(), values.end());
    Platform::GkPathPtr outline = closedSubpathsOnly(path);
    uint64_t count = 0;
    GkPathClipStrokeMapping *block =
        GkPathCreateClipStrokeMap(outline.get(), PathTypes::engineRecords(records.data()), records.size(),
                                  engineCap(linecap), floats.data(), floats.size(), range.lowerBound,
                                  range.upperBound, &count);
    std::vector<ClipStrokeMappedSlice> slices;
    if (block) {
        ClosedRange<float> clippedProgress{static_cast<float>(range.lowerBound), static_cast<float>(range.upperBound)};
        slices.reserve(count);
        for (uint64_t i = 0; i < count; ++i) {
            const GkPathClipStrokeMapping &m = block[i];
            // Each slice carries the whole requested range as clippedProgress; its own position is
            // in progress.
            slices.emplace_back(m.subpath_index, m.value, clippedProgress, Gk::Point(m.center), m.transform);
        }
    }
    // Freed whatever the count: an empty answer must not leave a block behind.
    std::free(block);
    return slices;
}

} // namespace VexillaLib
