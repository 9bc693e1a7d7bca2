// A navigation model over the committed fixture catalogue, as a window's
// model graph wires it: the font picker of the fixture's font pack, an
// in-memory library of collections and a fake custom symbol manager; for the
// browsers, which take a window's context, the same models in one.
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "Tessary/tests/support/AppTest.h"
#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/tests/support/FakeLibrary.h"
#include "Tessary/tests/support/StandInManagers.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class BrowserTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        defaults = std::make_unique<Platform::UserDefaults>();
    }

    void TearDown() override
    {
        context.reset();
        handOver.cancel();
        navigation.reset();
        fonts.reset();
        defaults.reset();
        AppTest::TearDown();
    }

    // Builds the models; the defaults may be set first.
    void build(const std::filesystem::path &manifest = AppTestSupport::fixtureResources() / "Fonts/manifest.json")
    {
        context.reset();
        fonts = std::make_shared<Tessary::FontPickerModel>(manifest, *defaults);
        navigation = std::make_shared<Tessary::NavigationModel>(fonts, collections, *defaults);
        navigation->setCustomSymbolManager(customSymbols);
        handOver = handSymbolsTo(*fonts, *navigation);
        fonts->reloadSymbolProvider();
    }

    // The models built above as a window's context holds them; made on the
    // first call, after build().
    Tessary::WindowContext &windowContext()
    {
        if (context)
            return *context;
        // The context's model graph hands the font picker's symbols over itself.
        handOver.cancel();
        Tessary::WindowModels::Makers makers = AppTestSupport::testMakers();
        makers.fontPickerModel = [this](const std::filesystem::path &, Platform::UserDefaults &) { return fonts; };
        makers.userSymbolCollectionsManager = [this](const std::filesystem::path &, Platform::UserDefaults &) {
            return std::shared_ptr<Tessary::UserSymbolCollectionsManager>(collections);
        };
        makers.customSymbolManager = [this](const std::filesystem::path &) {
            return std::shared_ptr<Tessary::CustomSymbolManager>(customSymbols);
        };
        makers.navigationModel = [this](std::shared_ptr<Tessary::FontPickerModel>,
                                        std::shared_ptr<Tessary::UserSymbolCollectionsManager>,
                                        Platform::UserDefaults &) { return navigation; };
        makers.rightSidebarModel = [this] { return sidebar; };
        makers.registerTreatments = [](Tessary::CustomSymbolManager &, const std::shared_ptr<const Tessary::ParsedFont> &) {};
        context = std::make_unique<Tessary::WindowContext>(
            std::make_unique<Tessary::WindowModels>(AppTestSupport::fixtureResources(), *defaults, makers), *defaults);
        return *context;
    }

    Tessary::TskSymbolPtr named(const std::string &name) const
    {
        for (const auto &[key, symbol] : navigation->symbolsByKey())
            if (symbol->name() == name)
                return symbol->composite();
        ADD_FAILURE() << "no symbol " << name;
        return nullptr;
    }

    Tessary::SymbolKey key(const std::string &name) const { return named(name)->symbolKey(); }

    std::vector<std::string> shownNames() const
    {
        std::vector<std::string> names;
        // A shown key without a symbol object shows as its code.
        for (std::size_t i = 0; i < navigation->filteredKeys().size(); ++i) {
            const auto symbol = navigation->symbol(static_cast<std::ptrdiff_t>(i));
            names.push_back(symbol ? symbol->name() : navigation->filteredKeys()[i].description());
        }
        return names;
    }

    std::vector<std::string> sortedShownNames() const
    {
        std::vector<std::string> names = shownNames();
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<Platform::UserDefaults> defaults;
    std::shared_ptr<Tessary::InMemoryUserSymbolCollectionsManager> collections =
        std::make_shared<Tessary::InMemoryUserSymbolCollectionsManager>();
    std::shared_ptr<AppTestSupport::FakeCustomSymbolManager> customSymbols =
        std::make_shared<AppTestSupport::FakeCustomSymbolManager>();
    std::shared_ptr<Tessary::FontPickerModel> fonts;
    std::shared_ptr<Tessary::NavigationModel> navigation;
    std::shared_ptr<Tessary::RightSidebarModel> sidebar = std::make_shared<Tessary::RightSidebarModel>();
    Platform::Cancellable handOver;
    std::unique_ptr<Tessary::WindowContext> context;
};
