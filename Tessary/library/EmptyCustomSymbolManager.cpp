/*
 * Refuses both ways of creating a symbol by throwing CreationError.
 */
#include "Tessary/library/EmptyCustomSymbolManager.h"

namespace Tessary {

Platform::Uuid EmptyCustomSymbolManager::makeNewDrawnSymbol(const std::string &, const std::optional<UnifiedSymbolAnnotation> &,
                                                            const std::string &, bool, const std::optional<std::string> &)
{
    throw CreationError("There is no library to keep the symbol in.");
}

Platform::Uuid EmptyCustomSymbolManager::makeNewDerivedSymbol(const Platform::Uuid &base, const DerivedSymbolTreatmentKey &key)
{
    // Runs first, so an error it throws about the request itself reaches the caller instead of the
    // general refusal below.
    checkDerivedSymbolRequest(base, key);
    throw CreationError("There is no library to keep the symbol in.");
}

} // namespace Tessary
