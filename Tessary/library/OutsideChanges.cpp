#include "Tessary/library/OutsideChanges.h"

#include "platform/app/MainLoop.h"

namespace Tessary {

namespace fs = std::filesystem;

namespace {

constexpr const char *packageExtension = ".customsymbol";

// One package to look at, as the main thread names it.
struct Look {
    Platform::Uuid uuid;
    std::string name;
    fs::path url;
};

} // namespace

OutsideChangeFollower::OutsideChangeFollower(Store &store, std::function<void(OutsideFindings)> take)
    : store_(store), take_(std::move(take))
{
    std::weak_ptr<OutsideChangeFollower *> alive = alive_;
    folderPresenter_ = std::make_shared<FolderPresenter>(
        store_.baseURL(), [alive](const std::optional<std::vector<std::string>> &names) {
            if (const auto follower = alive.lock(); follower && *follower)
                (*follower)->entriesDidChange(names);
        });
    FileCoordination::addFolderPresenter(folderPresenter_);
    storeChanges_ = store_.changes().sink([this](const Platform::Uuid &uuid) {
        told_.try_emplace(uuid, store_.fileURL(uuid).filename().string());
        schedule();
    });
}

OutsideChangeFollower::~OutsideChangeFollower()
{
    *stop_ = true;
    FileCoordination::removeFolderPresenter(*folderPresenter_);
    storeChanges_.cancel();
    *alive_ = nullptr;
    queue_.waitUntilEmpty();
}

void OutsideChangeFollower::lookAgain(const std::vector<Platform::Uuid> &uuids)
{
    for (const Platform::Uuid &uuid : uuids)
        told_.try_emplace(uuid, store_.fileURL(uuid).filename().string());
    if (!uuids.empty())
        schedule();
}

void OutsideChangeFollower::entriesDidChange(const std::optional<std::vector<std::string>> &names)
{
    if (!names) {
        everything_ = true;
    } else {
        for (const std::string &name : *names) {
            const std::optional<LibraryEntry> entry = libraryEntry(name, packageExtension);
            if (!entry)
                continue; // a temporary, or a foreign file
            if (entry->uuid)
                told_.insert_or_assign(*entry->uuid, name);
            else
                unusable_.push_back({name, entry->unusable});
        }
    }
    schedule();
}

void OutsideChangeFollower::schedule()
{
    // Everything told on this turn (and while a check runs) goes into one check.
    if (scheduled_ || running_)
        return;
    scheduled_ = true;
    Platform::MainLoop::post([alive = std::weak_ptr<OutsideChangeFollower *>(alive_)] {
        if (const auto follower = alive.lock(); follower && *follower) {
            (*follower)->scheduled_ = false;
            (*follower)->startCheck();
        }
    });
}

void OutsideChangeFollower::startCheck()
{
    if (running_ || (told_.empty() && !everything_ && unusable_.empty()))
        return;
    running_ = true;
    std::vector<Look> looks;
    looks.reserve(told_.size());
    for (auto &[uuid, name] : std::exchange(told_, {}))
        looks.push_back(Look{uuid, name, store_.baseURL() / name});
    const bool everything = std::exchange(everything_, false);
    OutsideFindings findings;
    findings.unusable = std::exchange(unusable_, {});
    queue_.enqueue([this, looks = std::move(looks), everything, findings = std::move(findings), stop = stop_,
                    alive = std::weak_ptr<OutsideChangeFollower *>(alive_)]() mutable {
        const CustomSymbolInfoSyncHandler handler;
        if (everything) {
            try {
                findings.listing = libraryItems(store_.baseURL(), packageExtension);
            } catch (const std::exception &) {
                // A folder that does not list is looked at with the next change.
            }
        }
        for (const Look &look : looks) {
            if (*stop)
                return;
            // The package under the name the store finds it by; an entry
            // that spells the UUID otherwise is the package only while the
            // store's name holds none.
            fs::path url = store_.fileURL(look.uuid);
            ItemStamp stamp = itemStampOf(url);
            if (!stamp && look.url != url) {
                url = look.url;
                stamp = itemStampOf(url);
            } else if (stamp && look.url != url && itemStampOf(look.url)) {
                findings.unusable.push_back({look.name, "Another item, “" + url.filename().string() +
                                                            "”, holds the same UUID; this one is left as it is."});
            }
            if (!stamp) {
                findings.gone.push_back(look.uuid);
                continue;
            }
            const std::optional<Store::Seen> seen = store_.seen(look.uuid);
            if (seen && seen->stamp == stamp)
                continue; // as the store saw it: its own write, or no change
            OutsideFindings::Changed changed{look.uuid, url.filename().string(), stamp, nullptr, {},
                                             seen ? seen->generation : 0};
            try {
                changed.package = std::make_shared<const CustomSymbolPackage>(handler.decode(readFileWrapper(url)));
            } catch (const std::exception &error) {
                // Read while it was being removed or written: what it is now
                // is looked at (the next check reads it again).
                const ItemStamp now = itemStampOf(url);
                if (!now) {
                    findings.gone.push_back(look.uuid);
                    continue;
                }
                if (now != stamp) {
                    findings.again.push_back(look.uuid);
                    continue;
                }
                changed.problem = error.what();
            }
            findings.changed.push_back(std::move(changed));
        }
        Platform::MainLoop::post([alive, findings = std::move(findings)]() mutable {
            if (const auto follower = alive.lock(); follower && *follower)
                (*follower)->checkDone(std::move(findings));
        });
    });
}

void OutsideChangeFollower::checkDone(OutsideFindings findings)
{
    running_ = false;
    // A package that does not read may be half removed or half made by the
    // other program: named only when it reads no better on the next look.
    std::erase_if(findings.changed, [&](const OutsideFindings::Changed &found) {
        if (found.package) {
            failedOnce_.erase(found.uuid);
            return false;
        }
        const auto previous = failedOnce_.find(found.uuid);
        if (previous != failedOnce_.end() && previous->second == found.stamp)
            return false;
        failedOnce_.insert_or_assign(found.uuid, found.stamp);
        told_.try_emplace(found.uuid, found.name);
        return true;
    });
    for (const Platform::Uuid &uuid : findings.gone)
        failedOnce_.erase(uuid);
    take_(std::move(findings));
    // What was told meanwhile.
    startCheck();
}

} // namespace Tessary
