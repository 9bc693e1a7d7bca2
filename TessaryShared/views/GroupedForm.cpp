/*
 * Lays out rows in a two-column grid per section and stacks the sections in a column. A section
 * counts its own rows, so they appear in the order in which they are added. The background and the
 * hairlines are not widgets: each paint works them out from the current geometry of the visible
 * fields and labels, so a hidden row needs no bookkeeping.
 */
#include "TessaryShared/views/GroupedForm.h"

#include "TessaryShared/rendering/SystemColors.h"
#include "TessaryShared/views/UILayout.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace TessaryShared {

namespace {

constexpr int rowSpacing = 8;
constexpr int sectionInset = 10;

} // namespace

GroupedFormSection::GroupedFormSection(QWidget *parent) : QWidget(parent), grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(sectionInset, sectionInset / 2, sectionInset, sectionInset / 2);
    grid_->setHorizontalSpacing(12);
    grid_->setVerticalSpacing(rowSpacing);
    grid_->setColumnStretch(1, 1);
}

// The section becomes the parent of both widgets and so deletes them with itself.
void GroupedFormSection::addRow(QWidget *label, QWidget *field, bool labelOnTop, Qt::Alignment fieldAlignment)
{
    label->setParent(this);
    field->setParent(this);
    const Qt::Alignment vertical = labelOnTop ? Qt::AlignTop : Qt::AlignVCenter;
    grid_->addWidget(label, rows_, 0, Qt::AlignLeading | vertical);
    grid_->addWidget(field, rows_, 1, fieldAlignment);
    ++rows_;
}

void GroupedFormSection::addRow(QWidget *wide)
{
    wide->setParent(this);
    grid_->addWidget(wide, rows_, 0, 1, 2);
    ++rows_;
}

void GroupedFormSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = PaletteAppearance::colorScheme(palette()) == SystemAppearance::Mode::dark;
    const QColor fill = dark ? palette().color(QPalette::Window).lighter(125) : palette().color(QPalette::Base);
    QPainterPath outline;
    const double radius = UILayout::groupedFormSectionCornerRadius;
    // The half-pixel inset puts the one-pixel outline on whole pixels; along the bare rect, half
    // of its width would be cut off.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(outline, fill);
    QColor hairline = palette().color(QPalette::WindowText);
    hairline.setAlphaF(0.1f);
    painter.setPen(QPen(hairline, 1));
    painter.drawPath(outline);

    // Between visible rows.
    int previousBottom = -1;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        QRect cells;
        for (int column = 0; column < grid_->columnCount(); ++column) {
            // A wide row is found at both columns, and uniting its rectangle with itself changes
            // nothing.
            if (QLayoutItem *item = grid_->itemAtPosition(row, column); item && item->widget() && item->widget()->isVisible())
                cells |= item->geometry();
        }
        // A hidden or empty row leaves previousBottom alone, so the visible rows around it share a
        // single line.
        if (cells.isNull())
            continue;
        if (previousBottom >= 0) {
            // bottom() is the last pixel inside the row, so half a pixel is added to reach the
            // middle of the gap: 33 and 42 give 38, with 4 pixels on either side.
            const double y = (previousBottom + cells.top()) / 2.0 + 0.5;
            painter.drawLine(QPointF(sectionInset, y), QPointF(width() - sectionInset, y));
        }
        previousBottom = cells.bottom();
    }
}

GroupedForm::GroupedForm(QWidget *parent) : QWidget(parent), column_(new QVBoxLayout(this))
{
    const int padding = static_cast<int>(UILayout::groupedFormHorizontalPadding);
    column_->setContentsMargins(padding, padding / 2, padding, padding / 2);
    column_->setSpacing(padding / 2);
    column_->addStretch(1);
}

// The stretch counts as an item: with two sections present count() is 3, and the new one goes to
// index 2.
GroupedFormSection *GroupedForm::addSection()
{
    auto *section = new GroupedFormSection(this);
    // Before the closing stretch.
    column_->insertWidget(column_->count() - 1, section);
    return section;
}

} // namespace TessaryShared
