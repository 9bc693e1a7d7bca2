/*
 * Prepares sections and previews once at construction; afterwards only the set of selected keys
 * changes. Sections come from the component descriptors, while previews and "select all" follow
 * the treatments registered with the manager. A key therefore needs both a section and a preview
 * to appear in the picker, yet can be selected without either. Whether everything is selected is
 * worked out by comparison and not stored.
 */
#include "Tessary/shell/templatesheets/SymbolComponentPickerModel.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolComponentDescriptor.h"

namespace Tessary {

namespace {

using Case = SymbolComponentDescriptor::Treatment::Case;

std::vector<SymbolComponentPickerModel::KeySection> sections()
{
    // The order matters: the switch below addresses these entries by index.
    std::vector<SymbolComponentPickerModel::KeySection> arranged{
        {localized("Enclosures", "component picker section of enclosures"), {}},
        {localized("Badges", "component picker section of badges"), {}},
        {localized("Slash", "component picker section of the slash"), {}},
    };
    for (const SymbolComponentDescriptor &component : SymbolComponentDescriptor::allDescriptors()) {
        // There is no default, so a kind not named here would land in no section. Both enclosure
        // kinds share the first one.
        switch (component.treatment.kind) {
        case Case::enclosure:
        case Case::filledEnclosure: arranged[0].keys.push_back(component.key); break;
        case Case::badge: arranged[1].keys.push_back(component.key); break;
        case Case::slash: arranged[2].keys.push_back(component.key); break;
        }
    }
    return arranged;
}

} // namespace

SymbolComponentPickerModel::SymbolComponentPickerModel(std::shared_ptr<CustomSymbolManager> manager,
                                                       std::vector<TskCustomSymbolPtr> sourceSymbols,
                                                       TskSymbolPtr previewBaseSymbol)
    : manager_(std::move(manager)),
      sourceSymbols_(*this, std::move(sourceSymbols)),
      selectedTreatmentKeys_(*this),
      previewsByTreatmentKeys_(*this),
      arrangedKeys_(*this, sections())
{
    std::map<DerivedSymbolTreatmentKey, std::shared_ptr<DerivedSymbol>> previews;
    // The parameter has been moved from, so the member is read. Without source symbols no preview
    // is made, even if a preview base symbol was given.
    if (!sourceSymbols_.get().empty()) {
        const TskSymbolPtr base = previewBaseSymbol ? previewBaseSymbol : sourceSymbols_.get().front();
        for (const auto &[key, treatment] : manager_->derivedSymbolTreatments())
            if (auto preview = manager_->makeDerivedSymbolPreview(base, key))
                previews.emplace(key, std::move(preview));
    }
    // Published once, when the map is complete; keys whose preview could not be made are absent,
    // so no stored pointer is null.
    previewsByTreatmentKeys_.set(std::move(previews));
}

// Asks the manager anew each time, so the answer follows its current treatments.
SymbolComponentPickerModel::Keys SymbolComponentPickerModel::registeredKeys() const
{
    Keys keys;
    for (const auto &[key, treatment] : manager_->derivedSymbolTreatments())
        keys.insert(key);
    return keys;
}

void SymbolComponentPickerModel::toggle(const DerivedSymbolTreatmentKey &key)
{
    // erase() returns how many keys it removed, and 0 means the key was not selected: with {a},
    // toggling b gives {a, b}, then toggling a gives {b}.
    selectedTreatmentKeys_.modify([&key](Keys &keys) {
        if (!keys.erase(key))
            keys.insert(key);
    });
}

// Compares the sets, not their sizes, so a selected key that is not registered makes this false.
// With nothing registered, an empty selection counts as all.
bool SymbolComponentPickerModel::selectsAll() const { return selectedTreatmentKeys() == registeredKeys(); }

// Replaces the whole selection, so selected keys that are not registered are dropped in either
// case.
void SymbolComponentPickerModel::setSelectsAll(bool all) { setSelectedTreatmentKeys(all ? registeredKeys() : Keys{}); }

std::string SymbolComponentPickerModel::title() const
{
    // Only the first source symbol is named, however many there are; the check comes first because
    // front() needs a non-empty list.
    const std::string name = sourceSymbols().empty() ? localized("symbol", "component picker title's stand-in name")
                                                     : sourceSymbols().front()->name();
    return formatted(localized("Combine component with '%@'", "component picker title"), {name});
}

} // namespace Tessary
