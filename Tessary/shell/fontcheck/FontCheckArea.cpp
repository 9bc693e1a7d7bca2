/*
 * Adds the font check and the news window to the Help menu and runs the alerts and the update
 * sheet that belong to them. A check leads from reloadInstalledFonts to an alert, and a problem
 * alert can lead on to presentFontUpdateSheet. When the registered fonts change after a requested
 * update, registeredFontsDidChange reports it. The current alert and sheet are held by QPointer,
 * which turns null when the widget is deleted, and a new one closes the one before it.
 */
#include "Tessary/shell/fontcheck/FontCheckArea.h"

#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/fonts/FontPickerModel.h"
#include "Tessary/fonts/WhatsNewWindow.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace Tessary {

FontCheckArea::FontCheckArea(WindowContext &context) : context_(context)
{
    CommandRegistry &commands = context_.commands();
    Command check{.name = "reloadInstalledFonts:", .title = localized("Check Installed Fonts…", "menu item")};
    check.action = [this](const CommandSender &) { reloadInstalledFonts(); };
    // Both follow the About item, after a separator.
    check.placements = {{.menu = MenuID::help, .group = 1, .order = 0}};
    commands.add(std::move(check));
    Command whatsNew{.name = "showWhatsNewWindow:",
                     .title = formatted(localized("What’s New in %@", "menu item"), {"Tessary"})};
    whatsNew.action = [this](const CommandSender &) { showWhatsNewWindow(context_.userDefaults()); };
    whatsNew.placements = {{.menu = MenuID::help, .group = 1, .order = 1}};
    commands.add(std::move(whatsNew));

    // The callback shows a message box, so it is delivered on the main thread. It reaches the area
    // through the shared holder self_ instead of capturing this. The listener is the last member
    // declared and is therefore destroyed before self_ and the widget pointers.
    fontChangeListener_ = FontPickerModel::registeredFontsChanged().sink(
        self_, [](FontCheckArea *&area) { area->registeredFontsDidChange(); }, Platform::Delivery::mainThread);
}

FontCheckArea::~FontCheckArea() = default;

namespace {

// An alert over the window whose message is its text: the title bar, only as
// wide as the alert, names the application rather than cutting the message
// short.
QMessageBox *messageAlert(QMessageBox::Icon icon, const std::string &message, QMessageBox::StandardButtons buttons,
                          QWidget &window)
{
    return new QMessageBox(icon, QApplication::applicationDisplayName(), QString::fromStdString(message), buttons,
                           &window);
}

} // namespace

// Takes over a newly made alert and hands it to the window's sheets. The previous alert is closed
// before the pointer is replaced, as nothing here could reach it afterwards.
void FontCheckArea::showAlert(QMessageBox *alert)
{
    if (fontAlert_)
        fontAlert_->close();
    fontAlert_ = alert;
    context_.sheets().present(alert);
}

// Chooses between three alerts. If the check itself failed, the issue text is shown with only an
// OK button. Otherwise the message depends on whether the installed fonts are newer or needed ones
// are missing, and the alert also offers the website and the update sheet.
void FontCheckArea::showFontIssueAlert(const std::string &issue, bool newerFontsInstalled)
{
    generalLog().notice("The installed fonts need attention: %s", issue.c_str());
    const FontInstallationFixer::DetailedFontStatus status = FontInstallationFixer::shared().detailedFontStatus();
    if (status.kind == FontInstallationFixer::DetailedFontStatus::Case::couldNotCheck) {
        QMessageBox *alert = messageAlert(
            QMessageBox::Warning,
            localized("The installed fonts could not be checked.",
                      "Alert message when the application's own font list cannot be read."),
            QMessageBox::Ok, context_.window());
        alert->setInformativeText(QString::fromStdString(issue));
        return showAlert(alert);
    }
    const std::string message =
        newerFontsInstalled ? localized("A newer version of Tessary is available.", "font issue alert message")
                            : localized("Fonts needed by this application are missing.", "font issue alert message");
    const std::string informative =
        newerFontsInstalled
            ? localized("Download and install the latest version from the Velmora Developer website.",
                        "font issue alert informative text")
            : localized("Fonts may not display properly in other applications. You may need to re-install this "
                        "application, or remove any incorrect fonts, and install the latest fonts from the Velmora "
                        "Developer website.",
                        "font issue alert informative text");
    // No standard buttons are requested because each button is added with its own localized text.
    // The pointers are kept so that the click handler can tell which one was pressed.
    QMessageBox *alert = messageAlert(QMessageBox::Warning, message, QMessageBox::NoButton, context_.window());
    alert->setInformativeText(QString::fromStdString(informative));
    QPushButton *ok = alert->addButton(
        QString::fromStdString(localized("OK", "Button title to dismiss incorrect font setup alert")),
        QMessageBox::AcceptRole);
    QPushButton *visit = alert->addButton(
        QString::fromStdString(localized("Visit Website", "Button title to redirect to Velmora Developer website.")),
        QMessageBox::HelpRole);
    QPushButton *update = alert->addButton(
        QString::fromStdString(localized("Update Fonts…", "Button title to open the font update sheet")),
        QMessageBox::ActionRole);
    // Return only dismisses the alert; opening the website or the sheet takes a deliberate choice.
    alert->setDefaultButton(ok);
    // Worked out now and copied into the handler, together with the flag, since both are locals
    // that are gone by the time a button is clicked.
    const QUrl page = fontAlertWebPage(context_.userDefaults(), newerFontsInstalled);
    // The alert is also the connection's context object, so the handler goes away with it. OK
    // needs no branch, as it only dismisses.
    QObject::connect(alert, &QMessageBox::buttonClicked, alert,
                     [this, visit, update, page, newerFontsInstalled](QAbstractButton *clicked) {
                         if (clicked == visit)
                             context_.openUrl(page);
                         else if (clicked == update)
                             // Newer fonts installed: the sheet offers to go back to the application's own.
                             QMetaObject::invokeMethod(
                                 &context_.window(),
                                 [this, newerFontsInstalled] { presentFontUpdateSheet(!newerFontsInstalled); },
                                 Qt::QueuedConnection);
                     });
    showAlert(alert);
}

void FontCheckArea::registeredFontsDidChange()
{
    // Reads the request flag and clears it in one step. A font change that nobody requested here
    // shows nothing, and a second notification after the same update does not repeat the alert.
    if (!std::exchange(fontUpdateRequested(), false))
        return;
    QMessageBox *alert = messageAlert(QMessageBox::Information,
                                      localized("Fonts Updated", "Title for alert notifying fonts changed."),
                                      QMessageBox::NoButton, context_.window());
    alert->setInformativeText(QString::fromStdString(localized(
        "Apps may need to be restarted before updated fonts can be used.", "Description in alert for restarting after a font update")));
    alert->addButton(QString::fromStdString(localized("OK", "Button OK that dismisses the alert")), QMessageBox::AcceptRole);
    showAlert(alert);
}

void FontCheckArea::reloadInstalledFonts()
{
    FontInstallationFixer &fixer = FontInstallationFixer::shared();
    // The scan comes first so that the issue and the newer-fonts answer describe the fonts as they
    // are now.
    fixer.scanInstalledFonts();
    if (const auto issue = fixer.installationIssue())
        return showFontIssueAlert(*issue, fixer.newerFontsInstalled());
    showAlert(messageAlert(QMessageBox::Information,
                           localized("All required fonts are installed and up-to-date.",
                                     "Alert message shown when the user checks installed fonts and all required "
                                     "fonts are correctly installed."),
                           QMessageBox::Ok, context_.window()));
}

// Opens the sheet as window modal and returns at once; the result arrives through the finished
// signal.
void FontCheckArea::presentFontUpdateSheet(bool latest)
{
    if (fontUpdateSheet_)
        fontUpdateSheet_->close();
    // Set after the old sheet is closed. Closing it runs its finished handler while
    // fontUpdateSheet_ still points to it, which would clear the presented flag of the new state.
    fontSheetState_ = {true, latest};
    auto *sheet = new FontUpdateSheet(FontInstallationFixer::shared(), latest, context_.userDefaults(), &context_.window());
    sheet->setWindowModality(Qt::WindowModal);
    // The sheet deletes itself when closed, and fontUpdateSheet_ then reads as null.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(sheet, &QDialog::finished, sheet, [this, sheet] {
        // Only the current sheet may clear the flag. A sheet that finishes after being replaced
        // must not mark its successor as gone.
        if (fontUpdateSheet_ == sheet)
            fontSheetState_.isFontInstallationSheetPresented = false;
    });
    fontUpdateSheet_ = sheet;
    sheet->open();
}

} // namespace Tessary
