// The custom-symbol manager's part in following what other programs do to
// its packages: what the follower found is listed, unlisted or taken into
// the symbols, merged with the window's unsaved edits, and a write that
// found its package changed is merged the same way before it is made again.
#include "Tessary/library/LibraryCustomSymbolManager.h"

#include "Tessary/library/RecordMerge.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/SymbolsLog.h"

namespace Tessary {

namespace {

// Whether the symbol holds more than its name (a drawn symbol listed from
// the index reads the rest when it is first used).
bool holdsRecord(const TskCustomSymbol &symbol)
{
    const auto *drawn = dynamic_cast<const DrawnSymbol *>(&symbol);
    return !drawn || drawn->isLoaded();
}

// The name a package gives its symbol: a drawn record's (a derived symbol's
// is made from its base's, unchanged here).
std::string nameOf(const CustomSymbolPackage &package, const std::string &current)
{
    const auto *drawn = package.drawnContent();
    return drawn ? drawn->info.displayName : current;
}

} // namespace

void LibraryCustomSymbolManager::takeOutsideFindings(OutsideFindings findings)
{
    for (const LibraryListing::Unusable &item : findings.unusable)
        damagedItemList().add(DamagedItem{customSymbolsURL_ / item.name, item.name, item.reason});
    follower_->lookAgain(findings.again);
    if (findings.listing) {
        // The system could not say what changed: the folder as it is now.
        const std::unordered_set<Platform::Uuid> listed(findings.listing->uuids.begin(), findings.listing->uuids.end());
        for (const Platform::Uuid &uuid : knownUUIDs_)
            if (!listed.contains(uuid))
                findings.gone.push_back(uuid);
        std::vector<Platform::Uuid> added;
        for (const Platform::Uuid &uuid : findings.listing->uuids)
            if (!knownUUIDs_.contains(uuid))
                added.push_back(uuid);
        for (const auto &[uuid, name] : findings.listing->otherNames)
            if (!knownUUIDs_.contains(uuid))
                store_->nameItem(uuid, name);
        for (const LibraryListing::Unusable &item : findings.listing->unusable)
            damagedItemList().add(DamagedItem{customSymbolsURL_ / item.name, item.name, item.reason});
        follower_->lookAgain(added);
    }

    KnownUUIDsChange change;
    bool relisted = false;
    bool renamed = false;
    for (const Platform::Uuid &uuid : findings.gone) {
        // Still there (back again, or removed only under another name), ours
        // to remove, or being written: its write finds it gone.
        if (!knownUUIDs_.contains(uuid) || deleting_.contains(uuid) || store_->fileExists(uuid) ||
            store_->writesWaitFor(uuid))
            continue;
        const auto built = symbolCache_.find(uuid);
        if (queuedWrites_.erase(uuid) > 0 && built != symbolCache_.end()) {
            const std::string name = built->second->name();
            generalLog().notice("The custom symbol “%s” was deleted by another program; the window's change of it is "
                                "not saved",
                                name.c_str());
            outsideChanges().send(OutsideChange{name, {}, true});
        }
        unlistGone(uuid, change);
    }
    for (const OutsideFindings::Changed &found : findings.changed) {
        const Platform::Uuid &uuid = found.uuid;
        if (deleting_.contains(uuid) || store_->writesWaitFor(uuid))
            continue;
        const std::optional<FileSystemSync<CustomSymbolInfoSyncHandler>::Seen> now = store_->seen(uuid);
        if (now && now->stamp == found.stamp)
            continue; // what the store knows by now
        if ((now ? now->generation : 0) != found.seenGeneration) {
            // The store wrote or took in the package since it was looked at:
            // what was found may be older than what the window holds.
            follower_->lookAgain({uuid});
            continue;
        }
        if (!found.package) {
            reportDamaged(uuid, std::nullopt, found.problem);
            continue;
        }
        if (!knownUUIDs_.contains(uuid)) {
            // Made by another program (or put back under another name).
            if (store_->fileURL(uuid).filename() != found.name)
                store_->nameItem(uuid, found.name);
            if (!store_->fileExists(uuid))
                continue;
            knownUUIDs_.insert(uuid);
            // Listed by its name, as the index lists a package.
            remember(uuid, *found.stamp, *found.package);
            change.added.push_back(uuid);
            continue;
        }
        if (store_->fileURL(uuid).filename() != found.name)
            store_->nameItem(uuid, found.name); // renamed to another spelling
        const auto built = symbolCache_.find(uuid);
        if (built != symbolCache_.end())
            renamed = renamed || built->second->name() != nameOf(*found.package, built->second->name());
        if (built == symbolCache_.end() || !holdsRecord(*built->second)) {
            // Listed later (or now, by name) from what the package holds now.
            if (built != symbolCache_.end() && built->second->takeStoredPackage(*found.package) == TskCustomSymbol::Taken::refused) {
                symbolCache_.erase(built);
                relisted = true;
            }
            written_.erase(uuid);
            remember(uuid, *found.stamp, *found.package);
            // What its record will be read as (or newer).
            store_->noteSeen(uuid, found.stamp, found.package);
            continue;
        }
        const std::optional<FileSystemSync<CustomSymbolInfoSyncHandler>::Seen> seen = store_->seen(uuid);
        // The window's edit: the package waiting for the write delay.
        std::optional<CustomSymbolPackage> ours;
        if (const auto queued = queuedWrites_.find(uuid); queued != queuedWrites_.end())
            ours = queued->second;
        takeChangedPackage(uuid, found.package, found.stamp, seen && seen->content ? seen->content.get() : nullptr,
                           std::move(ours), relisted);
    }
    if (change.added.empty() && change.removed.empty() && !relisted && !renamed)
        return;
    if (!change.added.empty() || !change.removed.empty() || relisted)
        sortedValid_ = false;
    // Renamed symbols are sorted and searched by their new names from now on.
    sendKnownUUIDsDidChange(change);
}

void LibraryCustomSymbolManager::takeChangedPackage(const Platform::Uuid &uuid,
                                                    const std::shared_ptr<const CustomSymbolPackage> &theirs,
                                                    const ItemStamp &stamp, const CustomSymbolPackage *base,
                                                    std::optional<CustomSymbolPackage> ours, bool &relisted)
{
    const auto built = symbolCache_.find(uuid);
    const TskCustomSymbolPtr symbol = built == symbolCache_.end() ? nullptr : built->second;
    // Named to the user as the window showed it.
    const std::string knownAs = symbol ? symbol->name() : uuid.uuidString();
    RecordMerge merge{*theirs, {}};
    if (ours)
        merge = mergeRecords(base, *ours, *theirs);
    // The other program's state is what the store saw from now on.
    store_->adoptRead(uuid, theirs, stamp);
    written_.erase(uuid);
    if (stamp)
        remember(uuid, *stamp, *theirs);
    if (symbol) {
        const std::string name = symbol->name();
        const TskCustomSymbol::Taken taken = symbol->takeStoredPackage(merge.merged);
        // Sorted and searched by its new name from now on.
        relisted = relisted || symbol->name() != name;
        if (taken == TskCustomSymbol::Taken::refused) {
            // Another kind of symbol, or another base: made anew from the package.
            symbolCache_.erase(uuid);
            unchecked_.erase(uuid);
            relisted = true;
        }
        // Its undo steps would put back a state that no longer is.
        if (Platform::UndoManager *undo = undoManager(); undo && taken != TskCustomSymbol::Taken::unchanged)
            undo->removeAllActions(symbol);
    }
    queuedWrites_.erase(uuid);
    if (!ours || sameRecords(merge.merged, *theirs))
        return;
    // The window's edit, on top of the other program's change.
    store_->write(merge.merged, uuid);
    written_.insert(uuid);
    if (!merge.bothChanged.empty()) {
        const std::string &name = knownAs;
        std::string fields;
        for (const std::string &field : merge.bothChanged)
            fields += (fields.empty() ? "" : "; ") + field;
        generalLog().notice("The custom symbol “%s” was changed by another program too; where both changed it the "
                            "window's change is kept: %s",
                            name.c_str(), fields.c_str());
        outsideChanges().send(OutsideChange{name, std::move(merge.bothChanged), false});
    }
}

void LibraryCustomSymbolManager::resolveConflict(const Platform::Uuid &uuid)
{
    if (!knownUUIDs_.contains(uuid)) {
        (void)store_->takeConflict(uuid); // deleted here meanwhile
        return;
    }
    // A later write of it is under way: it finds the change too, and tells.
    if (store_->writesQueuedFor(uuid))
        return;
    const std::shared_ptr<const CustomSymbolPackage> conflicted = store_->takeConflict(uuid);
    if (!conflicted)
        return; // taken in already
    const std::optional<FileSystemSync<CustomSymbolInfoSyncHandler>::Seen> seen = store_->seen(uuid);
    const std::shared_ptr<const CustomSymbolPackage> base = seen ? seen->content : nullptr;
    const auto built = symbolCache_.find(uuid);
    const TskCustomSymbolPtr symbol = built == symbolCache_.end() ? nullptr : built->second;
    // The package as it is now, read past the store's caches.
    const std::filesystem::path url = store_->fileURL(uuid);
    const ItemStamp stamp = itemStampOf(url);
    std::shared_ptr<const CustomSymbolPackage> theirs;
    std::string problem;
    if (stamp) {
        try {
            theirs = std::make_shared<const CustomSymbolPackage>(
                store_->handler().decode(readFileWrapper(url)));
        } catch (const std::exception &error) {
            problem = error.what();
        }
    }
    if (!stamp) {
        // Deleted by another program: not brought back.
        const std::string name = symbol ? symbol->name() : uuid.uuidString();
        generalLog().notice("The custom symbol “%s” was deleted by another program; the window's change of it is not "
                            "saved",
                            name.c_str());
        queuedWrites_.erase(uuid);
        KnownUUIDsChange change;
        unlistGone(uuid, change);
        sortedValid_ = false;
        sendKnownUUIDsDidChange(change);
        outsideChanges().send(OutsideChange{name, {}, true});
        return;
    }
    if (!theirs) {
        // Something the library cannot read stands there: left as it is, and
        // the window's change stays unsaved (the next write tries again).
        reportDamaged(uuid, symbol ? std::optional(symbol->name()) : std::nullopt, problem);
        queuedWrites_.insert_or_assign(uuid, *conflicted);
        return;
    }
    // The window's edit: what the write would have written, or what waits
    // for the write delay since (made of the symbol later).
    std::optional<CustomSymbolPackage> ours = *conflicted;
    if (const auto queued = queuedWrites_.find(uuid); queued != queuedWrites_.end())
        ours = queued->second;
    bool relisted = false;
    takeChangedPackage(uuid, theirs, stamp, base.get(), std::move(ours), relisted);
    if (relisted) {
        sortedValid_ = false;
        sendKnownUUIDsDidChange(KnownUUIDsChange{});
    }
}

void LibraryCustomSymbolManager::unlistGone(const Platform::Uuid &uuid, KnownUUIDsChange &change)
{
    if (const auto built = symbolCache_.find(uuid); built != symbolCache_.end()) {
        // Its undo steps would write it back.
        if (Platform::UndoManager *undo = undoManager())
            undo->removeAllActions(built->second);
        symbolCache_.erase(built);
    }
    store_->forget(uuid);
    queuedWrites_.erase(uuid);
    unchecked_.erase(uuid);
    written_.erase(uuid);
    if (index().erase(uuid))
        indexChanged_ = true;
    if (knownUUIDs_.erase(uuid) > 0)
        change.removed.push_back(uuid);
}

} // namespace Tessary
