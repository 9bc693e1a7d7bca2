// A test of the whole window and its library, opened and closed as a user
// starts and quits the program, with the drawn symbols the test makes in it.
#pragma once

#include "Tessary/symbols/CustomSymbolManager.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/AppTest.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <memory>
#include <optional>
#include <string>

class WindowAppTest : public AppTest {
protected:
    void open()
    {
        harness.emplace();
        harness->show();
    }
    // Closes the window and its library, as quitting does.
    void close()
    {
        AppTestSupport::pumpEvents();
        harness.reset();
    }

    Tessary::CustomSymbolManager &library() { return *harness->models().customSymbolManager; }
    // A drawn symbol of a ring and a dot, made in the window's library.
    std::shared_ptr<Tessary::DrawnSymbol> makeDrawn(const std::string &name)
    {
        const Platform::Uuid uuid = library().makeNewDrawnSymbol(
            name, std::nullopt, CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt);
        return drawn(uuid);
    }
    std::shared_ptr<Tessary::DrawnSymbol> drawn(const Platform::Uuid &uuid)
    {
        return std::dynamic_pointer_cast<Tessary::DrawnSymbol>(library().symbol(uuid));
    }
    // Shows the custom symbols in the sidebar and selects one of them, as a
    // click on the sidebar and then on its cell does.
    void selectCustomSymbol(const Tessary::TskSymbolPtr &symbol)
    {
        Tessary::NavigationModel &navigation = harness->navigation();
        navigation.setSidebarSelection(Tessary::SidebarSelection::allCustomSymbols());
        AppTestSupport::pumpEvents();
        navigation.setSelectedSymbols({symbol});
        AppTestSupport::pumpEvents();
    }

    std::optional<AppTestSupport::WindowHarness> harness;
};
