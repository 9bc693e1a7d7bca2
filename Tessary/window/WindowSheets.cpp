/*
 * Queues dialogs and opens them one by one on a window. present() adds to the queue, and
 * showNext() opens the front sheet unless a hold or another modal dialog stands in the way; a
 * finished dialog or a released hold posts another try to the main loop. Callbacks that may run
 * late hold a weak pointer to self_, so they do nothing once this object is gone.
 */
#include "Tessary/window/WindowSheets.h"

#include "platform/app/MainLoop.h"

#include <QDialog>
#include <QWidget>

#include <utility>

namespace Tessary {

WindowSheets::WindowSheets(std::function<QWidget *()> window) : window_(std::move(window)) {}

WindowSheets::~WindowSheets()
{
    // Sheets that never opened go with the window's queue.
    for (const QPointer<QDialog> &sheet : queue_)
        if (sheet)
            sheet->deleteLater();
}

void WindowSheets::present(QDialog *sheet)
{
    if (!sheet)
        return;
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    queue_.emplace_back(sheet);
    showNext();
}

std::shared_ptr<void> WindowSheets::hold()
{
    ++holds_;
    // A shared_ptr runs its deleter even for a null pointer, so the last copy let go lowers the
    // count. With two holds, the first release leaves holds_ at 1 and showNext() returns; the
    // second opens the next sheet.
    return std::shared_ptr<void>(nullptr, [weak = std::weak_ptr<WindowSheets *>(self_)](void *) {
        if (const auto self = weak.lock()) {
            --(*self)->holds_;
            (*self)->showNextLater();
        }
    });
}

QDialog *WindowSheets::openDialog() const
{
    if (shown_ && shown_->isVisible())
        return shown_;
    QWidget *window = window_ ? window_() : nullptr;
    if (!window)
        return nullptr;
    // Dialogs that are not modal do not block a sheet.
    for (QDialog *dialog : window->findChildren<QDialog *>())
        if (dialog->isVisible() && dialog->isModal())
            return dialog;
    return nullptr;
}

void WindowSheets::showNextLater()
{
    Platform::MainLoop::post([weak = std::weak_ptr<WindowSheets *>(self_)] {
        if (const auto self = weak.lock())
            (*self)->showNext();
    });
}

void WindowSheets::showNext()
{
    // A sheet deleted while it waited has left a null pointer.
    while (!queue_.empty() && !queue_.front())
        queue_.pop_front();
    if (holds_ > 0 || queue_.empty())
        return;
    if (QDialog *open = openDialog()) {
        // Once it has gone, on the turn after, when the window is back in front.
        if (waitingFor_ != open) {
            waitingFor_ = open;
            QObject::connect(open, &QDialog::finished, open, [this, weak = std::weak_ptr<WindowSheets *>(self_)] {
                if (weak.lock()) {
                    waitingFor_ = nullptr;
                    showNextLater();
                }
            });
        }
        return;
    }
    QDialog *sheet = queue_.front();
    queue_.pop_front();
    shown_ = sheet;
    // Marks this sheet as already connected, so a present() while it is open adds no second
    // connection.
    waitingFor_ = sheet;
    QObject::connect(sheet, &QDialog::finished, sheet, [this, weak = std::weak_ptr<WindowSheets *>(self_)] {
        if (weak.lock()) {
            waitingFor_ = nullptr;
            showNextLater();
        }
    });
    sheet->open();
    // It takes the keys: its window is made the active one, its default
    // button has the focus inside it.
    sheet->raise();
    sheet->activateWindow();
}

} // namespace Tessary
