/* The stroke engine's exported plain interface: clip, join, measure and map a
 * filled stroke outline by its clip-stroke keyframes, and measure one segment.
 *
 * Functions whose name holds Create follow the create rule: the caller owns the
 * returned path (release with GkPathRelease) or record block (release with free). */
#ifndef VEXILLA_GKPATHCLIPSTROKE_H
#define VEXILLA_GKPATHCLIPSTROKE_H

#include "platform/geometry/GkPath.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t GkPathClipStrokeKeyframeFlags;
enum {
    kGkPathClipStrokeKeyframeCorner = 1,
    kGkPathClipStrokeKeyframeLineCap = 2,
    kGkPathClipStrokeKeyframeInvertJoined = 4,
    kGkPathClipStrokeKeyframeBisectionPoint = 8
};

typedef uint32_t GkPathClipStrokeFlags;
enum {
    kGkPathClipStrokeInverse = 1,
    kGkPathClipStrokeNoExtend = 2,
    kGkPathClipStrokeNoRemove = 4,
    kGkPathClipStrokeNoEndcaps = 8,
    kGkPathClipStrokeRemoveOtherSubpaths = 16
};

/* One tie across the stroke: its two ends (subpath index + fraction of that
 * subpath's length) and the draw progress at which it is reached. 16 bytes. */
typedef struct GkPathClipStrokeKeyframe {
    GkPathClipStrokeKeyframeFlags flags;
    float progress;
    float distance0;
    float distance1;
} GkPathClipStrokeKeyframe;

/* Line cap: 0 butt, 1 round, 2 square. */
typedef int32_t GkPathClipStrokeLineCap;

/* One record of a clip-stroke map. 80 bytes. */
typedef struct GkPathClipStrokeMapping {
    int64_t subpath_index;
    float value;
    float _padding;
    GkPoint center;
    GkAffineTransform transform;
} GkPathClipStrokeMapping;

GkMutablePathRef GkPathCreateClippedStrokePath(GkPathRef path, const GkPathClipStrokeKeyframe *keyframes,
                                               uint64_t count, GkPathClipStrokeLineCap lineCap,
                                               GkPathClipStrokeFlags flags, double progress);

GkPathRef GkPathCreateJoinedStrokePath(GkPathRef path, GkPathClipStrokeKeyframe *keyframes, uint64_t *count,
                                       GkPathClipStrokeLineCap lineCap, GkPathClipStrokeFlags flags);

double GkPathMeasureClippedStrokePath(uint32_t mode, GkPathRef path, const GkPathClipStrokeKeyframe *keyframes,
                                      uint64_t count);

GkPathClipStrokeMapping *GkPathCreateClipStrokeMap(GkPathRef path, const GkPathClipStrokeKeyframe *keyframes,
                                                   uint64_t count, GkPathClipStrokeLineCap lineCap,
                                                   const float *values, uint64_t valueCount, double rangeStart,
                                                   double rangeEnd, uint64_t *recordCount);

/* Length of a line (2 points), quadratic (3) or cubic (4); 0 for any other count. */
double GkSegmentLength(const GkPoint *points, uint64_t count, double tolerance);

#ifdef __cplusplus
}
#endif

#endif
