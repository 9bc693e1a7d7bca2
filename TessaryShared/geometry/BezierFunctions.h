// Measures of one cubic Bézier curve (x0, y0) ... (x3, y3): its arc length, the
// parameter at an arc length and the parameter nearest to a point. Plain
// functions with unmangled names: no state, no heap, no recursion (pending
// pieces live in a fixed stack of 29), so any thread may call them.
//
// Input they cannot measure (a coordinate that is not finite, a tolerance that
// is not positive) gives 0; the work is bounded whatever the input.
#pragma once

#include "platform/geometry/GkPath.h"

extern "C" {
// Estimated arc length by adaptive halving, Gravesen's estimate per accepted
// piece. After 1024 examined pieces the pieces still open are estimated from
// their chords and control polygons (logged once per process).
double cube_length(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                   double tolerance);
// The parameter at which the arc length from the start reaches s; 0 for
// s <= 0, at most 1.
double cube_index(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3, double s,
                  double tolerance);
// The parameter in [0, 1] of the curve point taken as nearest to *point: each
// half is bisected toward its nearer end until both ends are equally far
// within the tolerance; on equal outcomes the second half wins.
double cubic_bezier_nearest(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                            double tolerance, const GkPoint *point);
}

namespace TessaryShared::BezierDetail {

// The walks behind the three functions, with the number of pieces they
// examined (for checks of the bounded work).
struct LengthWalk {
    double length = 0;
    int passes = 0;
    bool budgetSpent = false;
};
struct ParameterWalk {
    double parameter = 0;
    int passes = 0;
};

inline constexpr int lengthBudget = 1024;
inline constexpr int indexBudget = 4096;
inline constexpr int nearestBudget = 100; // halvings per half

LengthWalk measureLength(const GkPoint (&curve)[4], double tolerance);
ParameterWalk measureIndex(const GkPoint (&curve)[4], double s, double tolerance);
ParameterWalk measureNearest(const GkPoint (&curve)[4], double tolerance, GkPoint point);

// The budget notice of cube_length is written once per process; this lets it
// be written again.
void resetLengthBudgetNotice();

} // namespace TessaryShared::BezierDetail
