// The names under the cells: broken and elided to fit, laid out once for a
// font and a width, and drawn where the cell's text area centres them.
#include "Tessary/browser/CellNames.h"
#include "Tessary/tests/support/AppTest.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Tessary::CellNames;
using CellNamesTest = AppTest;

QFont nameFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(9);
    return font;
}

// A name breaks after a dot, a blank or a hyphen, never inside a word; what
// still does not fit is elided, never cut.
TEST_F(CellNamesTest, BreakBetweenWordsAndElideWhatStillDoesNotFit)
{
    const QFont font = nameFont();
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(QStringLiteral("circle.fill.x"));
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char *name;
        std::vector<QString> lines; // "…" alone: a line elided to the width
    };
    const Case cases[] = {
        {"circle", {QStringLiteral("circle")}},
        {"circle.fill.x", {QStringLiteral("circle.fill.x")}},
        {"circle.fill.badge", {QStringLiteral("circle.fill."), QStringLiteral("badge")}},
        // A custom symbol's name, from the file it was imported from.
        {"heart-ink-inkscape", {QStringLiteral("heart-ink-"), QStringLiteral("inkscape")}},
        {"my heart symbol", {QStringLiteral("my heart"), QStringLiteral("symbol")}},
        {"a.b.ccccccccccccccccccccccccccccccccccccccccccccccccc", {QStringLiteral("a.b."), ellipsis}},
        {"badge.wwwwwwwwwwwwwwwwwwwwwww", {QStringLiteral("badge."), ellipsis}},
        {"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", {ellipsis}},
        {"wwwwwwwwwwwwwwwwwwwwwww.fill", {ellipsis, QStringLiteral("fill")}},
    };
    CellNames names;
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const CellNames::Layout &layout = names.layout(QString::fromLatin1(each.name), font, width);
        ASSERT_EQ(layout.lines.size(), layout.texts.size());
        ASSERT_EQ(layout.widths.size(), layout.texts.size());
        ASSERT_EQ(layout.texts.size(), each.lines.size());
        for (std::size_t i = 0; i < layout.texts.size(); ++i) {
            if (each.lines[i] == ellipsis)
                EXPECT_TRUE(layout.texts[i].contains(ellipsis)) << layout.texts[i].toStdString();
            else
                EXPECT_EQ(layout.texts[i], each.lines[i]);
            EXPECT_LE(layout.widths[i], width + 0.01);
            EXPECT_EQ(layout.lines[i].text(), layout.texts[i]);
        }
    }
}

// The first line at every width: the longest part up to a dot that fits, as
// measuring every such part in turn finds it; else the first word elided;
// a name without a dot on one line, elided. Each line's width is the width
// of its text as the font measures it, which centres it.
TEST_F(CellNamesTest, BreakWhereMeasuringEveryPlaceWould)
{
    const QFont font = nameFont();
    const QFontMetricsF metrics(font);
    const char *const names[] = {
        "circle",
        "arrow.up.left.and.arrow.down.right",
        "rectangle.portrait.and.arrow.right.fill",
        "wwwwwwwwwwwwwwwwwwwwww",
        "iiiiiiiiiiiiiiiiiiiiiiiiiiiiii.w",
        "a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p",
        "x",
        "person.crop.circle.badge.questionmark",
        "..dots..",
    };
    for (const char *each : names) {
        const QString name = QString::fromLatin1(each);
        for (double width = 4; width <= 160; width += 3) {
            SCOPED_TRACE(std::string(each) + " at " + std::to_string(width));
            CellNames cellNames;
            const CellNames::Layout &layout = cellNames.layout(name, font, width);
            ASSERT_FALSE(layout.texts.empty());
            ASSERT_EQ(layout.lines.size(), layout.texts.size());
            for (std::size_t i = 0; i < layout.texts.size(); ++i) {
                EXPECT_EQ(layout.widths[i], metrics.horizontalAdvance(layout.texts[i])) << i;
                EXPECT_EQ(layout.lines[i].text(), layout.texts[i]);
            }
            if (metrics.horizontalAdvance(name) <= width) {
                EXPECT_EQ(layout.texts, std::vector<QString>{name});
                continue;
            }
            int firstDot = -1; // the shortest part up to a dot
            int dot = -1;      // the longest of them that fits
            for (int i = 1; i < name.size(); ++i)
                if (name[i - 1] == QLatin1Char('.')) {
                    if (firstDot < 0)
                        firstDot = i;
                    if (metrics.horizontalAdvance(name.left(i)) <= width)
                        dot = i;
                }
            if (firstDot < 0) {
                EXPECT_EQ(layout.texts, std::vector<QString>{metrics.elidedText(name, Qt::ElideMiddle, width)});
                continue;
            }
            ASSERT_EQ(layout.texts.size(), 2u);
            const int split = dot > 0 ? dot : firstDot;
            EXPECT_EQ(layout.texts[0], dot > 0 ? name.left(split) : metrics.elidedText(name.left(split), Qt::ElideRight, width));
            EXPECT_EQ(layout.texts[1], metrics.elidedText(name.mid(split), Qt::ElideMiddle, width));
        }
    }
}

TEST_F(CellNamesTest, AreLaidOutOncePerFontAndWidth)
{
    const QFont font = nameFont();
    CellNames names;
    const QString name = QStringLiteral("square.and.arrow.up.on.square");
    const CellNames::Layout narrow = names.layout(name, font, 60);
    names.layout(QStringLiteral("circle"), font, 60);
    for (int frame = 0; frame < 5; ++frame)
        names.layout(name, font, 60);
    EXPECT_EQ(names.laidOutCount(), 2u) << "painted again, a name is not laid out again";

    // Another width or font: laid out anew for it.
    EXPECT_NE(names.layout(name, font, 400).texts, narrow.texts);
    EXPECT_EQ(names.laidOutCount(), 3u);
    QFont larger = font;
    larger.setPointSizeF(14);
    names.layout(name, larger, 400);
    EXPECT_EQ(names.laidOutCount(), 4u);
    EXPECT_EQ(names.keptCount(), 1u) << "what was laid out for another font or width is let go";

    // A scroll through more names than are kept: the last ones shown stay.
    const auto many = static_cast<int>(CellNames::maximumKept) + 50;
    for (int i = 0; i < many; ++i)
        names.layout(QStringLiteral("symbol.%1").arg(i), larger, 400);
    EXPECT_EQ(names.keptCount(), static_cast<std::size_t>(CellNames::maximumKept));
    const std::size_t laidOut = names.laidOutCount();
    names.layout(QStringLiteral("symbol.%1").arg(many - 1), larger, 400);
    names.layout(QStringLiteral("symbol.%1").arg(many - 20), larger, 400);
    EXPECT_EQ(names.laidOutCount(), laidOut);
    names.layout(QStringLiteral("symbol.0"), larger, 400);
    EXPECT_EQ(names.laidOutCount(), laidOut + 1) << "the first shown went first";
}

// The lines are drawn centred in the area, one line height apart, as text
// drawn into the same boxes would be.
TEST_F(CellNamesTest, DrawWhereCentredTextWould)
{
    const QFont font = nameFont();
    CellNames names;
    const QRectF area(4, 10, 92, 40);
    const CellNames::Layout &layout = names.layout(QStringLiteral("circle.fill.badge.plus"), font, 70);
    auto inked = [&](const std::function<void(QPainter &)> &paint) {
        QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        paint(painter);
        painter.end();
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect drawn = inked([&](QPainter &painter) { names.draw(painter, layout, area); });
    const QRect expected = inked([&](QPainter &painter) {
        for (std::size_t i = 0; i < layout.texts.size(); ++i)
            painter.drawText(QRectF(area.left(), area.top() + static_cast<double>(i) * names.lineHeight(), area.width(),
                                    names.lineHeight()),
                             Qt::AlignHCenter | Qt::AlignVCenter, layout.texts[i]);
    });
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_LE(std::abs(drawn.left() - expected.left()), 1);
    EXPECT_LE(std::abs(drawn.right() - expected.right()), 1);
    EXPECT_LE(std::abs(drawn.top() - expected.top()), 1);
    EXPECT_LE(std::abs(drawn.bottom() - expected.bottom()), 1);
}

} // namespace
