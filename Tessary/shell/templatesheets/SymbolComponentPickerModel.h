// The model of the component picker: the custom symbols components are to be
// applied to, one unsaved preview per registered component (the component
// applied to a preview base symbol), the components in three sections
// (enclosures, badges, the slash) and the user's selection of them. It makes
// nothing that lasts: its owner creates the derived symbols from the keys
// the picker commits.
#pragma once

#include "Tessary/symbols/CustomSymbolManager.h"
#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/TskCustomSymbol.h"
#include "platform/app/Publisher.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tessary {

class SymbolComponentPickerModel final : public Platform::ObservableObject {
public:
    using Keys = std::set<DerivedSymbolTreatmentKey>;

    struct KeySection {
        std::string localizedTitle;
        std::vector<DerivedSymbolTreatmentKey> keys;
    };

    // The previews are built on the preview base symbol, else on the first
    // source symbol; without source symbols there are none. Previews and
    // sections are made once, here.
    SymbolComponentPickerModel(std::shared_ptr<CustomSymbolManager> manager, std::vector<TskCustomSymbolPtr> sourceSymbols,
                               TskSymbolPtr previewBaseSymbol = nullptr);

    const std::vector<TskCustomSymbolPtr> &sourceSymbols() const { return sourceSymbols_.get(); }
    const Keys &selectedTreatmentKeys() const { return selectedTreatmentKeys_.get(); }
    void setSelectedTreatmentKeys(Keys keys) { selectedTreatmentKeys_.set(std::move(keys)); }
    const std::map<DerivedSymbolTreatmentKey, std::shared_ptr<DerivedSymbol>> &previewsByTreatmentKeys() const
    {
        return previewsByTreatmentKeys_.get();
    }
    const std::vector<KeySection> &arrangedKeys() const { return arrangedKeys_.get(); }

    // Adds the key when it is not selected, removes it when it is.
    void toggle(const DerivedSymbolTreatmentKey &key);
    // Every registered treatment's key is selected (also keys no section shows).
    bool selectsAll() const;
    // true selects every registered key; false selects none.
    void setSelectsAll(bool all);

    // "Combine component with '<first source symbol>'" ("symbol" without one).
    std::string title() const;

    // Called by "Cancel" and by "Create Symbols" (with the selection); the
    // owner sets them and dismisses the picker.
    std::function<void()> onCancel = [] {};
    std::function<void(const Keys &)> onCommit = [](const Keys &) {};
    void cancel() { onCancel(); }
    void commit() { onCommit(selectedTreatmentKeys()); }

private:
    Keys registeredKeys() const;

    std::shared_ptr<CustomSymbolManager> manager_;
    Platform::Published<std::vector<TskCustomSymbolPtr>> sourceSymbols_;
    Platform::Published<Keys> selectedTreatmentKeys_;
    Platform::Published<std::map<DerivedSymbolTreatmentKey, std::shared_ptr<DerivedSymbol>>> previewsByTreatmentKeys_;
    Platform::Published<std::vector<KeySection>> arrangedKeys_;
};

} // namespace Tessary
