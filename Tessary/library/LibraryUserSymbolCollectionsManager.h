// The user's collections kept in the library package: records and the
// top-level list go through the collection store, every change registers its
// reversal with the window's undo manager, and the first creation moves the
// collections that older versions kept in user defaults into the library.
#pragma once

#include "Tessary/library/SymbolCollectionManager.h"
#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "platform/app/UserDefaults.h"

#include <filesystem>
#include <memory>

namespace Tessary {

class LibraryUserSymbolCollectionsManager final
    : public UserSymbolCollectionsManager,
      public std::enable_shared_from_this<LibraryUserSymbolCollectionsManager> {
public:
    static constexpr const char *legacyCollectionsKey = "UserSymbolCollections";
    static constexpr const char *migratedKey = "HasMigratedUserSymbolCollectionsToLibrary";

    // Creates the collection store below the library (its LibraryError
    // passes through), then migrates and loads the top-level list. Undo steps are
    // registered once the manager is held by a shared_ptr.
    LibraryUserSymbolCollectionsManager(const std::filesystem::path &libraryURL, Platform::UserDefaults &userDefaults);

    void setRootCollectionIDs(std::vector<Platform::Uuid> ids) override;
    std::optional<UserSymbolCollection> collection(const Platform::Uuid &uuid) const override;
    bool readCollection(const Platform::Uuid &uuid,
                        const std::function<void(const UserSymbolCollection &)> &look) const override;
    // Reads the old record, registers writing it back as the undo step, then
    // writes the record (or deletes its file for none) and publishes uuid.
    void setCollection(const Platform::Uuid &uuid, std::optional<UserSymbolCollection> collection) override;
    void waitForPendingWrites() override;
    std::vector<Platform::Uuid> unsavedCollections() override { return newManager_->unsavedCollections(); }
    bool topLevelListUnsaved() override { return newManager_->foldersFileUnsaved(); }
    const DamagedItems &damagedItems() const override { return newManager_->damagedItems(); }

    SymbolCollectionManager &newManager() { return *newManager_; }

    // Moves the collections of older versions into the library once: records
    // that exist already and UUIDs already listed are left as they are.
    // Always loads the top-level list from the store at the end.
    void migrateLegacyCollections();

protected:
    Platform::Uuid availableUUID() override;

private:
    std::unique_ptr<SymbolCollectionManager> newManager_;
    Platform::UserDefaults &userDefaults_;
};

} // namespace Tessary
