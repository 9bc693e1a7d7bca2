// A main window over the fixture catalogue with an in-memory library of
// collections and fake custom symbols, and a collections manager whose
// records can be made unreadable (as a damaged record file would be).
#pragma once

#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"
#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/tests/support/FakeLibrary.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <QApplication>
#include <QMessageBox>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Collections in memory; a record marked unreadable reads as none, and every
// write is counted per UUID.
class TestCollections final : public Tessary::UserSymbolCollectionsManager {
public:
    // Returns a copy, so callers change the store only through setCollection(). The unreadable
    // mark is tested first and the record itself stays in the map: removing the mark makes it
    // readable again.
    std::optional<Tessary::UserSymbolCollection> collection(const Platform::Uuid &uuid) const override
    {
        if (unreadable.count(uuid))
            return std::nullopt;
        const auto found = records.find(uuid);
        return found == records.end() ? std::nullopt : std::optional(found->second);
    }
    void setCollection(const Platform::Uuid &uuid, std::optional<Tessary::UserSymbolCollection> record) override
    {
        // Counted before anything else, so removals count too, and so does an undo, which comes
        // back through this method. One write followed by its undo makes 2.
        ++writes[uuid];
        // The capture reads the old record now, before the map changes. For a new UUID that is
        // nullopt, so undoing the insertion erases the record. Without an undo manager the write
        // goes ahead and leaves no undo step.
        if (Platform::UndoManager *undo = undoManager())
            undo->registerUndo(self_, [uuid, old = collection(uuid)](TestCollections *&self) {
                self->setCollection(uuid, old);
            });
        // The order matters to listeners: this goes out while the old record is still in place,
        // and sendCollectionDidChange() only after the map holds the new state.
        objectWillChange().send();
        if (record)
            records.insert_or_assign(uuid, std::move(*record));
        else
            records.erase(uuid);
        sendCollectionDidChange(uuid);
    }
    void setRootCollectionIDs(std::vector<Platform::Uuid> ids) override
    {
        // The undo step is registered before the base class stores the new list, because
        // rootCollectionIDs() must still return the old one.
        if (Platform::UndoManager *undo = undoManager())
            undo->registerUndo(self_, [old = rootCollectionIDs()](TestCollections *&self) {
                self->setRootCollectionIDs(old);
            });
        UserSymbolCollectionsManager::setRootCollectionIDs(std::move(ids));
    }

    std::unordered_map<Platform::Uuid, Tessary::UserSymbolCollection> records;
    // Only collection() consults this set. Writes to a marked UUID still reach records.
    std::unordered_set<Platform::Uuid> unreadable;
    // Changes to the root list are not counted here. Reading with [] gives 0 for a UUID that was
    // never written.
    std::unordered_map<Platform::Uuid, int> writes;

private:
    // registerUndo() is given this shared pointer as its target, and the undo lambdas receive the
    // raw pointer stored inside it. That pointer is the object's own address, so the object must
    // stay where it was built.
    std::shared_ptr<TestCollections *> self_ = std::make_shared<TestCollections *>(this);
};

class CollectionsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Tessary::WindowModels::Makers makers = AppTestSupport::testMakers();
        // The makers must be replaced before the harness is built from them. They hand out the
        // fixture's own objects, so a test that changes collections changes what the window works
        // with.
        makers.userSymbolCollectionsManager = [this](const std::filesystem::path &, Platform::UserDefaults &) {
            return collections;
        };
        makers.customSymbolManager = [this](const std::filesystem::path &) { return customSymbols; };
        harness = std::make_unique<AppTestSupport::WindowHarness>(AppTestSupport::fixtureResources(), makers);
        AppTestSupport::pumpEvents();
    }

    void TearDown() override
    {
        // topLevelWidgets() returns a list by value, so closing a box does not alter the sequence
        // being walked. This runs while the window still exists.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget))
                box->close();
        // The window is destroyed before the base class tears down, rather than later with the
        // fixture's members.
        harness.reset();
        AppTest::TearDown();
    }

    Tessary::WindowController &window() { return *harness->window; }
    Tessary::CollectionsArea &libraryCommands() { return window().area<Tessary::CollectionsArea>(); }
    Tessary::NavigationModel &navigation() { return harness->navigation(); }
    Tessary::GlyphCategoriesViewController &sidebar() { return *window().categoriesSidebar(); }
    Platform::UndoManager &undo() { return window().undoManager(); }

    // A collection at the end of the parent's children (the top level for none).
    Platform::Uuid add(const std::string &name, const std::optional<Platform::Uuid> &parent = std::nullopt,
                       const std::vector<std::string> &symbols = {})
    {
        Tessary::UserSymbolCollection record(name);
        for (const std::string &symbol : symbols)
            record.symbolIDs.insert(Tessary::TskSymbol::Identifier::systemName(symbol));
        Tessary::IndexPath path;
        if (parent) {
            // The last element of the path is the position for the new record, one past the
            // existing children. A parent at {1} with two children gives {1, 2}; three root
            // collections and no parent give {3}. The parent must exist and be readable, since
            // both lookups are dereferenced directly.
            path = *collections->collectionIDPath(*parent);
            path.push_back(collections->collection(*parent)->childCollectionUUIDs.size());
        } else {
            path = {collections->rootCollectionIDs().size()};
        }
        // The whole undo history is cleared afterwards, so calling add() in the middle of a test
        // also discards the steps recorded before it.
        const auto uuid = collections->insertCollection(record, path);
        // Setting up is no step the user could undo.
        undo().removeAllActions();
        return *uuid;
    }

    std::string name(const Platform::Uuid &uuid) const
    {
        const auto record = collections->collection(uuid);
        return record ? record->displayName : "<none>";
    }

    std::vector<std::string> names(const std::vector<Platform::Uuid> &uuids) const
    {
        std::vector<std::string> result;
        for (const Platform::Uuid &uuid : uuids)
            result.push_back(name(uuid));
        return result;
    }

    std::vector<std::string> rootNames() const { return names(collections->rootCollectionIDs()); }
    std::vector<std::string> childNames(const Platform::Uuid &uuid) const
    {
        const auto record = collections->collection(uuid);
        return record ? names(record->childCollectionUUIDs) : std::vector<std::string>{"<none>"};
    }

    Tessary::TskSymbolPtr named(const std::string &symbolName)
    {
        // The map is keyed by something other than the plain name, so this is a linear search that
        // returns the composite of the first match. Finding none records a failure without
        // stopping the test, and the caller gets null.
        for (const auto &[key, symbol] : navigation().symbolsByKey())
            if (symbol->name() == symbolName)
                return symbol->composite();
        ADD_FAILURE() << "no symbol " << symbolName;
        return nullptr;
    }

    // The alerts open on the window.
    std::vector<QMessageBox *> alerts(const char *objectName)
    {
        // A closed box can remain a child of the window, so the search by object name is followed
        // by a visibility check.
        std::vector<QMessageBox *> found;
        for (QMessageBox *box : window().findChildren<QMessageBox *>(QString::fromLatin1(objectName)))
            if (box->isVisible())
                found.push_back(box);
        return found;
    }

    std::shared_ptr<TestCollections> collections = std::make_shared<TestCollections>();
    std::shared_ptr<AppTestSupport::FakeCustomSymbolManager> customSymbols =
        std::make_shared<AppTestSupport::FakeCustomSymbolManager>();
    // Declared last, so it would be destroyed before the two managers above even without the reset
    // in TearDown().
    std::unique_ptr<AppTestSupport::WindowHarness> harness;
};
