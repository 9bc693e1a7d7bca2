#include "Tessary/browser/CellNames.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace Tessary {

namespace {

std::vector<QString> lineTexts(const QString &name, const QFontMetricsF &metrics, double width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return {name};
    // Break after a dot where one fits, else anywhere.
    int split = -1;
    for (int i = 1; i < name.size(); ++i)
        if (metrics.horizontalAdvance(name.left(i)) > width)
            break;
        else if (name[i - 1] == QLatin1Char('.'))
            split = i;
    if (split <= 0) {
        split = 1;
        while (split < name.size() && metrics.horizontalAdvance(name.left(split + 1)) <= width)
            ++split;
    }
    return {name.left(split), metrics.elidedText(name.mid(split), Qt::ElideMiddle, width)};
}

} // namespace

const CellNames::Layout &CellNames::layout(const QString &name, const QFont &font, double width)
{
    if (width != width_ || font != font_) {
        layouts_.clear();
        font_ = font;
        width_ = width;
        const QFontMetricsF metrics(font);
        lineHeight_ = metrics.lineSpacing();
        // A line of text sits in the middle of its line height.
        textTop_ = (lineHeight_ - metrics.height()) / 2;
    }
    if (const Layout *found = layouts_.object(name))
        return *found;
    ++laidOut_;
    const QFontMetricsF metrics(font);
    auto made = std::make_unique<Layout>();
    made->texts = lineTexts(name, metrics, width);
    for (const QString &text : made->texts) {
        made->widths.push_back(metrics.horizontalAdvance(text));
        made->width = std::max(made->width, made->widths.back());
        QStaticText line(text);
        line.setTextFormat(Qt::PlainText);
        line.prepare(QTransform(), font);
        made->lines.push_back(std::move(line));
    }
    const Layout *kept = made.get();
    layouts_.insert(name, made.release());
    return *kept;
}

void CellNames::draw(QPainter &painter, const Layout &layout, const QRectF &area) const
{
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        painter.drawStaticText(QPointF(area.left() + (area.width() - layout.widths[i]) / 2,
                                       area.top() + static_cast<double>(i) * lineHeight_ + textTop_),
                               layout.lines[i]);
    }
}

} // namespace Tessary
