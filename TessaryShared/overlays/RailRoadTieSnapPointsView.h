// The snapping guides of the tie editor, drawn under its other content while
// snapping is on: a dot on every vertex of the selected layer and a thin line
// along every tie of the other layers. It takes no clicks.
#pragma once

#include "TessaryShared/drawmodel/TieEditorContext.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace TessaryShared {

class RailRoadTieSnapPointsView final : public QWidget {
public:
    static constexpr double vertexDiameter = 8;
    static constexpr double tieLineWidth = 2;

    explicit RailRoadTieSnapPointsView(QWidget *parent = nullptr);

    void setSnapGuidePoints(std::vector<SnapGuidePoint> snapGuidePoints);
    const std::vector<SnapGuidePoint> &snapGuidePoints() const { return snapGuidePoints_; }

    // The primary text colour at 70 %, made once.
    static const QColor &snapColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<SnapGuidePoint> snapGuidePoints_;
};

} // namespace TessaryShared
