// A main window over the fixture catalogue with an in-memory library of
// collections (TestCollections.h) and fake custom symbols.
#pragma once

#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"
#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/tests/support/FakeLibrary.h"
#include "Tessary/tests/support/TestCollections.h"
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

// Runs a main window on a collection library and custom symbols that the test holds as well, so a
// test can change the library directly and watch the window, or act in the window and read the
// library back. SetUp passes both objects in through the makers; add() then seeds collections and
// needs the window already built, because it clears that window's undo history.
class CollectionsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Tessary::WindowModels::Makers makers = AppTestSupport::testMakers();
        // The makers must be replaced before the harness is built from them. Each returns the
        // fixture's own object and ignores the path it is given.
        makers.userSymbolCollectionsManager = [this](const std::filesystem::path &, Platform::UserDefaults &) {
            return collections;
        };
        makers.customSymbolManager = [this](const std::filesystem::path &) { return customSymbols; };
        harness = std::make_unique<AppTestSupport::WindowHarness>(AppTestSupport::fixtureResources(), makers);
        AppTestSupport::pumpEvents();
    }

    void TearDown() override
    {
        // Message boxes a test left open are closed while their window still exists.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget))
                box->close();
        // The window goes before the base class restores the environment and removes the temporary
        // home.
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
            // The parent must already be in the library, as both lookups are dereferenced. The
            // child count is the index just past the last child: a parent at {1} with two children
            // gives {1, 2}, and three root collections give {3}.
            path = *collections->collectionIDPath(*parent);
            path.push_back(collections->collection(*parent)->childCollectionUUIDs.size());
        } else {
            path = {collections->rootCollectionIDs().size()};
        }
        // Clearing the history below drops every earlier step as well, so a call in the middle of
        // a test leaves nothing before it to undo.
        const auto uuid = collections->insertCollection(record, path);
        // Setting up is no step the user could undo.
        undo().removeAllActions();
        return *uuid;
    }

    std::string name(const Platform::Uuid &uuid) const
    {
        // An unknown id yields a readable marker, so a failed comparison shows it instead of
        // crashing.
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
        // A missing collection gives a list holding the marker, which keeps it distinct from an
        // existing one without children, whose list is empty.
        const auto record = collections->collection(uuid);
        return record ? names(record->childCollectionUUIDs) : std::vector<std::string>{"<none>"};
    }

    Tessary::TskSymbolPtr named(const std::string &symbolName)
    {
        // Returns the composite() of the first match, not the entry stored in the map.
        for (const auto &[key, symbol] : navigation().symbolsByKey())
            if (symbol->name() == symbolName)
                return symbol->composite();
        // Marks the test as failed but does not stop it, so the caller still receives the null.
        ADD_FAILURE() << "no symbol " << symbolName;
        return nullptr;
    }

    // The alerts open on the window.
    std::vector<QMessageBox *> alerts(const char *objectName)
    {
        std::vector<QMessageBox *> found;
        // The search covers all descendants of the window; the visibility check leaves out boxes
        // that are closed but not yet deleted.
        for (QMessageBox *box : window().findChildren<QMessageBox *>(QString::fromLatin1(objectName)))
            if (box->isVisible())
                found.push_back(box);
        return found;
    }

    // Declared before the harness and so destroyed after it. GoogleTest constructs a new fixture
    // for each test, so no collections carry over.
    std::shared_ptr<TestCollections> collections = std::make_shared<TestCollections>();
    std::shared_ptr<AppTestSupport::FakeCustomSymbolManager> customSymbols =
        std::make_shared<AppTestSupport::FakeCustomSymbolManager>();
    std::unique_ptr<AppTestSupport::WindowHarness> harness;
};
