// The names under a browser's cells, each laid out once for the font and the
// width it is shown at: at most two lines, the first broken at the last place
// that fits (after a dot, a blank or a hyphen; never inside a word), the last
// elided in the middle; a first word too wide for its line is elided where it
// ends, and a name of one word stays on one line. Every line is shaped once
// into static text, so that a cell painted again (every frame of an
// animation) only draws the glyphs.
#pragma once

#include <QFont>
#include <QCache>
#include <QPointF>
#include <QStaticText>
#include <QString>

#include <cstddef>
#include <vector>

class QPainter;

namespace Tessary {

class CellNames {
public:
    struct Layout {
        std::vector<QString> texts;
        std::vector<QStaticText> lines;
        std::vector<double> widths;
        double width = 0; // of the widest line
    };

    // The name laid out for the font and the width (points). Another font or
    // width lets every kept layout go; beyond maximumKept names the least
    // recently shown go first. The layout stays valid until the next call.
    const Layout &layout(const QString &name, const QFont &font, double width);
    double lineHeight() const { return lineHeight_; }

    // Draws the name's lines centred in the area's width, one line height each from its top.
    void draw(QPainter &painter, const Layout &layout, const QRectF &area) const;

    // How many names were laid out, not found kept.
    std::size_t laidOutCount() const { return laidOut_; }
    std::size_t keptCount() const { return static_cast<std::size_t>(layouts_.count()); }

    // Many screenfuls of cells: scrolling through a whole catalogue keeps the
    // names of the last ones only.
    static constexpr qsizetype maximumKept = 1024;

private:
    QFont font_;
    double width_ = -1;
    double lineHeight_ = 0;
    double textTop_ = 0; // from a line's top to its text's
    QCache<QString, Layout> layouts_{maximumKept};
    std::size_t laidOut_ = 0;
};

} // namespace Tessary
