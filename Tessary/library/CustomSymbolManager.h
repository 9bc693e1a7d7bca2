// The per-window owner of the user's custom symbols, as the window, its
// navigation model and its commands see it. The library storage behind it
// (packages on disk, debounced writes) implements this interface; until a
// window has a library, an in-memory manager without symbols stands in.
#pragma once

#include "Tessary/symbols/TskSymbol.h"
#include "VexillaLib/symbols/FontGroup.h"
#include "platform/app/Publisher.h"
#include "platform/app/UndoManager.h"
#include "platform/support/Uuid.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Tessary {

// A registered way of deriving a symbol from another (slash, badge or
// enclosure), made by the symbol model and stored here under its key.
class DerivedSymbolTreatment;
using DerivedSymbolTreatmentKey = std::string;
using DerivedSymbolTreatments = std::map<DerivedSymbolTreatmentKey, std::shared_ptr<const DerivedSymbolTreatment>>;

class CustomSymbolManager {
public:
    // A drawn symbol, its compatibility version before and after a change.
    using CompatibilityDidChange =
        std::function<void(const TskSymbolPtr &symbol, std::optional<std::int64_t> from, std::optional<std::int64_t> to)>;

    virtual ~CustomSymbolManager() = default;
    CustomSymbolManager(const CustomSymbolManager &) = delete;
    CustomSymbolManager &operator=(const CustomSymbolManager &) = delete;

    // The symbol object of a UUID; null when there is none or it cannot be built.
    virtual TskSymbolPtr symbol(const Platform::Uuid &uuid) = 0;
    // Every known symbol that can be built, sorted by name.
    virtual std::vector<TskSymbolPtr> allSymbols() = 0;
    // The UUIDs whose packages exist.
    virtual const std::unordered_set<Platform::Uuid> &knownUUIDs() const = 0;

    // The name itself when no custom symbol bears it, else the first of
    // "name.2", "name.3", ... that none bears.
    std::string uniqueName(const std::string &name);

    // The known symbols derived directly from this one (a symbol combined
    // with a component keeps its base); none for a library without them.
    virtual std::vector<Platform::Uuid> dependents(const Platform::Uuid &uuid) const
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

    // Asks for the symbol's package to be saved (debounced).
    virtual void scheduleWrite(const Platform::Uuid &uuid) = 0;
    // Writes every queued package now.
    virtual void flushQueuedWrites() = 0;
    // Returns once every write started so far has finished.
    virtual void waitForPendingWrites() = 0;

    // Sent whenever symbols are added or deleted.
    const Platform::Subject<> &knownUUIDsDidChange() const { return knownUUIDsDidChange_; }
    // Every custom symbol sends its UUID just before it changes.
    const Platform::Subject<Platform::Uuid> &uuidWillChange() const { return uuidWillChange_; }

    // The window's undo manager; none until the window attaches it.
    Platform::UndoManager *undoManager() const { return undoManager_; }
    void setUndoManager(Platform::UndoManager *undoManager) { undoManager_ = undoManager; }

    const std::shared_ptr<const VexillaLib::FontGroup> &templateFontGroup() const { return templateFontGroup_; }
    void setTemplateFontGroup(std::shared_ptr<const VexillaLib::FontGroup> group) { templateFontGroup_ = std::move(group); }

    const DerivedSymbolTreatments &derivedSymbolTreatments() const { return treatments_; }
    DerivedSymbolTreatments &derivedSymbolTreatments() { return treatments_; }

    const CompatibilityDidChange &onDrawnSymbolCompatibilityDidChange() const { return compatibilityDidChange_; }
    void setOnDrawnSymbolCompatibilityDidChange(CompatibilityDidChange handler);

protected:
    CustomSymbolManager() = default;
    void sendKnownUUIDsDidChange() const { knownUUIDsDidChange_.send(); }
    void sendUUIDWillChange(const Platform::Uuid &uuid) const { uuidWillChange_.send(uuid); }

private:
    Platform::Subject<> knownUUIDsDidChange_;
    Platform::Subject<Platform::Uuid> uuidWillChange_;
    Platform::UndoManager *undoManager_ = nullptr;
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup_;
    DerivedSymbolTreatments treatments_;
    CompatibilityDidChange compatibilityDidChange_ = [](const TskSymbolPtr &, std::optional<std::int64_t>,
                                                        std::optional<std::int64_t>) {};
};

// A library without custom symbols, kept in memory: nothing to build, write
// or wait for.
class EmptyCustomSymbolManager final : public CustomSymbolManager {
public:
    TskSymbolPtr symbol(const Platform::Uuid &) override { return nullptr; }
    std::vector<TskSymbolPtr> allSymbols() override { return {}; }
    const std::unordered_set<Platform::Uuid> &knownUUIDs() const override { return known_; }
    void scheduleWrite(const Platform::Uuid &) override {}
    void flushQueuedWrites() override {}
    void waitForPendingWrites() override {}

private:
    std::unordered_set<Platform::Uuid> known_;
};

} // namespace Tessary
