// Coordination of the library's file writes within the process, and the
// presenters that learn of changes to the items they show.
//
// A presenter stands for one item (a file or a package folder). Presenters
// are kept in one process-wide registry by path. Every coordinated write
// tells the presenters of its path once it is done, and so does a change that
// another process makes to the item (noticed through the platform's file
// watching while an application runs). The callbacks are queued for the main
// loop: a writer never waits for the main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace Tessary {

class FilePresenter {
public:
    FilePresenter(std::filesystem::path presentedItemURL, std::function<void()> onChange);
    FilePresenter(const FilePresenter &) = delete;
    FilePresenter &operator=(const FilePresenter &) = delete;

    const std::filesystem::path &presentedItemURL() const { return url_; }
    // Runs onChange; main thread.
    void presentedItemDidChange() const;

private:
    std::filesystem::path url_;
    std::function<void()> onChange_;
};

namespace FileCoordination {

// Main thread. The registry keeps the presenter weakly.
void addPresenter(const std::shared_ptr<FilePresenter> &presenter);
void removePresenter(const FilePresenter &presenter);

// Runs write(path) while no other coordinated write of path runs in this
// process, then queues the change callbacks of path's presenters for the main
// loop. Any thread. Exceptions of write pass through, after the callbacks are
// queued.
void coordinateWriting(const std::filesystem::path &path, const std::function<void(const std::filesystem::path &)> &write);

} // namespace FileCoordination

} // namespace Tessary
