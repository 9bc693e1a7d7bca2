// What of the user's library is not on disk yet, by name: the window tells
// it when a save fails and asks about it before quitting (retry, quit anyway
// or cancel).
#pragma once

#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "Tessary/symbols/CustomSymbolManager.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Tessary {

struct UnsavedLibraryChanges {
    // The names of the custom symbols and of the collections whose newest
    // state is not saved.
    std::vector<std::string> symbols;
    std::vector<std::string> collections;
    // The list of top-level collections (their order, new ones among them).
    bool topLevelList = false;

    bool empty() const { return symbols.empty() && collections.empty() && !topLevelList; }
    // Symbols and collections; the list counts as one.
    std::size_t count() const { return symbols.size() + collections.size() + (topLevelList ? 1 : 0); }
};

// What is not saved at this moment (waiting for the write delay, being
// written, or refused by the disk).
UnsavedLibraryChanges unsavedLibraryChanges(CustomSymbolManager &symbols, UserSymbolCollectionsManager &collections);

// Writes every change now, tries again what the disk refused, waits for the
// disk, and answers what is still not saved.
UnsavedLibraryChanges saveLibrary(CustomSymbolManager &symbols, UserSymbolCollectionsManager &collections);

} // namespace Tessary
