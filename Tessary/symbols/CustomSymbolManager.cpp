/*
 * Provides the parts of the manager that need no storage of their own: name checks, the
 * announcement of library changes, a plain deletion and the treatment table. They work through the
 * virtual methods that a library overrides, so their results follow from what allSymbols(),
 * knownUUIDs(), dependents() and deleteSymbolAndDependents() answer. The deletion runs within the
 * call, but its outcome is posted to the main loop. The treatment table is the one state guarded
 * by a mutex here.
 */
#include "Tessary/symbols/CustomSymbolManager.h"

#include "platform/app/MainLoop.h"

#include <unordered_set>
#include <utility>

namespace Tessary {

namespace {

const char *derivedSymbolErrorText(CustomSymbolManager::DerivedSymbolError::Case errorCase)
{
    switch (errorCase) {
    case CustomSymbolManager::DerivedSymbolError::Case::unknownTreatmentKey: return "unknownTreatmentKey";
    case CustomSymbolManager::DerivedSymbolError::Case::unknownBaseSymbolUUID: return "unknownBaseSymbolUUID";
    }
    return "";
}

const char *packageReadErrorText(CustomSymbolManager::PackageReadError::Case errorCase)
{
    switch (errorCase) {
    case CustomSymbolManager::PackageReadError::Case::notADirectory: return "The package is a file, not a folder.";
    case CustomSymbolManager::PackageReadError::Case::noDerivedJSON:
        return "Its record “DerivedSymbol.json” is empty or no file.";
    case CustomSymbolManager::PackageReadError::Case::noDrawnJSON:
        return "It holds no record (“CustomSymbol.json” is missing, empty or no file).";
    case CustomSymbolManager::PackageReadError::Case::noTemplateSVG:
        return "Its template file is missing, empty or no file.";
    }
    return "";
}

} // namespace

CustomSymbolManager::DerivedSymbolError::DerivedSymbolError(Case errorCase)
    : Tessary::Error(derivedSymbolErrorText(errorCase)), case_(errorCase)
{
}

CustomSymbolManager::PackageReadError::PackageReadError(Case errorCase)
    : Tessary::Error(packageReadErrorText(errorCase)), case_(errorCase)
{
}

std::string CustomSymbolManager::uniqueName(const std::string &name)
{
    std::unordered_set<std::string> taken;
    for (const TskSymbolPtr &symbol : allSymbols())
        taken.insert(symbol->name());
    if (!taken.contains(name))
        return name;
    // The loop ends because the set is finite. With "star" and "star.2" taken, "star" gives
    // "star.3"; asking for "star.2" gives "star.2.2", as an existing suffix is not parsed.
    for (std::uint64_t suffix = 2;; ++suffix) {
        std::string candidate = name + "." + std::to_string(suffix);
        if (!taken.contains(candidate))
            return candidate;
    }
}

void CustomSymbolManager::sendKnownUUIDsChange(const KnownUUIDsChange *change) const
{
    // A listener that changes the library again sends an announcement of
    // its own within this one: each tells its own change.
    const KnownUUIDsChange *outer = std::exchange(knownUUIDsChange_, change);
    // The destructor puts the outer pointer back even when a listener throws. The pointer refers
    // to the sender's own object, so it must not outlast the send.
    struct Restore {
        const KnownUUIDsChange *&slot;
        const KnownUUIDsChange *outer;
        ~Restore() { slot = outer; }
    } restore{knownUUIDsChange_, outer};
    knownUUIDsDidChange_.send();
}

void CustomSymbolManager::checkDerivedSymbolRequest(const Platform::Uuid &base, const DerivedSymbolTreatmentKey &key) const
{
    if (!treatments_.contains(key))
        throw DerivedSymbolError(DerivedSymbolError::Case::unknownTreatmentKey);
    if (!knownUUIDs().contains(base))
        throw DerivedSymbolError(DerivedSymbolError::Case::unknownBaseSymbolUUID);
}

void CustomSymbolManager::setOnDrawnSymbolCompatibilityDidChange(CompatibilityDidChange handler)
{
    // An empty handler is ignored and the previous one stays, so the stored function can be called
    // without a test; it starts as one that does nothing.
    if (handler)
        compatibilityDidChange_ = std::move(handler);
}

std::unordered_set<Platform::Uuid> CustomSymbolManager::symbolsWithDependents(const std::vector<Platform::Uuid> &uuids)
{
    std::unordered_set<Platform::Uuid> found;
    for (const Platform::Uuid &uuid : uuids)
        if (!dependents(uuid).empty())
            found.insert(uuid);
    return found;
}

std::shared_ptr<SymbolDeletion> CustomSymbolManager::deleteSymbolsAndDependents(const std::vector<Platform::Uuid> &uuids)
{
    // A library without a writing thread deletes at once, one symbol after
    // the other, as one undo step; one that keeps no symbols deletes nothing.
    auto deletion = std::make_shared<SymbolDeletion>(uuids.size());
    SymbolDeletion::Outcome outcome;
    Platform::UndoManager *undo = undoManager();
    if (undo)
        undo->beginUndoGrouping();
    for (const Platform::Uuid &uuid : uuids) {
        if (deleteSymbolAndDependents(uuid))
            outcome.deleted.push_back(uuid);
        // Advances for a UUID that deleted nothing too, so the steps add up to the count the
        // deletion was made with.
        deletion->advance();
    }
    if (undo)
        undo->endUndoGrouping();
    // Told on a later turn, as a library that does work tells it.
    Platform::MainLoop::post([deletion, outcome = std::move(outcome)]() mutable { deletion->finish(std::move(outcome)); });
    return deletion;
}

void CustomSymbolManager::setDerivedSymbolTreatmentsMaker(std::function<DerivedSymbolTreatments()> maker)
{
    const std::lock_guard lock(treatmentsMutex_);
    // Drops the table made before, so that the next use takes the new maker's; an empty maker
    // leaves the table empty.
    treatments_.clear();
    treatmentsMaker_ = std::move(maker);
}

DerivedSymbolTreatments &CustomSymbolManager::madeTreatments() const
{
    const std::lock_guard lock(treatmentsMutex_);
    // The exchange empties the member before the maker runs, so it runs once, even if it throws.
    // It runs under the lock, which is not recursive: a maker must not ask this manager for the
    // table.
    if (treatmentsMaker_)
        treatments_ = std::exchange(treatmentsMaker_, nullptr)();
    return treatments_;
}

} // namespace Tessary
