/*
 * Lays out and paints a fixed grid of one symbol, nine columns by three rows. Positions derive
 * from the header's constants and the font's height: rowRect places a row, and cellRect and
 * guideLineYs build on it. titleRect repeats cellRect's column offsets, and the two must change
 * together for titles to stay above their cells. paintEvent draws titles, guides and labels, then
 * moves the painter to each cell for paintCell, which knows nothing of the grid.
 */
#include "TessaryShared/inspector/ProofSheet.h"

#include "TessaryShared/drawing/SymbolDrawing.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/rendering/SystemColors.h"
#include "platform/geometry/QtPath.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace TessaryShared {

using VexillaLib::Symbol;

namespace {

// Must not exceed the number of entries in HaldenWeight::allCases(), which paintEvent indexes by
// column without a check.
constexpr int columnCount = 9;

} // namespace

ProofSheet::ProofSheet(std::optional<WritableTemplate> writableTemplate, QWidget *parent)
    : QWidget(parent), writableTemplate_(std::move(writableTemplate))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ProofSheet::setWritableTemplate(std::optional<WritableTemplate> writableTemplate)
{
    // A repaint is enough, because sizeHint does not depend on the template.
    writableTemplate_ = std::move(writableTemplate);
    update();
}

double ProofSheet::headerHeight() const { return fontMetrics().height(); }

QSize ProofSheet::sizeHint() const
{
    // The width is 32 + 60 + 9 × 100 = 992. Each of the three rows adds 108 to the height, its
    // cell and the gap above it, which makes 356 plus the header. Rounding up keeps a fractional
    // sum from clipping the edge.
    const double width = padding * 2 + labelWidth + cellSide * columnCount;
    const double height = padding * 2 + headerHeight() + rowScales.size() * (spacing + cellSide);
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

QRectF ProofSheet::rowRect(int row) const
{
    const double top = padding + headerHeight() + spacing + row * (cellSide + spacing);
    return {padding, top, labelWidth + cellSide * columnCount, cellSide};
}

QRectF ProofSheet::cellRect(int row, int column) const
{
    const QRectF line = rowRect(row);
    // Row 1, column 2 starts at x = 16 + 60 + 200 = 276.
    return {line.left() + labelWidth + column * cellSide, line.top(), cellSide, cellSide};
}

QRectF ProofSheet::titleRect(int column) const
{
    return {padding + labelWidth + column * cellSide, padding, cellSide, headerHeight()};
}

std::pair<double, double> ProofSheet::guideLineYs(int row) const
{
    const QRectF line = rowRect(row);
    // The band is 70 × 0.5 = 35 high and centred, so in a row of 100 the lines lie 32.5 and 67.5
    // below its top.
    const double band = baseTemplateCapHeight * viewScaleFactor;
    return {line.top() + (line.height() - band) * 0.5, line.top() + (line.height() + band) * 0.5};
}

std::string ProofSheet::scaleLabel(Symbol::Scale scale)
{
    // The macro only marks the texts for extraction; the lookup happens at the end, on each call.
    // Without an application object the English key itself is returned.
    const char *key = nullptr;
    switch (scale) {
    case Symbol::Scale::small: key = QT_TRANSLATE_NOOP("Tessary", "Small"); break;
    case Symbol::Scale::medium: key = QT_TRANSLATE_NOOP("Tessary", "Medium"); break;
    case Symbol::Scale::large: key = QT_TRANSLATE_NOOP("Tessary", "Large"); break;
    default: return {};
    }
    // The application's table, not the framework's: the labels are its texts.
    if (!QCoreApplication::instance())
        return key;
    return QCoreApplication::translate("Tessary", key).toStdString();
}

void ProofSheet::paintCell(QPainter &painter, const WritableTemplate &writableTemplate,
                           const Symbol::Configuration &configuration, const QColor &foreground)
{
    // Both early returns come before the painter's save, so a cell that cannot be drawn leaves the
    // painter as it was.
    const std::optional<HaldenScale> scale = tssScale(configuration.scale);
    if (!scale)
        return;
    const SymbolRenderingMetrics metrics(tssWeight(configuration.weight), baseTemplatePointSize * viewScaleFactor,
                                         *scale);
    const auto renderer = writableTemplate.symbolRenderer.centered(GkRect{{0, 0}, {cellSide, cellSide}})
                              .backgroundColor(ColorDescriptor(GkColor::sRGB(0, 0, 0, 0)));
    const std::optional<SymbolRenderingInfo> info = renderer.render(writableTemplate.snapshot, metrics);
    if (!info)
        return;

    painter.save();
    // Multiplied rather than set, so an opacity the caller already chose still counts: 0.5 becomes
    // 0.075.
    if (writableTemplate.useGhostOpacity(configuration))
        painter.setOpacity(painter.opacity() * ghostOpacity);
    if (writableTemplate.exportConfiguration.kind() == TemplateExportConfiguration::Kind::deliverable) {
        // The renderer's own appearance wins; the system's current one is used only when the
        // renderer names none.
        const SystemAppearance::Mode appearance =
            writableTemplate.symbolRenderer.defaultSystemAppearanceMode.value_or(SystemAppearance::current().mode);
        GraphicsContextRenderableSymbol(*info, appearance).render(painter, 0, writableTemplate.snapshot.drawCache());
    } else {
        QPen pen(foreground, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The transform goes into the path's conversion, not onto the painter, so the pen keeps
        // its width of 1 whatever the symbol's scale.
        painter.drawPath(Platform::toQPainterPath(info->symbolPath.path().get(), &info->transform));
    }
    painter.restore();
}

void ProofSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor foreground = palette().color(QPalette::WindowText);

    painter.setPen(foreground);
    for (int column = 0; column < columnCount; ++column)
        painter.drawText(titleRect(column), Qt::AlignCenter,
                         QString::fromStdString(HaldenWeight::allCases()[column].displayName()));

    for (int row = 0; row < static_cast<int>(rowScales.size()); ++row) {
        const QRectF line = rowRect(row);
        // The guides lie beneath the symbols.
        QPen guide(QColor(0, 0, 255), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        guide.setMiterLimit(10);
        // Save and restore confine the 0.3 opacity to the guides; otherwise the labels and symbols
        // after them would fade too.
        painter.save();
        painter.setPen(guide);
        painter.setOpacity(0.3);
        const auto [capLine, baseline] = guideLineYs(row);
        for (double y : {capLine, baseline})
            painter.drawLine(QPointF(line.left() + guideStart, y), QPointF(line.right(), y));
        painter.restore();

        painter.setPen(foreground);
        painter.drawText(QRectF(line.left(), line.top(), labelWidth, line.height()), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(scaleLabel(rowScales[row])));
        // Without a template the row keeps its label and guides, and only the cells stay empty.
        if (!writableTemplate_)
            continue;
        for (int column = 0; column < columnCount; ++column) {
            const QRectF cell = cellRect(row, column);
            painter.save();
            // paintCell draws from the painter's origin, so the origin moves to the cell's corner
            // and is restored before the next one.
            painter.translate(cell.topLeft());
            paintCell(painter, *writableTemplate_,
                      Symbol::Configuration(rowScales[row], HaldenWeight::allCases()[column].vxlWeight()), foreground);
            painter.restore();
        }
    }
}

} // namespace TessaryShared
