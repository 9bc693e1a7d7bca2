// The preview of a template export: the symbol of a writable template in
// every weight (columns, ultralight to black, titled with the weights' names)
// and in the scales small, medium and large (rows, labelled), drawn at 50
// points centred in 100-point cells. Design templates show stroked outlines,
// deliverable templates the rendered symbol; configurations the template
// will not carry are drawn faintly. Two blue lines mark each row's cap-height
// band (a cap height of 70 at the sheet's half scale).
#pragma once

#include "TessaryShared/templates/TemplateGenerator.h"

#include "VexillaLib/symbols/Symbol.h"

#include <QRectF>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

class QPainter;

namespace TessaryShared {

class ProofSheet : public QWidget {
public:
    static constexpr double padding = 16;
    static constexpr double spacing = 8;
    static constexpr double labelWidth = 60;
    static constexpr double cellSide = 100;
    static constexpr double baseTemplateCapHeight = 70;
    static constexpr double baseTemplatePointSize = 100;
    static constexpr double viewScaleFactor = 0.5;
    // The guide lines start this far from a row's leading edge.
    static constexpr double guideStart = 120;
    static constexpr double ghostOpacity = 0.15;
    static constexpr std::array<VexillaLib::Symbol::Scale, 3> rowScales{
        VexillaLib::Symbol::Scale::small, VexillaLib::Symbol::Scale::medium, VexillaLib::Symbol::Scale::large};

    explicit ProofSheet(std::optional<WritableTemplate> writableTemplate = std::nullopt, QWidget *parent = nullptr);

    const std::optional<WritableTemplate> &writableTemplate() const { return writableTemplate_; }
    void setWritableTemplate(std::optional<WritableTemplate> writableTemplate);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The geometry, in the widget's coordinates: a row (label and cells), one
    // cell (row 0...2 for small to large, column 0...8 for ultralight to black),
    // a column title, and the y of a row's two guide lines (cap line, baseline).
    QRectF rowRect(int row) const;
    QRectF cellRect(int row, int column) const;
    QRectF titleRect(int column) const;
    std::pair<double, double> guideLineYs(int row) const;

    // The localized row label of a scale ("Small", "Medium", "Large" from the
    // application's table); empty for mini.
    static std::string scaleLabel(VexillaLib::Symbol::Scale scale);

    // Draws one configuration of the template into a 100 × 100 cell at the
    // painter's origin, faint where the template calls for it.
    static void paintCell(QPainter &painter, const WritableTemplate &writableTemplate,
                          const VexillaLib::Symbol::Configuration &configuration, const QColor &foreground);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double headerHeight() const;

    std::optional<WritableTemplate> writableTemplate_;
};

} // namespace TessaryShared
