/*
 * Finds free symbol names and keeps the compatibility handler callable.
 */
#include "Tessary/library/CustomSymbolManager.h"

#include <unordered_set>

namespace Tessary {

std::string CustomSymbolManager::uniqueName(const std::string &name)
{
    std::unordered_set<std::string> taken;
    for (const TskSymbolPtr &symbol : allSymbols())
        taken.insert(symbol->name());
    if (!taken.contains(name))
        return name;
    // With "Star" and "Star.2" taken, "Star" yields "Star.3".
    for (std::uint64_t suffix = 2;; ++suffix) {
        std::string candidate = name + "." + std::to_string(suffix);
        if (!taken.contains(candidate))
            return candidate;
    }
}

void CustomSymbolManager::setOnDrawnSymbolCompatibilityDidChange(CompatibilityDidChange handler)
{
    // An empty handler is ignored, so the stored one can be called without a check.
    if (handler)
        compatibilityDidChange_ = std::move(handler);
}

} // namespace Tessary
