// The What's New window: a small floating window without title bar that
// introduces the features of this release and copies the path of the
// command-line tool. There is one per process; closing it only hides it.
#pragma once

#include "platform/app/UserDefaults.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QTimer;

namespace Tessary {

class WhatsNewWindow final : public QWidget {
public:
    static constexpr int windowWidth = 460;
    static constexpr int cornerRadius = 30;
    // The copy-path button shows its confirmation this long after the last copy.
    static constexpr int confirmationMilliseconds = 2000;

    explicit WhatsNewWindow(QWidget *parent = nullptr);

    // The window once shown; none before.
    static WhatsNewWindow *existing();

    // The command-line tool beside the application's executable, as a path:
    // the bundle's Contents/Executables/tessary, seen from the folder of the
    // application's executable (by default the running one's).
    static QString cliToolPath();
    static QString cliToolPath(const QString &applicationDir);
    // The text between single quotes, each quote in it written '\'' so that
    // a shell reads the text back unchanged.
    static QString shellQuoted(const QString &text);

    // Runs the function once, when the window is next closed (hidden).
    void afterClosing(std::function<void()> run);

    void copyCLIToolPath();
    bool didCopyCLIToolPath() const { return didCopy_; }
    QPushButton *copyPathButton() const { return copyPath_; }
    QPushButton *continueButton() const { return continue_; }
    QTimer *revertTimer() const { return revert_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Escape closes the window, as Continue does.
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void updateCopyPathButton();

    bool didCopy_ = false;
    QPushButton *copyPath_ = nullptr;
    QPushButton *continue_ = nullptr;
    QTimer *revert_ = nullptr;
    QPoint dragOffset_;
    std::vector<std::function<void()>> afterClosing_;
};

// Stores the version of What's New as seen and shows the window: a hidden
// one centred first, an open one brought to the front where it is.
void showWhatsNewWindow(Platform::UserDefaults &userDefaults);

} // namespace Tessary
