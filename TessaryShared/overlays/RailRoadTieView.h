// The drawing of one draw guide, a railroad tie, over the canvas: a bar
// between its two ends, a dot on each end, a ring, disc or diamond at its
// centre, the direction arrows of the first tie of a run and its number; and
// the ghost tie shown where a tie is about to be added. Where the pointer
// meets a tie's glyphs, for hovering and for dragging one end.
//
// Ultralight ties are drawn with the small ("thin") glyph sizes, every other
// weight with the regular ones. Points are in the view's coordinates.
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/SymbolMetrics.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;
class QPalette;

namespace TessaryShared {

// Glyph sizes in points, thin (ultralight) or regular.
struct TieGlyphSizes {
    double endDiameter;       // the dot on each end
    double ringDiameter;      // the centre ring of a start tie
    double discDiameter;      // the centre disc of an end tie
    double ringLineWidth;     // the window-coloured edge of ring and disc
    double cornerSide;        // the centre diamond of a corner tie
    double arrowSize;         // a start tie's arrow
    double arrowDistance;     // from the centre to an arrow
    double capsuleHeight;     // the capsule behind the centre of a paired start tie (4 wide)
    double capsuleDistance;   // from the centre to the capsule
    double numberDistance;    // from the centre to the number label

    static TieGlyphSizes of(HaldenWeight weight);
};

struct TieColors {
    QColor accent;
    QColor windowBackground;
    QColor standard;   // grey
    QColor secondary;  // grey at half opacity: ties of other layers
    QColor overridden; // orange: ultralight or black ties moved by themselves

    static TieColors from(const QPalette &palette);
};

// Everything one tie view shows.
struct TieViewItem {
    RailRoadTie tie;
    QPointF start;
    QPointF end;
    bool isActive = false;
    bool isStartTie = false;
    bool isEndTie = false;
    std::optional<std::vector<double>> arrowAngles; // degrees
    bool isSecondary = false;
    bool isPairedPath = false;
    bool isDragging = false;
    std::optional<std::int64_t> number;
    bool startPointIsStartTiePoint = true;
    // A dragged attachment or selection would land on this tie.
    bool isAttachmentHovered = false;
    // The hover highlight, 0 (none) to 1: the pointer is over a glyph; it
    // fades after the pointer leaves. Never shown while dragging.
    double hover = 0;

    QPointF midpoint() const { return (start + end) / 2; }
    // The colour of bar, dots and diamond when the tie is not active.
    QColor tieColor(const TieColors &colors) const;
};

// Draws nothing for an artificial end tie. The bar of a start tie is drawn
// in a layer of its own so that the centre ring can cut it short.
void paintRailRoadTie(QPainter &painter, const TieViewItem &item, HaldenWeight weight, const TieColors &colors);

// The preview of a tie about to be added: a dot on each end and a line
// between them that keeps `distance` points away from each dot.
void paintGhostTie(QPainter &painter, QPointF start, QPointF end, HaldenWeight weight, const QColor &color,
                   double distance);

enum class TieGlyph { start, centre, end, bar };

// The part of the tie under the point: an end's dot first, then the centre
// glyph, then the bar (within a few points of it); none elsewhere and for an
// artificial end tie.
std::optional<TieGlyph> tieGlyphAt(const TieViewItem &item, HaldenWeight weight, QPointF point);

// The area the tie's drawing may cover, for repainting.
QRectF tieBounds(const TieViewItem &item, HaldenWeight weight);

} // namespace TessaryShared
