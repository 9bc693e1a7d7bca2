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

TEST_F(CellNamesTest, BreakAfterADotAndElideTheirLastLine)
{
    const QFont font = nameFont();
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(QStringLiteral("circle.fill.x"));
    struct Case {
        const char *name;
        std::vector<QString> lines; // empty: broken within the width, the last line elided
    };
    const Case cases[] = {
        {"circle", {QStringLiteral("circle")}},
        {"circle.fill.x", {QStringLiteral("circle.fill.x")}},
        {"circle.fill.badge", {QStringLiteral("circle.fill."), QStringLiteral("badge")}},
        {"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", {}},
        {"a.b.ccccccccccccccccccccccccccccccccccccccccccccccccc", {}},
    };
    CellNames names;
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const CellNames::Layout &layout = names.layout(QString::fromLatin1(each.name), font, width);
        ASSERT_EQ(layout.lines.size(), layout.texts.size());
        ASSERT_EQ(layout.widths.size(), layout.texts.size());
        if (!each.lines.empty()) {
            EXPECT_EQ(layout.texts, each.lines);
        } else {
            ASSERT_EQ(layout.texts.size(), 2u);
            EXPECT_TRUE(layout.texts[1].contains(QChar(0x2026))) << layout.texts[1].toStdString();
        }
        for (std::size_t i = 0; i < layout.texts.size(); ++i) {
            EXPECT_LE(layout.widths[i], width + 0.01);
            EXPECT_EQ(layout.lines[i].text(), layout.texts[i]);
        }
    }
}

// The first line at every width: the longest prefix ending in a dot that
// fits, else the longest prefix that fits (one character at least), as
// measuring every prefix in turn finds them; each line's width is the
// width of its text as the font measures it, which centres it.
TEST_F(CellNamesTest, BreakWhereMeasuringEveryPrefixWould)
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
            ASSERT_EQ(layout.texts.size(), 2u);
            int fits = 0; // the longest prefix that fits, of those before the first too wide
            int dot = -1; // the longest of them ending in a dot
            for (int i = 1; i < name.size() && metrics.horizontalAdvance(name.left(i)) <= width; ++i) {
                fits = i;
                if (name[i - 1] == QLatin1Char('.'))
                    dot = i;
            }
            const int expected = dot > 0 ? dot : std::max(1, fits);
            EXPECT_EQ(layout.texts[0], name.left(expected));
            EXPECT_EQ(layout.texts[1], metrics.elidedText(name.mid(expected), Qt::ElideMiddle, width));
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
