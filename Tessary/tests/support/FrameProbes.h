// Probes of grabbed frames: where a drawing put its ink over the background.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace AppTestSupport {

// The box of the pixels of `area` (the whole image when empty) whose
// lightness differs clearly from the area's top-left pixel; empty for none.
inline QRect inkedBox(const QImage &image, QRect area = {})
{
    if (area.isEmpty())
        area = image.rect();
    area &= image.rect();
    if (area.isEmpty())
        return {};
    const int background = image.pixelColor(area.topLeft()).lightness();
    int left = area.right() + 1, right = area.left() - 1, top = area.bottom() + 1, bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::abs(image.pixelColor(x, y).lightness() - background) > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// How far apart two boxes' edges lie, at most: how far a drawing moved or
// grew between two frames.
inline int edgeDistance(const QRect &a, const QRect &b)
{
    return std::max({std::abs(a.left() - b.left()), std::abs(a.right() - b.right()), std::abs(a.top() - b.top()),
                     std::abs(a.bottom() - b.bottom())});
}

} // namespace AppTestSupport
