// The template export sheet: the title and proof sheet of the symbol shown,
// back and forward through the symbols (also with the arrow keys), the
// choices of its model, and the export itself: a warning when a symbol needs
// a newer version than the target, a save panel for one symbol or a folder
// for several, a confirmation before existing files are replaced, and one SVG
// file per symbol. Files that cannot be written are listed in one alert
// after the others have been written, and the sheet stays open; it closes
// only when every file was written, or on "Cancel".
#pragma once

#include "Tessary/shell/templatesheets/ProofSheetModel.h"
#include "Tessary/shell/templatesheets/TemplateExport.h"
#include "TessaryShared/views/Binding.h"
#include "platform/app/UserDefaults.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace TessaryShared {
class ProofSheet;
}

namespace Tessary {

// Two buttons, back and forward, that step a bound value through a
// half-open range: back is enabled above the lower bound, forward below the
// upper one.
class BackForwardControl : public QWidget {
public:
    explicit BackForwardControl(TessaryShared::Binding<std::int64_t> value, QWidget *parent = nullptr);

    void setRange(std::int64_t lowerBound, std::int64_t upperBound);

    QToolButton *backButton() const { return back_; }
    QToolButton *forwardButton() const { return forward_; }

private:
    void reread();
    void step(std::int64_t by);

    TessaryShared::Binding<std::int64_t> value_;
    std::int64_t lowerBound_ = 0;
    std::int64_t upperBound_ = 0;
    QToolButton *back_ = nullptr;
    QToolButton *forward_ = nullptr;
    TessaryShared::ModelWatcher watcher_{[this] { reread(); }};
};

class ProofSheetController : public QDialog {
public:
    // The single file's path, or none when the user cancels; proposed is the name offered.
    using SavePanel = std::function<std::optional<std::filesystem::path>(QWidget *parent, const std::string &proposed)>;
    // The folder chosen, or none.
    using FolderPanel = std::function<std::optional<std::filesystem::path>(QWidget *parent)>;

    // With user defaults, the panels start in the folder the last export went
    // to and keep the one this export goes to.
    explicit ProofSheetController(std::shared_ptr<ProofSheetModel> model, QWidget *parent = nullptr,
                                  Platform::UserDefaults *userDefaults = nullptr);
    ~ProofSheetController() override;

    ProofSheetModel &model() { return *model_; }

    // The panels (the platform's file dialogs unless replaced).
    void setSavePanel(SavePanel panel) { savePanel_ = std::move(panel); }
    void setFolderPanel(FolderPanel panel) { folderPanel_ = std::move(panel); }

    // "Export": the target warning when it applies, then chooseDestination().
    void exportTemplates();
    void chooseDestination();
    // Writes every exported symbol into the folder; the failures.
    std::vector<TemplateWriteFailure> writeTemplates(const std::filesystem::path &folder);

    // The alert the sheet shows, while it shows one.
    QMessageBox *alert() const;
    QPushButton *exportButton() const { return exportButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }
    BackForwardControl *backForwardControl() const { return backForward_; }
    QLabel *titleLabel() const { return title_; }
    // Null while there is no preview ("No Template" shows instead).
    TessaryShared::ProofSheet *proofSheet() const;
    QComboBox *setupPopUp() const { return setupPopUp_; }
    QComboBox *compatibilityPopUp() const { return compatibilityPopUp_; }
    QComboBox *targetPopUp() const { return targetPopUp_; }
    // The required-version row of deliverable export.
    QLabel *requirementLabel() const { return requirement_; }
    QLabel *requirementIcon() const { return requirementIcon_; }

    // Re-reads the model (on the main-loop turn after it announced a change).
    void refresh();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *makeDesignControls();
    QWidget *makeProductionControls();
    void askBeforeOverwriting(const std::filesystem::path &folder);
    void finishWriting(const std::vector<TemplateWriteFailure> &failures);
    QMessageBox *makeAlert(const std::string &message, const std::string &informativeText);
    // Keeps the folder of the chosen file, or the chosen folder, for the next export.
    void rememberExportFolder(const std::filesystem::path &chosen);

    std::shared_ptr<ProofSheetModel> model_;
    Platform::UserDefaults *userDefaults_ = nullptr;
    TessaryShared::Binding<ProofSheetModel::TemplateSetup> designSetup_;
    TessaryShared::Binding<std::int64_t> compatibilityVersion_;
    TessaryShared::Binding<std::int64_t> productionVersion_;
    SavePanel savePanel_;
    FolderPanel folderPanel_;
    BackForwardControl *backForward_ = nullptr;
    QLabel *title_ = nullptr;
    QStackedWidget *preview_ = nullptr;
    TessaryShared::ProofSheet *proofSheet_ = nullptr;
    QComboBox *setupPopUp_ = nullptr;
    QComboBox *compatibilityPopUp_ = nullptr;
    QComboBox *targetPopUp_ = nullptr;
    QLabel *requirementIcon_ = nullptr;
    QLabel *requirement_ = nullptr;
    QWidget *requirementRow_ = nullptr;
    QPushButton *exportButton_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    TessaryShared::ModelWatcher watcher_{[this] { refresh(); }};
};

} // namespace Tessary
