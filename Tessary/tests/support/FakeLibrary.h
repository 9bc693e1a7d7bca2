// Custom symbols and a custom symbol manager for tests, until the library
// keeps real ones: a symbol with a UUID, a name and an optional annotation,
// and a manager that lists the symbols it is given (sorted by name) and
// counts what it is asked to write.
#pragma once

#include "Tessary/symbols/CustomSymbolManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace AppTestSupport {

class FakeCustomSymbol final : public Tessary::TskSymbol {
public:
    static std::shared_ptr<FakeCustomSymbol> make(std::string name,
                                                  std::optional<Tessary::UnifiedSymbolAnnotation> annotation = {})
    {
        return std::shared_ptr<FakeCustomSymbol>(new FakeCustomSymbol(std::move(name), std::move(annotation)));
    }

    std::string name() const override { return name_; }
    Identifier id() const override { return Identifier::customUUID(uuid_); }
    Tessary::SymbolKey symbolKey() const override { return Tessary::SymbolKey::customUUID(uuid_); }
    std::optional<Tessary::UnifiedSymbolAnnotation> renderingAnnotation() const override { return annotation_; }
    const Platform::Uuid &uuid() const { return uuid_; }

private:
    FakeCustomSymbol(std::string name, std::optional<Tessary::UnifiedSymbolAnnotation> annotation)
        : name_(std::move(name)), annotation_(std::move(annotation))
    {
    }

    Platform::Uuid uuid_ = Platform::Uuid::random();
    std::string name_;
    std::optional<Tessary::UnifiedSymbolAnnotation> annotation_;
};

class FakeCustomSymbolManager final : public Tessary::CustomSymbolManager {
public:
    void add(std::shared_ptr<FakeCustomSymbol> symbol)
    {
        known_.insert(symbol->uuid());
        symbols_.push_back(std::move(symbol));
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
    void flushQueuedWrites() override { ++flushes; }
    void waitForPendingWrites() override { ++waits; }

    Platform::Uuid makeNewDrawnSymbol(const std::string &, const std::optional<Tessary::UnifiedSymbolAnnotation> &,
                                      const std::string &, bool, const std::optional<std::string> &) override
    {
        throw CreationError("not in tests");
    }
    Platform::Uuid makeNewDerivedSymbol(const Platform::Uuid &base, const Tessary::DerivedSymbolTreatmentKey &key) override
    {
        checkDerivedSymbolRequest(base, key);
        throw CreationError("not in tests");
    }

    // The last package queued per UUID.
    std::map<Platform::Uuid, Tessary::CustomSymbolPackage> queued;
    int scheduled = 0;
    int flushes = 0;
    int waits = 0;

private:
    std::vector<std::shared_ptr<FakeCustomSymbol>> symbols_;
    std::unordered_set<Platform::Uuid> known_;
};

} // namespace AppTestSupport
