// The sheet that brings the installed symbol fonts in line with the
// application's own: it says what is wrong, runs the repair off the main
// thread, waits for the system to register the fonts, and reports success,
// success with manual steps left, or failure. On failure it captures the
// application's recent log and offers to file a problem report.
//
// Two modes: update (installed fonts older or missing) and downgrade (newer
// fonts installed); they differ in their texts and the order and keys of the
// two buttons.
#pragma once

#include "Tessary/fonts/FontInstallationFixer.h"
#include "platform/app/UserDefaults.h"

#include <QDialog>
#include <QStyle>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <optional>

class QLabel;
class QProcess;
class QPushButton;
class QStackedWidget;

namespace Tessary {

class FontStatusList;

// The window's presentation state of the sheet.
struct FontSheetState {
    bool isFontInstallationSheetPresented = false;
    // The mode: true for update, false for downgrade.
    bool isLatestFontVersion = false;
};

class FontUpdateSheet final : public QDialog {
public:
    enum class Step { areYouSure, runningUpdate, completedUpdate, failedUpdate };
    enum class LogStatus { pending, fetching, fetched, error };

    // Settings: the command whose output is the captured log (an array of
    // program and arguments, run without a shell), and the address of a new
    // problem report.
    static constexpr const char *logCommandKey = "FontUpdateLogCommand";
    static constexpr const char *problemReportKey = "FontProblemReportURL";
    static constexpr const char *defaultProblemReportURL = "https://www.orthane.com/tessary/feedback";
    // The log capture gives up after this long.
    static constexpr int logTimeoutMilliseconds = 30000;
    // The most of a log a problem report carries (its end).
    static constexpr int maximumReportLogLength = 4000;

    FontUpdateSheet(FontInstallationFixer &fixer, bool latest, Platform::UserDefaults &userDefaults,
                    QWidget *parent = nullptr);
    ~FontUpdateSheet() override;

    // The application's own log file, read when no log command is set.
    static std::filesystem::path applicationLogFile();

    Step step() const { return step_; }
    LogStatus logStatus() const { return logStatus_; }
    const QString &capturedLog() const { return log_; }
    bool hasAutomaticallyFixableProblems() const { return automatic_; }
    const std::optional<QString> &additionalCompletionText() const { return additionalCompletionText_; }

    QString titleText() const { return titleText_; }
    QString informativeText() const { return informativeText_; }
    QPushButton *primaryButton() const { return primary_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *finishButton() const { return finish_; }
    QPushButton *reportButton() const { return report_; }
    FontStatusList *statusList() const { return list_; }
    QLabel *completionLabel() const { return additional_; }

    void startUpdate();
    void updateDidFinish(bool didTimeout);
    void fetchFailureLog();
    void fileProblemReport();
    // The address of a new problem report with the log, or saying there is none.
    static QUrl problemReportURL(const QString &base, const std::optional<QString> &log);

    // Where addresses are opened (the system's handler unless replaced).
    void setUrlOpener(std::function<void(const QUrl &)> opener) { openUrl_ = std::move(opener); }

private:
    void setStep(Step step);
    void setLogStatus(LogStatus status);
    void showLog(const QByteArray &bytes);
    QWidget *makePage(QStyle::StandardPixmap icon, const QString &headline, QLabel **text);

    FontInstallationFixer &fixer_;
    Platform::UserDefaults &userDefaults_;
    bool latest_;
    bool automatic_ = false;
    bool started_ = false;
    Step step_ = Step::areYouSure;
    LogStatus logStatus_ = LogStatus::pending;
    QString log_;
    std::optional<QString> additionalCompletionText_;
    QString titleText_, subtitleText_, informativeText_, progressText_, buttonTitle_, completeText_, failureText_;
    FontStatusList *list_ = nullptr;
    QStackedWidget *pages_ = nullptr;
    QLabel *additional_ = nullptr;
    QLabel *fetching_ = nullptr;
    QPushButton *primary_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *finish_ = nullptr;
    QPushButton *report_ = nullptr;
    QPointer<QProcess> logProcess_;
    std::shared_ptr<FontUpdateSheet *> self_ = std::make_shared<FontUpdateSheet *>(this);
    std::function<void(const QUrl &)> openUrl_;
};

} // namespace Tessary
