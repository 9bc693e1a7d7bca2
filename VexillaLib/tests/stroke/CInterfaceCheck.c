/* Calls the engine's exported functions from C: the header must compile as C and
 * the functions must link under their plain names. Returns 0, or the number of
 * the first step that went wrong. */
#include "VexillaLib/paths/stroke/GkPathClipStroke.h"

#include <math.h>
#include <stdlib.h>

int stroke_c_interface_check(void)
{
    GkMutablePathRef bar = GkPathCreateMutable();
    GkPathMoveToPoint(bar, NULL, 0, 0);
    GkPathAddLineToPoint(bar, NULL, 100, 0);
    GkPathAddLineToPoint(bar, NULL, 100, 10);
    GkPathAddLineToPoint(bar, NULL, 0, 10);
    GkPathCloseSubpath(bar);

    GkPathClipStrokeKeyframe keys[2] = {
        {0, 0.0f, 0.0f, 210.0f / 220},
        {kGkPathClipStrokeKeyframeLineCap, 1.0f, 100.0f / 220, 110.0f / 220},
    };
    int failed = 0;

    GkMutablePathRef clipped = GkPathCreateClippedStrokePath(bar, keys, 2, 1, kGkPathClipStrokeInverse, 0.25);
    GkRect box = GkPathGetBoundingBox(clipped);
    if (!clipped || fabs(box.origin.x - 25) > 1e-6)
        failed = failed ? failed : 1;
    GkPathRelease(clipped);

    uint64_t count = 2;
    GkPathRef joined = GkPathCreateJoinedStrokePath(bar, keys, &count, 0, 0);
    if (joined != bar || count != 2)
        failed = failed ? failed : 2;
    GkPathRelease(joined);

    if (fabs(GkPathMeasureClippedStrokePath(0, bar, keys, 2) - 100) > 1e-4)
        failed = failed ? failed : 3;

    float values[1] = {0.5f};
    uint64_t records = 0;
    GkPathClipStrokeMapping *map = GkPathCreateClipStrokeMap(bar, keys, 2, 0, values, 1, 0.0, 1.0, &records);
    if (!map || records != 1 || fabs(map[0].center.x - 50) > 1e-4 || map[0].subpath_index != 0)
        failed = failed ? failed : 4;
    free(map);

    GkPoint line[2] = {{0, 0}, {3, 4}};
    if (GkSegmentLength(line, 2, 0.5) != 5)
        failed = failed ? failed : 5;

    GkPathRelease(bar);
    return failed;
}
