// The window's side of the installed-font check: the alert when the
// installed fonts are at odds with the application's, the update sheet it
// offers, the alert after an update, "Check Installed Fonts…" and What's New.
#pragma once

#include "Tessary/fonts/FontUpdateSheet.h"
#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <QMessageBox>
#include <QPointer>

#include <memory>
#include <string>

namespace Tessary {

class FontCheckArea final : public WindowArea {
public:
    explicit FontCheckArea(WindowContext &context);
    ~FontCheckArea() override;

    // The launch check found the installed fonts at odds with the application's.
    void showFontIssueAlert(const std::string &issue, bool newerFontsInstalled);
    // The system's fonts changed: after an update the sheet asked for, an
    // alert says that applications may need a restart.
    void registeredFontsDidChange();
    // Rescans the installed fonts and says what it found in an alert.
    void reloadInstalledFonts();
    // The alert on the window, while one is open (not while it waits for
    // the window's other sheets).
    QMessageBox *fontAlert() const { return fontAlert_ && fontAlert_->isVisible() ? fontAlert_ : nullptr; }
    // Shows the font update sheet in update (latest) or downgrade mode.
    void presentFontUpdateSheet(bool latest);
    const FontSheetState &fontSheetState() const { return fontSheetState_; }
    FontUpdateSheet *fontUpdateSheet() const { return fontUpdateSheet_; }

private:
    // Shows the alert, one of the window's sheets, in place of the one open.
    void showAlert(QMessageBox *alert);

    WindowContext &context_;
    QPointer<QMessageBox> fontAlert_;
    QPointer<FontUpdateSheet> fontUpdateSheet_;
    FontSheetState fontSheetState_;
    std::shared_ptr<FontCheckArea *> self_ = std::make_shared<FontCheckArea *>(this);
    Platform::Cancellable fontChangeListener_;
};

} // namespace Tessary
