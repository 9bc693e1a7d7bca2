// One area of the main window without the window's frame: a window context
// on the fixture catalogue, inside an AppTest's temporary home, and a
// stand-in frame whose slots keep what the areas fill them with. An area's
// test program links that area alone.
#pragma once

#include "Tessary/tests/support/AppTest.h"
#include "Tessary/tests/support/StandInManagers.h"
#include "Tessary/window/WindowContext.h"
#include "TessaryShared/catalogue/LibraryPackage.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace AppTestSupport {

// The application's makers, with the library package found anew for each
// test's home (the application computes it once per process).
inline Tessary::WindowModels::Makers testMakers()
{
    Tessary::WindowModels::Makers makers = Tessary::WindowModels::defaultMakers();
    makers.libraryURL = [] { return Tessary::WindowModels::makeLibraryPackage(TessaryShared::libraryPackagePath()); };
    return makers;
}

class TestFrame final : public Tessary::WindowFrame {
public:
    QWidget &window() override { return window_; }
    void fillSlot(Tessary::WindowSlot slot, QWidget *content) override
    {
        delete slots_[slot];
        content->setParent(&window_);
        slots_[slot] = content;
    }
    bool isSlotShown(Tessary::WindowSlot slot) const override { return !hidden_.contains(slot); }
    void showSlot(Tessary::WindowSlot slot, bool shown) override
    {
        if (shown)
            hidden_.erase(slot);
        else
            hidden_.insert(slot);
    }
    // What the slot was filled with; null for nothing.
    QWidget *content(Tessary::WindowSlot slot) const
    {
        const auto found = slots_.find(slot);
        return found == slots_.end() ? nullptr : found->second.data();
    }

private:
    QWidget window_;
    std::map<Tessary::WindowSlot, QPointer<QWidget>> slots_;
    std::set<Tessary::WindowSlot> hidden_;
};

struct AreaHarness {
    explicit AreaHarness(const Tessary::WindowModels::Makers &makers = testMakers())
        : defaults(std::make_unique<Platform::UserDefaults>()),
          context(std::make_unique<Tessary::WindowContext>(
              std::make_unique<Tessary::WindowModels>(fixtureResources(), *defaults, makers), *defaults))
    {
        context->setFrame(&frame);
    }

    Tessary::NavigationModel &navigation() { return context->navigationModel(); }
    // The first shown-or-known symbol of that name.
    Tessary::TskSymbolPtr named(const std::string &name) { return Tessary::WindowModels::symbol(name, navigation()); }

    std::unique_ptr<Platform::UserDefaults> defaults;
    TestFrame frame;
    std::unique_ptr<Tessary::WindowContext> context;
};

// The makers of a window whose collections are kept in memory and whose
// custom symbols, when a library is given, are that library's.
inline Tessary::WindowModels::Makers inMemoryMakers(std::shared_ptr<Tessary::CustomSymbolManager> library = nullptr)
{
    Tessary::WindowModels::Makers makers = testMakers();
    if (library)
        makers.customSymbolManager = [library](const std::filesystem::path &) { return library; };
    makers.userSymbolCollectionsManager = [](const std::filesystem::path &, Platform::UserDefaults &) {
        return std::make_shared<Tessary::InMemoryUserSymbolCollectionsManager>();
    };
    return makers;
}

// A test of one area: the harness, then the area made in it.
template <class Area>
class AreaTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        beforeArea();
        harness.emplace(makers());
        area.emplace(*harness->context);
        pumpEvents();
    }
    void TearDown() override
    {
        area.reset();
        harness.reset();
        AppTest::TearDown();
    }
    // What the test sets up before the window's models are made.
    virtual void beforeArea() {}
    virtual Tessary::WindowModels::Makers makers() { return testMakers(); }

    std::optional<AreaHarness> harness;
    std::optional<Area> area;
};

} // namespace AppTestSupport
