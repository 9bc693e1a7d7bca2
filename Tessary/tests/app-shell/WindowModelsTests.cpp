// The window's model graph: built in order from the fixture font pack, the
// library package made on first use, failures that stop the window before
// anything is written, and the lookup of a symbol by name.
#include "Tessary/tests/support/WindowHarness.h"

#include <fstream>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;
using AppTestSupport::fixtureResources;
using AppTestSupport::testMakers;

// Each test builds a whole WindowModels from the fixture resources, a UserDefaults and a set of
// makers, then checks what construction did: the order the parts were made in, what appeared on
// disk and what was thrown. The fixture owns the defaults and passes them by reference, so models
// are locals of a test and are gone before TearDown frees the defaults. One test wraps the makers
// to record their calls; the others use the harness's makers unchanged.
class WindowModelsTest : public AppTest {
protected:
    void SetUp() override
    {
        // The base set-up comes before the defaults are made, and TearDown runs the opposite way,
        // so the defaults live only inside what the base class prepares.
        AppTest::SetUp();
        defaults = std::make_unique<Platform::UserDefaults>();
    }
    void TearDown() override
    {
        defaults.reset();
        AppTest::TearDown();
    }

    // Only computes the path and creates nothing, so a test can ask whether the package exists
    // before any models are made.
    fs::path library() const { return dataHome() / "com.orthane.Tessary/Tessary Library.tessarylibrary"; }

    std::unique_ptr<Platform::UserDefaults> defaults;
};

TEST_F(WindowModelsTest, TheGraphIsBuiltInOrder)
{
    std::vector<std::string> order;
    const ParsedFont *registeredFrom = nullptr;
    WindowModels::Makers makers = testMakers();
    // A second, untouched set: a replaced maker that called through `makers` would call itself
    // without end.
    const WindowModels::Makers real = testMakers();
    makers.fontPickerModel = [&](const fs::path &manifest, Platform::UserDefaults &d) {
        order.push_back("fonts");
        EXPECT_EQ(manifest, fixtureResources() / "Fonts" / "manifest.json");
        return real.fontPickerModel(manifest, d);
    };
    makers.userSymbolCollectionsManager = [&](const fs::path &url, Platform::UserDefaults &d) {
        order.push_back("collections");
        EXPECT_EQ(url, library());
        return real.userSymbolCollectionsManager(url, d);
    };
    makers.customSymbolManager = [&](const fs::path &url) {
        order.push_back("custom symbols");
        return real.customSymbolManager(url);
    };
    // The one maker that does not call through: it notes which font it was given and registers
    // nothing.
    makers.registerTreatments = [&](CustomSymbolManager &manager, const std::shared_ptr<const ParsedFont> &font) {
        order.push_back("treatments");
        EXPECT_NE(manager.templateFontGroup(), nullptr) << "the font group comes first";
        registeredFrom = font.get();
    };
    makers.navigationModel = [&](auto fonts, auto collections, Platform::UserDefaults &d) {
        order.push_back("navigation");
        // Zero here and one after construction together pin the moment the picker's choices are
        // connected: after the navigation model is made.
        EXPECT_EQ(fonts->symbolProviders().subscriberCount(), 0u) << "nothing is handed over before";
        return real.navigationModel(std::move(fonts), std::move(collections), d);
    };
    makers.rightSidebarModel = [&] {
        order.push_back("inspector");
        return real.rightSidebarModel();
    };

    const WindowModels models(fixtureResources(), *defaults, makers);
    // The custom symbols first: their index is read on a thread while the rest is made.
    EXPECT_EQ(order, (std::vector<std::string>{"custom symbols", "fonts", "collections", "treatments", "navigation",
                                               "inspector"}));
    // These compare addresses, not contents, so a second parse of the same font would fail even
    // with equal data.
    EXPECT_EQ(registeredFrom, models.fontPickerModel->fallback()->innerLoad()->parsedFont.get());
    EXPECT_EQ(models.catalogue.get(), registeredFrom) << "the catalogue is opened once, by the graph";
    EXPECT_EQ(models.navigationModel->customSymbolManager(), models.customSymbolManager);
    EXPECT_EQ(models.fontPickerModel->symbolProviders().subscriberCount(), 1u) << "the picker's choices are handed over";
    EXPECT_EQ(models.navigationModel->systemSymbolProvider(), models.fontPickerModel->fallback()->innerLoad()->parsedFont);
    EXPECT_FALSE(models.navigationModel->filteredKeys().empty());
}

TEST_F(WindowModelsTest, TheLibraryPackageIsMadeOnceWithItsFolders)
{
    ASSERT_FALSE(fs::exists(library()));
    WindowModels first(fixtureResources(), *defaults, testMakers());
    EXPECT_TRUE(fs::is_directory(library()));
    // A folder's write time changes when an entry directly inside it is added or removed, so an
    // equal time shows that the second graph created nothing at the top of the package.
    const auto made = fs::last_write_time(library());
    WindowModels second(fixtureResources(), *defaults, testMakers());
    EXPECT_EQ(fs::last_write_time(library()), made);
    // Only the stores' own folders.
    for (const auto &entry : fs::directory_iterator(library()))
        EXPECT_TRUE(entry.path().filename() == "Collections" || entry.path().filename() == "Custom Symbols")
            << entry.path();
}

TEST_F(WindowModelsTest, WhatStopsTheWindowIsFoundBeforeAnythingIsWritten)
{
    // No font pack.
    try {
        WindowModels models(home() / "Empty Resources", *defaults, testMakers());
        FAIL() << "a window without a font pack";
    } catch (const WindowModels::Error &error) {
        EXPECT_NE(std::string(error.what()).find("manifest.json"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(library()));

    // A data folder the library cannot be made in.
    fs::remove_all(dataHome());
    // The temporary stream closes at the end of the statement, leaving a regular file at the data
    // folder's path, and no folder can be created below a file.
    std::ofstream(dataHome()) << "a file where the folder should be";
    EXPECT_THROW(WindowModels(fixtureResources(), *defaults, testMakers()), WindowModels::Error);

    // Flushing first forces out any value that the two failed constructions might have set;
    // without it a missing file would prove nothing.
    defaults->flush();
    EXPECT_FALSE(fs::exists(defaults->filePath())) << "nothing was stored";
}

TEST_F(WindowModelsTest, ASymbolIsFoundByItsExactName)
{
    const WindowModels models(fixtureResources(), *defaults, testMakers());
    const TskSymbolPtr badge = WindowModels::symbol("badge.plus", *models.navigationModel);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge, badge->composite()) << "the composite form";
    // Both forms belong to one symbol but have different keys, so the lookup has to settle on one
    // of them.
    EXPECT_NE(badge->symbolKey(), badge->nonComposite()->symbolKey());
    EXPECT_EQ(WindowModels::symbol("Badge.plus", *models.navigationModel), nullptr);
    EXPECT_EQ(WindowModels::symbol("no.such", *models.navigationModel), nullptr);
}

} // namespace
