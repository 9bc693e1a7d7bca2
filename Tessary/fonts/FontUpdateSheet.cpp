#include "Tessary/fonts/FontUpdateSheet.h"

#include "Tessary/fonts/FontStatusList.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace Tessary {

namespace fs = std::filesystem;
using Status = FontInstallationFixer::DetailedFontStatus;

namespace {

// The most of the log file that is read: its end.
constexpr qint64 maximumLogFileBytes = 256 * 1024;

QLabel *label(const QString &content, bool headline, QWidget *parent)
{
    auto *item = new QLabel(content, parent);
    item->setAlignment(Qt::AlignCenter);
    item->setWordWrap(true);
    if (headline) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    } else {
        item->setForegroundRole(QPalette::PlaceholderText);
    }
    return item;
}

QPushButton *button(const QString &title, QWidget *parent)
{
    auto *item = new QPushButton(title, parent);
    item->setMinimumWidth(item->sizeHint().width() + 40);
    item->setAutoDefault(false);
    return item;
}

} // namespace

FontUpdateSheet::FontUpdateSheet(FontInstallationFixer &fixer, bool latest, Platform::UserDefaults &userDefaults,
                                 QWidget *parent)
    : QDialog(parent), fixer_(fixer), userDefaults_(userDefaults), latest_(latest),
      openUrl_([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("fontUpdateSheet"));
    bool manual = false;
    for (const FontInstallationFixer::FamilyStatus &family : fixer_.familyScans())
        if (!family.isUpToDate())
            (family.hasInstallations() ? manual : automatic_) = true;

    titleText_ = latest ? localizedString("Update Fonts", "Title for alert when user selects to upgrade fonts")
                        : localizedString("Downgrade Fonts", "Title for alert when user selects to downgrade fonts");
    subtitleText_ = latest ? localizedString("Newer fonts are available.", "Subtitle for alert when user selects to upgrade fonts")
                           : localizedString("Newer fonts already installed.",
                                  "Subtitle for alert when user selects to downgrade fonts");
    if (manual && automatic_)
        informativeText_ = localizedString("Some fonts can be installed automatically by this app, and some must be installed "
                                "manually by following the instructions above.",
                                "Description in alert for upgrading fonts");
    else if (manual)
        informativeText_ = localizedString("Some fonts must be installed manually by following the instructions above.",
                                "informative text when the user needs to install new versions of fonts themselves");
    else if (latest)
        informativeText_ = localizedString("Fonts must be updated in order to copy Tessary as text. Do you want to update the fonts?",
                                "Description in alert for upgrading fonts");
    else
        informativeText_ = localizedString("The fonts included in this app are older than those already installed. A newer "
                                "application may be available. Do you want to downgrade to the older fonts using this "
                                "version?",
                                "Description in alert for downgrading fonts");
    progressText_ = latest ? localizedString("Updating Fonts…", "Progress message for upgrading fonts")
                           : localizedString("Downgrading Fonts…", "Progress message for downgrading fonts");
    buttonTitle_ = !automatic_ ? localizedString("OK", "button title when failed")
                   : latest    ? localizedString("Update Fonts", "button title for upgrading fonts")
                               : localizedString("Downgrade Fonts", "button title for downgrading fonts");
    completeText_ = latest ? localizedString("Fonts Updated.", "Completed message for upgrading fonts")
                           : localizedString("Fonts Downgraded.", "Completed message for downgrading fonts");
    failureText_ = latest ? localizedString("Updating Fonts failed or timed out.", "Failure message for upgrading fonts")
                          : localizedString("Downgrading Fonts failed or timed out.", "Failure message for downgrading fonts");

    setWindowTitle(titleText_);
    setFixedWidth(453);
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignHCenter);
    // Without an application icon the sheet simply has none.
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull()) {
        auto *image = new QLabel(this);
        image->setPixmap(icon.pixmap(64, 64));
        image->setAlignment(Qt::AlignCenter);
        layout->addWidget(image);
    }
    QLabel *title = label(titleText_, true, this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    layout->addWidget(title);
    list_ = new FontStatusList(fixer_, this);
    layout->addWidget(list_, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    pages_ = new QStackedWidget(this);
    // areYouSure
    auto *sure = new QWidget(pages_);
    auto *sureLayout = new QVBoxLayout(sure);
    sureLayout->addWidget(label(subtitleText_, true, sure));
    sureLayout->addWidget(label(informativeText_, false, sure));
    pages_->addWidget(sure);
    // runningUpdate
    auto *running = new QWidget(pages_);
    auto *runningLayout = new QVBoxLayout(running);
    auto *progress = new QProgressBar(running);
    progress->setRange(0, 0);
    runningLayout->addWidget(progress);
    runningLayout->addWidget(label(progressText_, true, running));
    pages_->addWidget(running);
    // completedUpdate
    pages_->addWidget(makePage(QStyle::SP_DialogApplyButton, completeText_, &additional_));
    // failedUpdate
    QLabel *prompt = nullptr;
    QWidget *failed = makePage(QStyle::SP_MessageBoxCritical, failureText_, &prompt);
    prompt->setText(localizedString("Please file a problem report so that the failure can be looked into.",
                         "prompt in the font sheet after a failed update"));
    fetching_ = label(localizedString("Fetching logs...", "font sheet while the log is captured"), false, failed);
    fetching_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    report_ = button(localizedString("File a Problem Report…", "button title in the font sheet after a failed update"), failed);
    connect(report_, &QPushButton::clicked, this, [this] { fileProblemReport(); });
    failed->layout()->addWidget(fetching_);
    failed->layout()->addWidget(report_);
    pages_->addWidget(failed);
    layout->addWidget(pages_);
    layout->addSpacing(12);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 20, 20, 20);
    buttons->addStretch();
    primary_ = button(buttonTitle_, this);
    cancel_ = button(localizedString("Cancel", "button title for font fixing sheet"), this);
    finish_ = button(QString(), this);
    connect(primary_, &QPushButton::clicked, this, [this] { startUpdate(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(finish_, &QPushButton::clicked, this, &QDialog::accept);
    if (latest) {
        buttons->addWidget(cancel_);
        buttons->addWidget(primary_);
        primary_->setDefault(true);
    } else {
        // Downgrading takes a click: Return cancels.
        buttons->addWidget(primary_);
        buttons->addWidget(cancel_);
        cancel_->setDefault(true);
    }
    buttons->addWidget(finish_);
    buttons->addStretch();
    layout->addLayout(buttons);
    setStep(Step::areYouSure);
}

FontUpdateSheet::~FontUpdateSheet()
{
    // A closed sheet waits for nothing.
    if (started_)
        fixer_.cancelWaitingForFontManager();
    if (logProcess_)
        logProcess_->kill();
}

QWidget *FontUpdateSheet::makePage(QStyle::StandardPixmap icon, const QString &headline, QLabel **text)
{
    auto *page = new QWidget(pages_);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(10);
    auto *image = new QLabel(page);
    image->setPixmap(style()->standardIcon(icon).pixmap(40, 40));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    layout->addWidget(label(headline, true, page));
    *text = label(QString(), false, page);
    layout->addWidget(*text);
    return page;
}

fs::path FontUpdateSheet::applicationLogFile()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return fs::path(state.toStdString()) / std::string(applicationIdentifier) / "Tessary.log";
}

void FontUpdateSheet::setStep(Step step)
{
    step_ = step;
    pages_->setCurrentIndex(static_cast<int>(step));
    const bool asking = step == Step::areYouSure || step == Step::runningUpdate;
    primary_->setVisible(asking);
    cancel_->setVisible(asking);
    primary_->setEnabled(step == Step::areYouSure);
    cancel_->setEnabled(step == Step::areYouSure);
    finish_->setVisible(!asking);
    finish_->setText(step == Step::completedUpdate ? localizedString("Done", "button title when done")
                                                   : localizedString("OK", "button title when failed"));
    finish_->setDefault(!asking);
    additional_->setText(additionalCompletionText_.value_or(QString()));
    additional_->setVisible(additionalCompletionText_.has_value());
    if (step == Step::failedUpdate)
        fetchFailureLog();
}

void FontUpdateSheet::startUpdate()
{
    if (!automatic_) {
        reject();
        return;
    }
    fontUpdateRequested() = true;
    started_ = true;
    setStep(Step::runningUpdate);
    const std::weak_ptr<FontUpdateSheet *> weak = self_;
    fixer_.waitForFontManagerOrTimeout([weak](bool didTimeout) {
        if (const auto self = weak.lock())
            (*self)->updateDidFinish(didTimeout);
    });
    fixer_.fixFontsInBackground([weak, &fixer = fixer_](const FontInstallationFixer::RepairReport &report) {
        const auto self = weak.lock();
        // A repair that changed no file brings no notice from the system.
        if (self && report.copiedFiles.empty() && fixer.isWaitingForFontManager()) {
            fixer.cancelWaitingForFontManager();
            (*self)->updateDidFinish(false);
        }
    });
}

void FontUpdateSheet::updateDidFinish(bool didTimeout)
{
    fixer_.scanInstalledFonts();
    const Status status = fixer_.detailedFontStatus();
    generalLog().notice("waitForFontManagerOrTimeout completion, did timeout? %d, fixer.detailedFontStatus: %s",
                        didTimeout ? 1 : 0, status.description().c_str());
    additionalCompletionText_ = status.kind == Status::Case::mostlySuccess
                                    ? std::optional(QString::fromStdString(status.message))
                                    : std::nullopt;
    const bool failed = status.kind == Status::Case::failure || status.kind == Status::Case::couldNotCheck;
    setStep(failed ? Step::failedUpdate : Step::completedUpdate);
}

void FontUpdateSheet::setLogStatus(LogStatus status)
{
    logStatus_ = status;
    fetching_->setVisible(status == LogStatus::pending || status == LogStatus::fetching);
    report_->setVisible(status == LogStatus::fetched || status == LogStatus::error);
}

void FontUpdateSheet::showLog(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        setLogStatus(LogStatus::error);
        return;
    }
    log_ = std::move(decoded);
    setLogStatus(LogStatus::fetched);
}

void FontUpdateSheet::fetchFailureLog()
{
    if (logProcess_)
        logProcess_->kill();
    log_.clear();
    setLogStatus(LogStatus::fetching);

    QStringList command;
    if (const auto setting = userDefaults_.array(logCommandKey))
        for (const auto &part : *setting)
            if (part.is_string())
                command << QString::fromStdString(part.get<std::string>());
    if (command.isEmpty() || command.front().isEmpty()) {
        QFile file(QString::fromStdString(applicationLogFile().string()));
        if (!file.open(QIODevice::ReadOnly))
            return setLogStatus(LogStatus::error);
        file.seek(std::max<qint64>(0, file.size() - maximumLogFileBytes));
        return showLog(file.readAll());
    }

    auto *process = new QProcess(this);
    logProcess_ = process;
    process->setProgram(command.takeFirst());
    process->setArguments(command);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, process] {
        if (logProcess_ == process)
            showLog(process->readAllStandardOutput());
        process->deleteLater();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart && error != QProcess::Timedout)
            return;
        if (logProcess_ == process)
            setLogStatus(LogStatus::error);
        process->deleteLater();
    });
    QTimer::singleShot(logTimeoutMilliseconds, process, [process] { process->kill(); });
    process->start(QIODevice::ReadOnly);
}

QUrl FontUpdateSheet::problemReportURL(const QString &base, const std::optional<QString> &log)
{
    QUrl url(base);
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    QString version = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
    QString description = version + QStringLiteral("\n\n");
    if (log)
        description += QStringLiteral("Captured logs:\n\n") + log->right(maximumReportLogLength);
    else
        description += QStringLiteral("Log capture failed");
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("title"), QStringLiteral("Updating fonts failed or timed out"));
    query.addQueryItem(QStringLiteral("description"), description);
    url.setQuery(query);
    return url;
}

void FontUpdateSheet::fileProblemReport()
{
    const QString base =
        QString::fromStdString(userDefaults_.string(problemReportKey).value_or(defaultProblemReportURL));
    const QUrl url = problemReportURL(base, logStatus_ == LogStatus::fetched ? std::optional(log_) : std::nullopt);
    if (url.isValid() && !url.isEmpty())
        openUrl_(url);
}

} // namespace Tessary
