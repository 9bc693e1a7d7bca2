// Answers the file panel the code under test runs next, as a user would: it
// waits on the panel's own event loop for the modal file dialog, notes the
// folder the dialog opened in, then chooses a path in it (a file, a new
// file's name or a folder) or cancels.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>

namespace AppTestSupport {

class FilePanelAnswer {
public:
    // choose: the path to confirm the panel with; none cancels it.
    explicit FilePanelAnswer(std::optional<std::filesystem::path> choose)
        : choose_(std::move(choose)), timer_(std::make_unique<QTimer>())
    {
        // Polled on every turn of the loop: the dialog is modal only once
        // its own loop runs.
        timer_->setInterval(0);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] {
            auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!panel || !panel->isVisible())
                return;
            timer_->stop();
            openedIn_ = std::filesystem::path(QDir(panel->directory()).absolutePath().toStdString());
            if (!choose_) {
                panel->reject();
                return;
            }
            panel->selectFile(QString::fromStdString(choose_->string()));
            // The panel's own check of the choice, as its default button runs it.
            static_cast<QDialog *>(panel)->accept();
        });
        timer_->start();
    }

    // The folder the panel opened in; none while no panel was answered.
    const std::optional<std::filesystem::path> &openedIn() const { return openedIn_; }

private:
    std::optional<std::filesystem::path> choose_;
    std::unique_ptr<QTimer> timer_;
    std::optional<std::filesystem::path> openedIn_;
};

} // namespace AppTestSupport
