/*
 * Copies pixels between RasterImage and the toolkit's premultiplied ARGB32 images, measures how
 * far two results are apart, and builds the paths and reference fills to measure. qtFill chains
 * the helpers: toQImage copies the target, finelyFlattened turns the path into polygons, and
 * QPainter fills them. Both compare overloads feed one loop that differs only in how the second
 * image's pixel is read, so tolerances mean the same for either.
 */
#include "RasterTestSupport.h"

#include "platform/raster/Raster.h"
#include "platform/tests/PathTestSupport.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace RasterTestSupport {

// The variable must be set before the constructor runs, since that is when the toolkit picks its
// platform plugin. An application that already exists is left as it is.
void ensureApplication()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they have to live as long as it does;
    // hence statics rather than locals.
    static int argc = 1;
    static char name[] = "raster-tests";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *application = new QGuiApplication(argc, argv);
    (void)application;
}

QImage toQImage(const RasterImage &image)
{
    if (image.isNull())
        return {};
    QImage out(image.width(), image.height(), QImage::Format_ARGB32_Premultiplied);
    // Row by row, so neither side's row stride matters; 4 is the bytes of one pixel.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.scanLine(y), image.row(y), std::size_t(image.width()) * 4);
    out.setDevicePixelRatio(image.pixelRatio());
    return out;
}

// The conversion comes first so that the rows copied below have 4 bytes a pixel in the right
// order, whatever format came in.
RasterImage fromQImage(const QImage &image)
{
    QImage q = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    RasterImage out(q.width(), q.height(), q.devicePixelRatio());
    for (int y = 0; y < q.height(); ++y)
        std::memcpy(out.mutableRow(y), q.constScanLine(y), std::size_t(q.width()) * 4);
    return out;
}

std::string Difference::describe() const
{
    std::ostringstream s;
    if (sizesDiffer) {
        s << "the sizes differ";
        return s.str();
    }
    // The position is written before std::hex is set, as the flag stays on the stream and would
    // turn the coordinates hexadecimal too.
    s << "worst channel difference " << worst;
    if (x >= 0)
        s << " at (" << x << ", " << y << "): ours 0x" << std::hex << ours << ", theirs 0x" << theirs;
    return s.str();
}

namespace {

template <class Theirs>
Difference compareWith(const RasterImage &ours, int width, int height, Theirs theirs)
{
    Difference d;
    if (ours.width() != width || ours.height() != height) {
        d.sizesDiffer = true;
        // One more than two 8-bit channels can differ by (255), so a size mismatch fails any
        // tolerance a test may set.
        d.worst = 256;
        return d;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t a = ours.pixel(x, y), b = theirs(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                int diff = std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
                // Strictly greater, so the first pixel in row order keeps its place on a tie.
                // Pixels 0xff102030 and 0xff102833 differ by 3 in the lowest channel, then by 8 in
                // the next, and 8 is recorded.
                if (diff > d.worst) {
                    d = {diff, x, y, a, b, false};
                }
            }
        }
    return d;
}

} // namespace

Difference compare(const RasterImage &ours, const QImage &theirs)
{
    QImage q = theirs.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return compareWith(ours, q.width(), q.height(),
                       [&](int x, int y) { return reinterpret_cast<const std::uint32_t *>(q.constScanLine(y))[x]; });
}

Difference compare(const RasterImage &ours, const RasterImage &theirs)
{
    return compareWith(ours, theirs.width(), theirs.height(), [&](int x, int y) { return theirs.pixel(x, y); });
}

double totalAlpha(const RasterImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += pixelAlpha(image.pixel(x, y));
    return sum / 255;
}

double totalAlpha(const QImage &image)
{
    QImage q = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            sum += qAlpha(reinterpret_cast<const QRgb *>(q.constScanLine(y))[x]);
    return sum / 255;
}

// Both types list their six numbers in the same order: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
QTransform toQTransform(const GkAffineTransform &t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

// fromRgba keeps the alpha byte; constructing a QColor straight from a QRgb would make it opaque.
QColor qColor(std::uint32_t straightArgb) { return QColor::fromRgba(straightArgb); }

// Goes through RasterColor, so expected pixels get the same rounding as the library's own:
// 0x80ff8000 becomes 0x80804000.
PremultipliedPixel premultipliedOf(std::uint32_t argb)
{
    return RasterColor{((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0,
                       (argb >> 24) / 255.0}
        .premultiplied();
}

QPainterPath finelyFlattened(GkPathRef path)
{
    QPainterPath out;
    for (const std::vector<GkPoint> &contour : PathTestSupport::sampledContours(path, 512)) {
        if (!std::all_of(contour.begin(), contour.end(),
                         [](GkPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
            continue;
        QPolygonF polygon;
        for (GkPoint p : contour)
            polygon << QPointF(p.x, p.y);
        out.addPolygon(polygon);
        out.closeSubpath();
    }
    return out;
}

QImage qtFill(const RasterImage &image, GkPathRef path, const GkAffineTransform *transform, FillRule rule,
              std::uint32_t straightArgb)
{
    QImage out = toQImage(image);
    QPainterPath q = finelyFlattened(path);
    // The rule belongs to the path, not to the painter, so it has to be set before drawPath.
    q.setFillRule(rule == FillRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (transform)
        painter.setTransform(toQTransform(*transform));
    // Without this the default pen could add an outline to the filled area.
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(straightArgb));
    painter.drawPath(q);
    painter.end();
    return out;
}

GkPathPtr rectangle(double x, double y, double w, double h, bool clockwise)
{
    GkMutablePathPtr p;
    PathTestSupport::addRectangle(p, x, y, w, h, clockwise);
    return p.snapshot();
}

// s mirrors the vertical direction: clockwise runs from (cx + r, cy) to (cx, cy - r) first, the
// other way to (cx, cy + r). Clockwise is thus meant with y pointing up.
void addCircle(GkMutablePathPtr &p, double cx, double cy, double r, bool clockwise)
{
    const double k = 0.5522847498 * r;
    double s = clockwise ? -1 : 1;
    p.moveTo(cx + r, cy);
    p.cubicTo(cx + r, cy + s * k, cx + k, cy + s * r, cx, cy + s * r);
    p.cubicTo(cx - k, cy + s * r, cx - r, cy + s * k, cx - r, cy);
    p.cubicTo(cx - r, cy - s * k, cx - k, cy - s * r, cx, cy - s * r);
    p.cubicTo(cx + k, cy - s * r, cx + r, cy - s * k, cx + r, cy);
    p.close();
}

GkPathPtr circle(double cx, double cy, double r, bool clockwise)
{
    GkMutablePathPtr p;
    addCircle(p, cx, cy, r, clockwise);
    return p.snapshot();
}

GkPathPtr star(double cx, double cy, double r)
{
    GkMutablePathPtr p;
    for (int i = 0; i < 5; ++i) {
        // Each step turns 144°, two fifths of a circle, so every second point is visited and the
        // middle is wound twice: the winding rule fills it, even-odd leaves it empty.
        double a = -M_PI / 2 + i * 4 * M_PI / 5;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            p.moveTo(x, y);
        else
            p.lineTo(x, y);
    }
    p.close();
    return p.snapshot();
}

} // namespace RasterTestSupport
