// Collections name the custom symbols they hold by UUID. A custom symbol that
// is deleted leaves every collection that held it, in the same undo step as
// its deletion (undo puts it back in them), and a start drops the names of
// custom symbols whose package is gone (deleted by another program, or by a
// run that ended before it could tidy its collections).
#pragma once

#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "Tessary/symbols/CustomSymbolManager.h"
#include "platform/app/Publisher.h"

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Tessary {

// Takes the custom symbols for which gone answers true out of every
// collection of the tree (the top level and everything nested in it, each
// once). Only records that change are written, through setCollection, so each
// change registers its reversal with the manager's undo manager; records that
// do not read are left alone. The collections changed.
std::vector<Platform::Uuid> dropCustomSymbolReferences(UserSymbolCollectionsManager &collections,
                                                       const std::function<bool(const Platform::Uuid &)> &gone);

// Keeps a window's collections free of the custom symbols that no longer
// exist: once when made, without an undo step, and then whenever custom
// symbols are deleted.
class CustomSymbolReferenceKeeper {
public:
    CustomSymbolReferenceKeeper(std::shared_ptr<CustomSymbolManager> customSymbols,
                                std::shared_ptr<UserSymbolCollectionsManager> collections);

private:
    void customSymbolsDidChange();

    std::weak_ptr<CustomSymbolManager> customSymbols_;
    std::weak_ptr<UserSymbolCollectionsManager> collections_;
    std::unordered_set<Platform::Uuid> known_;
    Platform::Cancellable subscription_;
};

} // namespace Tessary
