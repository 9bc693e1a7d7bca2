/*
 * Turns a path into SVG commands and numbers: the path is copied with y negated, then walked
 * element by element into an SVGPathData. The minified walk tracks the running command, the
 * current point and the last control point, and uses them to leave out letters, coordinates and
 * control points that a reader can work out; the other walk writes each element in absolute form.
 * A final scan gives up the whole result when a number is not finite.
 */
#include "VexillaLib/paths/SVGPathData.h"

#include "platform/geometry/GkPathPtr.h"
#include "platform/support/Fatal.h"
#include "platform/support/Numbers.h"

#include <cmath>

namespace VexillaLib {

void SVGPathData::appendNumber(double value)
{
    // back() on an empty list is undefined, so a number that arrives first opens an M command.
    if (commands_.empty())
        appendCommand('M');
    commands_.back().numbers.push_back(value);
}

void SVGPathData::appendPoint(Gk::Point p)
{
    appendNumber(p.x);
    appendNumber(p.y);
}

std::string SVGPathData::string() const
{
    std::string text;
    for (const Command &c : commands_) {
        text += c.letter;
        for (size_t i = 0; i < c.numbers.size(); ++i) {
            if (i > 0)
                text += ' ';
            // Negative zero compares equal to 0, so this writes it as plain 0.
            text += Platform::formatDouble(c.numbers[i] == 0 ? 0.0 : c.numbers[i]);
        }
    }
    return text;
}

namespace {

enum class ControlKind { none, quadratic, cubic };

// Elements must arrive in path order, since each number is a difference from the point where the
// element before it ended. take() moves the data out, so it comes last.
class MinifiedBuilder {
public:
    void add(const GkPathElement &e)
    {
        switch (e.type) {
        case kGkPathElementMoveToPoint: {
            Gk::Point p = e.points[0];
            command('m');
            data_.appendPoint(relative(p));
            current_ = start_ = p;
            break;
        }
        case kGkPathElementAddLineToPoint: line(e.points[0]); break;
        case kGkPathElementAddQuadCurveToPoint: quad(e.points[0], e.points[1]); break;
        case kGkPathElementAddCurveToPoint: cubic(e.points[0], e.points[1], e.points[2]); break;
        case kGkPathElementCloseSubpath:
            data_.appendCommand('Z');
            // Numbers cannot follow a Z, and a smooth curve after it would reflect
            // against the wrong control point: the next element opens a command.
            currentCommand_ = 0;
            // Z takes the pen back to the start of the subpath, so what follows is measured from
            // there, not from the last point drawn.
            current_ = start_;
            break;
        default: TESSARY_FATAL("Fatal error");
        }
    }

    SVGPathData take() { return std::move(data_); }

private:
    void command(char letter)
    {
        data_.appendCommand(letter);
        currentCommand_ = letter;
    }
    Gk::Point relative(Gk::Point p) const { return {p.x - current_.x, p.y - current_.y}; }
    // A difference that is not a number counts as not zero.
    static bool isZero(double v) { return v == 0; }

    // Picks the shortest form for the step: (0, 0) to (10, 0) gives h10, on to (10, -10) gives
    // v-10, on to (13, -6) gives l3 4. A letter is written only when the running command differs;
    // after m, further pairs already mean l.
    void line(Gk::Point p)
    {
        const Gk::Point d = relative(p);
        const bool zx = isZero(d.x), zy = isZero(d.y);
        if (!zx && !zy) {
            if (currentCommand_ != 'l' && currentCommand_ != 'm')
                command('l');
            data_.appendPoint(d);
        } else if (!zx) {
            if (currentCommand_ != 'h')
                command('h');
            data_.appendNumber(d.x);
        } else if (!zy) {
            if (currentCommand_ != 'v')
                command('v');
            data_.appendNumber(d.y);
        } else if (currentCommand_ == 'h' || currentCommand_ == 'v') {
            // A step of no length still writes a segment; after h or v a single 0 is enough.
            data_.appendNumber(0);
        } else if (currentCommand_ == 'l') {
            data_.appendPoint({0, 0});
        } else {
            command('l');
            data_.appendPoint({0, 0});
        }
        current_ = p;
    }

    // Compared exactly, because t and s leave out the first control point and a reader mirrors the
    // last one through the current point. With last control (5, 0) and current (10, 0), only (15,
    // 0) matches.
    bool reflects(Gk::Point control) const
    {
        return current_.x - lastControl_.x == control.x - current_.x
            && current_.y - lastControl_.y == control.y - current_.y;
    }

    void quad(Gk::Point c, Gk::Point p)
    {
        // The running command is tested too: lastKind_ outlives lines and moves, while SVG mirrors
        // only when the command just before was of the same curve family.
        const bool smooth = (currentCommand_ == 't' || currentCommand_ == 'q') && lastKind_ == ControlKind::quadratic
            && reflects(c);
        if (smooth) {
            if (currentCommand_ != 't')
                command('t');
            data_.appendPoint(relative(p));
        } else {
            if (currentCommand_ != 'q')
                command('q');
            data_.appendPoint(relative(c));
            data_.appendPoint(relative(p));
        }
        lastControl_ = c;
        lastKind_ = ControlKind::quadratic;
        current_ = p;
    }

    void cubic(Gk::Point c1, Gk::Point c2, Gk::Point p)
    {
        const bool smooth = (currentCommand_ == 'c' || currentCommand_ == 's') && lastKind_ == ControlKind::cubic
            && reflects(c1);
        if (smooth) {
            if (currentCommand_ != 's')
                command('s');
            data_.appendPoint(relative(c2));
            data_.appendPoint(relative(p));
        } else {
            if (currentCommand_ != 'c')
                command('c');
            data_.appendPoint(relative(c1));
            data_.appendPoint(relative(c2));
            data_.appendPoint(relative(p));
        }
        lastControl_ = c2;
        lastKind_ = ControlKind::cubic;
        current_ = p;
    }

    SVGPathData data_;
    char currentCommand_ = 0;
    Gk::Point current_{0, 0};
    Gk::Point start_{0, 0};
    Gk::Point lastControl_{0, 0};
    ControlKind lastKind_ = ControlKind::none;
};

void addAbsolute(SVGPathData &data, const GkPathElement &e)
{
    static const char letters[] = {'M', 'L', 'Q', 'C', 'Z'};
    if (e.type < kGkPathElementMoveToPoint || e.type > kGkPathElementCloseSubpath)
        TESSARY_FATAL("Fatal error");
    data.appendCommand(letters[e.type]);
    for (int i = 0; i < Platform::pointCount(e.type); ++i)
        data.appendPoint(e.points[i]);
}

// Minified data can fail where absolute data passes: a line from x = 1e308 to -1e308 has finite
// ends, but their difference is -infinity.
bool allFinite(const SVGPathData &data)
{
    for (const auto &c : data.commands())
        for (double v : c.numbers)
            if (!std::isfinite(v))
                return false;
    return true;
}

} // namespace

std::optional<SVGPathData> svgPathData(GkPathRef path, bool minified)
{
    const GkAffineTransform flip = GkAffineTransformMakeScale(1, -1);
    Platform::GkPathPtr flipped = Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path, &flip));
    SVGPathData data;
    if (minified) {
        MinifiedBuilder builder;
        Platform::forEachElement(flipped.get(), [&](const GkPathElement &e) { builder.add(e); });
        data = builder.take();
    } else {
        Platform::forEachElement(flipped.get(), [&](const GkPathElement &e) { addAbsolute(data, e); });
    }
    // SVG has no notation for infinities or NaN (nor for differences that overflow).
    if (!allFinite(data))
        return std::nullopt;
    return data;
}

} // namespace VexillaLib
