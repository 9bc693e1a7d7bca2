// A derived symbol under test: a drawn base symbol, the slash and a circle
// enclosure as treatments, a recording manager and an undo manager that makes
// one step per group.
#pragma once

#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"

#include <memory>
#include <string>

namespace AppTestSupport {

struct DerivedSymbolSession : CustomSymbolFixture::ManagedUndo {
    std::shared_ptr<Tessary::DrawnSymbol> base = manager->drawn("star.fill");

    DerivedSymbolSession()
    {
        auto &table = manager->derivedSymbolTreatments();
        table["slash"] = std::make_shared<Tessary::SlashTreatment>();
        table["circle"] = std::make_shared<Tessary::SymbolEnclosure>(
            "circle", manager->drawn("circle", CustomSymbolFixture::squareTemplate(60)), "circle",
            TessaryShared::Enclosure::fromName("circle"), false);
    }

    std::shared_ptr<Tessary::DerivedSymbol> derived(const std::string &key)
    {
        Tessary::DerivedSymbolInfo info;
        info.baseSymbol = base->uuid();
        info.treatment = key;
        info.adjustments =
            manager->derivedSymbolTreatments().at(key)->defaultAdjustments(Tessary::TreatableSymbol(base));
        auto symbol = Tessary::DerivedSymbol::make(Platform::Uuid::random(), base, info, manager);
        if (symbol)
            manager->keep(symbol);
        return symbol;
    }

    // Undo steps there are, found by undoing them all and redoing them.
    int undoSteps() { return CustomSymbolFixture::undoSteps(undo); }
};

} // namespace AppTestSupport
