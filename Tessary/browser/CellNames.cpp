#include "Tessary/browser/CellNames.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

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
// longest one that fits is found by halving, in a few measures instead of
// one for each place the name may break.
struct Lines {
    std::vector<QString> texts;
    std::vector<double> widths;
    std::vector<QStaticText> shaped;
};

// Where a first line may end, as lengths of the part before it, ascending:
// after every dot, and wherever the text's own line breaking allows (after
// a blank or a hyphen, at a zero-width space); never inside a word.
std::vector<int> breakPlaces(const QString &name)
{
    std::vector<int> places;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, name);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < name.size(); at = finder.toNextBoundary())
        places.push_back(static_cast<int>(at));
    for (int at = 1; at < name.size(); ++at)
        if (name[at - 1] == QLatin1Char('.'))
            places.push_back(at);
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// The part before a break, without the blanks it ends in.
QString lineBefore(const QString &name, int length)
{
    QString line = name.left(length);
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

Lines lineTexts(const QString &name, const QFont &font, const QFontMetricsF &metrics, double width)
{
    QStaticText whole = prepared(name, font);
    const double wholeWidth = whole.size().width();
    if (wholeWidth <= width)
        return {{name}, {wholeWidth}, {std::move(whole)}};
    const std::vector<int> places = breakPlaces(name);
    if (places.empty()) {
        // One word: on one line, elided.
        QString elided = metrics.elidedText(name, Qt::ElideMiddle, width);
        const double elidedWidth = metrics.horizontalAdvance(elided);
        return {{std::move(elided)}, {elidedWidth}, {}};
    }
    // The first line's widths measured so far, by the place it ends at.
    std::vector<std::pair<int, double>> measured;
    const auto firstWidth = [&](int place) {
        for (const auto &[kept, advance] : measured)
            if (kept == place)
                return advance;
        const double advance = metrics.horizontalAdvance(lineBefore(name, place));
        measured.emplace_back(place, advance);
        return advance;
    };
    // The last place whose first line fits; none when even the first word is too wide.
    std::size_t low = 0;
    std::size_t high = places.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (firstWidth(places[middle]) > width)
            high = middle;
        else
            low = middle + 1;
    }
    const bool firstWordFits = low > 0;
    const int split = places[firstWordFits ? low - 1 : 0];
    QString first = lineBefore(name, split);
    // The first word alone too wide: elided where it ends, the rest below.
    if (!firstWordFits)
        first = metrics.elidedText(first, Qt::ElideRight, width);
    const double firstLineWidth = firstWordFits ? firstWidth(split) : metrics.horizontalAdvance(first);
    QString rest = metrics.elidedText(name.mid(split), Qt::ElideMiddle, width);
    const double restWidth = metrics.horizontalAdvance(rest);
    return {{std::move(first), std::move(rest)}, {firstLineWidth, restWidth}, {}};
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
