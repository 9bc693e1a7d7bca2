/*
 * Paints the snapping guides handed over by setSnapGuidePoints, which replaces the whole list and
 * schedules a repaint. Guide coordinates are used unchanged as widget coordinates, so the caller
 * must convert them first.
 */
#include "TessaryShared/overlays/RailRoadTieSnapPointsView.h"

#include <QApplication>
#include <QPainter>

namespace TessaryShared {

RailRoadTieSnapPointsView::RailRoadTieSnapPointsView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

const QColor &RailRoadTieSnapPointsView::snapColor()
{
    // The palette is read at the first call only; later calls return the same colour.
    static const QColor color = [] {
        QColor primary = QApplication::palette().color(QPalette::WindowText);
        primary.setAlphaF(0.7f);
        return primary;
    }();
    return color;
}

void RailRoadTieSnapPointsView::setSnapGuidePoints(std::vector<SnapGuidePoint> snapGuidePoints)
{
    snapGuidePoints_ = std::move(snapGuidePoints);
    update();
}

void RailRoadTieSnapPointsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen line(snapColor(), tieLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    for (const SnapGuidePoint &guide : snapGuidePoints_) {
        // Each branch sets its own pen, since a dot leaves the painter without one and a following
        // line would vanish. drawEllipse takes radii, so the diameter 8 is passed as 4.
        if (const auto *vertex = std::get_if<SnapGuideVertex>(&guide.type)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(snapColor());
            painter.drawEllipse(QPointF(vertex->point.x, vertex->point.y), vertexDiameter / 2, vertexDiameter / 2);
        } else {
            const auto &tie = std::get<SnapGuideTie>(guide.type);
            painter.setPen(line);
            painter.drawLine(QPointF(tie.start.x, tie.start.y), QPointF(tie.end.x, tie.end.y));
        }
    }
}

} // namespace TessaryShared
