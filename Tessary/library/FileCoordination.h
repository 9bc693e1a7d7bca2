// Coordination of the library's file writes within the process, and the
// presenters that learn of changes to the items they show.
//
// A presenter stands for one item (a file or a package folder). Presenters
// are kept in one process-wide registry by path. Every coordinated write
// tells the presenters of its path once it is done, and so does a change that
// another process makes to the item (noticed through the platform's file
// watching while an application runs): to a file, the file replaced, made
// or removed; to a package folder, the folder itself or a file directly in
// it. The callbacks are queued for the main loop: a writer never waits for
// the main thread.
//
// A folder presenter stands for the entries of one folder: it is told the
// names of the entries made, removed, renamed or replaced in it, by this
// process or another, whether or not an item presenter shows them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

// What an item on disk looks like: the identity, size and times of a file,
// or of a package folder and each of its entries; none when there is no
// item. Two stamps differ when the item was replaced, written, or a file of
// the package was (a file renamed over another is another one).
std::optional<std::string> itemStampOf(const std::filesystem::path &item);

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

class FolderPresenter {
public:
    // names: the entries that changed, each once; none when too much
    // changed at once for the system to say what (every entry may have).
    using Changes = std::function<void(const std::optional<std::vector<std::string>> &names)>;
    FolderPresenter(std::filesystem::path folder, Changes onChanges);
    FolderPresenter(const FolderPresenter &) = delete;
    FolderPresenter &operator=(const FolderPresenter &) = delete;

    const std::filesystem::path &folder() const { return folder_; }
    // Runs onChanges; main thread.
    void entriesDidChange(const std::optional<std::vector<std::string>> &names) const;

private:
    std::filesystem::path folder_;
    Changes onChanges_;
};

namespace FileCoordination {

// Main thread. The registry keeps the presenter weakly. A caller that has
// just taken the item's stamp (itemStampOf()) hands it over: what the item
// looked like, from which a change is told.
void addPresenter(const std::shared_ptr<FilePresenter> &presenter,
                  const std::optional<std::optional<std::string>> &stamp = std::nullopt);
void removePresenter(const FilePresenter &presenter);
// The same for folder presenters; they are told only while an application
// (and so an event loop) exists.
void addFolderPresenter(const std::shared_ptr<FolderPresenter> &presenter);
void removeFolderPresenter(const FolderPresenter &presenter);

// Runs write(path) while no other coordinated write of path runs in this
// process, then queues the change callbacks of path's presenters for the main
// loop. Any thread. Exceptions of write pass through, after the callbacks are
// queued.
void coordinateWriting(const std::filesystem::path &path, const std::function<void(const std::filesystem::path &)> &write);

} // namespace FileCoordination

} // namespace Tessary
