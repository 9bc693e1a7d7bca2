/*
 * Wraps a simple or a compound symbol in one value type with a shared payload. Getters read the
 * payload in place, while setters and the non-const accessors first go through mutablePayload,
 * which detaches this symbol from its copies. Questions about interpolation and flattening go to
 * the simple symbol directly, or to the compound one together with the provider that it needs.
 */
#include "VexillaLib/symbols/Symbol.h"

#include "VexillaLib/symbols/CompoundSymbol.h"
#include "VexillaLib/symbols/SimpleSymbol.h"

#include <variant>

namespace VexillaLib {

// The visitors below are generic, so both alternatives must have the forwarded fields under the
// same names.
struct Symbol::Payload {
    std::variant<SimpleSymbol, CompoundSymbol> value;
};

namespace {

template <class F>
decltype(auto) visitPayload(const std::variant<SimpleSymbol, CompoundSymbol> &value, F &&f)
{
    // decltype(auto) passes references through. With plain auto, name() and defaults() would
    // return references to temporaries.
    return std::visit([&](const auto &s) -> decltype(auto) { return f(s); }, value);
}

} // namespace

Symbol::Symbol(SimpleSymbol simple) : payload_(std::make_shared<Payload>(Payload{std::move(simple)})) {}
Symbol::Symbol(CompoundSymbol compound) : payload_(std::make_shared<Payload>(Payload{std::move(compound)})) {}
Symbol::Symbol(const Symbol &) = default;
// Moving leaves the source without a payload; after that it may only be assigned to or destroyed,
// as the members dereference the pointer unchecked.
Symbol::Symbol(Symbol &&other) noexcept = default;
Symbol &Symbol::operator=(const Symbol &) = default;
Symbol &Symbol::operator=(Symbol &&other) noexcept = default;
Symbol::~Symbol() = default;

Symbol::Payload &Symbol::mutablePayload()
{
    // With two symbols sharing a payload the count is 2, so the writer gets its own copy and the
    // other keeps the old one. A sole owner changes its payload in place.
    if (payload_.use_count() > 1)
        payload_ = std::make_shared<Payload>(*payload_);
    return *payload_;
}

Symbol::Kind Symbol::kind() const
{
    return std::holds_alternative<SimpleSymbol>(payload_->value) ? Kind::simple : Kind::compound;
}

const SimpleSymbol *Symbol::simple() const { return std::get_if<SimpleSymbol>(&payload_->value); }
SimpleSymbol *Symbol::simple()
{
    // The kind is tested first, so asking for the wrong one returns null without copying a shared
    // payload. A match does detach, even if the caller only reads; use a const Symbol for reading.
    return kind() == Kind::simple ? std::get_if<SimpleSymbol>(&mutablePayload().value) : nullptr;
}
const CompoundSymbol *Symbol::compound() const { return std::get_if<CompoundSymbol>(&payload_->value); }
CompoundSymbol *Symbol::compound()
{
    return kind() == Kind::compound ? std::get_if<CompoundSymbol>(&mutablePayload().value) : nullptr;
}

const std::string &Symbol::name() const
{
    // The reference points into the payload, so it must not outlive it; copy the string to keep
    // it.
    return visitPayload(payload_->value, [](const auto &s) -> const std::string & { return s.name; });
}

bool Symbol::hasLanguageDirection() const
{
    return visitPayload(payload_->value, [](const auto &s) { return s.hasLanguageDirection; });
}

SymbolLanguageDirection Symbol::languageDirection() const
{
    return visitPayload(payload_->value, [](const auto &s) { return s.languageDirection; });
}

SymbolAppearance Symbol::appearance() const
{
    return visitPayload(payload_->value, [](const auto &s) { return s.appearance; });
}

RenderingMode Symbol::defaultRenderingMode() const
{
    return visitPayload(payload_->value, [](const auto &s) { return s.defaultRenderingMode; });
}

const SymbolDefaults &Symbol::defaults() const
{
    return visitPayload(payload_->value, [](const auto &s) -> const SymbolDefaults & { return s.defaults; });
}

void Symbol::setHasLanguageDirection(bool value)
{
    std::visit([&](auto &s) { s.hasLanguageDirection = value; }, mutablePayload().value);
}

void Symbol::setLanguageDirection(SymbolLanguageDirection value)
{
    std::visit([&](auto &s) { s.languageDirection = value; }, mutablePayload().value);
}

void Symbol::setAppearance(SymbolAppearance value)
{
    std::visit([&](auto &s) { s.appearance = value; }, mutablePayload().value);
}

void Symbol::setDefaultRenderingMode(RenderingMode value)
{
    std::visit([&](auto &s) { s.defaultRenderingMode = value; }, mutablePayload().value);
}

void Symbol::setDefaults(SymbolDefaults value)
{
    // Only the active alternative is visited, so the value is moved from once.
    std::visit([&](auto &s) { s.defaults = std::move(value); }, mutablePayload().value);
}

nlohmann::json Symbol::jsonFragment() const
{
    nlohmann::json fragment = nlohmann::json::object();
    fragment["idiom"] = "universal";
    fragment["filename"] = name() + ".svg";
    fragment["scale"] = "2x";
    // The optional keys appear only when they apply: a light symbol without a language direction
    // yields just the three entries above.
    if (hasLanguageDirection())
        fragment["language-direction"] = std::string(rawValue(languageDirection()));
    if (appearance() == SymbolAppearance::dark)
        fragment["appearances"] = nlohmann::json::array({{{"appearance", "luminosity"}, {"value", "dark"}}});
    return fragment;
}

void Symbol::synthesizeSlashKeyframes(const std::set<std::int64_t> &subpathIndices)
{
    // Returning here keeps an empty set from detaching the payload for nothing.
    if (subpathIndices.empty() || kind() != Kind::simple)
        return;
    simple()->synthesizeSlashKeyframes(subpathIndices);
}

bool Symbol::canInterpolate(const SymbolProvider &provider) const
{
    if (const SimpleSymbol *s = simple())
        return s->canInterpolate();
    // Not null here: the variant holds one of two kinds, and simple() has just ruled out the
    // other.
    return compound()->canInterpolate(provider);
}

SimpleSymbol Symbol::simpleSymbol(const SymbolProvider &provider) const
{
    // In a const method this picks the const overload, so the payload stays shared and only the
    // returned value is a copy.
    if (const SimpleSymbol *s = simple())
        return *s;
    return compound()->decomposed(provider);
}

} // namespace VexillaLib
