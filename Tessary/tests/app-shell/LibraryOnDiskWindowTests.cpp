// The window shows every item of the library on disk, as other programs
// leave it: packages another program moves into "Custom Symbols", removes or
// renames while the window runs are shown, gone and renamed there without a
// restart (also after a burst of a thousand such changes), and a package or
// a collection whose file name spells its UUID in lower case (as many tools
// write UUIDs) is shown, and written, under that name.
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/library/LibraryUserSymbolCollectionsManager.h"
#include "Tessary/library/SymbolCollectionManager.h"
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/browserviews/KeyedCollectionView.h"
#include "Tessary/shell/SymbolBrowserViewController.h"
#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/shell/sidebar/CategoriesOutlineView.h"
#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"
#include "Tessary/shell/sidebar/SidebarArea.h"
#include "Tessary/tests/support/OutsideProgram.h"
#include "Tessary/tests/support/WindowAppTest.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::waitUntil;
namespace fs = std::filesystem;

std::string describe(const std::multiset<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += name + ", ";
    return text;
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class LibraryOnDiskWindowTest : public WindowAppTest {
protected:
    void TearDown() override
    {
        close();
        WindowAppTest::TearDown();
    }

    LibraryCustomSymbolManager &customSymbols() { return dynamic_cast<LibraryCustomSymbolManager &>(library()); }
    fs::path packages() { return customSymbols().customSymbolsURL(); }
    fs::path packageOf(const Platform::Uuid &uuid) { return packages() / (uuid.uuidString() + ".customsymbol"); }
    void save()
    {
        library().flushQueuedWrites();
        library().waitForPendingWrites();
    }

    // The names of the custom symbols the window shows.
    std::multiset<std::string> shownNames()
    {
        NavigationModel &navigation = harness->navigation();
        std::multiset<std::string> names;
        for (std::ptrdiff_t index = 0; index < static_cast<std::ptrdiff_t>(navigation.filteredKeys().size()); ++index)
            if (const TskSymbolPtr symbol = navigation.symbol(index))
                names.insert(symbol->name());
        return names;
    }
    // The names the packages on disk hold.
    std::multiset<std::string> namesOnDisk()
    {
        std::multiset<std::string> names;
        for (const auto &entry : fs::directory_iterator(packages()))
            if (entry.path().extension() == ".customsymbol" && entry.path().filename().string().front() != '.')
                names.insert(OutsideProgram::readRecord(entry.path())["displayName"].get<std::string>());
        return names;
    }
    // The cells of the grid.
    int gridCells()
    {
        return harness->window->browserContainer()->gridViewController()->collectionView()->model()->rowCount();
    }
    void showCustomSymbols()
    {
        harness->navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
        pumpEvents();
    }
    // What the window has taken in of what other programs did.
    bool followed() { return customSymbols().outsideChangesTaken(); }

    // A package made elsewhere, as another copy of the library would hold it.
    fs::path makePackageElsewhere(const Platform::Uuid &from, const std::string &name, const std::string &folderName)
    {
        const fs::path made = home() / "elsewhere" / folderName;
        fs::create_directories(made.parent_path());
        fs::copy(packageOf(from), made, fs::copy_options::recursive);
        OutsideProgram::editRecord(made, [&](nlohmann::json &record) { record["displayName"] = name; });
        return made;
    }

    // The titles of the sidebar's rows, at any depth.
    std::vector<std::string> sidebarTitles()
    {
        QAbstractItemModel *model = harness->window->area<SidebarArea>().sidebar().outlineView()->model();
        std::vector<std::string> titles;
        std::vector<QModelIndex> next{QModelIndex()};
        while (!next.empty()) {
            const QModelIndex parent = next.back();
            next.pop_back();
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                titles.push_back(model->data(index, Qt::DisplayRole).toString().toStdString());
                next.push_back(index);
            }
        }
        return titles;
    }
};

// The fault: five shown with seven on disk, until the next start.
TEST_F(LibraryOnDiskWindowTest, PackagesOtherProgramsMoveInRemoveAndRenameAreFollowedAtOnce)
{
    open();
    std::vector<std::shared_ptr<DrawnSymbol>> made;
    for (const char *name : {"anchor", "bell", "cloud", "drum", "easel"})
        made.push_back(makeDrawn(name));
    save();
    showCustomSymbols();
    ASSERT_EQ(shownNames(), (std::multiset<std::string>{"anchor", "bell", "cloud", "drum", "easel"}));

    const Platform::Uuid fresh = Platform::Uuid::random(), lower = Platform::Uuid::random();
    OutsideProgram::movePackageIn(makePackageElsewhere(made[0]->uuid(), "flag", "a"), packages(),
                                  fresh.uuidString() + ".customsymbol");
    // Named as Python's uuid4() writes UUIDs.
    OutsideProgram::movePackageIn(makePackageElsewhere(made[0]->uuid(), "gear", "b"), packages(),
                                  lowerCase(lower.uuidString()) + ".customsymbol");
    fs::remove_all(packageOf(made[1]->uuid()));
    OutsideProgram::editRecord(packageOf(made[2]->uuid()), [](nlohmann::json &record) { record["displayName"] = "comet"; });

    const std::multiset<std::string> expected{"anchor", "comet", "drum", "easel", "flag", "gear"};
    ASSERT_TRUE(waitUntil([&] { return followed() && shownNames() == expected; }))
        << "shown: " << describe(shownNames()) << " followed " << followed();
    pumpEvents();
    EXPECT_EQ(gridCells(), static_cast<int>(expected.size())) << "the grid shows them";
    EXPECT_EQ(namesOnDisk(), expected);
    EXPECT_EQ(made[2]->name(), "comet") << "the same symbol object, renamed";
    EXPECT_TRUE(library().damagedItems().empty());

    // A thousand changes at once, as a sync tool makes them: packages moved
    // in, some of them removed again right away, others renamed.
    std::vector<Platform::Uuid> burst;
    for (int change = 0; change < 1000; ++change) {
        if (change % 4 == 3) {
            fs::remove_all(packageOf(burst[burst.size() - 2]));
        } else if (change % 4 == 2) {
            OutsideProgram::editRecord(packageOf(burst.back()), [change](nlohmann::json &record) {
                record["displayName"] = "renamed " + std::to_string(change);
            });
        } else {
            burst.push_back(Platform::Uuid::random());
            OutsideProgram::movePackageIn(makePackageElsewhere(made[0]->uuid(), "burst " + std::to_string(change),
                                                               "burst" + std::to_string(change)),
                                          packages(), burst.back().uuidString() + ".customsymbol");
        }
    }
    const std::multiset<std::string> onDisk = namesOnDisk();
    ASSERT_EQ(onDisk.size(), 6u + 500u - 250u);
    ASSERT_TRUE(waitUntil([&] { return followed() && shownNames() == onDisk; }))
        << "shown: " << shownNames().size() << " of " << onDisk.size();
    pumpEvents();
    EXPECT_EQ(gridCells(), static_cast<int>(onDisk.size())) << "the grid shows them";
    EXPECT_EQ(library().knownUUIDs().size(), onDisk.size());
}

// A symbol listed at a start from the library's index has not read its
// package: another program's rename of its record is not heard of, yet the
// symbol takes the name its package holds as soon as the window reads it to
// show it.
TEST_F(LibraryOnDiskWindowTest, ASymbolListedButNotReadTakesItsRecordAsItIsWhenFirstShown)
{
    open();
    const Platform::Uuid uuid = makeDrawn("anchor")->uuid();
    makeDrawn("bell");
    close();
    open();
    harness->navigation().setSidebarSelection(SidebarSelection::allSystemSymbols());
    pumpEvents();
    const TskSymbolPtr listed = library().symbol(uuid);
    ASSERT_TRUE(listed);
    const auto *drawnSymbol = dynamic_cast<const DrawnSymbol *>(listed.get());
    ASSERT_TRUE(drawnSymbol && !drawnSymbol->isLoaded()) << "listed by its name only";
    OutsideProgram::editRecord(packageOf(uuid), [](nlohmann::json &record) { record["displayName"] = "buoy"; });
    showCustomSymbols();
    ASSERT_TRUE(waitUntil([&] { return listed->name() == "buoy"; })) << "still " << listed->name();
    EXPECT_EQ(shownNames(), (std::multiset<std::string>{"bell", "buoy"}));
}

// The fault: a package whose folder name holds its UUID in lower
// case vanished at every start, and a collection record named so was called
// missing, shown without a name, and the folders file rewritten.
TEST_F(LibraryOnDiskWindowTest, APackageAndACollectionNamedInLowerCaseAreShownAndWrittenUnderTheirNames)
{
    open();
    std::vector<Platform::Uuid> uuids;
    for (const char *name : {"anchor", "bell", "cloud", "drum"})
        uuids.push_back(makeDrawn(name)->uuid());
    UserSymbolCollectionsManager &collections = harness->window->context().collections();
    const Platform::Uuid collection = collections.makeCollection();
    ASSERT_TRUE(collections.modifyCollection(collection, [&](UserSymbolCollection &record) {
        record.displayName = "Favourites";
        record.symbolIDs.insert(TskSymbol::Identifier::customUUID(uuids[3]));
    }));
    const fs::path folder = packages().parent_path();
    close();

    // What a script does to the library.
    const std::string lowerPackage = lowerCase(uuids[3].uuidString()) + ".customsymbol";
    fs::rename(folder / "Custom Symbols" / (uuids[3].uuidString() + ".customsymbol"),
               folder / "Custom Symbols" / lowerPackage);
    const std::string lowerRecord = lowerCase(collection.uuidString()) + ".json";
    fs::rename(folder / "Collections" / (collection.uuidString() + ".json"), folder / "Collections" / lowerRecord);
    const std::string folders = OutsideProgram::readText(folder / "Collections" / "Folders.json");

    open();
    showCustomSymbols();
    EXPECT_EQ(shownNames(), (std::multiset<std::string>{"anchor", "bell", "cloud", "drum"}));
    const std::optional<UserSymbolCollection> read = harness->window->context().collections().collection(collection);
    ASSERT_TRUE(read) << "the record is read";
    EXPECT_EQ(read->displayName, "Favourites");
    const std::vector<std::string> titles = sidebarTitles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Favourites"), titles.end()) << "its row bears its name";
    EXPECT_EQ(std::find(titles.begin(), titles.end(), ""), titles.end()) << "no nameless row";
    library().whenTemplatesChecked([] {});
    pumpEvents();
    EXPECT_EQ(harness->window->area<CollectionsArea>().damagedItemsAlert(), nullptr) << "nothing is called missing";
    EXPECT_EQ(OutsideProgram::readText(folder / "Collections" / "Folders.json"), folders) << "left as it was";

    // The window's edits go to the files under their names.
    std::shared_ptr<DrawnSymbol> drum = drawn(uuids[3]);
    ASSERT_TRUE(drum);
    drum->setName("kettle");
    ASSERT_TRUE(harness->window->context().collections().modifyCollection(
        collection, [](UserSymbolCollection &record) { record.displayName = "Best"; }));
    save();
    dynamic_cast<LibraryUserSymbolCollectionsManager &>(harness->window->context().collections()).newManager().flushAndWait();
    EXPECT_EQ(OutsideProgram::readRecord(folder / "Custom Symbols" / lowerPackage)["displayName"], "kettle");
    EXPECT_FALSE(fs::exists(packageOf(uuids[3]))) << "no second package";
    EXPECT_NE(OutsideProgram::readText(folder / "Collections" / lowerRecord).find("\"Best\""), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "Collections" / (collection.uuidString() + ".json"))) << "no second record";
}

} // namespace
