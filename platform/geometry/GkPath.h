/* The platform path: an immutable, reference-counted list of path elements
 * (move, line, quadratic, cubic, close) with a plain C interface.
 *
 * Elements are stored exactly as given: a quadratic stays quadratic, a close
 * is an element of its own (no line is inserted), repeated closes and a move
 * followed directly by a close are kept. After a close the current point is
 * the start of the subpath just closed.
 *
 * Ownership follows the create rule: a function whose name holds Create or
 * Copy returns a path with one reference that the caller releases. Every
 * function accepts a null path and treats it as empty (mutators ignore it). */
#ifndef TESSARY_PLATFORM_GKPATH_H
#define TESSARY_PLATFORM_GKPATH_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GkPoint { double x, y; } GkPoint;
typedef struct GkSize { double width, height; } GkSize;
typedef struct GkRect { GkPoint origin; GkSize size; } GkRect;

/* Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty). */
typedef struct GkAffineTransform { double a, b, c, d, tx, ty; } GkAffineTransform;

typedef int32_t GkPathElementType;
enum {
    kGkPathElementMoveToPoint = 0,
    kGkPathElementAddLineToPoint = 1,
    kGkPathElementAddQuadCurveToPoint = 2,
    kGkPathElementAddCurveToPoint = 3,
    kGkPathElementCloseSubpath = 4
};

/* points holds 1, 1, 2, 3 or 0 points by type: a quadratic's are (control, end),
 * a cubic's (control1, control2, end). */
typedef struct GkPathElement {
    GkPathElementType type;
    const GkPoint *points;
} GkPathElement;

typedef const struct GkPath *GkPathRef;
typedef struct GkPath *GkMutablePathRef;
typedef void (*GkPathApplierFunction)(void *info, const GkPathElement *element);

extern const GkAffineTransform GkAffineTransformIdentity;
/* The null rectangle: what the bounds of an empty path are. */
extern const GkRect GkRectNull;

GkMutablePathRef GkPathCreateMutable(void);
GkPathRef GkPathCreateCopy(GkPathRef path);
GkMutablePathRef GkPathCreateMutableCopy(GkPathRef path);
/* A null transform is the identity. */
GkPathRef GkPathCreateCopyByTransformingPath(GkPathRef path, const GkAffineTransform *transform);
GkMutablePathRef GkPathCreateMutableCopyByTransformingPath(GkPathRef path, const GkAffineTransform *transform);

GkPathRef GkPathRetain(GkPathRef path);
void GkPathRelease(GkPathRef path);
/* Number of references held; for tests and diagnostics. */
long GkPathGetRetainCount(GkPathRef path);

/* Calls function once per element, in order. Element types outside 0-4 are never stored. */
void GkPathApply(GkPathRef path, void *info, GkPathApplierFunction function);

/* Mutators. A null transform is the identity; the transform applies to every point given. */
void GkPathMoveToPoint(GkMutablePathRef path, const GkAffineTransform *m, double x, double y);
void GkPathAddLineToPoint(GkMutablePathRef path, const GkAffineTransform *m, double x, double y);
void GkPathAddQuadCurveToPoint(GkMutablePathRef path, const GkAffineTransform *m,
                               double cpx, double cpy, double x, double y);
void GkPathAddCurveToPoint(GkMutablePathRef path, const GkAffineTransform *m,
                           double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
void GkPathCloseSubpath(GkMutablePathRef path);
/* Appends every element of other (transformed) to path. */
void GkPathAddPath(GkMutablePathRef path, const GkAffineTransform *m, GkPathRef other);

bool GkPathIsEmpty(GkPathRef path);
size_t GkPathGetElementCount(GkPathRef path);
/* The current point; (0, 0) for an empty path. */
GkPoint GkPathGetCurrentPoint(GkPathRef path);
/* Tight bounds: the extent of the curves themselves, not of their control points.
 * GkRectNull for a path without elements. */
GkRect GkPathGetBoundingBox(GkPathRef path);
/* Bounds of every point, control points included. GkRectNull for a path without elements. */
GkRect GkPathGetPathBoundingBox(GkPathRef path);
/* Same elements, same types, same points (compared exactly). */
bool GkPathEqualToPath(GkPathRef a, GkPathRef b);

bool GkRectIsNull(GkRect rect);
GkAffineTransform GkAffineTransformMake(double a, double b, double c, double d, double tx, double ty);
GkAffineTransform GkAffineTransformMakeTranslation(double tx, double ty);
GkAffineTransform GkAffineTransformMakeScale(double sx, double sy);
GkAffineTransform GkAffineTransformMakeRotation(double angle);
/* t1 then t2. */
GkAffineTransform GkAffineTransformConcat(GkAffineTransform t1, GkAffineTransform t2);
/* The inverse, or t itself when t is not invertible. */
GkAffineTransform GkAffineTransformInvert(GkAffineTransform t);
bool GkAffineTransformIsIdentity(GkAffineTransform t);
bool GkAffineTransformEqualToTransform(GkAffineTransform t1, GkAffineTransform t2);
GkPoint GkPointApplyAffineTransform(GkPoint p, GkAffineTransform t);

#ifdef __cplusplus
}
#endif

#endif
