/*
 * The constructor lays out the summary line, the counters, the outline and the Done button once,
 * and updateDisplay() later refills them from summary_. validateTemplates() computes a summary and
 * passes it to showSummary(), which stores it and redraws, so a ready-made summary takes the same
 * path from there on. The helpers above the class turn a verdict into its image and colour, and
 * the counters and the file rows share them.
 */
#include "Tessary/shell/templatesheets/TemplateValidationSheet.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/views/SymbolImages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Tessary {

using Readiness = TemplateValidationResult::Readiness;

namespace {

constexpr int imageSide = 16;

// The verdicts in their colours, as the platform's multicolour symbols show them.
QColor verdictColor(Readiness readiness)
{
    // pass leaves the switch for the return below it, so a value comes back on every path, even
    // for a number that is no enumerator.
    switch (readiness) {
    case Readiness::fail: return {0xFF, 0x3B, 0x30};
    case Readiness::warn: return {0xFF, 0x95, 0x00};
    case Readiness::pass: break;
    }
    return {0x34, 0xC7, 0x59};
}

const char *verdictImage(Readiness readiness)
{
    switch (readiness) {
    case Readiness::fail: return TemplateValidationSheet::errorImage;
    case Readiness::warn: return TemplateValidationSheet::warningImage;
    case Readiness::pass: break;
    }
    return TemplateValidationSheet::successImage;
}

// The image is made for the widget's pixel ratio at the time of the call, and a row keeps it until
// updateDisplay() builds the rows again.
QIcon verdictIcon(Readiness readiness, const QWidget &widget)
{
    return QIcon(symbolImage(verdictImage(readiness), QSize(imageSide, imageSide), verdictColor(readiness),
                             widget.devicePixelRatioF()));
}

// Each line becomes a child that the file's row owns. An empty list adds nothing, so a file
// without warnings simply has no warning rows.
void addLines(QTreeWidgetItem &file, const std::vector<std::string> &lines, const QIcon &icon)
{
    for (const std::string &line : lines) {
        auto *item = new QTreeWidgetItem(&file, QStringList{QString::fromStdString(line)});
        item->setIcon(0, icon);
        // Spanning takes effect only for an item already in a tree. It works here because the
        // file's row was made with the outline as its parent.
        item->setFirstColumnSpanned(true);
        // Without the selectable flag a line can be read but not selected, unlike the file's row,
        // which keeps the default flags.
        item->setFlags(Qt::ItemIsEnabled);
    }
}

} // namespace

TemplateValidationSheet::TemplateValidationSheet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("templateValidationSheet"));
    setWindowTitle(localizedString("Validate Templates", "validation sheet title"));
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);

    // The widgets made without a parent here are handed to the dialog when they are added to its
    // layout, and are deleted with it.
    topLine_ = new QLabel;
    topLine_->setObjectName(QStringLiteral("topLine"));
    QFont bold = topLine_->font();
    bold.setBold(true);
    topLine_->setFont(bold);
    layout->addWidget(topLine_);

    auto *counts = new QHBoxLayout;
    // This order is the one on screen. The arrays are indexed by the enumerator's value instead,
    // so the values must stay within 0 to 2.
    for (Readiness readiness : {Readiness::pass, Readiness::warn, Readiness::fail}) {
        auto *view = new QWidget;
        auto *row = new QHBoxLayout(view);
        row->setContentsMargins(0, 0, 12, 0);
        row->setSpacing(4);
        auto *icon = new QLabel;
        icon->setPixmap(symbolImage(verdictImage(readiness), QSize(imageSide, imageSide), verdictColor(readiness),
                                    devicePixelRatioF()));
        auto *label = new QLabel;
        row->addWidget(icon);
        row->addWidget(label);
        counts->addWidget(view);
        countViews_[static_cast<int>(readiness)] = view;
        countLabels_[static_cast<int>(readiness)] = label;
    }
    counts->addStretch(1);
    layout->addLayout(counts);

    outline_ = new QTreeWidget;
    outline_->setObjectName(QStringLiteral("outline"));
    outline_->setColumnCount(2);
    outline_->setHeaderHidden(true);
    outline_->setRootIsDecorated(true);
    // The view measures one row and uses its height for the rest, so a line taller than that would
    // be cut off.
    outline_->setUniformRowHeights(true);
    // With the last section stretching, the variant count would take the spare width that is meant
    // for the file names.
    outline_->header()->setStretchLastSection(false);
    outline_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    outline_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    layout->addWidget(outline_, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    done_ = new QPushButton(localizedString("Done", "validation sheet button"));
    done_->setDefault(true);
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(done_);
    layout->addLayout(buttons);

    // This comes last because updateDisplay() uses the outline, the top line and the counters
    // without checking them for null.
    updateDisplay();
}

void TemplateValidationSheet::validateTemplates(const std::vector<std::filesystem::path> &files)
{
    showSummary(TemplateValidationSummary::validate(files));
}

void TemplateValidationSheet::showSummary(TemplateValidationSummary summary)
{
    summary_ = std::move(summary);
    updateDisplay();
}

QWidget *TemplateValidationSheet::countView(Readiness readiness) const
{
    return countViews_[static_cast<int>(readiness)];
}

QLabel *TemplateValidationSheet::countLabel(Readiness readiness) const
{
    return countLabels_[static_cast<int>(readiness)];
}

void TemplateValidationSheet::updateDisplay()
{
    // Clearing deletes the rows of the previous summary together with their children, so showing a
    // second summary replaces the first instead of adding to it.
    outline_->clear();
    const QIcon error = symbolIcon(errorImage, palette());
    const QIcon warning = symbolIcon(warningImage, palette());
    const QIcon success = symbolIcon(successImage, palette());
    // A result with 1 error, 2 warnings and 3 found symbols gets six children in that order, and
    // its second column counts only the 3 symbols.
    for (const TemplateValidationResult &result : summary_.results) {
        auto *file = new QTreeWidgetItem(outline_, QStringList{QString::fromStdString(result.filename),
                                                               QString::fromStdString(
                                                                   variantCountText(result.foundSymbols.size()))});
        file->setIcon(0, verdictIcon(result.readiness, *this));
        file->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        addLines(*file, result.errorStrings, error);
        addLines(*file, result.warningStrings, warning);
        // A master that keeps the masters from being mixed is marked as an error.
        for (const TemplateValidationResult::FoundSymbol &found : result.foundSymbols)
            addLines(*file, {found.line()}, found.problem ? error : success);
    }

    topLine_->setText(QString::fromStdString(summary_.topLine()));
    const std::pair<Readiness, std::pair<std::size_t, std::string>> counters[] = {
        {Readiness::pass, {summary_.passes.size(), summary_.passLine()}},
        {Readiness::warn, {summary_.warns.size(), summary_.warnLine()}},
        {Readiness::fail, {summary_.fails.size(), summary_.failLine()}},
    };
    // A counter at 0 is hidden and its label keeps the old text. The text is set again whenever
    // the count is above 0, so the old one does not show.
    for (const auto &[readiness, counter] : counters) {
        countView(readiness)->setVisible(counter.first > 0);
        if (counter.first > 0)
            countLabel(readiness)->setText(QString::fromStdString(counter.second));
    }
}

} // namespace Tessary
