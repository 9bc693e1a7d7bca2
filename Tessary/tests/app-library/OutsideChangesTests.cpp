// The library's save of a symbol when another program changed or deleted
// its package before the library heard of it: the write finds the package
// changed and writes nothing over it; the package as it is now is taken into
// the symbol with the edit on top and written, or, deleted, is not brought
// back. The main loop does not turn between the other program's write and
// the save, so the library has not followed the change yet.
#include "LibraryFixture.h"

#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/DerivedSymbolTreatment.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/OutsideProgram.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace LibraryTest;
using namespace Tessary;

namespace {

class OutsideChangesTest : public LibraryFolder {
protected:
    void SetUp() override
    {
        manager = LibraryCustomSymbolManager::make(library(), LibraryCustomSymbolManager::symbolModelBuilders());
        notices = manager->outsideChanges().sink(
            [this](const CustomSymbolManager::OutsideChange &change) { told.push_back(change); });
        makeCar();
    }

    // A drawn symbol "car" with two groups of a layer each, saved; the library
    // names the groups "Group 2" (wheels) and "Group 1" (body).
    void makeCar()
    {
        const UnifiedSymbolAnnotation annotation = CustomSymbolFixture::twoGroupAnnotation();
        uuid = manager->makeNewDrawnSymbol("car", annotation, CustomSymbolFixture::ringAndDotTemplate(), true,
                                           std::nullopt);
        save();
        turnMainLoop();
        car = std::dynamic_pointer_cast<DrawnSymbol>(manager->symbol(uuid));
        ASSERT_TRUE(car);
        told.clear();
    }

    void save()
    {
        manager->flushQueuedWrites();
        manager->waitForPendingWrites();
    }
    fs::path package() const { return manager->customSymbolsURL() / (uuid.uuidString() + ".customsymbol"); }
    // The window's edit of a group's name, not saved yet.
    void renameGroup(const std::string &id, const std::string &name)
    {
        UnifiedSymbolAnnotation annotation = car->unifiedAnnotation();
        auto group = annotation.layerTree.group(id);
        group->name = name;
        annotation.layerTree.setGroup(id, group);
        car->setUnifiedAnnotation(annotation);
    }
    std::string groupOnDisk(int offset)
    {
        return OutsideProgram::readRecord(package())["annotations"]["unifiedTree"]["layerTree"].at(offset).value(
            "displayName", "(none)");
    }

    std::shared_ptr<LibraryCustomSymbolManager> manager;
    Platform::Uuid uuid;
    std::shared_ptr<DrawnSymbol> car;
    std::vector<CustomSymbolManager::OutsideChange> told;
    Platform::Cancellable notices;
};

TEST_F(OutsideChangesTest, ASaveThatFindsThePackageChangedWritesTheEditOnTopOfTheChange)
{
    // The library named the groups "Group 2" (wheels) and "Group 1" (body).
    const struct {
        const char *what;
        std::string windowGroup, windowName; // the group the window renames, and to what
        std::string wheels, body;            // on disk at the end
        std::vector<std::string> bothChanged;
    } cases[] = {
        {"another group renamed outside", "body", "Chassis", "Axles", "Chassis", {}},
        {"the same group renamed outside", "wheels", "Tyres", "Tyres", "Group 1",
         {"the name of the group “Tyres” (the other program's: “Axles”)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeCar();
        const std::string knownAs = car->name(); // "car", "car.2", ...
        renameGroup(c.windowGroup, c.windowName);
        OutsideProgram::editRecord(package(), [](nlohmann::json &record) {
            record["displayName"] = "roadster";
            (*OutsideProgram::groupNamed(record, "Group 2"))["displayName"] = "Axles";
        });
        const std::string theirs = readText(package() / "CustomSymbol.json");
        save();
        EXPECT_EQ(readText(package() / "CustomSymbol.json"), theirs) << "the save wrote nothing over it";
        EXPECT_EQ(manager->unsavedSymbols(), std::vector<Platform::Uuid>{uuid}) << "the edit is not lost";

        turnMainLoop();
        save();
        EXPECT_EQ(OutsideProgram::readRecord(package())["displayName"], "roadster");
        EXPECT_EQ(groupOnDisk(0), c.wheels);
        EXPECT_EQ(groupOnDisk(1), c.body);
        EXPECT_EQ(car->name(), "roadster") << "taken into the same symbol";
        EXPECT_EQ(car, manager->symbol(uuid));
        EXPECT_TRUE(manager->unsavedSymbols().empty());
        if (c.bothChanged.empty()) {
            EXPECT_TRUE(told.empty());
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told.front().symbolName, knownAs) << "named as the window showed it";
            EXPECT_EQ(told.front().bothChanged, c.bothChanged);
        }
    }
}

// A derived symbol keeps its identity too: the other program moved its
// component, the window changed its colour; both are saved, and the symbol
// shows the other program's placement.
TEST_F(OutsideChangesTest, ADerivedSymbolTakesThePlacementChangedOutsideBesideTheWindowsColour)
{
    manager->derivedSymbolTreatments()["slash"] = std::make_shared<SlashTreatment>();
    const Platform::Uuid derivedUUID = manager->makeNewDerivedSymbol(uuid, "slash");
    save();
    turnMainLoop();
    const auto derived = std::dynamic_pointer_cast<DerivedSymbol>(manager->symbol(derivedUUID));
    ASSERT_TRUE(derived);
    const fs::path record = manager->customSymbolsURL() / (derivedUUID.uuidString() + ".customsymbol") / "DerivedSymbol.json";

    derived->setMulticolorColorName(TessaryShared::ColorName("systemRedColor"));
    nlohmann::json moved = nlohmann::json::parse(readText(record));
    moved["adjustments"]["regularPositioning"]["xOffset"] = 0.125;
    OutsideProgram::replaceFile(record, moved.dump());
    save();
    turnMainLoop();
    save();

    const nlohmann::json stored = nlohmann::json::parse(readText(record));
    EXPECT_EQ(stored["adjustments"]["regularPositioning"]["xOffset"], 0.125);
    EXPECT_EQ(stored["adjustments"]["multicolorColor"], "systemRedColor");
    EXPECT_EQ(manager->symbol(derivedUUID), derived) << "the same object";
    EXPECT_EQ(derived->regularPositioning().xOffset, 0.125);
    EXPECT_TRUE(told.empty());
}

TEST_F(OutsideChangesTest, ASaveThatFindsThePackageDeletedDoesNotBringItBack)
{
    renameGroup("body", "Chassis");
    fs::remove_all(package());
    save();
    EXPECT_FALSE(fs::exists(package()));
    turnMainLoop();
    save();
    EXPECT_FALSE(fs::exists(package())) << "not brought back";
    EXPECT_FALSE(manager->knownUUIDs().contains(uuid));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told.front().deleted);
    EXPECT_EQ(told.front().symbolName, "car");
    EXPECT_TRUE(manager->unsavedSymbols().empty());
}

} // namespace
