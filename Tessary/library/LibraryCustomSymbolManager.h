// The user's custom symbols kept in the library package: one package folder
// per symbol in "Custom Symbols", listed at start-up and read only when a
// symbol is first asked for. Edits are saved one second after the last one
// (a burst of edits is written once), and never later than a second after
// the first edit not saved yet, however the edits keep coming; adding and
// deleting register their reversal with the window's undo manager.
//
// A start builds no symbol from its template: the library's kept index
// (CustomSymbolIndex.h) lists each drawn symbol by its name, and the symbol
// reads its package when it is first used and parses its template when it is
// first drawn. The index is read on a thread of its own from the moment the
// manager is made (beside the folder's listing and the rest of the start),
// taken as it is when it is first needed, and its stamps are checked
// against the packages on that thread meanwhile: a package that
// changed behind the index is read anew then, its symbol (unless it was used
// already) made again from it and the list announced once. Templates the
// index has not seen parsed are checked on the turns after the start
// (however long that takes, the window goes on), so a template that does not
// read is named among the damaged items all the same.
//
// A symbol object, once built, is kept for the life of the manager. What
// other programs do to the packages while the window runs is followed
// (OutsideChanges.h): a package made, removed or replaced whole in the folder
// is listed or unlisted, and a change inside the package of a symbol the
// window has read is taken into that symbol, keeping its identity (a symbol
// not read yet takes its package as it is when first read). Where the window
// has an unsaved edit of the symbol, the two are merged (RecordMerge.h) and
// the user is told what both changed (outsideChanges()). A write never
// replaces a package that changed since the window read it: the store's
// writes are guarded, and one that finds its package changed is merged in
// the same way and written again; a package deleted outside is not brought
// back. A package that does not read (nor the symbols derived from it) gives
// no symbol; it is listed among the damaged items with its reason and left
// on disk as it is. So is a drawn symbol whose template does not read, which
// is built without outlines, and an entry named like a package whose name
// holds no UUID (or the UUID of another entry). A package whose name spells
// its UUID in lower case is read and written under that name.
#pragma once

#include "Tessary/library/CustomSymbolIndex.h"
#include "Tessary/library/CustomSymbolInfoSyncHandler.h"
#include "Tessary/library/FileSystemSync.h"
#include "Tessary/library/LibraryFolder.h"
#include "Tessary/library/OutsideChanges.h"
#include "Tessary/symbols/CustomSymbolManager.h"
#include "Tessary/symbols/TskCustomSymbol.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Tessary {

class LibraryCustomSymbolManager final : public CustomSymbolManager {
public:
    // How symbol objects are made from packages; either may answer null.
    struct SymbolBuilders {
        std::function<TskCustomSymbolPtr(const Platform::Uuid &, const CustomSymbolPackage::Drawn &,
                                         const std::shared_ptr<CustomSymbolManager> &)>
            drawn;
        std::function<TskCustomSymbolPtr(const Platform::Uuid &, const TskSymbolPtr &base, const DerivedSymbolInfo &,
                                         const std::shared_ptr<CustomSymbolManager> &)>
            derived;
        // A treatment's default adjustments for a base symbol.
        std::function<DerivedSymbolAdjustments(const DerivedSymbolTreatment &, const TskSymbolPtr &base)>
            defaultAdjustments;
        // Why a symbol built from its package cannot be drawn (a template
        // that does not read); none when it can. Asked as the symbol is built
        // unless templateProblem is given.
        std::function<std::optional<std::string>(const TskCustomSymbolPtr &)> problem;
        // A drawn symbol that holds its name only, reading its package
        // through the loader on first use (or on a thread that draws it,
        // through the detached reader); without it drawn symbols are built
        // from their packages.
        std::function<TskCustomSymbolPtr(const Platform::Uuid &, const std::string &name,
                                         std::function<std::optional<CustomSymbolPackage::Drawn>()> loader,
                                         const std::shared_ptr<CustomSymbolManager> &,
                                         DetachedDrawnReader detachedReader)>
            deferredDrawn;
        // Why template data does not read; none when it does. With it,
        // templates are checked after the start instead of as symbols are
        // built.
        std::function<std::optional<std::string>(const std::string &templateData)> templateProblem;
    };

    // The symbol model's own objects: drawn symbols from their template,
    // derived symbols over their base, the treatment's defaults.
    static SymbolBuilders symbolModelBuilders();

    // Takes the library's lock, creates "Custom Symbols" below the library
    // and lists its packages. Throws LibraryError when another process has
    // the library open or the folder cannot be created or listed.
    static std::shared_ptr<LibraryCustomSymbolManager> make(const std::filesystem::path &libraryURL,
                                                            SymbolBuilders builders = {});
    ~LibraryCustomSymbolManager() override;

    TskSymbolPtr symbol(const Platform::Uuid &uuid) override;
    std::vector<TskSymbolPtr> allSymbols() override;
    // What allSymbols() copies.
    const std::vector<TskSymbolPtr> &sortedSymbols() override;
    const std::unordered_set<Platform::Uuid> &knownUUIDs() const override { return knownUUIDs_; }

    void scheduleWrite(const Platform::Uuid &uuid, CustomSymbolPackage package) override;
    using CustomSymbolManager::scheduleWrite;
    void flushQueuedWrites() override;
    void waitForPendingWrites() override;

    Platform::Uuid makeNewDrawnSymbol(const std::string &preferredDisplayName,
                                      const std::optional<UnifiedSymbolAnnotation> &annotation, const std::string &svgData,
                                      bool hasConcreteSource, const std::optional<std::string> &systemSourceName) override;
    Platform::Uuid makeNewDerivedSymbol(const Platform::Uuid &base, const DerivedSymbolTreatmentKey &key) override;

    // A drawn symbol from an SVG template file, read, checked and parsed as
    // every import reads one (TemplateFiles.h): named after the file (made
    // unique), its annotation read from the template, marked as having a
    // concrete source; its UUID. Throws the read error or the template
    // reader's error, and then writes nothing.
    Platform::Uuid importSymbol(const std::filesystem::path &svgFile);

    // Writes the package, registers its deletion as the undo step and lists
    // the UUID.
    void addSymbol(const CustomSymbolPackage &package, const Platform::Uuid &uuid);
    // The same for several packages at once: one undo step, one
    // announcement.
    void addSymbols(const std::vector<std::pair<Platform::Uuid, CustomSymbolPackage>> &packages);
    // Registers re-adding the newest package as the undo step, deletes the
    // package and unlists the UUID; the symbol object stays cached, so undo
    // brings back the same object. A package that cannot be removed stays
    // listed (the failure is logged).
    void deleteSymbol(const Platform::Uuid &uuid);
    // The same for several symbols at once, on the main thread: one undo
    // step, one announcement.
    void deleteSymbols(const std::vector<Platform::Uuid> &uuids);
    // Deletes the symbol and, recursively, the derived symbols built on it;
    // false when the symbol is not known.
    bool deleteSymbolAndDependents(const Platform::Uuid &uuid) override;
    std::shared_ptr<SymbolDeletion> deleteSymbolsAndDependents(const std::vector<Platform::Uuid> &uuids) override;
    // The known derived symbols whose base is uuid (direct ones only).
    std::unordered_set<Platform::Uuid> dependentSymbolUUIDs(const Platform::Uuid &uuid);
    std::vector<Platform::Uuid> dependents(const Platform::Uuid &uuid) override;
    std::unordered_set<Platform::Uuid> symbolsWithDependents(const std::vector<Platform::Uuid> &uuids) override;
    // The known symbols uuids name and everything derived from them
    // (directly or through other derived symbols), each once, in the order
    // in which a deletion takes them: every derived symbol before the symbol
    // it is derived from, so that a deletion cut short leaves no symbol
    // whose base is gone. While a deletion of several runs, its record on
    // disk (PendingDeletion.h) lets the next start finish it.
    std::vector<Platform::Uuid> withDependents(const std::vector<Platform::Uuid> &uuids);

    std::vector<Platform::Uuid> unsavedSymbols() override;

    // Runs then once every known drawn symbol's template has been checked:
    // at once when the index knew them all, else after the check, made in
    // short steps on later turns of the main loop. The index is written
    // when the check ends.
    void whenTemplatesChecked(std::function<void()> then) override;
    // Checks every waiting template now (what the turns after the start do),
    // once the index's stamps are checked.
    void checkTemplatesNow();
    // Waits for the check of the index's stamps and takes what it found.
    void finishIndexCheckNow() { finishIndexCheck(true); }
    // Writes the index of what is known now; the manager does when the
    // check after the start ends and when it goes.
    void writeIndex();

    // Names every group of the annotation's layer tree "Group " and its
    // place: the groups among a node's children are numbered 1, 2, ...
    // from the last child, nested groups carry their parents' numbers joined
    // by "-" ("Group 2-1"), and the root is named "Group ".
    static void assignDefaultGroupNames(UnifiedSymbolAnnotation &annotation);

    // The package stored for the UUID; none when it does not read.
    std::optional<CustomSymbolPackage> package(const Platform::Uuid &uuid);
    const std::filesystem::path &customSymbolsURL() const { return customSymbolsURL_; }
    FileSystemSync<CustomSymbolInfoSyncHandler> &customSymbolInfoFileSync() { return *store_; }
    // How many packages wait for the write timer.
    std::size_t queuedWriteCount() const { return queuedWrites_.size(); }
    // Whether what other programs did to the packages has been looked at
    // and taken in, as far as it was told.
    bool outsideChangesTaken() const { return !follower_ || follower_->isIdle(); }

private:
    // What uniqueName() answers, each candidate looked up in the sorted names
    // allSymbols() keeps instead of a set made of every name.
    std::string freeSymbolName(const std::string &name);
    LibraryCustomSymbolManager(const std::filesystem::path &libraryURL, SymbolBuilders builders);
    Platform::Uuid freshUUID() const;
    // How long the write timer waits after an edit: a second, cut short so
    // that the first edit not saved yet waits no longer than that.
    std::chrono::milliseconds writeDelay(bool firstUnsavedEdit);
    // The derived symbols of every base, from one pass over the packages.
    std::unordered_map<Platform::Uuid, std::vector<Platform::Uuid>> dependentsByBase();
    // The symbols reordered so that each comes after those derived from it.
    static std::vector<Platform::Uuid>
    dependantsFirst(const std::vector<Platform::Uuid> &symbols,
                    const std::unordered_map<Platform::Uuid, std::vector<Platform::Uuid>> &byBase);
    void reportDamaged(const Platform::Uuid &uuid, const std::optional<std::string> &name, const std::string &reason);
    // The symbol as the index lists it, when its package is as the index saw it.
    TskCustomSymbolPtr symbolFromIndex(const Platform::Uuid &uuid);
    TskCustomSymbolPtr buildDerived(const Platform::Uuid &uuid, const DerivedSymbolInfo &info);
    std::optional<CustomSymbolPackage::Drawn> loadDrawn(const Platform::Uuid &uuid);
    // A listed symbol's package read with another name than it was listed by.
    void takeNameRead(const Platform::Uuid &uuid, const std::string &name);
    // What loadDrawn() reads, on another thread where the store allows it.
    std::function<DetachedDrawnRead()> detachedLoadDrawn(const Platform::Uuid &uuid);
    // The index's entry for a package read from disk under that stamp.
    void remember(const Platform::Uuid &uuid, const std::string &stamp, const CustomSymbolPackage &package);
    // Lists the packages of the folder (tidied first) and finishes a
    // deletion the last run left; throws LibraryError when it does not list.
    void listPackages();
    // Starts the read of the index and the check of its stamps on a thread,
    // once the manager is shared.
    void startIndexCheck();
    // The index's entries, taken from the thread when first needed (waiting
    // for its read): those of packages no longer listed go then.
    CustomSymbolIndex::Entries &index();
    // Takes what the check found (waiting for it, or only when it is done):
    // the entries whose packages changed go, and so do the symbols built
    // from them that were not used yet; one announcement. Main thread.
    void finishIndexCheck(bool wait);
    // Checks waiting templates until the budget is spent; whether any wait still.
    bool checkTemplates(std::chrono::steady_clock::duration budget);
    void finishTemplateCheck();
    // Writes the index when the checks changed it; the packages written
    // meanwhile are left for a later write.
    void writeCheckedIndex();
    void writeIndex(bool takeWritten);
    // Unlists what a background deletion removed; main thread.
    void finishDeletion(const SymbolDeletion::Outcome &outcome,
                        const std::vector<std::pair<Platform::Uuid, CustomSymbolPackage>> &kept,
                        const std::vector<Platform::Uuid> &asked);

    // What other programs did (LibraryCustomSymbolOutsideChanges.cpp).
    void takeOutsideFindings(OutsideFindings findings);
    // A write that found its package changed: the package as it is now,
    // with the window's edit on top, is taken into the symbol and written.
    void resolveConflict(const Platform::Uuid &uuid);
    // Takes theirs (read under the stamp) into the symbol, merged with the
    // window's edit of it (ours: the package the window would write, none
    // when it has no edit; base: what both started from) and writes what
    // the merge adds to theirs. relisted: the list is to be announced (a
    // symbol made anew, or renamed).
    void takeChangedPackage(const Platform::Uuid &uuid, const std::shared_ptr<const CustomSymbolPackage> &theirs,
                            const ItemStamp &stamp, const CustomSymbolPackage *base,
                            std::optional<CustomSymbolPackage> ours, bool &relisted);
    // Unlists a symbol whose package another program removed.
    void unlistGone(const Platform::Uuid &uuid, KnownUUIDsChange &change);

    std::shared_ptr<LibraryLock> lock_;
    std::filesystem::path customSymbolsURL_;
    std::unique_ptr<FileSystemSync<CustomSymbolInfoSyncHandler>> store_;
    SymbolBuilders builders_;
    std::unordered_map<Platform::Uuid, TskCustomSymbolPtr> symbolCache_;
    std::unordered_set<Platform::Uuid> knownUUIDs_;
    std::unordered_set<Platform::Uuid> building_; // the derived chain being built
    std::map<Platform::Uuid, CustomSymbolPackage> queuedWrites_;
    QTimer writeTimer_;
    std::chrono::steady_clock::time_point firstUnsavedEdit_; // of the packages in queuedWrites_
    std::filesystem::path indexURL_;
    CustomSymbolIndex::Entries index_; // through index()
    std::future<CustomSymbolIndex::Entries> pendingIndex_;
    bool indexChanged_ = false;
    bool indexWritable_ = true;
    std::unordered_set<Platform::Uuid> written_;   // packages this manager wrote: the index learns them anew
    // Of those, the drawn ones whose template is known to read (an import
    // parsed it): the hash of that template's bytes. The index learns them
    // checked, so that no start checks them again.
    std::unordered_map<Platform::Uuid, std::size_t> readTemplates_;
    std::unordered_set<Platform::Uuid> unchecked_; // drawn symbols whose templates wait for the check
    // The read of the index and the check of its stamps, shared with their thread.
    struct IndexCheck {
        std::promise<CustomSymbolIndex::Entries> entries;
        std::atomic<bool> stop = false;
        std::atomic<bool> done = false;
        std::vector<Platform::Uuid> stale; // written by the thread until done
    };
    std::shared_ptr<IndexCheck> indexCheck_;
    std::thread indexCheckThread_;
    bool indexChecked_ = false;
    std::vector<std::function<void()>> whenChecked_;
    QTimer checkTimer_;
    // allSymbols() sorted, and the names it was sorted by.
    std::vector<TskSymbolPtr> sorted_;
    std::vector<std::string> sortedNames_;
    bool sortedValid_ = false;
    // The symbols that announced a change since allSymbols() last looked:
    // the only ones whose names may differ from sortedNames_.
    std::unordered_set<Platform::Uuid> changedSymbols_;
    Platform::Cancellable changedSymbolsSink_;
    // Moves each of them to the place its name gives it now.
    void placeChangedSymbols();
    // The symbols a background deletion removes while it runs.
    std::unordered_set<Platform::Uuid> deleting_;
    Platform::Cancellable conflictsSink_;
    // Declared after the store: goes first.
    std::unique_ptr<OutsideChangeFollower> follower_;
};

} // namespace Tessary
