// The per-window owner of the user's custom symbols, as the symbols, the
// window, its navigation model and its commands see it: it builds the symbol
// objects of the packages in the library, saves their packages (debounced),
// keeps names unique, holds the window's undo manager and the table of
// derived-symbol treatments, and hears every custom symbol announce its UUID
// before it changes. The library storage implements it; until a window has a
// library, a manager without symbols stands in.
//
// Custom symbols hold their manager weakly, so a manager is always held by a
// shared pointer.
#pragma once

#include "Tessary/symbols/ApplicationError.h"
#include "Tessary/symbols/CustomSymbolRecords.h"
#include "Tessary/symbols/DamagedItems.h"
#include "Tessary/symbols/SymbolDeletion.h"
#include "Tessary/symbols/TskSymbol.h"
#include "VexillaLib/symbols/FontGroup.h"
#include "platform/app/Publisher.h"
#include "platform/app/UndoManager.h"
#include "platform/support/Uuid.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace Tessary {

class DerivedSymbol;

// A registered way of deriving a symbol from another (slash, badge or
// enclosure), made by the symbol model and stored here under its key.
class DerivedSymbolTreatment;
using DerivedSymbolTreatments = std::map<DerivedSymbolTreatmentKey, std::shared_ptr<const DerivedSymbolTreatment>>;

class CustomSymbolManager : public std::enable_shared_from_this<CustomSymbolManager> {
public:
    // A drawn symbol, its compatibility version before and after a change.
    using CompatibilityDidChange =
        std::function<void(const TskSymbolPtr &symbol, std::optional<std::int64_t> from, std::optional<std::int64_t> to)>;

    // Why a derived symbol cannot be made.
    class DerivedSymbolError : public Tessary::Error {
    public:
        enum class Case { unknownTreatmentKey, unknownBaseSymbolUUID };
        explicit DerivedSymbolError(Case errorCase);
        Case errorCase() const { return case_; }

    private:
        Case case_;
    };

    // Why a package folder cannot be read: no folder, a derived package whose
    // record is unreadable, no drawn record, or no template file. A record
    // that does not decode is reported with its CustomSymbolRecordError.
    class PackageReadError : public Tessary::Error {
    public:
        enum class Case { notADirectory, noDerivedJSON, noDrawnJSON, noTemplateSVG };
        explicit PackageReadError(Case errorCase);
        Case errorCase() const { return case_; }

    private:
        Case case_;
    };

    // A new package could not be made.
    class CreationError : public Tessary::Error {
    public:
        using Tessary::Error::Error;
    };

    virtual ~CustomSymbolManager() = default;
    CustomSymbolManager(const CustomSymbolManager &) = delete;
    CustomSymbolManager &operator=(const CustomSymbolManager &) = delete;

    // The symbol object of a UUID, kept in the manager's cache; null when
    // there is none or it cannot be built.
    virtual TskSymbolPtr symbol(const Platform::Uuid &uuid) = 0;
    // Every known symbol that can be built, sorted by name.
    virtual std::vector<TskSymbolPtr> allSymbols() = 0;
    // The same list without a copy of it, for a caller that compares it
    // with one it keeps: good until the manager next changes.
    virtual const std::vector<TskSymbolPtr> &sortedSymbols()
    {
        sortedCopy_ = allSymbols();
        return sortedCopy_;
    }
    // The UUIDs whose packages exist.
    virtual const std::unordered_set<Platform::Uuid> &knownUUIDs() const = 0;

    // The name itself when no custom symbol bears it, else the first of
    // "name.2", "name.3", ... that none bears.
    std::string uniqueName(const std::string &name);

    // Queues the package under the UUID (replacing one queued before) and
    // restarts the write delay.
    virtual void scheduleWrite(const Platform::Uuid &uuid, CustomSymbolPackage package) = 0;
    // Writes every queued package now.
    virtual void flushQueuedWrites() = 0;
    // Returns once every write started so far has finished.
    virtual void waitForPendingWrites() = 0;

    // A new drawn symbol named after the preferred name (made unique), its
    // record starting from the default with the template "customsymbol.svg";
    // its UUID. Throws CreationError when the package cannot be made.
    virtual Platform::Uuid makeNewDrawnSymbol(const std::string &preferredDisplayName,
                                              const std::optional<UnifiedSymbolAnnotation> &annotation,
                                              const std::string &svgData, bool hasConcreteSource,
                                              const std::optional<std::string> &systemSourceName) = 0;
    // A new derived symbol of a custom base symbol with the treatment's
    // default adjustments, under a fresh UUID; its UUID. Throws
    // DerivedSymbolError (see checkDerivedSymbolRequest) or CreationError.
    virtual Platform::Uuid makeNewDerivedSymbol(const Platform::Uuid &base, const DerivedSymbolTreatmentKey &key) = 0;
    // An unsaved derived symbol of any base, for showing what a treatment
    // would make; none when the table lacks the key. Edits to it are never
    // saved.
    std::shared_ptr<DerivedSymbol> makeDerivedSymbolPreview(const TskSymbolPtr &base,
                                                            const DerivedSymbolTreatmentKey &key);

    // The known symbols derived directly from this one; none for a library
    // without them.
    virtual std::vector<Platform::Uuid> dependents(const Platform::Uuid &uuid)
    {
        (void)uuid;
        return {};
    }
    // Deletes the symbol and everything derived from it, registering the
    // undo step; whether a symbol was deleted. A library that keeps no
    // symbols deletes nothing.
    virtual bool deleteSymbolAndDependents(const Platform::Uuid &uuid)
    {
        (void)uuid;
        return false;
    }
    // Those of the symbols from which others are derived, found in one pass
    // however many symbols are asked about.
    virtual std::unordered_set<Platform::Uuid> symbolsWithDependents(const std::vector<Platform::Uuid> &uuids);
    // Deletes the symbols and everything derived from them. The packages are
    // removed on the library's writing thread, after the writes asked for
    // before; once that has finished (or was cancelled) the deleted symbols
    // are unlisted together, one undo step brings them all back, and the
    // deletion tells its outcome on the main thread. A library that keeps no
    // symbols finishes at once without deleting anything.
    virtual std::shared_ptr<SymbolDeletion> deleteSymbolsAndDependents(const std::vector<Platform::Uuid> &uuids);

    // The symbols whose newest state is not on disk: waiting for the write
    // delay, being written, or refused by the disk (kept and tried again
    // with the next write). Empty for a library that keeps no symbols.
    virtual std::vector<Platform::Uuid> unsavedSymbols() { return {}; }

    // Runs then once the packages' templates have been checked, so that
    // damagedItems() names every one that does not read; a library that
    // checks nothing later runs it at once.
    virtual void whenTemplatesChecked(std::function<void()> then) { then(); }

    // The packages that did not read, each with its reason; a symbol derived
    // from one of them is listed too. Filled as symbols are built.
    const DamagedItems &damagedItems() const { return damagedItems_; }

    // Sent whenever symbols are added or deleted.
    const Platform::Subject<> &knownUUIDsDidChange() const { return knownUUIDsDidChange_; }
    // What the announcement being sent added to knownUUIDs() and took out of
    // it, when the library tells; none when it does not (and outside an
    // announcement): a listener then compares the whole set.
    struct KnownUUIDsChange {
        std::vector<Platform::Uuid> added, removed;
    };
    const KnownUUIDsChange *knownUUIDsChange() const { return knownUUIDsChange_; }
    // Every custom symbol sends its UUID just before it changes.
    const Platform::Subject<Platform::Uuid> &uuidWillChange() const { return uuidWillChange_; }

    // Another program changed or deleted the package of a symbol that the
    // window had changed too: what the user is told. The library takes the
    // other program's changes into the symbol; where both changed the same
    // thing the window's change is kept (bothChanged names each such thing).
    // A symbol deleted outside is not brought back: the window's change of
    // it is not saved.
    struct OutsideChange {
        std::string symbolName;
        std::vector<std::string> bothChanged;
        bool deleted = false;

        friend bool operator==(const OutsideChange &, const OutsideChange &) = default;
    };
    const Platform::Subject<OutsideChange> &outsideChanges() const { return outsideChanges_; }

    // The window's undo manager, not owned; none until the window attaches it.
    Platform::UndoManager *undoManager() const { return undoManager_; }
    void setUndoManager(Platform::UndoManager *undoManager) { undoManager_ = undoManager; }

    const std::shared_ptr<const VexillaLib::FontGroup> &templateFontGroup() const { return templateFontGroup_; }
    void setTemplateFontGroup(std::shared_ptr<const VexillaLib::FontGroup> group) { templateFontGroup_ = std::move(group); }

    // Empty until the window's model graph fills it. A table given as a
    // maker is made on its first use: reading the badge drawings is work
    // the window's first paint does not need.
    const DerivedSymbolTreatments &derivedSymbolTreatments() const { return madeTreatments(); }
    DerivedSymbolTreatments &derivedSymbolTreatments() { return madeTreatments(); }
    void setDerivedSymbolTreatmentsMaker(std::function<DerivedSymbolTreatments()> maker);

    const CompatibilityDidChange &onDrawnSymbolCompatibilityDidChange() const { return compatibilityDidChange_; }
    void setOnDrawnSymbolCompatibilityDidChange(CompatibilityDidChange handler);

protected:
    CustomSymbolManager() = default;
    void sendKnownUUIDsDidChange() const { sendKnownUUIDsChange(nullptr); }
    // The same, telling what changed while the announcement is sent.
    void sendKnownUUIDsDidChange(const KnownUUIDsChange &change) const { sendKnownUUIDsChange(&change); }
    DamagedItems &damagedItemList() { return damagedItems_; }
    // Throws unknownTreatmentKey when the table lacks the key, else
    // unknownBaseSymbolUUID when no known custom symbol has the UUID.
    void checkDerivedSymbolRequest(const Platform::Uuid &base, const DerivedSymbolTreatmentKey &key) const;

private:
    DerivedSymbolTreatments &madeTreatments() const;
    void sendKnownUUIDsChange(const KnownUUIDsChange *change) const;

    Platform::Subject<> knownUUIDsDidChange_;
    mutable const KnownUUIDsChange *knownUUIDsChange_ = nullptr;
    std::vector<TskSymbolPtr> sortedCopy_;
    Platform::Subject<Platform::Uuid> uuidWillChange_;
    Platform::Subject<OutsideChange> outsideChanges_;
    Platform::UndoManager *undoManager_ = nullptr;
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup_;
    // Symbols may be built off the main thread: the first use makes the table once.
    mutable std::mutex treatmentsMutex_;
    mutable std::function<DerivedSymbolTreatments()> treatmentsMaker_;
    mutable DerivedSymbolTreatments treatments_;
    DamagedItems damagedItems_;
    CompatibilityDidChange compatibilityDidChange_ = [](const TskSymbolPtr &, std::optional<std::int64_t>,
                                                        std::optional<std::int64_t>) {};
};

} // namespace Tessary
