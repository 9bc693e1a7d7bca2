/*
 * Keeps the custom symbols of one library: it lists their packages, turns them into drawn or
 * derived symbol objects on demand, and writes, adds and deletes them. make() starts a thread that
 * reads the index and compares its stamps with the folder while listPackages() fills knownUUIDs_.
 * symbol() builds from an index entry where it can and from the package otherwise. Edits go
 * through a queue and a timer into store_, and written_ names the packages whose index entries are
 * out of date until writeIndex() takes them in. sorted_ and sortedNames_ are parallel lists and
 * must change together.
 */
#include "Tessary/library/LibraryCustomSymbolManager.h"

#include "Tessary/library/PendingDeletion.h"
#include "Tessary/library/TemplateFiles.h"

#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/DerivedSymbolTreatment.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/ParsedTemplates.h"
#include "TessaryShared/templates/SVGSymbol.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "platform/app/MainLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <future>
#include <iterator>
#include <utility>
#include <mutex>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// What a new drawn symbol's annotation gets: default group names, and the
// gradient colour name replaced by the default tint.
void prepareNewAnnotation(UnifiedSymbolAnnotation &annotation)
{
    // The names are given first; the colour pass below works on the layer infos of the same tree.
    // The annotation is changed in place, so callers pass a copy if they still need the original.
    LibraryCustomSymbolManager::assignDefaultGroupNames(annotation);
    annotation.layerTree.modifyInfo([](const TessaryShared::UnifiedLayerInfo &info) {
        TessaryShared::UnifiedLayerInfo changed = info;
        if (changed.multicolor && changed.multicolor->colorName == TessaryShared::ColorName::sentira)
            changed.multicolor->colorName = TessaryShared::ColorName::defaultColor;
        return changed;
    });
}

} // namespace

// These functions are the manager's link to the concrete symbol classes. Callers test most of them
// before use, so a set with some left empty still works: without deferredDrawn, for example, a
// drawn symbol is built from its full package instead of from its index entry.
LibraryCustomSymbolManager::SymbolBuilders LibraryCustomSymbolManager::symbolModelBuilders()
{
    SymbolBuilders builders;
    builders.drawn = [](const Platform::Uuid &uuid, const CustomSymbolPackage::Drawn &drawn,
                        const std::shared_ptr<CustomSymbolManager> &manager) -> TskCustomSymbolPtr {
        return DrawnSymbol::make(uuid, drawn.info, drawn.svgTemplateData, manager);
    };
    builders.derived = [](const Platform::Uuid &uuid, const TskSymbolPtr &base, const DerivedSymbolInfo &info,
                          const std::shared_ptr<CustomSymbolManager> &manager) -> TskCustomSymbolPtr {
        return DerivedSymbol::make(uuid, base, info, manager);
    };
    builders.defaultAdjustments = [](const DerivedSymbolTreatment &treatment, const TskSymbolPtr &base) {
        return treatment.defaultAdjustments(*base);
    };
    // Asks a symbol that is already built, so it gives nothing for a derived one. symbol() falls
    // back on it when templateProblem is not set.
    builders.problem = [](const TskCustomSymbolPtr &symbol) -> std::optional<std::string> {
        if (const auto drawn = std::dynamic_pointer_cast<DrawnSymbol>(symbol))
            return drawn->templateProblem();
        return std::nullopt;
    };
    // The loader and the detached reader are moved into the symbol, which is made from its name
    // alone; the package is read when one of them is called.
    builders.deferredDrawn = [](const Platform::Uuid &uuid, const std::string &name,
                                std::function<std::optional<CustomSymbolPackage::Drawn>()> loader,
                                const std::shared_ptr<CustomSymbolManager> &manager,
                                DetachedDrawnReader detachedReader) -> TskCustomSymbolPtr {
        return DrawnSymbol::makeDeferred(uuid, name, std::move(loader), manager, std::move(detachedReader));
    };
    // Parses the template text without building a symbol. The parsed result is thrown away; what
    // counts is whether parsing throws, and the exception's message becomes the reported problem.
    builders.templateProblem = [](const std::string &templateData) -> std::optional<std::string> {
        try {
            (void)TessaryShared::SVGSymbol::fromSVGData(templateData);
        } catch (const std::exception &error) {
            return std::string(error.what());
        }
        return std::nullopt;
    };
    return builders;
}

// Numbers the groups by their place in the tree, walking children from last to first. With the
// prefix "Group", the last top-level group becomes "Group 1", a group inside it "Group 1-1", and
// the next top-level group "Group 2". Layers that are not groups use up no number.
void LibraryCustomSymbolManager::assignDefaultGroupNames(UnifiedSymbolAnnotation &annotation)
{
    auto &tree = annotation.layerTree;
    const std::string prefix = localized("Group", "prefix for automatically generated layer group names in annotations");
    // Holds the number the next group gets at each depth. It is empty at the root, so a root that
    // is itself a group gets the prefix and a space with no number.
    std::vector<std::size_t> path;
    std::unordered_set<std::string> visited; // a malformed tree that loops is walked once
    std::function<void(const std::string &)> visit = [&](const std::string &id) {
        if (!visited.insert(id).second)
            return;
        const auto group = tree.group(id);
        if (group) {
            std::string name = prefix + " ";
            for (std::size_t index = 0; index < path.size(); ++index)
                name += (index ? "-" : "") + std::to_string(path[index]);
            TessaryShared::LayerGroup renamed = *group;
            renamed.name = std::move(name);
            tree.setGroup(id, renamed);
        }
        // Opens a level for the children, starting at 1. The matching pop_back() brings the path
        // back to this node's own level before its number is raised.
        path.push_back(1);
        if (const auto children = tree.tree.children(id))
            for (auto child = children->rbegin(); child != children->rend(); ++child)
                visit(*child);
        path.pop_back();
        // Moves on to the number of the next sibling group. The path is empty once the walk is
        // back at the root, and back() must not be called then.
        if (group && !path.empty())
            ++path.back();
    };
    visit(tree.rootID());
}

// The way to create a manager: startIndexCheck() needs weak_from_this(), which gives nothing
// useful until a shared_ptr owns the object, so this work cannot be done in the constructor.
std::shared_ptr<LibraryCustomSymbolManager> LibraryCustomSymbolManager::make(const fs::path &libraryURL,
                                                                            SymbolBuilders builders)
{
    std::shared_ptr<LibraryCustomSymbolManager> manager(new LibraryCustomSymbolManager(libraryURL, std::move(builders)));
    // The index is read, and its stamps checked, on a thread from here on:
    // beside the folder's listing and whatever the start does before it
    // first asks for a symbol.
    manager->startIndexCheck();
    // Must run before anything calls index(), which drops entries whose UUIDs are not in
    // knownUUIDs_. With that set still empty, the whole index would be dropped.
    manager->listPackages();
    return manager;
}

// Prepares the folder, the lock and the timers but reads no package. store_ stays null until
// listPackages(), and the destructor uses that to tell a listing that failed from one that
// succeeded.
LibraryCustomSymbolManager::LibraryCustomSymbolManager(const fs::path &libraryURL, SymbolBuilders builders)
    : customSymbolsURL_(libraryURL / "Custom Symbols"), builders_(std::move(builders))
{
    makeLibraryFolder(customSymbolsURL_);
    // Taken before listPackages() tidies the folder and finishes an interrupted deletion, since
    // both change files.
    lock_ = LibraryLock::acquire(libraryURL);
    indexURL_ = CustomSymbolIndex::fileURL(libraryURL);
    // A symbol's name changes only with an announcement: the sorted list
    // looks at the names of the symbols that made one.
    changedSymbolsSink_ = uuidWillChange().sink([this](const Platform::Uuid &uuid) { changedSymbols_.insert(uuid); });
    writeTimer_.setSingleShot(true);
    writeTimer_.setInterval(1000);
    QObject::connect(&writeTimer_, &QTimer::timeout, [this] { flushQueuedWrites(); });
    // An interval of 0 lets the check run again on a later turn of the event loop, so pending
    // events are handled between two slices of about 8 ms.
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(0);
    // checkTemplates() returns true when its time ran out with templates left. If the templates
    // are done but the index is not, nothing is started here: finishIndexCheck() starts the timer
    // again while callbacks wait in whenChecked_.
    QObject::connect(&checkTimer_, &QTimer::timeout, [this] {
        if (checkTemplates(std::chrono::milliseconds(8)))
            checkTimer_.start();
        else if (indexChecked_)
            finishTemplateCheck();
        // else the end of the index's check starts the timer again
    });
}

// Stops the index thread, then saves. The thread has to be joined before the stale list is read
// here, and before its std::thread member is destroyed, as destroying a joinable one ends the
// program.
LibraryCustomSymbolManager::~LibraryCustomSymbolManager()
{
    if (indexCheckThread_.joinable()) {
        indexCheck_->stop = true;
        indexCheckThread_.join();
    }
    // A start whose listing failed leaves the index as it is.
    if (!store_)
        return;
    // Entries the thread had not reached stay in the index with their old stamps; the next start
    // compares them again.
    if (!indexChecked_) {
        // What the check found before it stopped is not written back.
        CustomSymbolIndex::Entries &entries = index();
        for (const Platform::Uuid &uuid : std::exchange(indexCheck_->stale, {}))
            if (entries.erase(uuid))
                indexChanged_ = true;
    }
    // Edits still waiting for the timer are not lost with the window.
    flushQueuedWrites();
    // Comes after the flush, so that the packages just written are in written_ and get entries
    // with their new stamps.
    writeIndex();
}

// Fills knownUUIDs_ and creates the store. The order matters: the store learns of packages with
// other file names before the unfinished deletion asks it for paths, and the follower is created
// last, when the set of known symbols is complete.
void LibraryCustomSymbolManager::listPackages()
{
    // One listing of the folder, tidied first.
    const LibraryListing listing = tidiedLibraryItems(customSymbolsURL_, ".customsymbol");
    const std::vector<Platform::Uuid> &listed = listing.uuids;
    store_ = std::make_unique<FileSystemSync<CustomSymbolInfoSyncHandler>>(CustomSymbolInfoSyncHandler{},
                                                                          customSymbolsURL_);
    // What another program changes is never written over.
    store_->guardWrites();
    for (const auto &[uuid, name] : listing.otherNames)
        store_->nameItem(uuid, name);
    for (const LibraryListing::Unusable &item : listing.unusable)
        damagedItemList().add(DamagedItem{customSymbolsURL_ / item.name, item.name, item.reason});
    knownUUIDs_.reserve(listed.size());
    knownUUIDs_.insert(listed.begin(), listed.end());
    // A deletion the last run did not finish: what it removes is not listed.
    for (const Platform::Uuid &removed :
         finishPendingDeletion(customSymbolsURL_, [this](const Platform::Uuid &uuid) { return store_->fileURL(uuid); }))
        knownUUIDs_.erase(removed);
    symbolCache_.reserve(listed.size());
    conflictsSink_ = store_->conflicts().sink([this](const Platform::Uuid &uuid) { resolveConflict(uuid); });
    follower_ = std::make_unique<OutsideChangeFollower>(
        *store_, [this](OutsideFindings findings) { takeOutsideFindings(std::move(findings)); });
}

// Runs the slow part of the start on its own thread. The entries come back through a future as
// soon as the file is read, while the stamp results go to the shared IndexCheck and are read after
// the thread has been joined.
void LibraryCustomSymbolManager::startIndexCheck()
{
    indexCheck_ = std::make_shared<IndexCheck>();
    pendingIndex_ = indexCheck_->entries.get_future();
    indexCheckThread_ = std::thread([check = indexCheck_, file = indexURL_, folder = customSymbolsURL_,
                                     weak = std::weak_ptr<CustomSymbolManager>(weak_from_this())] {
        // An index that does not read counts as empty. No symbol is lost by that: packages without
        // an entry are read from the folder by symbol().
        CustomSymbolIndex::Entries entries;
        try {
            entries = CustomSymbolIndex::read(file);
        } catch (const std::exception &failure) {
            generalLog().error("The custom symbols' index “%s” is not used: %s.", file.c_str(), failure.what());
            entries.clear();
        }
        // A copy of what the comparison needs, made because the entries themselves are moved into
        // the promise and belong to the other thread afterwards.
        std::vector<std::pair<Platform::Uuid, std::string>> listed;
        listed.reserve(entries.size());
        for (const auto &[uuid, entry] : entries)
            listed.emplace_back(uuid, entry.stamp);
        // Fulfilled before the stamps are compared, so that symbols can be listed from names that
        // may be out of date. finishIndexCheck() corrects them later.
        check->entries.set_value(std::move(entries));
        const CustomSymbolInfoSyncHandler handler;
        // Each package looked up in the folder opened once. A folder that
        // does not open leaves every entry stale.
        const int opened = listed.empty() ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (std::size_t index = 0; index < listed.size() && !check->stop; ++index) {
            // A stamp that cannot be taken is an empty optional, which is unequal to every string.
            // A package that is gone is therefore stale, just like one that changed.
            const fs::path name = handler.fileURL(listed[index].first, folder).filename();
            if ((opened < 0 ? std::nullopt : CustomSymbolIndex::stampOf(opened, name.c_str())) != listed[index].second)
                check->stale.push_back(listed[index].first);
        }
        if (opened >= 0)
            ::close(opened);
        // Set after the last change to the stale list, because finishIndexCheck(false) goes on to
        // join and read that list once it sees this flag.
        check->done = true;
        if (listed.empty())
            return; // taken with the index
        // The weak pointer is locked on the main loop, so a manager destroyed before this turn is
        // simply skipped.
        Platform::MainLoop::post([weak] {
            if (const auto manager = std::static_pointer_cast<LibraryCustomSymbolManager>(weak.lock()))
                manager->finishIndexCheck(false);
        });
    });
}

// Gives the entries, blocking on the first call until the thread has read the file. knownUUIDs_
// must be filled by then. Later calls return index_ at once, since get() leaves the future
// invalid.
CustomSymbolIndex::Entries &LibraryCustomSymbolManager::index()
{
    if (!pendingIndex_.valid())
        return index_;
    // get() ends the future's validity before anything below runs. finishIndexCheck() calls
    // index() again, and that inner call has to return at the first test.
    index_ = pendingIndex_.get();
    // What the index lists of packages that are gone is dropped with the next write.
    std::erase_if(index_, [this](const auto &entry) {
        const bool gone = !knownUUIDs_.contains(entry.first);
        indexChanged_ = indexChanged_ || gone;
        return gone;
    });
    // Nothing listed: nothing for the check to find.
    if (index_.empty())
        finishIndexCheck(true);
    return index_;
}

// Removes the entries found stale and corrects the symbols already built from them. With wait
// false it returns if the thread is still working; with wait true it blocks until the thread ends.
// Once indexChecked_ is set, further calls do nothing.
void LibraryCustomSymbolManager::finishIndexCheck(bool wait)
{
    CustomSymbolIndex::Entries &entries = index();
    if (indexChecked_ || (!wait && !indexCheck_->done))
        return;
    if (indexCheckThread_.joinable())
        indexCheckThread_.join();
    // Set before the loop and the announcement below, so that a call coming back here from either
    // of them returns early.
    indexChecked_ = true;
    bool changed = false;
    // The exchange empties the shared list, which keeps any entry from being handled twice.
    // Reading it needs no lock, because the thread has been joined.
    for (const Platform::Uuid &uuid : std::exchange(indexCheck_->stale, {})) {
        if (!entries.erase(uuid))
            continue;
        indexChanged_ = true;
        const auto built = symbolCache_.find(uuid);
        // A symbol whose package this manager holds read it after the check began.
        if (built == symbolCache_.end() || written_.contains(uuid))
            continue;
        if (const CustomSymbolPackage *read = store_->cachedContent(uuid)) {
            // Used already: the symbol keeps its identity and takes the name its package holds.
            if (const auto *drawn = read->drawnContent(); drawn && built->second->name() != drawn->info.displayName) {
                built->second->takeStoredName(drawn->info.displayName);
                changed = true;
            }
            continue;
        }
        // Not used yet: made again from its package when next asked for.
        symbolCache_.erase(built);
        unchecked_.erase(uuid);
        changed = true;
    }
    if (changed) {
        sortedValid_ = false;
        // The same UUIDs, some symbols made anew.
        sendKnownUUIDsDidChange(KnownUUIDsChange{});
    }
    if (!whenChecked_.empty()) {
        (void)sortedSymbols(); // what changed is listed again, its template waiting for the check
        if (!checkTimer_.isActive())
            checkTimer_.start();
    }
}

namespace {

constexpr const char *changedIntoDerived = "It changed from a drawn symbol into a derived one while it was listed.";

} // namespace

// Corrects a name that came from an old index entry. If the entry says "Leaf" and the package
// "Fern", a symbol still called "Leaf" becomes "Fern", while one the user has renamed to "Oak" in
// the meantime stays "Oak".
void LibraryCustomSymbolManager::takeNameRead(const Platform::Uuid &uuid, const std::string &name)
{
    // The symbol was listed under the name its index entry holds: another
    // program renamed it since. Taken on a later turn (the read may be part
    // of a drawing), unless the user renamed it meanwhile.
    const auto listed = index().find(uuid);
    if (listed == index().end() || listed->second.derived || listed->second.name == name || written_.contains(uuid))
        return;
    Platform::MainLoop::post([weak = weak_from_this(), uuid, listedName = listed->second.name, name] {
        const auto manager = std::static_pointer_cast<LibraryCustomSymbolManager>(weak.lock());
        if (!manager)
            return;
        if (const auto built = manager->symbolCache_.find(uuid);
            built != manager->symbolCache_.end() && built->second->name() == listedName)
            built->second->takeStoredName(name);
    });
}

// The loader behind a deferred drawn symbol. It gives nothing if the package is gone, has become a
// derived one or does not read. The last two are reported as damage; a missing file is passed over
// in silence.
std::optional<CustomSymbolPackage::Drawn> LibraryCustomSymbolManager::loadDrawn(const Platform::Uuid &uuid)
{
    try {
        const std::shared_ptr<const CustomSymbolPackage> stored = store_->readShared(uuid);
        if (const auto *drawn = stored->drawnContent()) {
            takeNameRead(uuid, drawn->info.displayName);
            return *drawn;
        }
        reportDamaged(uuid, std::nullopt, changedIntoDerived);
    } catch (const FileDoesNotExistError &) {
    } catch (const std::exception &error) {
        reportDamaged(uuid, std::nullopt, error.what());
    }
    return std::nullopt;
}

// Splits loadDrawn() into a read for another thread and a follow-up for the manager's thread. A
// null function means the store offers no detached read, and the caller has to load in the
// ordinary way.
std::function<DetachedDrawnRead()> LibraryCustomSymbolManager::detachedLoadDrawn(const Platform::Uuid &uuid)
{
    auto read = store_->detachedRead(uuid);
    if (!read)
        return nullptr;
    // The other thread reads and copies; this one keeps what it read, or names the damage, as loadDrawn() does.
    return [read = std::move(read), uuid, weak = weak_from_this()]() -> DetachedDrawnRead {
        // This wrapper does not change threads by itself. It locks the weak pointer and runs the
        // body if the manager still exists, so whoever receives the result has to call taken on
        // the manager's thread.
        auto onThisThread = [weak](auto body) {
            return [weak, body = std::move(body)] {
                if (const auto manager = std::static_pointer_cast<LibraryCustomSymbolManager>(weak.lock()))
                    body(*manager);
            };
        };
        DetachedDrawnRead result;
        try {
            std::shared_ptr<const CustomSymbolPackage> stored = read();
            if (const auto *drawn = stored->drawnContent())
                result.package = *drawn;
            // The store, the index and the damage list are touched in this follow-up and not
            // during the read. If the file did not exist, taken stays empty and there is nothing
            // to run.
            result.taken = onThisThread([uuid, stored = std::move(stored)](LibraryCustomSymbolManager &manager) {
                manager.store_->adopt(uuid, stored);
                if (const auto *drawn = stored->drawnContent())
                    manager.takeNameRead(uuid, drawn->info.displayName);
                else
                    manager.reportDamaged(uuid, std::nullopt, changedIntoDerived);
            });
        } catch (const FileDoesNotExistError &) {
        } catch (const std::exception &error) {
            result.taken = onThisThread([uuid, reason = std::string(error.what())](LibraryCustomSymbolManager &manager) {
                manager.reportDamaged(uuid, std::nullopt, reason);
            });
        }
        return result;
    };
}

// Makes the index entry for a package. The stamp must have been taken before the package was read:
// if the file changes in between, the old stamp no longer matches and the entry is found stale,
// whereas a later stamp would vouch for content nobody read.
void LibraryCustomSymbolManager::remember(const Platform::Uuid &uuid, const std::string &stamp,
                                          const CustomSymbolPackage &package)
{
    CustomSymbolIndex::Entry entry;
    entry.stamp = stamp;
    if (const auto *derived = package.derivedContent()) {
        entry.derived = true;
        try {
            entry.derivedRecord = derived->info.encoded();
        } catch (const std::exception &) {
            // A record that cannot be encoded leaves the index as it was, and the package is read
            // from its file when needed.
            return;
        }
    } else {
        const CustomSymbolPackage::Drawn &drawn = *package.drawnContent();
        entry.name = drawn.info.displayName;
        // The template counts as checked if its hash equals the one noted when the symbol was made
        // from an already parsed template. After an edit of the template the hashes differ, and
        // the entry waits for checkTemplates() again.
        if (const auto known = readTemplates_.find(uuid);
            known != readTemplates_.end() && known->second == std::hash<std::string>{}(drawn.svgTemplateData))
            entry.templateChecked = true;
    }
    index().insert_or_assign(uuid, std::move(entry));
    indexChanged_ = true;
}

// Builds a symbol without reading its package, or returns null to send symbol() on to the package.
// A derived symbol is built from the record in its entry; a drawn one gets its name now and its
// template when it is first needed.
TskCustomSymbolPtr LibraryCustomSymbolManager::symbolFromIndex(const Platform::Uuid &uuid)
{
    const auto found = index().find(uuid);
    if (found == index().end())
        return nullptr;
    // What this manager wrote or holds in memory is newer than any entry.
    // The entry's stamp is checked meanwhile (finishIndexCheck).
    if (written_.contains(uuid) || store_->cachedContent(uuid))
        return nullptr;
    const CustomSymbolIndex::Entry &entry = found->second;
    if (entry.derived) {
        DerivedSymbolInfo info;
        try {
            info = DerivedSymbolInfo::decoded(entry.derivedRecord);
        } catch (const std::exception &) {
            // Without the entry, symbol() reads the package and makes a new one through
            // remember().
            index().erase(found);
            indexChanged_ = true;
            return nullptr;
        }
        // Copied, because buildDerived() asks for the base through symbol(), which can add and
        // erase index entries before the stamp is used.
        const std::string stamp = entry.stamp;
        if (const TskCustomSymbolPtr built = buildDerived(uuid, info)) {
            // What its next write compares the package with.
            store_->noteSeen(uuid, stamp, std::make_shared<const CustomSymbolPackage>(CustomSymbolPackage::derived(info)));
            return built;
        }
        // symbol() goes on to read the package, which may name another base or treatment than this
        // entry does.
        return nullptr;
    }
    if (!builders_.deferredDrawn)
        return nullptr;
    // The loaders hold the manager weakly. The manager keeps the symbol in symbolCache_, so a
    // strong pointer inside the symbol's loaders would let the two keep each other alive.
    std::weak_ptr<CustomSymbolManager> weak = weak_from_this();
    TskCustomSymbolPtr built = builders_.deferredDrawn(
        uuid, entry.name,
        [weak, uuid]() -> std::optional<CustomSymbolPackage::Drawn> {
            if (const auto manager = std::static_pointer_cast<LibraryCustomSymbolManager>(weak.lock()))
                return manager->loadDrawn(uuid);
            return std::nullopt;
        },
        shared_from_this(), [weak, uuid]() -> std::function<DetachedDrawnRead()> {
            if (const auto manager = std::static_pointer_cast<LibraryCustomSymbolManager>(weak.lock()))
                return manager->detachedLoadDrawn(uuid);
            return nullptr;
        });
    if (!built)
        return nullptr;
    // A template without a verdict joins the queue of checkTemplates(). A problem found in an
    // earlier run is reported from the entry, with no need to parse the template again.
    if (!entry.templateChecked)
        unchecked_.insert(uuid);
    else if (entry.templateProblem)
        reportDamaged(uuid, entry.name, "Its template does not read: " + *entry.templateProblem);
    return built;
}

// Builds the base first, through symbol(), and then the derived symbol on it. Chains recurse, with
// building_ holding the UUIDs under way. If A is derived from B and B from A, building A asks for
// B, B finds A in building_ and is reported as a loop, and A is then reported because its base
// does not read.
TskCustomSymbolPtr LibraryCustomSymbolManager::buildDerived(const Platform::Uuid &uuid, const DerivedSymbolInfo &info)
{
    const Platform::Uuid &baseUUID = info.baseSymbol;
    const bool loops = baseUUID == uuid || building_.contains(baseUUID);
    building_.insert(uuid);
    const TskSymbolPtr base = loops ? nullptr : symbol(baseUUID);
    building_.erase(uuid);
    if (!base) {
        // The base counts as missing if it is neither known nor present as a file. If either
        // holds, the base exists but gave no symbol, and the report says that instead.
        const bool missing = !loops && !knownUUIDs_.contains(baseUUID) && !store_->fileExists(baseUUID);
        reportDamaged(uuid, std::nullopt,
                      loops ? "It is derived from itself through other derived symbols."
                      : missing ? "It is derived from a symbol that is missing (" + baseUUID.uuidString() + ")."
                                : "It is derived from a symbol that does not read (" + baseUUID.uuidString() + ").");
    } else if (!derivedSymbolTreatments().contains(info.treatment)) {
        reportDamaged(uuid, std::nullopt, "Its treatment “" + info.treatment + "” is unknown.");
    } else if (builders_.derived) {
        return builders_.derived(uuid, base, info, shared_from_this());
    }
    return nullptr;
}

// Calls the function once all the templates listed now have a verdict: at once if nothing is left
// to check, otherwise from finishTemplateCheck() on a later turn.
void LibraryCustomSymbolManager::whenTemplatesChecked(std::function<void()> then)
{
    if (!then)
        return;
    // Every known symbol listed first: that is what finds the templates to check.
    (void)sortedSymbols();
    finishIndexCheck(false);
    // whenChecked_ must be empty too, so that a new caller does not run ahead of callbacks that
    // are already waiting.
    if (indexChecked_ && unchecked_.empty() && whenChecked_.empty()) {
        then();
        writeCheckedIndex();
        return;
    }
    whenChecked_.push_back(std::move(then));
    if (!checkTimer_.isActive())
        checkTimer_.start();
}

// The blocking form of the check. The index is settled first, because stale entries drop symbols
// that sortedSymbols() then builds anew, and their templates have to be in the queue before it is
// worked off.
void LibraryCustomSymbolManager::checkTemplatesNow()
{
    finishIndexCheck(true);
    (void)sortedSymbols();
    // finishIndexCheck() may have started the timer; the work of its next turn is done right here.
    checkTimer_.stop();
    // No elapsed time exceeds the largest duration, so this call returns with the queue empty.
    checkTemplates(std::chrono::steady_clock::duration::max());
    finishTemplateCheck();
}

// Parses the waiting templates and notes the verdicts in the index. It returns true if time ran
// out with templates left. The time is tested between templates, so one long parse can overrun the
// budget, and a template is never left half checked.
bool LibraryCustomSymbolManager::checkTemplates(std::chrono::steady_clock::duration budget)
{
    const auto start = std::chrono::steady_clock::now();
    const CustomSymbolInfoSyncHandler handler;
    while (!unchecked_.empty()) {
        if (std::chrono::steady_clock::now() - start > budget)
            return true;
        const Platform::Uuid uuid = *unchecked_.begin();
        // Taken out before the tests below, so that every continue drops the symbol and the loop
        // is sure to end.
        unchecked_.erase(unchecked_.begin());
        const auto entry = index().find(uuid);
        if (entry == index().end() || entry->second.derived || !builders_.templateProblem || !knownUUIDs_.contains(uuid))
            continue;
        // Read past the store: a symbol not drawn keeps no template in memory.
        const fs::path package = store_->fileURL(uuid);
        // The verdict is stored beside the entry's stamp, so it must belong to the same content.
        // If the package has changed since, the entry stays unchecked.
        const std::optional<std::string> stamp = CustomSymbolIndex::stampOf(package);
        if (!stamp || *stamp != entry->second.stamp)
            continue;
        std::optional<std::string> problem;
        try {
            const CustomSymbolPackage read = handler.decode(readFileWrapper(package));
            const auto *drawn = read.drawnContent();
            if (!drawn)
                continue;
            problem = builders_.templateProblem(drawn->svgTemplateData);
        } catch (const std::exception &) {
            continue; // changed meanwhile: named when it is read
        }
        // Both results count as checked, also a template that does not read. The problem is kept
        // in the entry, and later starts report it without reading the package.
        entry->second.templateChecked = true;
        entry->second.templateProblem = problem;
        indexChanged_ = true;
        if (problem)
            reportDamaged(uuid, entry->second.name, "Its template does not read: " + *problem);
    }
    return false;
}

// The index is written first, so the verdicts are saved before any callback runs. The exchange
// gives the loop its own list: a callback that calls whenTemplatesChecked() again adds to a new
// one.
void LibraryCustomSymbolManager::finishTemplateCheck()
{
    writeCheckedIndex();
    for (auto &then : std::exchange(whenChecked_, {}))
        then();
}

void LibraryCustomSymbolManager::writeCheckedIndex()
{
    // The packages this manager wrote are taken in when it goes (or with the
    // next write for another reason): taking them means waiting for their
    // writes, and the index is rewritten whole, which in a large library
    // takes longer than an import. A start that finds them unindexed reads
    // them as any package the index does not know.
    writeIndex(false);
}

void LibraryCustomSymbolManager::writeIndex() { writeIndex(true); }

// Writes the index if something in it changed. With takeWritten true it first waits for the
// packages written here and makes their entries anew. With false it drops those entries and leaves
// the UUIDs in written_, so they are still taken in later.
void LibraryCustomSymbolManager::writeIndex(bool takeWritten)
{
    // Holds the result of the last write. After one failure the index is not written again by this
    // manager.
    if (!indexWritable_)
        return;
    if (takeWritten && !written_.empty()) {
        flushQueuedWrites();
        // A stamp taken while a write is still under way would describe the file from before it.
        store_->waitForPendingWrites();
        const std::vector<Platform::Uuid> unsavedList = store_->unsavedIdentifiers();
        const std::unordered_set<Platform::Uuid> unsaved(unsavedList.begin(), unsavedList.end());
        // The old entry goes in any case. A package that was not saved, was deleted or has no
        // stamp ends up without an entry, and the next start reads it from the folder if it is
        // there.
        for (const Platform::Uuid &uuid : std::exchange(written_, {})) {
            index().erase(uuid);
            indexChanged_ = true;
            if (unsaved.contains(uuid) || !knownUUIDs_.contains(uuid))
                continue;
            const std::optional<std::string> stamp = CustomSymbolIndex::stampOf(store_->fileURL(uuid));
            if (!stamp)
                continue;
            if (const CustomSymbolPackage *content = store_->cachedContent(uuid)) {
                remember(uuid, *stamp, *content);
                continue;
            }
            // The store let its copy go: the file changed after the write, if
            // only by the write itself, as its presenter tells. Read as it is
            // now, under the stamp taken before.
            if (const std::optional<CustomSymbolPackage> read = package(uuid)) {
                remember(uuid, *stamp, *read);
                store_->release(uuid);
            }
        }
    } else {
        // What the index says of them is older than what they hold now.
        for (const Platform::Uuid &uuid : written_)
            if (index().erase(uuid))
                indexChanged_ = true;
    }
    // The sizes are compared because entries dropped for unknown symbols do not set indexChanged_,
    // yet they too call for a write.
    const std::size_t before = index().size();
    std::erase_if(index(), [this](const auto &entry) { return !knownUUIDs_.contains(entry.first); });
    if (!indexChanged_ && index().size() == before)
        return;
    indexChanged_ = false;
    indexWritable_ = CustomSymbolIndex::write(indexURL_, index());
}

// A read whose failure is not reported. It serves callers that can go on without the package, such
// as the collection of content for undo.
std::optional<CustomSymbolPackage> LibraryCustomSymbolManager::package(const Platform::Uuid &uuid)
{
    try {
        return store_->read(uuid);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Without a name the item is listed under its file name. Callers leave the name out when the
// package did not read or its symbol was not built.
void LibraryCustomSymbolManager::reportDamaged(const Platform::Uuid &uuid, const std::optional<std::string> &name,
                                               const std::string &reason)
{
    const fs::path path = store_->fileURL(uuid);
    damagedItemList().add(DamagedItem{path, name.value_or(path.filename().string()), reason});
}

// Gives the symbol from the cache, then from the index, then from its package, and null if none of
// them works. A symbol that could not be built is not cached, so the next call tries again and
// notices a package that has been repaired.
TskSymbolPtr LibraryCustomSymbolManager::symbol(const Platform::Uuid &uuid)
{
    if (const auto cached = symbolCache_.find(uuid); cached != symbolCache_.end())
        return cached->second;
    // A derived chain that leads back to a symbol being built gives nothing
    // for every symbol of the chain.
    if (building_.contains(uuid))
        return nullptr;
    if (TskCustomSymbolPtr listed = symbolFromIndex(uuid)) {
        symbolCache_.insert_or_assign(uuid, listed);
        return listed;
    }
    // Content that this manager wrote, or that the store holds, is newer than the file may be. It
    // gets no stamp here, and so no index entry until writeIndex() makes one.
    const bool fromDisk = !written_.contains(uuid) && !store_->cachedContent(uuid);
    const std::optional<std::string> stamp =
        fromDisk ? CustomSymbolIndex::stampOf(store_->fileURL(uuid)) : std::nullopt;
    std::optional<CustomSymbolPackage> stored;
    try {
        stored = fromDisk ? store_->read(uuid, false, stamp) : store_->read(uuid);
    } catch (const FileDoesNotExistError &) {
        return nullptr; // removed meanwhile: nothing is damaged
    } catch (const std::exception &error) {
        reportDamaged(uuid, std::nullopt, error.what());
        return nullptr;
    }
    if (stamp)
        remember(uuid, *stamp, *stored);
    // A drawn symbol read only to be listed keeps its name, as one the index lists.
    if (stamp && stored->drawnContent() && builders_.deferredDrawn && builders_.templateProblem) {
        // The store has to let the package go before the second try, because symbolFromIndex()
        // returns nothing while the content is cached. The entry it needs was made by remember()
        // just above. The result is a symbol with a name and no template in memory.
        store_->release(uuid);
        stored.reset();
        if (TskCustomSymbolPtr listed = symbolFromIndex(uuid)) {
            symbolCache_.insert_or_assign(uuid, listed);
            return listed;
        }
        return nullptr;
    }
    TskCustomSymbolPtr built;
    if (const auto *drawn = stored->drawnContent()) {
        if (builders_.drawn)
            built = builders_.drawn(uuid, *drawn, shared_from_this());
        if (built && builders_.templateProblem)
            unchecked_.insert(uuid); // checked after the start
        else if (built && builders_.problem)
            if (const std::optional<std::string> problem = builders_.problem(built))
                reportDamaged(uuid, drawn->info.displayName, "Its template does not read: " + *problem);
    } else if (const auto *derived = stored->derivedContent()) {
        built = buildDerived(uuid, derived->info);
    }
    // Reached for content held in memory, for derived packages, and for drawn ones when the
    // deferred builders are not set.
    if (built)
        symbolCache_.insert_or_assign(uuid, built);
    return built;
}

std::vector<TskSymbolPtr> LibraryCustomSymbolManager::allSymbols() { return sortedSymbols(); }

// Builds every known symbol when the list is not valid, and otherwise just moves the ones that
// changed. The returned reference is to the member, so later calls that add, rename or delete
// symbols change what it shows.
const std::vector<TskSymbolPtr> &LibraryCustomSymbolManager::sortedSymbols()
{
    // The same symbols: the order made last time, with the symbols that
    // announced a change since in the places their names give them now.
    if (sortedValid_) {
        placeChangedSymbols();
        return sorted_;
    }
    // These changes need no separate step, since the names are all read anew below.
    changedSymbols_.clear();
    std::vector<std::pair<std::string, TskSymbolPtr>> named;
    named.reserve(knownUUIDs_.size());
    for (const Platform::Uuid &uuid : knownUUIDs_)
        if (TskSymbolPtr built = symbol(uuid))
            named.emplace_back(built->name(), std::move(built));
    // Compares the bytes of the names, so "Zebra" comes before "apple". placeChangedSymbols(),
    // addSymbols() and freeSymbolName() search with the same comparison and depend on it.
    std::stable_sort(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    sorted_.clear();
    sortedNames_.clear();
    for (auto &[name, symbol] : named) {
        sortedNames_.push_back(std::move(name));
        sorted_.push_back(std::move(symbol));
    }
    sortedValid_ = true;
    return sorted_;
}

// Moves each renamed symbol to its new place. With Ash, Elm and Oak, renaming Elm to Pine removes
// it, finds place 2 after Oak and inserts it there. Symbols still waiting in the loop keep their
// old names in sortedNames_, so the binary search always runs on a sorted list.
void LibraryCustomSymbolManager::placeChangedSymbols()
{
    for (const Platform::Uuid &uuid : std::exchange(changedSymbols_, {})) {
        const auto built = symbolCache_.find(uuid);
        if (built == symbolCache_.end())
            continue;
        const auto at = std::find(sorted_.begin(), sorted_.end(), built->second);
        if (at == sorted_.end())
            continue;
        const auto index = at - sorted_.begin();
        std::string name = built->second->name();
        // Most properties can change without the name changing; such a symbol stays where it is.
        if (name == sortedNames_[static_cast<std::size_t>(index)])
            continue;
        TskSymbolPtr symbol = std::move(*at);
        sorted_.erase(at);
        sortedNames_.erase(sortedNames_.begin() + index);
        const auto place = std::upper_bound(sortedNames_.begin(), sortedNames_.end(), name);
        // sorted_ goes first, because place is an iterator into sortedNames_ and no longer holds
        // once that list has been inserted into.
        sorted_.insert(sorted_.begin() + (place - sortedNames_.begin()), std::move(symbol));
        sortedNames_.insert(place, std::move(name));
    }
}

// Returns the name itself if it is free, otherwise the first free one with a number from 2 up. If
// "Leaf" and "Leaf.2" are taken, the result is "Leaf.3".
std::string LibraryCustomSymbolManager::freeSymbolName(const std::string &name)
{
    (void)sortedSymbols(); // the names kept beside the list are current then
    const auto taken = [this](const std::string &candidate) {
        return std::binary_search(sortedNames_.begin(), sortedNames_.end(), candidate);
    };
    if (!taken(name))
        return name;
    for (std::uint64_t suffix = 2;; ++suffix) {
        std::string candidate = name + "." + std::to_string(suffix);
        if (!taken(candidate))
            return candidate;
    }
}

// Keeps just the newest package of each symbol, so several quick edits end in one write. Whether
// the queue was empty has to be asked before the insertion.
void LibraryCustomSymbolManager::scheduleWrite(const Platform::Uuid &uuid, CustomSymbolPackage package)
{
    const bool first = queuedWrites_.empty();
    queuedWrites_.insert_or_assign(uuid, std::move(package));
    writeTimer_.start(writeDelay(first));
}

// Measures the delay from the first unsaved edit and not from the latest, so steady editing cannot
// put off the write for ever. An edit at 0 ms waits 1000 ms, one at 300 ms waits the remaining
// 700, and one at 1200 ms with the queue still full gets 0.
std::chrono::milliseconds LibraryCustomSymbolManager::writeDelay(bool firstUnsavedEdit)
{
    using namespace std::chrono;
    constexpr milliseconds delay(1000);
    const steady_clock::time_point now = steady_clock::now();
    if (firstUnsavedEdit)
        firstUnsavedEdit_ = now;
    const auto left = duration_cast<milliseconds>(firstUnsavedEdit_ + delay - now);
    return std::clamp(left, milliseconds(0), delay);
}

// Hands the queued packages to the store and notes them in written_, which makes their index
// entries count as out of date. This does not wait for the disk; waitForPendingWrites() does that.
void LibraryCustomSymbolManager::flushQueuedWrites()
{
    writeTimer_.stop();
    for (const auto &[uuid, package] : queuedWrites_) {
        // A symbol deleted meanwhile (here or by another program) is not
        // brought back by an edit of its object.
        if (!knownUUIDs_.contains(uuid))
            continue;
        store_->write(package, uuid);
        written_.insert(uuid);
    }
    queuedWrites_.clear();
    store_->retryFailedWrites();
}

void LibraryCustomSymbolManager::waitForPendingWrites() { store_->waitForPendingWrites(); }

// Joins the edits still queued here with those the store has not saved. A symbol that is in both
// is named once.
std::vector<Platform::Uuid> LibraryCustomSymbolManager::unsavedSymbols()
{
    std::vector<Platform::Uuid> unsaved;
    for (const auto &[uuid, package] : queuedWrites_)
        unsaved.push_back(uuid);
    for (const Platform::Uuid &uuid : store_->unsavedIdentifiers())
        if (!queuedWrites_.contains(uuid))
            unsaved.push_back(uuid);
    return unsaved;
}

// Also looks for a file, since a package can lie in the folder without being known, for example
// one that was listed as unusable.
Platform::Uuid LibraryCustomSymbolManager::freshUUID() const
{
    for (;;) {
        const Platform::Uuid uuid = Platform::Uuid::random();
        if (!knownUUIDs_.contains(uuid) && !store_->fileExists(uuid))
            return uuid;
    }
}

// Makes a package with a free name and adds it as an undoable step. The annotation is copied
// before it is prepared, so the caller's stays as it was.
Platform::Uuid LibraryCustomSymbolManager::makeNewDrawnSymbol(const std::string &preferredDisplayName,
                                                              const std::optional<UnifiedSymbolAnnotation> &annotation,
                                                              const std::string &svgData, bool hasConcreteSource,
                                                              const std::optional<std::string> &systemSourceName)
{
    DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo(freeSymbolName(preferredDisplayName));
    info.template_ = std::string(defaultTemplateFileName);
    if (systemSourceName) {
        info.systemSource = *systemSourceName;
        info.systemSourceVersion = info.version;
    }
    if (annotation) {
        UnifiedSymbolAnnotation prepared = *annotation;
        prepareNewAnnotation(prepared);
        info.annotations.unifiedTree = std::move(prepared);
    }
    info.hasConcreteSource = hasConcreteSource;
    const Platform::Uuid uuid = freshUUID();
    // An import keeps the parse it checked the file with for the symbol.
    if (ParsedTemplates::holds(svgData))
        readTemplates_.insert_or_assign(uuid, std::hash<std::string>{}(svgData));
    addSymbol(CustomSymbolPackage::drawn(std::move(info), svgData), uuid);
    return uuid;
}

// The parse is kept before the symbol is made, because makeNewDrawnSymbol() asks ParsedTemplates
// for exactly this text. The name is the file's name without its last extension: "leaf.bold.svg"
// gives "leaf.bold".
Platform::Uuid LibraryCustomSymbolManager::importSymbol(const fs::path &svgFile)
{
    const TemplateFile read = readTemplate(svgFile);
    std::string data(read.svgData.constData(), std::size_t(read.svgData.size()));
    // The symbol takes the parse made while the file was checked.
    ParsedTemplates::keep(data, read.parsed);
    return makeNewDrawnSymbol(svgFile.stem().string(), read.annotation, data, true, std::nullopt);
}

// Throws for an unknown treatment or a base that gives no symbol, in both cases before a UUID is
// chosen or anything is written.
Platform::Uuid LibraryCustomSymbolManager::makeNewDerivedSymbol(const Platform::Uuid &base,
                                                                const DerivedSymbolTreatmentKey &key)
{
    if (!derivedSymbolTreatments().contains(key))
        throw DerivedSymbolError(DerivedSymbolError::Case::unknownTreatmentKey);
    const TskSymbolPtr baseSymbol = symbol(base);
    if (!baseSymbol)
        throw DerivedSymbolError(DerivedSymbolError::Case::unknownBaseSymbolUUID);
    DerivedSymbolInfo info;
    info.baseSymbol = base;
    info.treatment = key;
    if (const auto &treatment = derivedSymbolTreatments().at(key); treatment && builders_.defaultAdjustments)
        info.adjustments = builders_.defaultAdjustments(*treatment, baseSymbol);
    const Platform::Uuid uuid = freshUUID();
    addSymbol(CustomSymbolPackage::derived(std::move(info)), uuid);
    return uuid;
}

void LibraryCustomSymbolManager::addSymbol(const CustomSymbolPackage &package, const Platform::Uuid &uuid)
{
    addSymbols({{uuid, package}});
}

// Writes the packages as one undoable step and announces them together. It also serves as the undo
// of a deletion, with the old UUIDs, and since deleteSymbols() registers this method in turn, undo
// and redo alternate between the two.
void LibraryCustomSymbolManager::addSymbols(const std::vector<std::pair<Platform::Uuid, CustomSymbolPackage>> &packages)
{
    if (packages.empty())
        return;
    // An edit queued for a symbol that has been deleted is dropped here, while its UUID is still
    // unknown. Once the UUID is known again, that edit would be written over the package being
    // restored.
    flushQueuedWrites();
    std::vector<Platform::Uuid> uuids;
    for (const auto &[uuid, package] : packages) {
        store_->write(package, uuid);
        written_.insert(uuid);
        uuids.push_back(uuid);
    }
    if (Platform::UndoManager *undo = undoManager())
        undo->registerUndo(std::static_pointer_cast<LibraryCustomSymbolManager>(shared_from_this()),
                           [uuids](LibraryCustomSymbolManager &manager) { manager.deleteSymbols(uuids); });
    std::vector<Platform::Uuid> fresh;
    for (const Platform::Uuid &uuid : uuids)
        if (knownUUIDs_.insert(uuid).second)
            fresh.push_back(uuid);
    // The sorted list takes the new symbols in their places: an import costs
    // the same whatever the library's size.
    if (fresh.size() != uuids.size())
        sortedValid_ = false;
    for (const Platform::Uuid &uuid : fresh) {
        if (!sortedValid_)
            break;
        const TskSymbolPtr built = symbol(uuid);
        if (!built)
            continue;
        const std::string name = built->name();
        const auto at = std::upper_bound(sortedNames_.begin(), sortedNames_.end(), name);
        // Worked out before the insertion, which makes the iterator invalid. Both lists take the
        // symbol at the same offset.
        const auto offset = at - sortedNames_.begin();
        sortedNames_.insert(at, name);
        sorted_.insert(sorted_.begin() + offset, built);
    }
    sendKnownUUIDsDidChange(KnownUUIDsChange{std::move(fresh), {}});
}

void LibraryCustomSymbolManager::deleteSymbol(const Platform::Uuid &uuid) { deleteSymbols({uuid}); }

// Removes the packages one after the other on the calling thread. One that cannot be removed is
// logged and stays known while the rest go on. symbolCache_ is left alone, so an undo finds the
// same symbol object again under its UUID.
void LibraryCustomSymbolManager::deleteSymbols(const std::vector<Platform::Uuid> &uuids)
{
    flushQueuedWrites();
    // With several packages the run can end halfway, and the record lets listPackages() finish the
    // job at the next start. A single removal has no such middle state.
    const bool recorded = uuids.size() > 1;
    if (recorded)
        recordPendingDeletion(customSymbolsURL_, uuids);
    std::vector<std::pair<Platform::Uuid, CustomSymbolPackage>> removed;
    KnownUUIDsChange change;
    for (const Platform::Uuid &uuid : uuids) {
        // The newest content, for undo: the read waits for the queued writes.
        const std::optional<CustomSymbolPackage> stored = undoManager() ? package(uuid) : std::nullopt;
        try {
            store_->remove(uuid);
        } catch (const std::exception &error) {
            generalLog().error("A custom symbol could not be removed: %s", error.what());
            continue;
        }
        if (stored)
            removed.emplace_back(uuid, *stored);
        if (knownUUIDs_.erase(uuid) > 0)
            change.removed.push_back(uuid);
    }
    if (recorded)
        clearPendingDeletion(customSymbolsURL_);
    if (Platform::UndoManager *undo = undoManager(); undo && !removed.empty())
        undo->registerUndo(std::static_pointer_cast<LibraryCustomSymbolManager>(shared_from_this()),
                           [removed](LibraryCustomSymbolManager &manager) { manager.addSymbols(removed); });
    if (!change.removed.empty()) {
        sortedValid_ = false;
        sendKnownUUIDsDidChange(change);
    }
}

// Maps each base to the symbols derived directly from it. For every known symbol it asks the
// store's memory first, then the index, and reads the package last, so in an indexed library few
// files are opened. A symbol that names itself as its base is left out.
std::unordered_map<Platform::Uuid, std::vector<Platform::Uuid>> LibraryCustomSymbolManager::dependentsByBase()
{
    // Derived records are taken from the index only once it is checked.
    finishIndexCheck(true);
    std::unordered_map<Platform::Uuid, std::vector<Platform::Uuid>> byBase;
    for (const Platform::Uuid &known : knownUUIDs_) {
        // Packages built into symbols are in memory already: no copy, no wait.
        const CustomSymbolPackage *stored = store_->cachedContent(known);
        // Declared outside the branches because stored may point into it until the end of the
        // turn.
        std::optional<CustomSymbolPackage> read;
        // The index knows the others as the start checked them.
        if (const auto listed = index().find(known); !stored && listed != index().end() && !written_.contains(known)) {
            // A drawn symbol has no base, so its package need not be read.
            if (!listed->second.derived)
                continue;
            try {
                read = CustomSymbolPackage::derived(DerivedSymbolInfo::decoded(listed->second.derivedRecord));
                stored = &*read;
            } catch (const std::exception &) {
            }
        }
        if (!stored && (read = package(known)))
            stored = &*read;
        if (const auto *derived = stored ? stored->derivedContent() : nullptr; derived && derived->info.baseSymbol != known)
            byBase[derived->info.baseSymbol].push_back(known);
    }
    // The set's order is no order: the same library deletes in the same order.
    for (auto &[base, dependents] : byBase)
        std::sort(dependents.begin(), dependents.end());
    return byBase;
}

// Gives the direct dependents only; withDependents() follows the chain further. Both this and
// dependents() return them in no particular order.
std::unordered_set<Platform::Uuid> LibraryCustomSymbolManager::dependentSymbolUUIDs(const Platform::Uuid &uuid)
{
    const auto byBase = dependentsByBase();
    const auto found = byBase.find(uuid);
    return found == byBase.end() ? std::unordered_set<Platform::Uuid>{}
                                 : std::unordered_set<Platform::Uuid>(found->second.begin(), found->second.end());
}

std::vector<Platform::Uuid> LibraryCustomSymbolManager::dependents(const Platform::Uuid &uuid)
{
    const std::unordered_set<Platform::Uuid> found = dependentSymbolUUIDs(uuid);
    return std::vector<Platform::Uuid>(found.begin(), found.end());
}

// Builds the map once for the whole selection, which is cheaper than asking for the dependents of
// each symbol.
std::unordered_set<Platform::Uuid> LibraryCustomSymbolManager::symbolsWithDependents(const std::vector<Platform::Uuid> &uuids)
{
    const auto byBase = dependentsByBase();
    std::unordered_set<Platform::Uuid> found;
    for (const Platform::Uuid &uuid : uuids)
        if (byBase.contains(uuid))
            found.insert(uuid);
    return found;
}

// Adds everything derived from the given symbols, at any depth, and returns it in deletion order.
// If B is derived from A and C from B, {A} grows to A, B, C and comes back as C, B, A. Unknown and
// repeated UUIDs are skipped.
std::vector<Platform::Uuid> LibraryCustomSymbolManager::withDependents(const std::vector<Platform::Uuid> &uuids)
{
    const auto byBase = dependentsByBase();
    std::vector<Platform::Uuid> order;
    std::unordered_set<Platform::Uuid> taken;
    for (const Platform::Uuid &uuid : uuids)
        if (knownUUIDs_.contains(uuid) && taken.insert(uuid).second)
            order.push_back(uuid);
    // Breadth first; records that name each other as bases end, each taken once.
    for (std::size_t next = 0; next < order.size(); ++next)
        if (const auto found = byBase.find(order[next]); found != byBase.end())
            for (const Platform::Uuid &dependent : found->second)
                if (taken.insert(dependent).second)
                    order.push_back(dependent);
    return dependantsFirst(order, byBase);
}

// Puts derived symbols before their bases, so that a deletion stopped halfway leaves no derived
// symbol without its base, unless the records form a loop. For A, B, C, each derived from the one
// before, A and B wait for one symbol each; C is ready, frees B, and B frees A.
std::vector<Platform::Uuid> LibraryCustomSymbolManager::dependantsFirst(
    const std::vector<Platform::Uuid> &symbols,
    const std::unordered_map<Platform::Uuid, std::vector<Platform::Uuid>> &byBase)
{
    // A symbol is placed once every symbol of the list derived from it is.
    const std::unordered_set<Platform::Uuid> listed(symbols.begin(), symbols.end());
    // The number of listed dependents not yet placed, by base. Symbols without any have no entry,
    // which is how the first ready ones are found.
    std::unordered_map<Platform::Uuid, std::size_t> waiting;
    // One entry for each dependent is enough, as a derived symbol names a single base.
    std::unordered_map<Platform::Uuid, Platform::Uuid> baseOf;
    for (const Platform::Uuid &uuid : symbols)
        if (const auto found = byBase.find(uuid); found != byBase.end())
            for (const Platform::Uuid &dependent : found->second)
                if (listed.contains(dependent) && dependent != uuid) {
                    ++waiting[uuid];
                    baseOf.emplace(dependent, uuid);
                }
    std::vector<Platform::Uuid> order;
    order.reserve(symbols.size());
    std::unordered_set<Platform::Uuid> placed;
    std::vector<Platform::Uuid> ready;
    // Filled from the end because ready is used as a stack: of two independent symbols X and Y, X
    // lies on top and is placed first, as in the given list.
    for (auto uuid = symbols.rbegin(); uuid != symbols.rend(); ++uuid)
        if (!waiting.contains(*uuid))
            ready.push_back(*uuid);
    while (!ready.empty()) {
        const Platform::Uuid uuid = ready.back();
        ready.pop_back();
        order.push_back(uuid);
        placed.insert(uuid);
        if (const auto base = baseOf.find(uuid); base != baseOf.end() && --waiting[base->second] == 0)
            ready.push_back(base->second);
    }
    // Records that name each other as bases are never ready: they go last.
    for (const Platform::Uuid &uuid : symbols)
        if (!placed.contains(uuid))
            order.push_back(uuid);
    return order;
}

// The blocking form for one symbol. It returns false when the UUID is not known, and true once the
// deletion was tried, even if the removal of a package failed and was logged.
bool LibraryCustomSymbolManager::deleteSymbolAndDependents(const Platform::Uuid &uuid)
{
    if (!knownUUIDs_.contains(uuid))
        return false;
    deleteSymbols(withDependents({uuid}));
    return true;
}

// Removes the packages in the background and returns an object that shows progress and can be
// cancelled. The symbols stay known and listed until finishDeletion() runs on the main loop.
std::shared_ptr<SymbolDeletion> LibraryCustomSymbolManager::deleteSymbolsAndDependents(const std::vector<Platform::Uuid> &uuids)
{
    // Sends waiting edits to the store first, so that no queued write is left to follow the
    // removal and the content kept for undo is the newest.
    flushQueuedWrites();
    std::vector<Platform::Uuid> order = withDependents(uuids);
    // What undo brings back: the newest content of each, known in memory.
    auto kept = std::make_shared<std::vector<std::pair<Platform::Uuid, CustomSymbolPackage>>>();
    if (undoManager())
        for (const Platform::Uuid &uuid : order) {
            if (const CustomSymbolPackage *cached = store_->cachedContent(uuid))
                kept->emplace_back(uuid, *cached);
            else if (std::optional<CustomSymbolPackage> stored = package(uuid))
                kept->emplace_back(uuid, std::move(*stored));
        }

    // Recorded before the first package goes, on disk once this returns.
    recordPendingDeletion(customSymbolsURL_, order);
    deleting_.insert(order.begin(), order.end());
    // A copy of its own, because order is moved into the store below while finishDeletion() still
    // needs the full list.
    auto asked = std::make_shared<const std::vector<Platform::Uuid>>(order);
    auto deletion = std::make_shared<SymbolDeletion>(order.size());
    // Shared by the callbacks, which may run on different threads; the mutex guards the outcome
    // while UUIDs are added to it and while it is copied.
    struct Results {
        std::mutex mutex;
        SymbolDeletion::Outcome outcome;
    };
    auto results = std::make_shared<Results>();
    std::weak_ptr<CustomSymbolManager> manager = weak_from_this();
    store_->removeInBackground(
        std::move(order), [deletion] { return deletion->isCancelRequested(); },
        [deletion, results](const Platform::Uuid &uuid, const std::string &failure) {
            {
                const std::lock_guard lock(results->mutex);
                (failure.empty() ? results->outcome.deleted : results->outcome.failed).push_back(uuid);
            }
            if (!failure.empty())
                generalLog().error("The custom symbol %s could not be removed: %s", uuid.uuidString().c_str(),
                                   failure.c_str());
            deletion->advance();
        },
        [deletion, results, manager, kept, asked, folder = customSymbolsURL_] {
            // Runs after a cancelled deletion too, so the next start does not go on with packages
            // the user chose to keep.
            clearPendingDeletion(folder);
            Platform::MainLoop::post([deletion, results, manager, kept, asked] {
                SymbolDeletion::Outcome outcome;
                {
                    const std::lock_guard lock(results->mutex);
                    outcome = results->outcome;
                }
                // Packages that were neither deleted nor failed were never tried. Of 5 asked for,
                // 2 deleted and 1 failed make 3, which is less than 5, so the deletion counts as
                // cancelled.
                outcome.cancelled = outcome.deleted.size() + outcome.failed.size() < deletion->total();
                if (const auto library = std::static_pointer_cast<LibraryCustomSymbolManager>(manager.lock()))
                    library->finishDeletion(outcome, *kept, *asked);
                // Comes after finishDeletion(), so whoever waits for the end finds the known
                // symbols up to date. It runs even if the manager no longer exists.
                deletion->finish(std::move(outcome));
            });
        });
    return deletion;
}

// Brings the manager's state in line with what was really removed. Symbols that failed or were not
// reached stay known.
void LibraryCustomSymbolManager::finishDeletion(const SymbolDeletion::Outcome &outcome,
                                                const std::vector<std::pair<Platform::Uuid, CustomSymbolPackage>> &kept,
                                                const std::vector<Platform::Uuid> &asked)
{
    // Clears all that were asked for and not just the deleted ones, since the others are no longer
    // being deleted either. It has to come before the early return.
    for (const Platform::Uuid &uuid : asked)
        deleting_.erase(uuid);
    if (outcome.deleted.empty())
        return;
    const std::unordered_set<Platform::Uuid> deleted(outcome.deleted.begin(), outcome.deleted.end());
    KnownUUIDsChange change;
    for (const Platform::Uuid &uuid : outcome.deleted) {
        store_->forget(uuid);
        if (knownUUIDs_.erase(uuid) > 0)
            change.removed.push_back(uuid);
    }
    // Undo restores what is gone and nothing else: adding a package that was never removed would
    // write old content over it.
    std::vector<std::pair<Platform::Uuid, CustomSymbolPackage>> restorable;
    for (const auto &entry : kept)
        if (deleted.contains(entry.first))
            restorable.push_back(entry);
    if (Platform::UndoManager *undo = undoManager(); undo && !restorable.empty())
        undo->registerUndo(std::static_pointer_cast<LibraryCustomSymbolManager>(shared_from_this()),
                           [restorable](LibraryCustomSymbolManager &manager) { manager.addSymbols(restorable); });
    sortedValid_ = false;
    sendKnownUUIDsDidChange(change);
}

} // namespace Tessary
