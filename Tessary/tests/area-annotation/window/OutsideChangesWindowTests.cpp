// Another program changes the record of the drawn symbol selected in the
// window, as careful programs and sync tools do (a temporary written beside
// "CustomSymbol.json" and renamed over it), or deletes its package. The
// window shows the change in the symbol and its layer list, and its own
// edits of the symbol build on it: nothing the other program wrote is
// written over without a word, and nothing it deleted is brought back.
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/tests/support/OutsideProgram.h"
#include "Tessary/tests/support/WindowAppTest.h"
#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/editor/AnnotationOutlineViewController.h"

#include <QLineEdit>
#include <QTest>

#include <filesystem>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::waitUntil;
namespace fs = std::filesystem;

class OutsideChangesWindowTest : public WindowAppTest {
protected:
    // A drawn symbol "car" with two groups of one layer each, selected, its
    // package on disk. The library names the groups "Group 2" (wheels) and
    // "Group 1" (body).
    void SetUp() override
    {
        WindowAppTest::SetUp();
        open();
        const UnifiedSymbolAnnotation annotation = CustomSymbolFixture::twoGroupAnnotation();
        const Platform::Uuid uuid = library().makeNewDrawnSymbol(
            "car", annotation, CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt);
        car = drawn(uuid);
        ASSERT_TRUE(car);
        package = dynamic_cast<LibraryCustomSymbolManager &>(library()).customSymbolsURL() /
                  (uuid.uuidString() + ".customsymbol");
        selectCustomSymbol(car);
        ASSERT_NE(groupName("wheels"), nullptr) << "the layer list shows the groups";
        save();
        ASSERT_EQ(groupOnDisk("wheels"), "Group 2");
        harness->window->context().undoManager().removeAllActions();
    }

    void TearDown() override
    {
        close();
        WindowAppTest::TearDown();
    }

    void save()
    {
        library().flushQueuedWrites();
        library().waitForPendingWrites();
    }
    // What the window has taken in of what the other program did.
    bool followed() { return dynamic_cast<LibraryCustomSymbolManager &>(library()).outsideChangesTaken(); }

    // The name field of a group's row in the layer list.
    QLineEdit *groupName(const std::string &id)
    {
        auto *pane = dynamic_cast<AnnotationPane *>(harness->window->area<InspectorArea>().sidebar().lowerPane());
        if (!pane || !pane->list())
            return nullptr;
        TessaryShared::AnnotationOutlineViewController &outline = *pane->list()->outline();
        QTreeWidgetItem *item = outline.itemFor(id);
        auto *row = item ? dynamic_cast<TessaryShared::GroupRow *>(outline.rowFor(item)) : nullptr;
        return row ? row->nameField() : nullptr;
    }
    // The user renames a group in its row: a click into the name, all of it
    // selected, the new name typed and Return.
    void renameGroup(const std::string &id, const QString &name)
    {
        QLineEdit *field = groupName(id);
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    }

    std::string groupOf(const DrawnSymbol &symbol, const std::string &id)
    {
        const auto group = symbol.unifiedAnnotation().layerTree.group(id);
        return group ? group->name : "(none)";
    }
    // The name the record on disk gives the group the library named so
    // when the symbol was made.
    std::string groupOnDisk(const std::string &id)
    {
        const nlohmann::json record = OutsideProgram::readRecord(package);
        // The groups in the window's order: wheels first.
        const nlohmann::json &nodes = record["annotations"]["unifiedTree"]["layerTree"];
        return nodes.at(id == "wheels" ? 0 : 1).value("displayName", "(none)");
    }
    // The other program's edit: the symbol and its wheels group renamed.
    static void renameOutside(nlohmann::json &record)
    {
        record["displayName"] = "Roadster";
        nlohmann::json *wheels = OutsideProgram::groupNamed(record, "Group 2");
        ASSERT_NE(wheels, nullptr);
        (*wheels)["displayName"] = "Axles";
    }

    CollectionsArea &collectionsArea() { return harness->window->area<CollectionsArea>(); }

    std::shared_ptr<DrawnSymbol> car;
    fs::path package;
};

// The fault: the window showed the old record and its next edit of
// another group wrote it back whole.
TEST_F(OutsideChangesWindowTest, AnOutsideRenameIsShownAndTheWindowsNextEditBuildsOnIt)
{
    OutsideProgram::editRecord(package, renameOutside);
    ASSERT_TRUE(waitUntil([&] { return car->name() == "Roadster" && followed(); })) << "the window follows the record";
    EXPECT_EQ(groupOf(*car, "wheels"), "Axles") << "the same symbol object, its layers keeping their identifiers";
    ASSERT_TRUE(waitUntil([&] { return groupName("wheels") && groupName("wheels")->text() == "Axles"; }))
        << "the layer list shows the other program's name";
    EXPECT_EQ(harness->navigation().selectedSymbol(), car) << "still selected";

    renameGroup("body", "Chassis");
    pumpEvents();
    EXPECT_EQ(groupOf(*car, "body"), "Chassis");
    save();
    const nlohmann::json record = OutsideProgram::readRecord(package);
    EXPECT_EQ(record["displayName"], "Roadster") << "the other program's rename is kept";
    EXPECT_EQ(groupOnDisk("wheels"), "Axles") << "and its group rename";
    EXPECT_EQ(groupOnDisk("body"), "Chassis") << "beside the window's edit";
    EXPECT_EQ(collectionsArea().outsideChangesAlert(), nullptr) << "nothing was changed by both";
}

// The window's edit is not saved yet when the other program writes: both
// changes meet in the record, and where both renamed the same group the
// window's name is kept and the user is told, naming the other one.
TEST_F(OutsideChangesWindowTest, WhereBothRenamedTheSameGroupTheWindowsNameIsKeptAndTheUserIsTold)
{
    const std::string before = OutsideProgram::readText(package / "CustomSymbol.json");
    renameGroup("wheels", "Tyres");
    renameGroup("body", "Chassis");
    ASSERT_EQ(groupOf(*car, "wheels"), "Tyres") << "taken by the symbol, its save waiting";
    // The other program started from the record as it was before the window's edits.
    nlohmann::json record = nlohmann::json::parse(before);
    renameOutside(record);
    OutsideProgram::replaceFile(package / "CustomSymbol.json", record.dump());

    ASSERT_TRUE(waitUntil([&] { return collectionsArea().outsideChangesAlert() != nullptr; }));
    QMessageBox *alert = collectionsArea().outsideChangesAlert();
    EXPECT_EQ(alert->text().toStdString(), "Another program changed “car” while you changed it.")
        << "named as the user knew it";
    const std::string told = alert->informativeText().toStdString();
    EXPECT_NE(told.find("the name of the group “Tyres” (the other program's: “Axles”)"), std::string::npos) << told;
    EXPECT_NE(told.find("your change is kept"), std::string::npos) << told;
    EXPECT_EQ(told.find("Chassis"), std::string::npos) << "only the group both renamed is named: " << told;

    EXPECT_EQ(car->name(), "Roadster") << "what only the other program changed is taken in";
    EXPECT_EQ(groupOf(*car, "wheels"), "Tyres");
    EXPECT_EQ(groupOf(*car, "body"), "Chassis");
    save();
    ASSERT_TRUE(waitUntil([&] { return followed(); }));
    EXPECT_EQ(OutsideProgram::readRecord(package)["displayName"], "Roadster");
    EXPECT_EQ(groupOnDisk("wheels"), "Tyres");
    EXPECT_EQ(groupOnDisk("body"), "Chassis");
    EXPECT_FALSE(harness->window->context().undoManager().canUndo())
        << "an undo would put back a record that no longer is";
}

// A package deleted outside while its symbol is selected: an edit the
// window had not saved yet is dropped with a word, and the symbol leaves
// the window; an edit of the symbol's object after that writes nothing.
TEST_F(OutsideChangesWindowTest, APackageDeletedOutsideIsNotBroughtBackByTheWindowsEdits)
{
    const Platform::Uuid uuid = car->uuid();
    renameGroup("body", "Chassis");
    fs::remove_all(package);

    ASSERT_TRUE(waitUntil([&] { return collectionsArea().outsideChangesAlert() != nullptr; }));
    EXPECT_EQ(collectionsArea().outsideChangesAlert()->text().toStdString(),
              "Another program deleted “car” while you changed it.");
    EXPECT_FALSE(library().knownUUIDs().contains(uuid));
    ASSERT_TRUE(waitUntil([&] { return harness->navigation().selectedSymbol() == nullptr; }))
        << "no longer shown, nor selected";
    save();
    EXPECT_FALSE(fs::exists(package));

    car->setName("ghost");
    car->setHasConcreteSource(false);
    save();
    EXPECT_FALSE(fs::exists(package)) << "the object's edits are not saved";
    EXPECT_TRUE(library().unsavedSymbols().empty());
}

// Without an edit of the window, a deletion outside only takes the symbol away.
TEST_F(OutsideChangesWindowTest, APackageDeletedOutsideLeavesTheWindowWithoutAWord)
{
    fs::remove_all(package);
    ASSERT_TRUE(waitUntil([&] { return !library().knownUUIDs().contains(car->uuid()) && followed(); }));
    pumpEvents();
    EXPECT_EQ(collectionsArea().outsideChangesAlert(), nullptr);
    EXPECT_EQ(harness->navigation().selectedSymbol(), nullptr);
    save();
    EXPECT_FALSE(fs::exists(package));
}

} // namespace
