// The sheets of a window, one at a time: an alert asked for while another
// dialog is open on the window (or while the window holds its sheets back,
// as it does while What's New introduces a first start) waits, and the
// sheets open in the order they were asked for. Each opens window-modal,
// is deleted when closed, and takes the keyboard focus as it opens, so that
// Return answers its default button.
#pragma once

#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace Tessary {

class WindowSheets {
public:
    // The window the sheets open on, asked at each opening.
    explicit WindowSheets(std::function<QWidget *()> window);
    ~WindowSheets();
    WindowSheets(const WindowSheets &) = delete;
    WindowSheets &operator=(const WindowSheets &) = delete;

    // Opens the sheet once the window shows no other dialog and nothing
    // holds the sheets back, after those asked for before it.
    void present(QDialog *sheet);
    // No sheet opens while a hold is kept; the waiting ones follow once the
    // last is let go.
    [[nodiscard]] std::shared_ptr<void> hold();

private:
    // A dialog open on the window, whoever opened it.
    QDialog *openDialog() const;
    // On the next turn: the next sheet, when it may open.
    void showNextLater();
    void showNext();

    std::function<QWidget *()> window_;
    std::deque<QPointer<QDialog>> queue_;
    QPointer<QDialog> shown_;
    // The dialog the next sheet waits for (one connection to it).
    QPointer<QDialog> waitingFor_;
    int holds_ = 0;
    std::shared_ptr<WindowSheets *> self_ = std::make_shared<WindowSheets *>(this);
};

} // namespace Tessary
