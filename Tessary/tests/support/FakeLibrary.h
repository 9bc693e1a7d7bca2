// Custom symbols and a custom symbol manager for tests, until the library
// keeps real ones: a symbol with a UUID, a name (which the browsers may
// change) and an optional annotation, and a manager that lists the symbols
// it is given (sorted by name), passes on their change announcements as
// the library's symbols do, and counts what it is asked to write. A symbol
// may name the symbol it was derived from; deleting a symbol deletes what
// derives from it, undoably.
#pragma once

#include "Tessary/symbols/CustomSymbolManager.h"
#include "Tessary/symbols/RenamableSymbol.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace AppTestSupport {

class FakeCustomSymbol final : public Tessary::TskSymbol, public Tessary::RenamableSymbol {
public:
    static std::shared_ptr<FakeCustomSymbol> make(std::string name,
                                                  std::optional<Tessary::UnifiedSymbolAnnotation> annotation = {})
    {
        return std::shared_ptr<FakeCustomSymbol>(new FakeCustomSymbol(std::move(name), std::move(annotation)));
    }

    std::string name() const override { return name_; }
    void setName(std::string name) override
    {
        objectWillChange().send();
        name_ = std::move(name);
        ++renames;
    }
    int renames = 0;
    Identifier id() const override { return Identifier::customUUID(uuid_); }
    Tessary::SymbolKey symbolKey() const override { return Tessary::SymbolKey::customUUID(uuid_); }
    std::optional<Tessary::UnifiedSymbolAnnotation> renderingAnnotation() const override { return annotation_; }
    const Platform::Uuid &uuid() const { return uuid_; }
    // The symbol this one was derived from.
    const std::optional<Platform::Uuid> &base() const { return base_; }
    void setBase(const std::optional<Platform::Uuid> &base) { base_ = base; }

private:
    FakeCustomSymbol(std::string name, std::optional<Tessary::UnifiedSymbolAnnotation> annotation)
        : name_(std::move(name)), annotation_(std::move(annotation))
    {
    }

    Platform::Uuid uuid_ = Platform::Uuid::random();
    std::optional<Platform::Uuid> base_;
    std::string name_;
    std::optional<Tessary::UnifiedSymbolAnnotation> annotation_;
};

class FakeCustomSymbolManager final : public Tessary::CustomSymbolManager {
public:
    void add(std::shared_ptr<FakeCustomSymbol> symbol)
    {
        list(std::move(symbol));
        sendKnownUUIDsDidChange();
    }
    // Known without an announcement (as by a reading the manager did not tell).
    void addQuietly(std::shared_ptr<FakeCustomSymbol> symbol) { list(std::move(symbol)); }
    // Many at once, announced once.
    void add(const std::vector<std::shared_ptr<FakeCustomSymbol>> &symbols)
    {
        for (const auto &symbol : symbols)
            list(symbol);
        sendKnownUUIDsDidChange();
    }

    Tessary::TskSymbolPtr symbol(const Platform::Uuid &uuid) override
    {
        for (const auto &symbol : symbols_)
            if (symbol->uuid() == uuid)
                return symbol;
        return nullptr;
    }
    std::vector<Tessary::TskSymbolPtr> allSymbols() override
    {
        std::vector<Tessary::TskSymbolPtr> all(symbols_.begin(), symbols_.end());
        std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a->name() < b->name(); });
        return all;
    }
    const std::unordered_set<Platform::Uuid> &knownUUIDs() const override { return known_; }
    using Tessary::CustomSymbolManager::scheduleWrite;
    void scheduleWrite(const Platform::Uuid &uuid, Tessary::CustomSymbolPackage package) override
    {
        ++scheduled;
        queued.insert_or_assign(uuid, std::move(package));
    }
    std::vector<Platform::Uuid> dependents(const Platform::Uuid &uuid) override
    {
        std::vector<Platform::Uuid> found;
        for (const auto &symbol : symbols_)
            if (symbol->base() == uuid)
                found.push_back(symbol->uuid());
        return found;
    }
    bool deleteSymbolAndDependents(const Platform::Uuid &uuid) override
    {
        std::vector<std::shared_ptr<FakeCustomSymbol>> removed;
        std::vector<Platform::Uuid> pending{uuid};
        while (!pending.empty()) {
            const Platform::Uuid next = pending.back();
            pending.pop_back();
            const auto found = std::find_if(symbols_.begin(), symbols_.end(),
                                            [&next](const auto &symbol) { return symbol->uuid() == next; });
            if (found == symbols_.end())
                continue;
            removed.push_back(*found);
            symbols_.erase(found);
            known_.erase(next);
            for (const Platform::Uuid &dependent : dependents(next))
                pending.push_back(dependent);
        }
        if (removed.empty())
            return false;
        if (Platform::UndoManager *undo = undoManager())
            undo->registerUndo(self_, [removed](FakeCustomSymbolManager *&self) {
                for (const auto &symbol : removed)
                    self->add(symbol);
                if (Platform::UndoManager *redo = self->undoManager())
                    redo->registerUndo(self->self_, [uuid = removed.front()->uuid()](FakeCustomSymbolManager *&again) {
                        again->deleteSymbolAndDependents(uuid);
                    });
            });
        sendKnownUUIDsDidChange();
        return true;
    }
    // While set, a deletion is this one, which the test advances and ends;
    // nothing is deleted.
    std::shared_ptr<Tessary::SymbolDeletion> heldDeletion;
    std::shared_ptr<Tessary::SymbolDeletion> deleteSymbolsAndDependents(const std::vector<Platform::Uuid> &uuids) override
    {
        if (heldDeletion)
            return heldDeletion;
        return CustomSymbolManager::deleteSymbolsAndDependents(uuids);
    }
    void flushQueuedWrites() override { ++flushes; }
    void waitForPendingWrites() override { ++waits; }

    // A drawn symbol is a fake one of the unique name; what it was made of is kept in drawn.
    Platform::Uuid makeNewDrawnSymbol(const std::string &preferredDisplayName,
                                      const std::optional<Tessary::UnifiedSymbolAnnotation> &annotation,
                                      const std::string &svgData, bool, const std::optional<std::string> &) override
    {
        auto symbol = FakeCustomSymbol::make(uniqueName(preferredDisplayName), annotation);
        drawn.push_back({symbol->name(), svgData});
        add(symbol);
        return symbol->uuid();
    }
    Platform::Uuid makeNewDerivedSymbol(const Platform::Uuid &base, const Tessary::DerivedSymbolTreatmentKey &key) override
    {
        checkDerivedSymbolRequest(base, key);
        throw CreationError("not in tests");
    }

    struct Drawn {
        std::string displayName;
        std::string svgData;
    };
    std::vector<Drawn> drawn;
    // The last package queued per UUID.
    std::map<Platform::Uuid, Tessary::CustomSymbolPackage> queued;
    int scheduled = 0;
    int flushes = 0;
    int waits = 0;

private:
    void list(std::shared_ptr<FakeCustomSymbol> symbol)
    {
        // Every change of the symbol reaches uuidWillChange() first.
        forwards_.push_back(symbol->objectWillChange().sink(
            [this, uuid = symbol->uuid()] { uuidWillChange().send(uuid); }));
        known_.insert(symbol->uuid());
        symbols_.push_back(std::move(symbol));
    }

    std::vector<std::shared_ptr<FakeCustomSymbol>> symbols_;
    std::unordered_set<Platform::Uuid> known_;
    std::vector<Platform::Cancellable> forwards_;
    std::shared_ptr<FakeCustomSymbolManager *> self_ = std::make_shared<FakeCustomSymbolManager *>(this);
};

} // namespace AppTestSupport
