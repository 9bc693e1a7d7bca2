// clipdemo: draws a ring and a capsule on, frame by frame, and writes each
// frame as a PNG (plus one sheet of all frames) so a person can look at the
// clip: where it cuts, how the caps look, that nothing leaks outside.
//
//   clipdemo <output folder> [frames] [round|butt|square]
#include "VexillaLib/paths/PathClipping.h"
#include "platform/geometry/QtPath.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace VexillaLib;

namespace {

using Keyframe = Path::RawClipStrokeKeyframe;

// Ties a progress value to two places on the outline, one on each side of the stroke.
Keyframe tie(float progress, double d0, double d1)
{
    return {{}, progress, Path::KeyframeDistance(d0), Path::KeyframeDistance(d1)};
}

// A ring of radii 50 and 35: outer contour counter-clockwise, inner clockwise,
// both from angle 0, tied every sixteenth of a turn.
Path ring()
{
    Path p;
    for (int contour = 0; contour < 2; ++contour) {
        // The second contour runs the other way round, so the middle stays a hole under the
        // nonzero winding rule too.
        double r = contour == 0 ? 50 : 35, sign = contour == 0 ? 1 : -1;
        p.move({r, 0});
        // The move has set point 0, so the lines go to points 1 to 127, and closing the contour
        // draws the last of the 128 sides.
        for (int k = 1; k < 128; ++k)
            p.addLine({r * std::cos(sign * k * M_PI / 64), r * std::sin(sign * k * M_PI / 64)});
        p.closeSubpath();
    }
    Path::ClipStrokeKeyframeStore::Set set;
    for (int k = 0; k <= 16; ++k) {
        double f = k / 16.0;
        // Distances are fractions of a contour, with 1 added for the inner one. The inner contour
        // runs backwards, so its fraction is 1 - f: at k = 4 the outer place is 0.25, a quarter
        // turn, and the inner 0.75 of a clockwise turn, the same angle. At the ends a fraction of
        // 1 would fall outside its contour, so the start point, 0, is used.
        double outer = k == 16 ? 0 : f, inner = (k == 0 || k == 16) ? 0 : 1 - f;
        set.push_back(tie(static_cast<float>(f), outer, 1 + inner));
    }
    p.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore({set}));
    return p;
}

// A capsule 160 long and 24 wide, tied at the bases of its round ends.
Path capsule()
{
    Path p;
    // Draws half a circle as two quarter curves from the angle a0. The current point must already
    // be at that angle, which the line before each call sees to.
    auto arc = [&](double cx, double cy, double a0) {
        for (int q = 0; q < 2; ++q) {
            // The factor k, about 0.552, is the usual handle length for a quarter circle as a
            // cubic curve; with radius 12 the handles are about 6.6 long. The end point is passed
            // first and the two control points after it.
            double s = a0 + q * M_PI / 2, e = s + M_PI / 2, k = 4.0 / 3 * std::tan(M_PI / 8), r = 12;
            p.addCurve({cx + r * std::cos(e), cy + r * std::sin(e)},
                       {cx + r * (std::cos(s) - k * std::sin(s)), cy + r * (std::sin(s) + k * std::cos(s))},
                       {cx + r * (std::cos(e) + k * std::sin(e)), cy + r * (std::sin(e) - k * std::cos(e))});
        }
    };
    p.move({-80, -12});
    p.addLine({80, -12});
    arc(80, 0, -M_PI / 2);
    p.addLine({-80, 12});
    arc(-80, 0, M_PI / 2);
    p.closeSubpath();
    // Ends of the sides, measured as the engine measures.
    std::vector<double> ends;
    double total = 0;
    GkPoint current{0, 0};
    Platform::forEachElement(p.path(), [&](const GkPathElement &e) {
        std::vector<GkPoint> pts{current};
        pts.insert(pts.end(), e.points, e.points + Platform::pointCount(e.type));
        // A move draws nothing, and the close adds no length here because the last arc already
        // ends at the start point.
        if (e.type != kGkPathElementMoveToPoint && e.type != kGkPathElementCloseSubpath)
            total += GkSegmentLength(pts.data(), pts.size(), 0.5);
        if (e.type != kGkPathElementCloseSubpath)
            current = pts.back();
        // Each element gets an entry, the move and the close too, so an index into the list is the
        // element's position in the path.
        ends.push_back(total);
    });
    // Elements: move, bottom, two arcs, top, two arcs, close.
    auto at = [&](size_t i) { return ends[i] / total; };
    // Each tie joins points facing each other across the capsule: the left ends of the sides,
    // their middles, then their right ends. With sides of 160 and round ends of about 37.7 the
    // total is about 395.4, so at(1) is near 0.405, at(3) 0.5 and at(4) 0.905.
    Path::ClipStrokeKeyframeStore::Set set = {
        tie(0, 0, at(4)), tie(0.5f, at(1) / 2, (at(3) + at(4)) / 2), tie(1, at(1), at(3))};
    for (Keyframe &k : set)
        k.flags = Path::RawClipStrokeKeyframeFlags::lineCap;
    p.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore({set}));
    return p;
}

QPainterPath toQt(GkPathRef path) { return Platform::toQPainterPath(path); }

QImage frame(const Path &path, double progress, Platform::LineCap cap, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size / 2.0, size / 2.0);
    // The view spans 200 units, from -100 to 100 each way, so the capsule, which reaches 92, fits
    // with a margin.
    painter.scale(size / 200.0, -size / 200.0); // y up
    // The whole shape goes underneath in light grey, so that any part of the clip outside it
    // stands out against the white.
    painter.fillPath(toQt(path.path()), QColor(225, 225, 225));
    Path clipped = VexillaLib::clipped(path, progress, 0, cap, false, {});
    painter.fillPath(toQt(clipped.path()), QColor(20, 20, 20, 200));
    // A pen of width 0 stays one pixel wide whatever the scale.
    painter.setPen(QPen(QColor(220, 40, 40), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(toQt(clipped.path()));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: clipdemo <output folder> [frames] [round|butt|square]\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "clipdemo: cannot create %s\n", argv[1]);
        return 1;
    }
    // Text that is not a number becomes 0 and is refused by the range check.
    int frames = argc > 2 ? std::atoi(argv[2]) : 12;
    if (frames < 1 || frames > 1000) {
        std::fprintf(stderr, "clipdemo: frames must be between 1 and 1000\n");
        return 2;
    }
    // Any other word for the cap leaves it round.
    Platform::LineCap cap = Platform::LineCap::round;
    if (argc > 3 && std::strcmp(argv[3], "butt") == 0)
        cap = Platform::LineCap::butt;
    else if (argc > 3 && std::strcmp(argv[3], "square") == 0)
        cap = Platform::LineCap::square;

    const int size = 200;
    const std::pair<const char *, Path> shapes[] = {{"ring", ring()}, {"capsule", capsule()}};
    QImage sheet(size * frames, size * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < frames; ++i) {
            // The first frame is at 0 and the last at 1; with 12 frames the step is 1/11. A single
            // frame shows the full shape and avoids dividing by 0.
            double progress = frames == 1 ? 1 : static_cast<double>(i) / (frames - 1);
            QImage image = frame(shapes[row].second, progress, cap, size);
            // Three digits suffice, since at most 1000 frames are numbered from 0, and the padding
            // keeps the files in order by name: ring-007.png.
            QString name = QString("%1-%2.png").arg(shapes[row].first).arg(i, 3, 10, QChar('0'));
            if (!image.save(out.filePath(name))) {
                std::fprintf(stderr, "clipdemo: cannot write %s\n", qPrintable(out.filePath(name)));
                return 1;
            }
            sheetPainter.drawImage(i * size, row * size, image);
        }
    }
    // Painting must be finished before the sheet is saved.
    sheetPainter.end();
    if (!sheet.save(out.filePath("sheet.png"))) {
        std::fprintf(stderr, "clipdemo: cannot write the sheet\n");
        return 1;
    }
    std::printf("%d frames of each shape in %s\n", frames, argv[1]);
    return 0;
}
