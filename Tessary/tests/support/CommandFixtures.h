// Symbols for the window's commands: system symbols of the fixture catalogue
// and custom symbols of the two kinds (drawn from a template, derived from
// another symbol), with the kind tests the window uses for them.
#pragma once

#include "Tessary/window/Command.h"
#include "Tessary/tests/app-symbols/SymbolFixture.h"
#include "Tessary/tests/support/FakeLibrary.h"

#include <stdexcept>

namespace CommandFixtures {

// A custom symbol combined from another one: never editable as a template.
class FakeDerivedSymbol final : public Tessary::TskSymbol {
public:
    static std::shared_ptr<FakeDerivedSymbol> make(std::string name)
    {
        return std::shared_ptr<FakeDerivedSymbol>(new FakeDerivedSymbol(std::move(name)));
    }
    std::string name() const override { return name_; }
    Identifier id() const override { return Identifier::customUUID(uuid_); }
    Tessary::SymbolKey symbolKey() const override { return Tessary::SymbolKey::customUUID(uuid_); }
    void checkEditableExport(Tessary::AppAccessLevel) const override
    {
        throw std::runtime_error("derived symbols have no editable template");
    }

private:
    explicit FakeDerivedSymbol(std::string name) : name_(std::move(name)) {}
    Platform::Uuid uuid_ = Platform::Uuid::random();
    std::string name_;
};

inline Tessary::SymbolKindTests kinds()
{
    Tessary::SymbolKindTests kinds;
    kinds.isDerived = [](const Tessary::TskSymbol &symbol) {
        return dynamic_cast<const FakeDerivedSymbol *>(&symbol) != nullptr;
    };
    kinds.isDrawn = [](const Tessary::TskSymbol &symbol) {
        return dynamic_cast<const AppTestSupport::FakeCustomSymbol *>(&symbol) != nullptr;
    };
    return kinds;
}

// "circle" public; "heart" public but not modifiable; "character" with a
// variant "character.ar".
inline Tessary::TskSymbolPtr systemSymbol(const std::string &name) { return SymbolFixture::symbol(name); }
inline Tessary::TskSymbolPtr drawnSymbol(const std::string &name = "drawn") { return AppTestSupport::FakeCustomSymbol::make(name); }
inline Tessary::TskSymbolPtr derivedSymbol(const std::string &name = "derived") { return FakeDerivedSymbol::make(name); }

} // namespace CommandFixtures
