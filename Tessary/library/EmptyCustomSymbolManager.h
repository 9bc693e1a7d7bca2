// A library without custom symbols, kept in memory: nothing to build, write
// or wait for. It stands in until a window has a library.
#pragma once

#include "Tessary/symbols/CustomSymbolManager.h"

#include <unordered_set>

namespace Tessary {

class EmptyCustomSymbolManager final : public CustomSymbolManager {
public:
    TskSymbolPtr symbol(const Platform::Uuid &) override { return nullptr; }
    std::vector<TskSymbolPtr> allSymbols() override { return {}; }
    const std::unordered_set<Platform::Uuid> &knownUUIDs() const override { return known_; }
    void scheduleWrite(const Platform::Uuid &, CustomSymbolPackage) override {}
    void flushQueuedWrites() override {}
    void waitForPendingWrites() override {}
    // Nothing can be created without a library.
    Platform::Uuid makeNewDrawnSymbol(const std::string &preferredDisplayName,
                                      const std::optional<UnifiedSymbolAnnotation> &annotation,
                                      const std::string &svgData, bool hasConcreteSource,
                                      const std::optional<std::string> &systemSourceName) override;
    Platform::Uuid makeNewDerivedSymbol(const Platform::Uuid &base, const DerivedSymbolTreatmentKey &key) override;

private:
    std::unordered_set<Platform::Uuid> known_;
};

} // namespace Tessary
