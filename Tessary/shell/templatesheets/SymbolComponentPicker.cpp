/*
 * Builds the picker's widgets once from the model's sections and previews, then only repaints
 * them. A click on a cell changes the selection in the model alone; the model's change notice
 * comes back through the watcher to refresh(), which sets the check box and the create button and
 * has the cells redrawn. Cells keep no selected state of their own but ask the model while
 * painting. Closing goes through the model's closures too, so the dialog does not hide itself.
 */
#include "Tessary/shell/templatesheets/SymbolComponentPicker.h"

#include "Tessary/browser/CellNames.h"
#include "Tessary/symbols/LocalizedText.h"
#include "TessaryShared/drawing/SymbolDrawing.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/rendering/SystemColors.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Tessary {

using TessaryShared::SymbolRenderingMetrics;

// One component: its preview in a bordered tile, its key beneath.
class SymbolComponentPicker::Cell final : public QWidget {
public:
    Cell(SymbolComponentPickerModel &model, CellNames &names, DerivedSymbolTreatmentKey key,
         std::shared_ptr<DerivedSymbol> preview)
        : model_(model), names_(names), key_(std::move(key)), preview_(std::move(preview))
    {
        // The unbroken key serves as object name and accessible name; the text on screen is only
        // painted, so assistive tools could not read it from the widget.
        setObjectName(QString::fromStdString(key_));
        setFixedSize(columnWidth, cellHeight);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QString::fromStdString(key_));
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        setFont(small);
    }

    // Asked of the model at each call, so there is no copy to keep in step.
    bool isSelected() const { return model_.selectedTreatmentKeys().contains(key_); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release inside the cell, so a press that is dragged off the cell changes
        // nothing. The cell does not repaint itself here; that follows from refresh().
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            model_.toggle(key_);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(0, 0, width(), tileHeight);
        // The size is half the tile's shorter side: min(72, 48) / 2 = 24.
        const SymbolRenderingMetrics metrics(TessaryShared::HaldenWeight::regular,
                                             std::min(tile.width(), tile.height()) / 2,
                                             TessaryShared::HaldenScale::medium);
        const auto renderer = TessaryShared::RenderingModel().centered(
            GkRect{{tile.x(), tile.y()}, {tile.width(), tile.height()}});
        // preview_ is dereferenced without a check because the model stores only previews that
        // were really made. When rendering yields nothing, the border and the key are still drawn.
        if (const auto info = renderer.render(*preview_, metrics)) {
            const auto appearance = TessaryShared::SystemAppearance::current().mode;
            TessaryShared::GraphicsContextRenderableSymbol(*info, appearance).render(painter, 0, preview_->drawCache());
        }

        const bool selected = isSelected();
        // This local hides QWidget::width() for the rest of the method, which is why the text
        // below uses this->width().
        const double width = selected ? 3 : 1;
        const QColor color = selected ? TessaryShared::PlatformColor::accentColor().resolvedForCurrentAppearance().qColor()
                                      : palette().color(QPalette::Mid);
        QPainterPath border;
        // A stroke is centred on its path, so the path is inset by half the pen: 1.5 for the
        // selected width of 3. Otherwise half the line would fall outside the tile, cut off at the
        // widget's edges and running towards the key below.
        border.addRoundedRect(tile.adjusted(width / 2, width / 2, -width / 2, -width / 2), tileCornerRadius,
                              tileCornerRadius);
        painter.strokePath(border, QPen(color, width));

        // At most two lines, broken at the dots, elided where they still do not fit.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        // The text area starts 4 below the tile: y is 52 and the height 96 - 48 - 4 = 44.
        names_.draw(painter, names_.layout(breakableKey(key_), font(), this->width()),
                    QRectF(0, tileHeight + 4, this->width(), cellHeight - tileHeight - 4));
    }

private:
    // Both belong to the picker, whose members are destroyed before QWidget deletes the child
    // cells. A destructor of Cell must therefore not use these references.
    SymbolComponentPickerModel &model_;
    CellNames &names_;
    DerivedSymbolTreatmentKey key_;
    std::shared_ptr<DerivedSymbol> preview_;
};

// The binding is made from *model_, not from the parameter, which has been moved from by then.
// This relies on model_ being declared before selectsAll_ in the class.
SymbolComponentPicker::SymbolComponentPicker(std::shared_ptr<SymbolComponentPickerModel> model, QWidget *parent)
    : QDialog(parent), model_(std::move(model)), names_(std::make_unique<CellNames>()),
      selectsAll_(TessaryShared::Binding<bool>::property(*model_, &SymbolComponentPickerModel::selectsAll,
                                                         &SymbolComponentPickerModel::setSelectsAll))
{
    setObjectName(QStringLiteral("componentPicker"));
    setFixedWidth(pickerWidth);
    auto *layout = new QVBoxLayout(this);

    title_ = new QLabel(QString::fromStdString(model_->title()));
    title_->setObjectName(QStringLiteral("title"));
    title_->setWordWrap(true);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    layout->addWidget(title_);

    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setMinimumHeight(300);
    // The grid takes 5 * 72 + 4 * 30 + 2 * 20 = 520 of the fixed 555, and the rest is left for the
    // scroll bar and margins. A bar that is always present keeps the viewport's width the same for
    // short and long lists.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    content->setBackgroundRole(QPalette::Base);
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(0);
    const auto &previews = model_->previewsByTreatmentKeys();
    auto divider = [] {
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setForegroundRole(QPalette::Mid);
        return line;
    };
    for (const SymbolComponentPickerModel::KeySection &section : model_->arrangedKeys()) {
        sections->addWidget(divider());
        auto *heading = new QLabel(QString::fromStdString(section.localizedTitle));
        QFont headline = heading->font();
        headline.setBold(true);
        heading->setFont(headline);
        heading->setForegroundRole(QPalette::PlaceholderText);
        heading->setContentsMargins(8, 4, 0, 4);
        sections->addWidget(heading);
        sections->addWidget(divider());
        // Made without a parent: its widgets become children of content when the grid is attached,
        // through centered, to sections below.
        auto *grid = new QGridLayout;
        grid->setContentsMargins(gridInset, 8, gridInset, 8);
        grid->setHorizontalSpacing(columnSpacing);
        grid->setVerticalSpacing(0);
        int position = 0;
        for (const DerivedSymbolTreatmentKey &key : section.keys) {
            // A key without a preview is skipped before position advances, so it leaves no gap in
            // the grid.
            const auto preview = previews.find(key);
            if (preview == previews.end())
                continue;
            auto *cell = new Cell(*model_, *names_, key, preview->second);
            cells_.emplace(key, cell);
            // Fills row by row: position 7 goes to row 1, column 2.
            grid->addWidget(cell, position / columnCount, position % columnCount, Qt::AlignTop);
            ++position;
        }
        // A section shorter than a row holds its empty columns open with
        // blank widgets: the grid leaves out the spacing beside columns
        // without a widget (spacers count as none), which would make it
        // narrower than the others and, centred, shift its tiles.
        for (int column = position; column < columnCount; ++column) {
            // With two cells, columns 2 to 4 of the first row get blanks; from five cells on the
            // loop does not run. The height of 0 keeps a blank from making its row taller.
            auto *blank = new QWidget;
            blank->setFixedSize(columnWidth, 0);
            blank->setAttribute(Qt::WA_TransparentForMouseEvents);
            grid->addWidget(blank, 0, column, Qt::AlignTop);
        }
        for (int column = 0; column < columnCount; ++column)
            grid->setColumnMinimumWidth(column, columnWidth);
        auto *centered = new QHBoxLayout;
        centered->addStretch(1);
        centered->addLayout(grid);
        centered->addStretch(1);
        sections->addLayout(centered);
    }
    // Takes up spare height, so that a short list stays at the top instead of spreading its
    // sections apart.
    sections->addStretch(1);
    scroll_->setWidget(content);
    layout->addWidget(scroll_, 1);

    auto *buttons = new QHBoxLayout;
    selectAll_ = new QCheckBox(localizedString("Select All", "component picker toggle"));
    // Listens to clicked, which setChecked() does not emit, so refresh() cannot write back to the
    // model. The extra reread matters because the click has already flipped the box while the
    // model may disagree: with no registered keys, selectsAll() remains true after unchecking.
    connect(selectAll_, &QCheckBox::clicked, this, [this](bool checked) {
        selectsAll_.set(checked);
        watcher_.setNeedsReread();
    });
    buttons->addWidget(selectAll_);
    buttons->addStretch(1);
    cancel_ = new QPushButton(localizedString("Cancel", "component picker button"));
    // Push buttons in a dialog become the default while focused; turning that off leaves Return to
    // "Create Symbols" even when "Cancel" has the focus.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [this] { model_->cancel(); });
    create_ = new QPushButton(localizedString("Create Symbols", "component picker button"));
    create_->setDefault(true);
    connect(create_, &QPushButton::clicked, this, [this] { model_->commit(); });
    buttons->addWidget(cancel_);
    buttons->addWidget(create_);
    layout->addLayout(buttons);

    // The watcher reports only later changes, so the first state is read here by hand. This comes
    // last because refresh() uses the check box, the create button and the cells.
    watcher_.watch(model_->objectWillChange());
    refresh();
}

// Defined here because the header only declares CellNames, and unique_ptr needs the complete type
// to delete it.
SymbolComponentPicker::~SymbolComponentPicker() = default;

QWidget *SymbolComponentPicker::cell(const DerivedSymbolTreatmentKey &key) const
{
    const auto found = cells_.find(key);
    return found == cells_.end() ? nullptr : found->second;
}

// For display only: "a.b" becomes "a.", a zero-width space and "b", while a key without dots is
// unchanged. Lookups need the plain key.
QString SymbolComponentPicker::breakableKey(const DerivedSymbolTreatmentKey &key)
{
    QString text = QString::fromStdString(key);
    text.replace(QLatin1Char('.'), QStringLiteral(".\u200B"));
    return text;
}

void SymbolComponentPicker::refresh()
{
    const QSignalBlocker blocker(selectAll_);
    selectAll_->setChecked(selectsAll_.get());
    // Disabling the button also keeps Return from committing an empty selection.
    create_->setEnabled(!model_->selectedTreatmentKeys().empty());
    // One change can affect many cells, as "Select All" does, so all are marked. update() only
    // schedules the painting, where each cell asks for its state.
    for (const auto &[key, cell] : cells_)
        cell->update();
}

// QDialog::reject() is deliberately not called: the dialog stays open until the owner's closure
// dismisses it, and with the default empty closure Escape has no effect.
void SymbolComponentPicker::reject() { model_->cancel(); }

} // namespace Tessary
