/*
 * Answers symbol lookups by name from a set of fonts, with a composition table that takes
 * precedence over the fonts' own glyphs. Both getSymbol overloads end in readSymbol. It first asks
 * compoundEntry and leadsBackTo whether the name can be a compound, which is built from component
 * names and transforms alone; otherwise it collects one glyph per wanted font through
 * glyphFromFont. Lookups only read the members filled by the constructor.
 */
#include "VexillaLib/symbols/FontSymbolStore.h"

#include "platform/support/JsonNesting.h"

#include <algorithm>
#include <vector>

namespace VexillaLib {

// With an outline from x = 50 to 550 and an advance of 620, the glyph gets a left margin of 50 and
// a right margin of 70.
std::optional<Glyph> glyphFromFont(const Font &font, Font::GlyphID glyph)
{
    const std::optional<Platform::GkPathPtr> outline = font.outline(glyph);
    if (!outline || GkPathIsEmpty(outline->get()))
        return std::nullopt;
    return Glyph::make(outline->get(), font.advances(glyph).width, std::nullopt, font.pointSize());
}

FontSymbolStore::FontSymbolStore(Fonts fonts, std::optional<CompositionStore> compositionData,
                                 std::map<std::string, std::string> identifierToName, std::set<std::string> placeholders)
    : fonts_(std::move(fonts)), compositionData_(std::move(compositionData)),
      identifierToName_(std::move(identifierToName)), placeholders_(std::move(placeholders))
{
}

std::optional<CompositionStore> FontSymbolStore::readCompositionData(const Font &font)
{
    const std::optional<std::vector<std::uint8_t>> table = font.ztFont()->copyTable(Font::compositionTableTag());
    if (!table)
        return std::nullopt;
    const Coding::Json json = Platform::parseJsonOrDiscarded<Coding::Json>(
        std::string_view(reinterpret_cast<const char *>(table->data()), table->size()));
    // Text that does not parse arrives as a discarded value, while JSON of the wrong shape throws
    // in decode. Both end as no data, so a damaged table does not stop the font from being used.
    if (json.is_discarded())
        return std::nullopt;
    try {
        return CompositionStore::decode(json);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Returns a reference to the argument itself when there is no mapping, so the argument must
// outlive the result; don't pass a temporary and keep the reference.
const std::string &FontSymbolStore::mappedName(const std::string &identifier) const
{
    auto it = identifierToName_.find(identifier);
    return it == identifierToName_.end() ? identifier : it->second;
}

// An entry that can be built into a compound symbol: compound by its regular
// master, with a base, and the same number of components in every master.
const SymbolCompositionEntry *FontSymbolStore::compoundEntry(const std::string &name) const
{
    if (!compositionData_)
        return nullptr;
    auto it = compositionData_->entries.find(name);
    if (it == compositionData_->entries.end())
        return nullptr;
    const SymbolCompositionEntry &e = it->second;
    const std::size_t count = e.regular.components.size();
    // readSymbol takes the first component as the base and indexes all three masters with one
    // counter, so empty or unequal lists must be turned away here.
    if (!e.isCompound() || count == 0 || e.ultralight.components.size() != count || e.black.components.size() != count)
        return nullptr;
    return &e;
}

// Walks the components depth first with an explicit stack. Only a path back to name itself counts:
// if A uses B, and B and C use each other, A gives false and stays a compound, while B gives true
// and is read from the fonts. The seen set makes the walk end on such inner cycles.
bool FontSymbolStore::leadsBackTo(const std::string &name) const
{
    std::set<std::string> seen;
    std::vector<std::string> pending{name};
    while (!pending.empty()) {
        // Moved out before pop_back, which destroys the element.
        const std::string current = std::move(pending.back());
        pending.pop_back();
        const SymbolCompositionEntry *entry = compoundEntry(current);
        if (!entry)
            continue;
        for (const ComponentDescription &component : entry->regular.components) {
            const std::string &next = mappedName(component.name);
            if (next == name)
                return true;
            if (seen.insert(next).second)
                pending.push_back(next);
        }
    }
    return false;
}

std::optional<Symbol> FontSymbolStore::getSymbol(const std::string &name) const { return readSymbol(name, nullptr); }

std::optional<Symbol> FontSymbolStore::getSymbol(const std::string &name,
                                                 std::span<const Symbol::Configuration> only) const
{
    return readSymbol(name, &only);
}

std::optional<Symbol> FontSymbolStore::readSymbol(const std::string &name,
                                                  const std::span<const Symbol::Configuration> *only) const
{
    if (const SymbolCompositionEntry *entry = compoundEntry(name); entry && !leadsBackTo(name)) {
        CompoundSymbol compound(name);
        compound.base = mappedName(entry->regular.components.front().name);
        // Component 0 is already the base, so children start at 1. Transforms are passed in the
        // order ultralight, regular, black.
        for (std::size_t i = 1; i < entry->regular.components.size(); ++i)
            compound.children.push_back(CompoundSymbol::Component::generic(
                mappedName(entry->regular.components[i].name),
                {entry->ultralight.components[i].transform, entry->regular.components[i].transform,
                 entry->black.components[i].transform}));
        return Symbol(std::move(compound));
    }

    // Only the glyph looked up changes; the symbol keeps the requested name. The conditional
    // yields a new string, which this reference keeps alive to the end of the function.
    const std::string &glyphName = placeholders_.contains(name) ? "confidential.placeholder" : name;
    SimpleSymbol symbol(name);
    std::vector<std::pair<Symbol::Configuration, std::optional<Glyph>>> glyphs;
    for (const auto &[config, font] : fonts_) {
        // A null pointer means no filter, whereas an empty span skips every font and so gives no
        // symbol.
        if (only && std::find(only->begin(), only->end(), config) == only->end())
            continue;
        const Font::GlyphID id = font.gkSymbolGlyph(glyphName);
        if (id == 0)
            continue;
        // A font can map the name to a glyph without a drawable outline; that configuration is
        // left out rather than failing the whole symbol.
        if (std::optional<Glyph> g = glyphFromFont(font, id))
            glyphs.emplace_back(config, std::move(g));
    }
    if (glyphs.empty())
        return std::nullopt;
    symbol.setRepresentations(glyphs);
    return Symbol(std::move(symbol));
}

} // namespace VexillaLib
