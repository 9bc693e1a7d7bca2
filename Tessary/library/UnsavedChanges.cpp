/*
 * Lists by name what the two managers report as unsaved, and saves by flushing and waiting before
 * it takes that same list again.
 */
#include "Tessary/library/UnsavedChanges.h"

namespace Tessary {

UnsavedLibraryChanges unsavedLibraryChanges(CustomSymbolManager &symbols, UserSymbolCollectionsManager &collections)
{
    UnsavedLibraryChanges unsaved;
    for (const Platform::Uuid &uuid : symbols.unsavedSymbols()) {
        const TskSymbolPtr symbol = symbols.symbol(uuid);
        // A symbol that cannot be looked up is still listed, under its identifier, so that empty()
        // and count() do not miss it.
        unsaved.symbols.push_back(symbol ? symbol->name() : uuid.uuidString());
    }
    for (const Platform::Uuid &uuid : collections.unsavedCollections()) {
        const std::optional<UserSymbolCollection> collection = collections.collection(uuid);
        unsaved.collections.push_back(collection ? collection->displayName : uuid.uuidString());
    }
    unsaved.topLevelList = collections.topLevelListUnsaved();
    return unsaved;
}

UnsavedLibraryChanges saveLibrary(CustomSymbolManager &symbols, UserSymbolCollectionsManager &collections)
{
    symbols.flushQueuedWrites();
    symbols.waitForPendingWrites();
    collections.waitForPendingWrites();
    // Asked only after both waits, so writes they have seen through are not reported.
    return unsavedLibraryChanges(symbols, collections);
}

} // namespace Tessary
