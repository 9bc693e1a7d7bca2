/*
 * Turns the centre line of a slash into outlines and into JSON. For a configuration, the
 * interpolation scalars set two widths that grow in proportion to the point size, and both
 * capsules around the line go into one path, wide before narrow. The JSON form holds just the two
 * end points, since the widths are derived anew each time.
 */
#include "VexillaLib/symbols/SlashGuide.h"

#include "VexillaLib/symbols/SimpleSymbol.h"

#include <cmath>

namespace VexillaLib {

namespace {

// Quarter circle as a cubic.
constexpr double kappa = 0.5519150244935106;

// Unit direction from p0 to p1. Coincident points have none; the x axis keeps
// the outline finite (a circle) instead of filling it with NaN.
Gk::Vector direction(Gk::Point p0, Gk::Point p1)
{
    Gk::Vector d = p1 - p0;
    double length = std::hypot(d.x, d.y);
    if (std::isinf(length)) { // far-apart points overflow the difference; halves do not
        d = Gk::Vector(p1.x * 0.5 - p0.x * 0.5, p1.y * 0.5 - p0.y * 0.5);
        length = std::hypot(d.x, d.y);
    }
    // Written as a negation so that a NaN length, which fails every comparison, also falls back to
    // the x axis.
    if (!(length > 0) || !std::isfinite(length))
        return Gk::Vector(1, 0);
    return d / length;
}

void addCapsule(Platform::GkMutablePathPtr &path, Gk::Point p0, Gk::Point p1, double width)
{
    const double h = width / 2;
    const Gk::Vector u = direction(p0, p1);
    // u turned a quarter counter-clockwise with y up, so p0 + hn lies to the left of the bar's
    // direction.
    const Gk::Vector n(-u.y, u.x);
    const Gk::Vector hn = h * n, hu = h * u;
    // Handle length of the quarter arcs: a width of 20 gives h = 10 and handles of about 5.52.
    const Gk::Vector khu = (kappa * h) * u, khn = (kappa * h) * n;

    auto cubic = [&](Gk::Point c1, Gk::Point c2, Gk::Point end) { path.cubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y); };
    const Gk::Point start = p0 + hn;
    path.moveTo(start.x, start.y);
    cubic(p0 + hn - khu, p0 - hu + khn, p0 - hu);
    cubic(p0 - hu - khn, p0 - hn - khu, p0 - hn);
    const Gk::Point lineEnd = p1 - hn;
    path.lineTo(lineEnd.x, lineEnd.y);
    cubic(p1 - hn + khu, p1 + hu - khn, p1 + hu);
    cubic(p1 + hu + khn, p1 + hn + khu, p1 + hn);
    // Closing draws the second long side, from p1 + hn back to the start at p0 + hn.
    path.close();
}

} // namespace

Platform::GkPathPtr capsulePath(Gk::Point p0, Gk::Point p1, double narrowWidth, double wideWidth)
{
    Platform::GkMutablePathPtr path;
    addCapsule(path, p0, p1, wideWidth);
    addCapsule(path, p0, p1, narrowWidth);
    return path.snapshot();
}

Platform::GkPathPtr SlashGuide::gkPath(const Symbol::Configuration &config, double pointSize) const
{
    const auto [light, bold] = SimpleSymbol::scalars(config).tuple();
    // With pointSize 100, Regular-S (0, 0) gives wide 16.82 and narrow 7.01, Ultralight-S (1, 0)
    // gives 7.80 and 2.00, and Black-S (0, 1) gives 18.71 and 6.97. Bold thus widens the gap while
    // the bar hardly changes.
    const double wide = ((-0.09013671874999998 * light + 0.1681640625) + 0.018945312500000006 * bold) * pointSize;
    const double narrow = ((-0.05009765625 * light + 0.0701171875) + (-0.0003906249999999917) * bold) * pointSize;
    return capsulePath(p0, p1, narrow, wide);
}

Coding::Json SlashGuide::encode() const
{
    Coding::Json j = Coding::Json::object();
    j["p0"] = Coding::encodePoint(p0);
    j["p1"] = Coding::encodePoint(p1);
    return j;
}

SlashGuide SlashGuide::decode(const Coding::Json &json)
{
    Coding::requireObject(json, "SlashGuide");
    SlashGuide guide;
    guide.p0 = Coding::decodePoint(Coding::require(json, "p0"), "p0");
    guide.p1 = Coding::decodePoint(Coding::require(json, "p1"), "p1");
    return guide;
}

} // namespace VexillaLib
