// The exported entries of the stroke engine. Each builds its stage as a
// consumer, walks the path into it once and hands the result back under the
// create rule. Checks that caller data can break (keyframe values, ordering,
// flags the map cannot handle) answer as if nothing had been asked: the
// unclipped path, the unjoined path, no estimate, no records.
#include "VexillaLib/paths/stroke/GkPathClipStroke.h"
#include "VexillaLib/paths/stroke/ClipStroke.h"
#include "VexillaLib/paths/stroke/EngineCheck.h"
#include "VexillaLib/paths/stroke/JoinStroke.h"
#include "VexillaLib/paths/stroke/MapStroke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>

using namespace Qv::Path;

namespace {

constexpr const char *kSource = "GkPathClipStroke";

// Callers hand keyframes over as a plain array, and the join entry copies them back byte for byte,
// so the size has to stay fixed.
static_assert(sizeof(GkPathClipStrokeKeyframe) == 16);

// A distance names a subpath only when its floor is a representable index.
bool is_distance(float d)
{
    // For example 2.25 passes and names a point a quarter of the way along subpath 2, while -0.5,
    // NaN and infinity fail. The upper limit is exclusive.
    return std::isfinite(d) && d >= 0 && d < 9.2233720368547758e18f;
}

bool keyframes_are_valid(const GkPathClipStrokeKeyframe *keyframes, uint64_t count)
{
    // An empty list is valid whatever the pointer is; a null pointer fails only when keyframes are
    // claimed.
    if (count == 0)
        return true;
    if (!keyframes)
        return false;
    // Each keyframe is judged alone. Order between keyframes is not tested here;
    // JoinStroke::closepath checks it while walking the path.
    return std::all_of(keyframes, keyframes + count, [](const GkPathClipStrokeKeyframe &k) {
        return std::isfinite(k.progress) && is_distance(k.distance0) && is_distance(k.distance1);
    });
}

// Borrows the caller's array without copying, so the array must outlive the stage that reads it.
// With a count of zero the pointer is never used.
std::span<const GkPathClipStrokeKeyframe> view(const GkPathClipStrokeKeyframe *keyframes, uint64_t count)
{
    return count ? std::span<const GkPathClipStrokeKeyframe>(keyframes, count)
                 : std::span<const GkPathClipStrokeKeyframe>();
}

} // namespace

// A null path gives null. Any other path gives a new mutable path owned by the caller, also when a
// check throws.
extern "C" GkMutablePathRef GkPathCreateClippedStrokePath(GkPathRef path, const GkPathClipStrokeKeyframe *keyframes,
                                                          uint64_t count, GkPathClipStrokeLineCap lineCap,
                                                          GkPathClipStrokeFlags flags, double progress)
{
    if (!path)
        return nullptr;
    GkMutablePathRef result = GkPathCreateMutable();
    try {
        QV_PATH_CHECK(keyframes_are_valid(keyframes, count), "GkPathCreateClippedStrokePath", kSource);
        // Tested after narrowing, because a finite double can still be too large for a float.
        auto p = static_cast<float>(progress);
        QV_PATH_CHECK(std::isfinite(p), "GkPathCreateClippedStrokePath", kSource);
        // Start and end bound the part of the stroke to keep: progress 0.3 keeps 0 to 0.3, and
        // with the inverse flag 0.3 to 1.
        float start = 0, end = p;
        if (flags & kInverse) {
            start = p;
            end = 1;
        }
        Accumulator accumulator(result);
        ClipStroke::Transform transform(accumulator, flags, start, end, static_cast<LineCap>(lineCap),
                                        view(keyframes, count));
        apply_path(path, transform);
        transform.endpath();
        return result;
    } catch (const CheckFailure &) {
        // A check can fail midway through the walk, when the accumulator may already have written
        // to the result. The partial path is dropped and a fresh copy of the input returned.
        GkPathRelease(result);
        return GkPathCreateMutableCopy(path);
    }
}

// The returned path is either new or the input retained once more, so the caller releases it the
// same way in both cases. On a successful join the keyframe array and count are rewritten in place
// to match the new outline.
extern "C" GkPathRef GkPathCreateJoinedStrokePath(GkPathRef path, GkPathClipStrokeKeyframe *keyframes,
                                                  uint64_t *count, GkPathClipStrokeLineCap lineCap,
                                                  GkPathClipStrokeFlags flags)
{
    if (!path)
        return nullptr;
    if (!count || *count == 0)
        return GkPathRetain(path);
    GkMutablePathRef result = nullptr;
    try {
        QV_PATH_CHECK(keyframes_are_valid(keyframes, *count), "GkPathCreateJoinedStrokePath", kSource);
        // Built without an output at first, since the constructor finds the joins from the
        // keyframes alone. When there are none, the input goes back without a walk or an
        // allocation, and the keyframes and count stay as given.
        JoinStroke join(nullptr, flags, static_cast<LineCap>(lineCap), view(keyframes, *count));
        if (join.joins().empty())
            return GkPathRetain(path);
        result = GkPathCreateMutable();
        Accumulator accumulator(result);
        join.set_output(&accumulator);
        apply_path(path, join);
        join.endpath();
        const auto &new_keyframes = join.new_keyframes();
        // Every input keyframe yields at most one output keyframe, so the list fits the caller's
        // array; the check guards the copy. The copy has to come after endpath, because the join
        // reads that same array through its view until then.
        QV_PATH_CHECK(new_keyframes.size() <= *count, "GkPathCreateJoinedStrokePath", kSource);
        if (!new_keyframes.empty())
            std::memcpy(keyframes, new_keyframes.data(), new_keyframes.size() * sizeof(GkPathClipStrokeKeyframe));
        *count = new_keyframes.size();
        return result;
    } catch (const CheckFailure &) {
        // Keyframes and count are written only on success, so they are as given.
        GkPathRelease(result);
        return GkPathRetain(path);
    }
}

extern "C" double GkPathMeasureClippedStrokePath(uint32_t mode, GkPathRef path,
                                                 const GkPathClipStrokeKeyframe *keyframes, uint64_t count)
{
    if (!path)
        return 0;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    try {
        QV_PATH_CHECK(keyframes_are_valid(keyframes, count), "GkPathMeasureClippedStrokePath", kSource);
        ClipStroke::LengthEstimator estimator(view(keyframes, count));
        apply_path(path, estimator);
        estimator.endpath();
        // Mode 0 is the only one with an answer; any other gives NaN, whether or not the checks
        // pass.
        return mode == 0 ? estimator.largest() : kNaN;
    } catch (const CheckFailure &) {
        return mode == 0 ? 0 : kNaN;
    }
}

extern "C" GkPathClipStrokeMapping *GkPathCreateClipStrokeMap(GkPathRef path, const GkPathClipStrokeKeyframe *keyframes,
                                                              uint64_t count, GkPathClipStrokeLineCap lineCap,
                                                              const float *values, uint64_t valueCount,
                                                              double rangeStart, double rangeEnd,
                                                              uint64_t *recordCount)
{
    if (!keyframes || count < 2)
        return nullptr;
    // Declared outside the try block so that success and failure share the exit below; a failure
    // just leaves it empty.
    std::vector<GkPathClipStrokeMapping> records;
    try {
        QV_PATH_CHECK(keyframes_are_valid(keyframes, count), "GkPathCreateClipStrokeMap", kSource);
        QV_PATH_CHECK(valueCount == 0 || values, "GkPathCreateClipStrokeMap", kSource);
        std::span<const float> value_view = valueCount ? std::span<const float>(values, valueCount)
                                                       : std::span<const float>();
        MapStroke map(static_cast<float>(rangeStart), static_cast<float>(rangeEnd), value_view,
                      view(keyframes, count));
        apply_path(path, map);
        records = map.mappings();
    } catch (const CheckFailure &) {
        records.clear();
    }
    // No records, no block: a zero-size allocation would be one more thing for every frame to free.
    GkPathClipStrokeMapping *block = nullptr;
    if (!records.empty()) {
        // Allocated with malloc because the caller releases the block with free.
        block = static_cast<GkPathClipStrokeMapping *>(std::malloc(records.size() * sizeof(GkPathClipStrokeMapping)));
        if (block)
            std::memcpy(block, records.data(), records.size() * sizeof(GkPathClipStrokeMapping));
    }
    // The count follows the block, not the records: if the allocation fails, the caller gets null
    // together with a count of 0.
    if (recordCount)
        *recordCount = block ? records.size() : 0;
    return block;
}
