/*
 * Shows the export sheet for a ProofSheetModel and writes the chosen templates to disk. Controls
 * change the model through bindings, and refresh() carries the model's state back to the title,
 * preview, pop-ups and requirement line. Export runs as a chain: a version warning if needed, a
 * file or folder panel, an overwrite question if needed, the writing, then either closing or a
 * failure report. The alerts open without blocking, so the chain goes on from their button
 * signals, while the panels hand back their answer directly.
 */
#include "Tessary/shell/templatesheets/ProofSheetView.h"

#include "Tessary/library/FileNames.h"
#include "Tessary/library/PanelFolders.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/views/SymbolImages.h"
#include "TessaryShared/inspector/ProofSheet.h"
#include "TessaryShared/rendering/ColorSwatch.h"
#include "TessaryShared/rendering/SystemColors.h"
#include "TessaryShared/views/UILayout.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// The title is the key given to localizedString(); the value is the version number the model works
// with.
struct VersionItem {
    const char *title;
    std::int64_t value;
};

constexpr std::array<VersionItem, 6> compatibilityItems{{{"Tessary 7", 7},
                                                         {"Tessary 6", 6},
                                                         {"Tessary 5", 5},
                                                         {"Tessary 4", 4},
                                                         {"Tessary 3", 3},
                                                         {"Tessary 2", 2}}};
constexpr std::array<VersionItem, 6> targetItems{{{"Forgebench 26 and newer", 7},
                                                  {"Forgebench 16", 6},
                                                  {"Forgebench 15", 5},
                                                  {"Forgebench 14", 4},
                                                  {"Forgebench 13", 3},
                                                  {"Forgebench 12", 2}}};
constexpr int imageSide = 16;

// Each item carries its version as data, so the handlers and showValue() go by that number and the
// order of the rows is free to change. The items are in place before the caller connects to the
// pop-up, so filling it reaches no handler.
QComboBox *makeVersionPopUp(const std::array<VersionItem, 6> &items, const char *comment)
{
    auto *popUp = new QComboBox;
    for (const VersionItem &item : items)
        popUp->addItem(localizedString(item.title, comment), QVariant::fromValue<qlonglong>(item.value));
    popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return popUp;
}

// Shows the item whose value is the given one; none shown for another value.
void showValue(QComboBox &popUp, const QVariant &value)
{
    // Without the blocker, showing a value would run the pop-up's own handler and write to the
    // model again. For a version not in the list findData() gives -1, and the handler would then
    // read 0 from the missing item and store that as the version.
    const QSignalBlocker blocker(popUp);
    popUp.setCurrentIndex(popUp.findData(value));
}

// Adding the label and the control to the row's layout makes the row their parent, so whoever
// places the row owns all three.
QWidget *labelled(const char *label, QWidget *control)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *text = new QLabel(localizedString(label, "export sheet pop-up label"));
    text->setBuddy(control);
    layout->addWidget(text);
    layout->addWidget(control);
    return row;
}

// The area the preview sits in: the symbols' background, a rounded border.
class PreviewFrame final : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;

protected:
    // The background colour is resolved at each paint, so it follows the current appearance. The
    // fill comes first because it would otherwise cover the inner half of the border.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // The half pixel inset centres the one pixel wide pen within the outermost pixels: for a
        // width of 100 the outline runs from 0.5 to 99.5 and the border covers 0 to 1 and 99 to
        // 100.
        outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                               TessaryShared::UILayout::groupedFormSectionCornerRadius,
                               TessaryShared::UILayout::groupedFormSectionCornerRadius);
        painter.fillPath(outline,
                         TessaryShared::defaultSymbolBackgroundColor().resolvedForCurrentAppearance().qColor());
        painter.strokePath(outline, QPen(palette().color(QPalette::Mid), 1));
    }
};

} // namespace

// MARK: - Back and forward

BackForwardControl::BackForwardControl(TessaryShared::Binding<std::int64_t> value, QWidget *parent)
    : QWidget(parent), value_(std::move(value))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto make = [&](const char *image, const char *name, const char *title, std::int64_t by) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(symbolIcon(image, palette()));
        button->setAccessibleName(localizedString(title, "export sheet button"));
        // A click on the button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, by] { step(by); });
        layout->addWidget(button);
        return button;
    };
    back_ = make("chevron.backward", "back", "Back", -1);
    forward_ = make("chevron.forward", "forward", "Forward", +1);
    watcher_.watch(value_);
    reread();
}

// Both bounds are inclusive. The bound value itself is not moved into the new range; only the
// buttons change.
void BackForwardControl::setRange(std::int64_t lowerBound, std::int64_t upperBound)
{
    lowerBound_ = lowerBound;
    upperBound_ = upperBound;
    reread();
}

// With the range 0 to 2, value 0 enables only forward, 1 enables both and 2 only back. An upper
// bound below the lower one, such as 0 to -1 with value 0, disables both.
void BackForwardControl::reread()
{
    const std::int64_t value = value_.get();
    back_->setEnabled(lowerBound_ < value);
    forward_->setEnabled(value < upperBound_);
}

// Checks no bounds itself: it relies on reread() having disabled the button that would lead out of
// the range.
void BackForwardControl::step(std::int64_t by)
{
    value_.set(value_.get() + by);
    watcher_.setNeedsReread();
}

// MARK: - The sheet

ProofSheetController::ProofSheetController(std::shared_ptr<ProofSheetModel> model, QWidget *parent,
                                           Platform::UserDefaults *userDefaults)
    : QDialog(parent), model_(std::move(model)), userDefaults_(userDefaults),
      designSetup_(TessaryShared::Binding<ProofSheetModel::TemplateSetup>::property(
          *model_, &ProofSheetModel::designSetup, &ProofSheetModel::setDesignSetup)),
      compatibilityVersion_(TessaryShared::Binding<std::int64_t>::property(
          *model_, &ProofSheetModel::compatibilityVersion, &ProofSheetModel::setCompatibilityVersion)),
      productionVersion_(TessaryShared::Binding<std::int64_t>::property(
          *model_, &ProofSheetModel::productionVersion, &ProofSheetModel::setProductionVersion))
{
    setObjectName(QStringLiteral("templateExportSheet"));
    setWindowTitle(localizedString(model_->intent() == ProofSheetModel::Intent::production
                                       ? "Export Deliverable Templates"
                                       : "Export Editable Templates",
                                   "export sheet title"));
    // Where the panels start: the last export's folder, else the home folder.
    const auto startFolder = [this] {
        // Worked out each time a panel opens, so a folder remembered by an earlier export in this
        // sheet is already taken into account.
        return QString::fromStdString(
            userDefaults_ ? panelStartFolder(*userDefaults_, PanelFolderKind::exportedTemplates).string()
                          : QDir::homePath().toStdString());
    };
    // The panels are held as callables that return a path, or none when the user cancels;
    // chooseDestination() knows nothing else of them. Each captures this through startFolder, so
    // it must not be called after the sheet is gone.
    savePanel_ = [startFolder](QWidget *parent, const std::string &proposed) -> std::optional<fs::path> {
        QFileDialog panel(parent);
        panel.setDirectory(startFolder());
        panel.setAcceptMode(QFileDialog::AcceptSave);
        panel.setNameFilter(localizedString("SVG Images (*.svg)", "file type"));
        // Appended by the dialog when the typed name has no suffix.
        panel.setDefaultSuffix(QStringLiteral("svg"));
        panel.setLabelText(QFileDialog::Accept, localizedString("Export", "save panel button"));
        panel.setLabelText(QFileDialog::FileName, localizedString("Export As:", "save panel label"));
        panel.selectFile(QString::fromStdString(proposed));
        if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
            return std::nullopt;
        return fs::path(panel.selectedFiles().front().toStdString());
    };
    folderPanel_ = [startFolder](QWidget *parent) -> std::optional<fs::path> {
        const QString folder = QFileDialog::getExistingDirectory(
            parent, localizedString("Choose destination folder for exported templates", "folder panel message"),
            startFolder());
        // An empty string is how getExistingDirectory() reports a cancelled panel.
        if (folder.isEmpty())
            return std::nullopt;
        return fs::path(folder.toStdString());
    };

    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    // The buttons and the arrow keys in keyPressEvent() move the same model index, so both ways of
    // stepping stay in agreement.
    backForward_ = new BackForwardControl(TessaryShared::Binding<std::int64_t>::property(
        *model_, &ProofSheetModel::selectedSymbolIndex, &ProofSheetModel::setSelectedSymbolIndex));
    header->addWidget(backForward_);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("title"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    header->addWidget(title_, 1);
    layout->addLayout(header);

    // The order of the pages matters: refresh() selects 0 for the template and 1 for the
    // placeholder.
    preview_ = new PreviewFrame;
    proofSheet_ = new TessaryShared::ProofSheet;
    preview_->addWidget(proofSheet_);
    auto *noTemplate = new QLabel(localizedString("No Template", "export sheet placeholder"));
    noTemplate->setObjectName(QStringLiteral("noTemplate"));
    noTemplate->setAlignment(Qt::AlignCenter);
    noTemplate->setMargin(16);
    preview_->addWidget(noTemplate);
    layout->addWidget(preview_, 0, Qt::AlignHCenter);
    layout->addSpacing(8);

    auto *controls = new QHBoxLayout;
    // Only the controls for the model's intent are made, which is why refresh() tests each pop-up
    // and the requirement row for null before using them.
    controls->addWidget(model_->intent() == ProofSheetModel::Intent::production ? makeProductionControls()
                                                                                  : makeDesignControls());
    controls->addStretch(1);
    cancelButton_ = new QPushButton(localizedString("Cancel", "export sheet button"));
    // Keeps Cancel from becoming the default button when it has the focus, so Return still means
    // Export.
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    exportButton_ = new QPushButton(localizedString("Export", "export sheet button"));
    exportButton_->setDefault(true);
    connect(exportButton_, &QPushButton::clicked, this, [this] { exportTemplates(); });
    controls->addWidget(cancelButton_);
    controls->addWidget(exportButton_);
    layout->addLayout(controls);

    // The first refresh() is called directly to fill the widgets. It uses the header, the preview
    // and the controls unconditionally or by pointer, so it has to come after all of them are
    // made.
    watcher_.watch(model_->objectWillChange());
    refresh();
}

ProofSheetController::~ProofSheetController() = default;

QWidget *ProofSheetController::makeDesignControls()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    setupPopUp_ = new QComboBox;
    // The data of these two items equals their row: refresh() finds the item by data while the
    // handler below goes by row, so the two must stay the same.
    setupPopUp_->addItem(localizedString("Variable", "template setup"), 0);
    setupPopUp_->addItem(localizedString("Static", "template setup"), 1);
    // Connected only after the items are added: the first item added to an empty combo box becomes
    // current and emits this signal, which would overwrite the model's setup with the variable
    // one.
    connect(setupPopUp_, &QComboBox::currentIndexChanged, this, [this](int index) {
        designSetup_.set(index == 1 ? ProofSheetModel::TemplateSetup::static_ : ProofSheetModel::TemplateSetup::variable);
        watcher_.setNeedsReread();
    });
    layout->addWidget(labelled("Template Setup:", setupPopUp_));
    layout->addSpacing(20);
    compatibilityPopUp_ = makeVersionPopUp(compatibilityItems, "compatibility version");
    connect(compatibilityPopUp_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The version comes from the item's data, not from its row: row 0 stands for 7, row 5 for
        // 2.
        compatibilityVersion_.set(compatibilityPopUp_->itemData(index).toLongLong());
        watcher_.setNeedsReread();
    });
    layout->addWidget(labelled("Compatibility:", compatibilityPopUp_));
    return row;
}

// Builds the target pop-up and, beside it, the requirement row, whose icon and text stay empty
// until refresh() fills them for the shown symbol.
QWidget *ProofSheetController::makeProductionControls()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    targetPopUp_ = makeVersionPopUp(targetItems, "deliverable template target");
    connect(targetPopUp_, &QComboBox::currentIndexChanged, this, [this](int index) {
        productionVersion_.set(targetPopUp_->itemData(index).toLongLong());
        watcher_.setNeedsReread();
    });
    layout->addWidget(labelled("Export for:", targetPopUp_));
    requirementRow_ = new QWidget;
    auto *requirement = new QHBoxLayout(requirementRow_);
    requirement->setContentsMargins(20, 0, 0, 0);
    requirement->setSpacing(4);
    requirementIcon_ = new QLabel;
    requirement_ = new QLabel;
    requirement->addWidget(requirementIcon_);
    requirement->addWidget(requirement_);
    layout->addWidget(requirementRow_);
    return row;
}

// Null while the placeholder page is in front, so a caller gets the sheet only when there is a
// template on it.
TessaryShared::ProofSheet *ProofSheetController::proofSheet() const
{
    return preview_->currentWidget() == proofSheet_ ? proofSheet_ : nullptr;
}

// Carries state from the model to the widgets only. The pop-ups are set through showValue(), which
// blocks their signals, so this can run any number of times without changing the model.
void ProofSheetController::refresh()
{
    const ProofSheetModel &model = *model_;
    const auto count = static_cast<std::int64_t>(model.baseSymbols().size());
    // Three symbols give the range 0 to 2; no symbols give 0 to -1, which disables both buttons.
    backForward_->setRange(0, count - 1);
    // The exported form is shown, so the name and the requirement below belong to the symbol that
    // would be written, which may be the non-composite twin.
    const TskSymbolPtr shown = model.selectedExportedSymbol();
    title_->setText(shown ? QString::fromStdString(shown->name())
                          : localizedString("No Symbol Selected", "export sheet title"));

    const auto &preview = model.currentWriteableTemplate();
    proofSheet_->setWritableTemplate(preview);
    preview_->setCurrentIndex(preview ? 0 : 1);

    if (setupPopUp_)
        showValue(*setupPopUp_, designSetup_.get() == ProofSheetModel::TemplateSetup::static_ ? 1 : 0);
    if (compatibilityPopUp_)
        showValue(*compatibilityPopUp_, QVariant::fromValue<qlonglong>(compatibilityVersion_.get()));
    if (targetPopUp_)
        showValue(*targetPopUp_, QVariant::fromValue<qlonglong>(productionVersion_.get()));
    if (requirementRow_) {
        // The row is hidden both when no symbol is shown and when the symbol states no
        // requirement.
        const std::optional<std::int64_t> required = shown ? shown->minimumRequiredVersion() : std::nullopt;
        requirementRow_->setVisible(required.has_value());
        if (required) {
            // Equal versions are supported: a symbol that requires 5 is marked unsupported for
            // target 4 and compatible for 5.
            const bool unsupported = productionVersion_.get() < *required;
            const QColor color = unsupported ? QColor(0xFF, 0x3B, 0x30) : palette().color(QPalette::PlaceholderText);
            // The size is in logical pixels; the device pixel ratio is passed along so that the
            // image can be drawn for the screen the sheet is on.
            requirementIcon_->setPixmap(symbolImage(unsupported ? "xmark.circle.fill" : "checkmark.circle.fill",
                                                    QSize(imageSide, imageSide), color, devicePixelRatioF()));
            // The format takes %lu, hence the cast of the 64-bit version to unsigned long.
            requirement_->setText(QString::fromStdString(localizedCount(
                unsupported ? "This symbol requires Tessary %lu or greater."
                            : "This symbol is compatible with Tessary %lu and greater.",
                "export sheet requirement", static_cast<unsigned long>(*required))));
        }
    }
}

// Left and Right are used up here even at the ends, where the index stays put: with three symbols,
// Right at index 2 does nothing. Other keys go on to QDialog, which handles Escape and Return.
void ProofSheetController::keyPressEvent(QKeyEvent *event)
{
    const std::int64_t index = model_->selectedSymbolIndex();
    // exportedSymbols() gives one entry for each base symbol, so this equals the number of base
    // symbols.
    const auto count = static_cast<std::int64_t>(model_->exportedSymbols().size());
    if (event->key() == Qt::Key_Left) {
        if (index >= 1)
            model_->setSelectedSymbolIndex(index - 1);
        return;
    }
    if (event->key() == Qt::Key_Right) {
        if (index < count - 1)
            model_->setSelectedSymbolIndex(index + 1);
        return;
    }
    QDialog::keyPressEvent(event);
}

// The caller adds the buttons and calls open(). The sheet is the parent, and the alert deletes
// itself once closed, so a pointer to it must not be kept beyond that.
QMessageBox *ProofSheetController::makeAlert(const std::string &message, const std::string &informativeText)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, windowTitle(), QString::fromStdString(message),
                                  QMessageBox::NoButton, this);
    alert->setInformativeText(QString::fromStdString(informativeText));
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    return alert;
}

QMessageBox *ProofSheetController::alert() const
{
    // Visibility is tested because a closed alert can remain a child for a moment until its
    // deferred deletion.
    for (QMessageBox *alert : findChildren<QMessageBox *>(Qt::FindDirectChildrenOnly))
        if (alert->isVisible())
            return alert;
    return nullptr;
}

void ProofSheetController::exportTemplates()
{
    // The check covers all symbols to be exported, not just the shown one. Editable templates skip
    // the warning, since it is about the chosen target version.
    if (model_->intent() != ProofSheetModel::Intent::production || !model_->symbolsRequireNewerVersion()) {
        chooseDestination();
        return;
    }
    QMessageBox *warning = makeAlert(
        localized("Some symbols may not display correctly.", "alert message"),
        localized("The selected symbols require features that aren't supported by the selected Forgebench version.",
                  "alert informative text"));
    QPushButton *proceed = warning->addButton(localizedString("Export", "alert button"), QMessageBox::AcceptRole);
    warning->addButton(localizedString("Cancel", "alert button"), QMessageBox::RejectRole);
    warning->setDefaultButton(proceed);
    // Any button but the proceed button, Cancel included, ends the export here and leaves the
    // sheet open.
    connect(warning, &QMessageBox::buttonClicked, this, [this, proceed](QAbstractButton *clicked) {
        if (clicked != proceed)
            return;
        // After the alert has gone.
        QMetaObject::invokeMethod(this, [this] { chooseDestination(); }, Qt::QueuedConnection);
    });
    // Returns at once; the export continues only from the signal connected above, so nothing that
    // depends on the answer may follow this call.
    warning->open();
}

// Receives the path as chosen: the file when one symbol is exported, the folder when there are
// several. Without user defaults nothing is remembered.
void ProofSheetController::rememberExportFolder(const fs::path &chosen)
{
    if (userDefaults_)
        rememberPanelFolder(*userDefaults_, PanelFolderKind::exportedTemplates, chosen);
}

void ProofSheetController::chooseDestination()
{
    // A copy taken before a panel opens. With one symbol, this copy and the generator made below
    // are what gets written; with several, it serves only to look for existing files, and
    // writeTemplates() asks the model again.
    const std::vector<TskSymbolPtr> symbols = model_->exportedSymbols();
    if (symbols.empty())
        return;
    // A single symbol gets a save panel, where the user can change the name and the file dialog
    // itself asks before replacing a file. Several symbols get a folder panel, which has no such
    // question, so the check for existing files is made here.
    if (symbols.size() == 1) {
        const TessaryShared::TemplateGenerator generator = model_->makeTemplateGenerator();
        const std::optional<fs::path> file = savePanel_(this, sanitizedFileName(symbols.front()->name()) + ".svg");
        if (!file)
            return;
        rememberExportFolder(*file);
        std::vector<TemplateWriteFailure> failures;
        // Wrapping the one possible failure in a list lets both routes end in finishWriting().
        if (auto failure = exportTemplate(generator, *symbols.front(), *file))
            failures.push_back(std::move(*failure));
        finishWriting(failures);
        return;
    }
    const std::optional<fs::path> folder = folderPanel_(this);
    if (!folder)
        return;
    rememberExportFolder(*folder);
    // Only names this export would write are looked for; other files in the folder raise no
    // question.
    if (existingEntries(*folder, templateFileNames(symbols)).empty()) {
        finishWriting(writeTemplates(*folder));
        return;
    }
    askBeforeOverwriting(*folder);
}

void ProofSheetController::askBeforeOverwriting(const fs::path &folder)
{
    QMessageBox *question =
        makeAlert(localized("Do you want to overwrite existing files?", "alert message"),
                  localized("Exporting into this directory will overwrite one or more existing files.",
                            "alert informative text"));
    QPushButton *overwrite = question->addButton(localizedString("Overwrite", "alert button"), QMessageBox::AcceptRole);
    question->addButton(localizedString("Cancel", "alert button"), QMessageBox::RejectRole);
    question->setDefaultButton(overwrite);
    // The folder is captured by copy because the answer arrives after this method and its caller
    // have returned, when the reference would no longer be valid.
    connect(question, &QMessageBox::buttonClicked, this, [this, overwrite, folder](QAbstractButton *clicked) {
        if (clicked != overwrite)
            return;
        // Queued so that the writing, and a failure report it may open, start after the click has
        // been handled. With the sheet as context, the call is dropped if the sheet is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this, folder] { finishWriting(writeTemplates(folder)); }, Qt::QueuedConnection);
    });
    question->open();
}

std::vector<TemplateWriteFailure> ProofSheetController::writeTemplates(const fs::path &folder)
{
    // The namespace must be spelled out: inside the class, the member exportTemplates() without
    // parameters hides the free function of the same name.
    return Tessary::exportTemplates(model_->makeTemplateGenerator(), model_->exportedSymbols(), folder);
}

void ProofSheetController::finishWriting(const std::vector<TemplateWriteFailure> &failures)
{
    // Only a run without failures closes the sheet. After a failure it stays open below the
    // report, so the user can choose another destination or setting and export again.
    if (failures.empty()) {
        accept();
        return;
    }
    const AlertText text = templateWriteFailureAlert(failures);
    QMessageBox *report = makeAlert(text.message, text.informativeText);
    // The report needs no signal handler: closing it just returns to the sheet.
    report->setStandardButtons(QMessageBox::Ok);
    report->open();
}

} // namespace Tessary
