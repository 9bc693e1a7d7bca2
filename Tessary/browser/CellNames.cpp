#include "Tessary/browser/CellNames.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <utility>

namespace Tessary {

namespace {

QStaticText prepared(const QString &text, const QFont &font)
{
    QStaticText line(text);
    line.setTextFormat(Qt::PlainText);
    line.prepare(QTransform(), font);
    return line;
}

// The lines of a name, their widths and, for a name on one line, the line
// shaped. Every measure shapes the text anew, so each is taken once: a name
// that fits is shaped for drawing alone, its width that of the shaped line;
// the widths of a longer name's prefixes grow with their length, and the
// first one too wide is found by halving, in a few measures instead of one
// for each of its characters.
struct Lines {
    std::vector<QString> texts;
    std::vector<double> widths;
    std::vector<QStaticText> shaped;
};

Lines lineTexts(const QString &name, const QFont &font, const QFontMetricsF &metrics, double width)
{
    QStaticText whole = prepared(name, font);
    const double wholeWidth = whole.size().width();
    if (wholeWidth <= width)
        return {{name}, {wholeWidth}, {std::move(whole)}};
    const int length = static_cast<int>(name.size());
    // Prefix widths measured so far, by length.
    std::vector<std::pair<int, double>> measured{{length, wholeWidth}};
    const auto prefixWidth = [&](int count) {
        for (const auto &[kept, advance] : measured)
            if (kept == count)
                return advance;
        const double advance = metrics.horizontalAdvance(name.left(count));
        measured.emplace_back(count, advance);
        return advance;
    };
    // The shortest prefix too wide (the whole name is).
    int low = 1;
    int high = length;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (prefixWidth(middle) > width)
            high = middle;
        else
            low = middle + 1;
    }
    const int tooWide = low;
    // Break after the last dot of the prefix that fits, else where it ends
    // (after one character at least).
    int split = -1;
    for (int i = tooWide - 1; i >= 1 && split < 0; --i)
        if (name[i - 1] == QLatin1Char('.'))
            split = i;
    if (split <= 0)
        split = std::max(1, tooWide - 1);
    QString rest = metrics.elidedText(name.mid(split), Qt::ElideMiddle, width);
    const double restWidth = metrics.horizontalAdvance(rest);
    return {{name.left(split), std::move(rest)}, {prefixWidth(split), restWidth}, {}};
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
    Lines lines = lineTexts(name, font, metrics, width);
    made->texts = std::move(lines.texts);
    made->widths = std::move(lines.widths);
    made->lines = std::move(lines.shaped);
    for (std::size_t i = made->lines.size(); i < made->texts.size(); ++i)
        made->lines.push_back(prepared(made->texts[i], font));
    made->width = *std::max_element(made->widths.begin(), made->widths.end());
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
