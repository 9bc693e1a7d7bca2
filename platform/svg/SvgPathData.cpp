// Path data and transform lists: reading and writing.
#include "platform/svg/SvgDocument.h"
#include "platform/svg/SvgScanner.h"
#include "platform/support/Numbers.h"

#include <cmath>
#include <numbers>

namespace Platform {

namespace {

bool finite(double v) { return std::isfinite(v); }

// Builds the path for parseSvgPathData in absolute coordinates, tracking what path data needs
// between commands: the current point, the start of the subpath and whether that subpath is still
// open. The drawing methods move current_ to their end point, so the next relative command can be
// resolved from it.
class PathBuilder {
public:
    void moveTo(GkPoint p)
    {
        path_.moveTo(p.x, p.y);
        current_ = start_ = p;
        open_ = true;
    }
    // Drawing after a close starts a new subpath at the closed one's start.
    void ensureOpen()
    {
        if (!open_)
            moveTo(start_);
    }
    void lineTo(GkPoint p)
    {
        ensureOpen();
        path_.lineTo(p.x, p.y);
        current_ = p;
    }
    void quadTo(GkPoint c, GkPoint p)
    {
        ensureOpen();
        path_.quadTo(c.x, c.y, p.x, p.y);
        current_ = p;
    }
    void cubicTo(GkPoint c1, GkPoint c2, GkPoint p)
    {
        ensureOpen();
        path_.cubicTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
        current_ = p;
    }
    // Returns the current point to the subpath's start, so a relative command after a close is
    // measured from there. Repeated closes add nothing, because open_ is already false.
    void close()
    {
        if (!open_)
            return;
        path_.close();
        current_ = start_;
        open_ = false;
    }
    void arcTo(double rx, double ry, double angleDegrees, bool largeArc, bool sweep, GkPoint p);

    GkPoint current() const { return current_; }
    GkPathPtr finish() const { return path_.snapshot(); }

private:
    GkMutablePathPtr path_;
    GkPoint current_{0, 0};
    GkPoint start_{0, 0};
    // False before the first move and after a close; the next drawing call then begins a subpath
    // at start_.
    bool open_ = false;
};

// Endpoint to centre parameterisation, then one cubic per quarter turn at most.
void PathBuilder::arcTo(double rx, double ry, double angleDegrees, bool largeArc, bool sweep, GkPoint p)
{
    GkPoint p0 = current_;
    // With equal end points the ellipse is not determined, so nothing is drawn; a full circle has
    // to be given as at least two arcs.
    if (p0.x == p.x && p0.y == p.y)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        lineTo(p);
        return;
    }
    // Whole turns are dropped before converting to radians: 750 degrees becomes 30.
    const double phi = std::fmod(angleDegrees, 360.0) * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (p0.x - p.x) / 2, dy = (p0.y - p.y) / 2;
    // Half the vector from end to start, turned into the ellipse's own axes, where the equations
    // need no rotation terms.
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;

    // Radii too small to reach the end point grow just enough.
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Squaring very small radii can underflow to zero and make the division infinite; a straight
    // line still reaches the end point.
    if (!finite(lambda)) {
        lineTo(p);
        return;
    }
    // Example: radii of 5 for end points 20 apart give lambda 4, so both radii double to 10 and
    // the centre falls midway between the points.
    if (lambda > 1) {
        double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    double num = rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1;
    double den = rx2 * y1 * y1 + ry2 * x1 * x1;
    // After the radii have grown, num should be zero but rounding can leave it slightly negative;
    // taking 0 then avoids the square root of a negative number.
    double coef = (den > 0 && num > 0) ? std::sqrt(num / den) : 0;
    // Two ellipses of this size pass through both points; the sign picks the centre whose arc
    // agrees with both flags.
    if (largeArc == sweep)
        coef = -coef;
    const double cx1 = coef * rx * y1 / ry;
    const double cy1 = -coef * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (p0.x + p.x) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (p0.y + p.y) / 2;

    // Signed angle from u to v, between minus and plus half a turn, taken from the cross and dot
    // products.
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    double theta = angle(1, 0, ux, uy);
    double delta = angle(ux, uy, vx, vy);
    // The angle alone gives the shorter way round, so its sign is made to follow sweep. A quarter
    // turn with sweep false becomes minus three quarters, which takes three cubics.
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;
    if (!finite(theta) || !finite(delta) || !finite(cx) || !finite(cy)) {
        lineTo(p);
        return;
    }

    // Editors write arcs with a few significant digits, so a quarter circle
    // may come out a hair over a quarter turn; it is still one cubic, or the
    // same circle would give a different number of curves from one master to
    // the next. A thousandth of a turn more costs nothing visible.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-3)));
    const double step = delta / segments;
    // Handle length as a fraction of the derivative, about 0.5523 for a quarter turn. It has the
    // sign of step, so the handles also point the right way when the arc runs backwards.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double t) {
        double x = rx * std::cos(t), y = ry * std::sin(t);
        return GkPoint{cosPhi * x - sinPhi * y + cx, sinPhi * x + cosPhi * y + cy};
    };
    auto derivative = [&](double t) {
        double x = -rx * std::sin(t), y = ry * std::cos(t);
        return GkPoint{cosPhi * x - sinPhi * y, sinPhi * x + cosPhi * y};
    };
    double t0 = theta;
    for (int i = 0; i < segments; ++i) {
        double t1 = t0 + step;
        // The outer ends use the given points rather than computed ones, so rounding leaves no gap
        // to the neighbouring segments and the current point ends exactly at p.
        GkPoint a = i == 0 ? p0 : point(t0);
        GkPoint b = i == segments - 1 ? p : point(t1);
        GkPoint da = derivative(t0), db = derivative(t1);
        cubicTo({a.x + k * da.x, a.y + k * da.y}, {b.x - k * db.x, b.y - k * db.y}, b);
        t0 = t1;
    }
}

bool isCommand(char c)
{
    switch (c) {
    case 'M': case 'm': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v':
    case 'C': case 'c': case 'S': case 's': case 'Q': case 'q': case 'T': case 't':
    case 'A': case 'a': case 'Z': case 'z':
        return true;
    default:
        return false;
    }
}

void appendNumber(std::string &out, double v)
{
    if (v == 0)
        v = 0; // no "-0"
    out += formatDouble(v);
}

} // namespace

// Each pass of the loop handles one command with one set of arguments. The builder is called only
// after the whole set has been read, so a failure in the middle of a command adds nothing to the
// path. Empty or blank data gives a complete result with no segments.
SvgPathDataResult parseSvgPathData(std::string_view data)
{
    SvgScanner s(data);
    PathBuilder b;
    SvgPathDataResult result;
    char command = 0;
    char previous = 0;
    GkPoint lastControl{0, 0};
    bool first = true;

    auto fail = [&] {
        result.complete = false;
        result.path = b.finish();
        return result;
    };

    s.skipSpace();
    while (!s.atEnd()) {
        char c = s.peek();
        if (isCommand(c)) {
            command = c;
            s.advance();
            s.skipSpace();
        } else if (command == 0 || command == 'Z' || command == 'z') {
            // Numbers need a command to belong to: none has been seen yet, or the last was a
            // close, which takes no arguments and cannot repeat.
            return fail();
        } else if (command == 'M') {
            command = 'L'; // further pairs after a move are lines
        } else if (command == 'm') {
            command = 'l';
        }
        // Path data has to begin with a move; otherwise the result is incomplete and its path has
        // no segments.
        if (first && command != 'M' && command != 'm')
            return fail();
        first = false;

        const bool relative = command >= 'a' && command <= 'z';
        // Taken once per command, so in a relative curve the control points and the end point are
        // all offsets from the point where the curve starts.
        const GkPoint cur = b.current();
        auto abs = [&](double x, double y) { return relative ? GkPoint{cur.x + x, cur.y + y} : GkPoint{x, y}; };
        double n[7];
        auto numbers = [&](int count) {
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    s.skipSeparator();
                auto v = s.number();
                if (!v)
                    return false;
                n[i] = *v;
            }
            return true;
        };

        switch (command) {
        case 'M': case 'm':
            if (!numbers(2)) return fail();
            b.moveTo(abs(n[0], n[1]));
            break;
        case 'L': case 'l':
            if (!numbers(2)) return fail();
            b.lineTo(abs(n[0], n[1]));
            break;
        case 'H': case 'h':
            if (!numbers(1)) return fail();
            b.lineTo({relative ? cur.x + n[0] : n[0], cur.y});
            break;
        case 'V': case 'v':
            if (!numbers(1)) return fail();
            b.lineTo({cur.x, relative ? cur.y + n[0] : n[0]});
            break;
        case 'C': case 'c':
            if (!numbers(6)) return fail();
            lastControl = abs(n[2], n[3]);
            b.cubicTo(abs(n[0], n[1]), lastControl, abs(n[4], n[5]));
            break;
        case 'S': case 's': {
            if (!numbers(4)) return fail();
            GkPoint c1 = cur;
            // The first control point mirrors the previous cubic's second one about the current
            // point: with current (10, 0) and last control (8, 5) it is (12, -5). After any other
            // command it is the current point itself. The check on previous matters because
            // quadratic commands share lastControl.
            if (previous == 'C' || previous == 'c' || previous == 'S' || previous == 's')
                c1 = {2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y};
            lastControl = abs(n[0], n[1]);
            b.cubicTo(c1, lastControl, abs(n[2], n[3]));
            break;
        }
        case 'Q': case 'q':
            if (!numbers(4)) return fail();
            lastControl = abs(n[0], n[1]);
            b.quadTo(lastControl, abs(n[2], n[3]));
            break;
        case 'T': case 't': {
            if (!numbers(2)) return fail();
            GkPoint c = cur;
            if (previous == 'Q' || previous == 'q' || previous == 'T' || previous == 't')
                c = {2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y};
            // The mirrored point is stored as well, so a run of T commands keeps reflecting from
            // one curve to the next.
            lastControl = c;
            b.quadTo(c, abs(n[0], n[1]));
            break;
        }
        case 'A': case 'a': {
            if (!numbers(3)) return fail();
            s.skipSeparator();
            // Flags have their own reader because SVG lets them run together with what follows, as
            // in "a5 5 0 0110 10", where a number reader would take "0110" as one value.
            auto large = s.flag();
            if (!large) return fail();
            s.skipSeparator();
            auto sweep = s.flag();
            if (!sweep) return fail();
            s.skipSeparator();
            auto x = s.number();
            if (!x) return fail();
            s.skipSeparator();
            auto y = s.number();
            if (!y) return fail();
            b.arcTo(n[0], n[1], n[2], *large, *sweep, abs(*x, *y));
            break;
        }
        case 'Z': case 'z':
            b.close();
            break;
        default:
            return fail();
        }
        // Holds the command after implicit repeats are resolved, so extra pairs after a move count
        // as lines here.
        previous = command;
        s.skipSeparator();
    }
    result.path = b.finish();
    return result;
}

// Writes absolute commands only, one letter per element even when the type repeats; the letters
// also separate one element's numbers from the next.
std::string svgPathData(GkPathRef path)
{
    std::string out;
    auto point = [&](const GkPoint &p) {
        appendNumber(out, p.x);
        out += ' ';
        appendNumber(out, p.y);
    };
    forEachElement(path, [&](const GkPathElement &e) {
        switch (e.type) {
        case kGkPathElementMoveToPoint: out += 'M'; point(e.points[0]); break;
        case kGkPathElementAddLineToPoint: out += 'L'; point(e.points[0]); break;
        case kGkPathElementAddQuadCurveToPoint:
            out += 'Q'; point(e.points[0]); out += ' '; point(e.points[1]);
            break;
        case kGkPathElementAddCurveToPoint:
            out += 'C'; point(e.points[0]); out += ' '; point(e.points[1]); out += ' '; point(e.points[2]);
            break;
        case kGkPathElementCloseSubpath: out += 'Z'; break;
        default: break;
        }
    });
    return out;
}

std::optional<GkAffineTransform> parseSvgTransform(std::string_view text)
{
    SvgScanner s(text);
    GkAffineTransform result = GkAffineTransformIdentity;
    s.skipSpace();
    if (s.atEnd())
        return std::nullopt;
    while (!s.atEnd()) {
        std::string_view name = s.identifier();
        s.skipSpace();
        // Text without a parenthesised list, such as "none", is refused here, and one bad item
        // rejects the whole list.
        if (name.empty() || !s.consume('('))
            return std::nullopt;
        std::vector<double> args;
        s.skipSpace();
        while (!s.atEnd() && s.peek() != ')') {
            auto v = s.number();
            if (!v || args.size() >= 6)
                return std::nullopt;
            args.push_back(*v);
            s.skipSeparator();
        }
        if (!s.consume(')'))
            return std::nullopt;
        GkAffineTransform t;
        const size_t n = args.size();
        constexpr double degrees = std::numbers::pi / 180.0;
        if (name == "matrix" && n == 6) {
            t = GkAffineTransformMake(args[0], args[1], args[2], args[3], args[4], args[5]);
        } else if (name == "translate" && (n == 1 || n == 2)) {
            // A missing second value means no vertical shift here, whereas scale repeats its first
            // value: scale(2) doubles both axes.
            t = GkAffineTransformMakeTranslation(args[0], n == 2 ? args[1] : 0);
        } else if (name == "scale" && (n == 1 || n == 2)) {
            t = GkAffineTransformMakeScale(args[0], n == 2 ? args[1] : args[0]);
        } else if (name == "rotate" && (n == 1 || n == 3)) {
            t = GkAffineTransformMakeRotation(args[0] * degrees);
            if (n == 3) {
                // Rotation about a point: move the centre to the origin, rotate, move back. With
                // rotate(90 10 0), (20, 0) goes to (10, 0), then (0, 10), then (10, 10).
                t = GkAffineTransformConcat(GkAffineTransformMakeTranslation(-args[1], -args[2]), t);
                t = GkAffineTransformConcat(t, GkAffineTransformMakeTranslation(args[1], args[2]));
            }
        } else if (name == "skewX" && n == 1) {
            t = GkAffineTransformMake(1, 0, std::tan(args[0] * degrees), 1, 0, 0);
        } else if (name == "skewY" && n == 1) {
            t = GkAffineTransformMake(1, std::tan(args[0] * degrees), 0, 1, 0, 0);
        } else {
            return std::nullopt;
        }
        // The list applies right to left: the last item acts on the point first.
        result = GkAffineTransformConcat(t, result);
        s.skipSeparator();
    }
    // Finite items can still overflow when combined, as with scale(1e200) written twice, so the
    // product is checked too.
    for (double v : {result.a, result.b, result.c, result.d, result.tx, result.ty})
        if (!std::isfinite(v))
            return std::nullopt;
    return result;
}

std::string svgTransformText(const GkAffineTransform &t)
{
    std::string out;
    // Compared exactly, so only a pure shift takes the short form; the identity is written as a
    // translate by zero, not as empty text, which parseSvgTransform would refuse.
    if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1) {
        out = "translate(";
        appendNumber(out, t.tx);
        out += ' ';
        appendNumber(out, t.ty);
        out += ')';
        return out;
    }
    out = "matrix(";
    const double v[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
    for (int i = 0; i < 6; ++i) {
        if (i)
            out += ' ';
        appendNumber(out, v[i]);
    }
    out += ')';
    return out;
}

} // namespace Platform
