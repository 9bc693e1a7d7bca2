// What other programs do to the packages of "Custom Symbols" while the
// window runs, found for the custom-symbol manager: packages made, removed,
// renamed or replaced in the folder (its folder presenter tells their names,
// whoever changed them), and changes inside the packages the store presents
// (it read, adopted or wrote them since the start). The store's presenters
// only drop its cached entries; this follower gathers what they and the
// folder tell, and on a thread of its own compares each package's stamp with
// what the store saw of it and reads the packages that changed. What it
// found reaches the manager on the main loop, once per check: a burst of
// changes costs the main loop one look at what changed, however many
// packages that is, and a check runs at a time (what is told meanwhile
// waits for the next one).
#pragma once

#include "Tessary/library/CustomSymbolInfoSyncHandler.h"
#include "Tessary/library/FileCoordination.h"
#include "Tessary/library/FileSystemSync.h"
#include "Tessary/library/LibraryFolder.h"
#include "platform/app/Publisher.h"
#include "platform/support/Uuid.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

struct OutsideFindings {
    // A package that is there and differs from what the store saw of it (a
    // package it never saw among them).
    struct Changed {
        Platform::Uuid uuid;
        // Its name in the folder.
        std::string name;
        // Its stamp, taken before it was read.
        ItemStamp stamp;
        // None when it does not read, with the reason.
        std::shared_ptr<const CustomSymbolPackage> package;
        std::string problem;
        // What the store saw of it when it was looked at (Seen::generation).
        std::uint64_t seenGeneration = 0;
    };
    std::vector<Changed> changed;
    // Packages no longer there.
    std::vector<Platform::Uuid> gone;
    // The whole folder, when the system could not say what changed in it.
    std::optional<LibraryListing> listing;
    // Entries named like packages that are none (their names hold no UUID).
    std::vector<LibraryListing::Unusable> unusable;
    // Packages that changed while they were read: for the next check.
    std::vector<Platform::Uuid> again;
};

class OutsideChangeFollower {
public:
    using Store = FileSystemSync<CustomSymbolInfoSyncHandler>;

    // take runs on the main loop with what each check found. Follows the
    // store's presenters and the folder from now on (while an application
    // exists to watch the folder).
    OutsideChangeFollower(Store &store, std::function<void(OutsideFindings)> take);
    // Waits for a check under way (it stops between packages).
    ~OutsideChangeFollower();
    OutsideChangeFollower(const OutsideChangeFollower &) = delete;
    OutsideChangeFollower &operator=(const OutsideChangeFollower &) = delete;

    // Looks at the packages again (as a change of each was told).
    void lookAgain(const std::vector<Platform::Uuid> &uuids);
    // Whether no check runs or waits.
    bool isIdle() const { return !running_ && !scheduled_; }

private:
    void entriesDidChange(const std::optional<std::vector<std::string>> &names);
    void schedule();
    void startCheck();
    void checkDone(OutsideFindings findings);

    Store &store_;
    std::function<void(OutsideFindings)> take_;
    std::shared_ptr<FolderPresenter> folderPresenter_;
    Platform::Cancellable storeChanges_;
    // What was told since the last check began: packages by UUID (with the
    // name an entry of the folder had), and whether the whole folder is to
    // be looked at.
    std::map<Platform::Uuid, std::string> told_;
    bool everything_ = false;
    std::vector<LibraryListing::Unusable> unusable_;
    // The packages that did not read at the last look, with their stamps then.
    std::map<Platform::Uuid, ItemStamp> failedOnce_;
    bool scheduled_ = false;
    bool running_ = false;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<OutsideChangeFollower *> alive_ = std::make_shared<OutsideChangeFollower *>(this);
    SerialWorkQueue queue_; // last: drained first
};

} // namespace Tessary
