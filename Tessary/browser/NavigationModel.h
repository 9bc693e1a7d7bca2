// What one window browses: the sidebar choice, the search text, the symbol
// whose variants are shown (the focused symbol), the ordered keys the
// browsers show with an identity that changes whenever that list changes,
// the selection, the display mode and the user's last explicit request. It
// also owns the symbol object of every key the window can show.
//
// Every published property announces its change on objectWillChange()
// before the new value is stored. The shown keys are computed from the
// catalogue of the system symbol provider (SymbolFiltering.cpp).
#pragma once

#include "Tessary/fonts/FontPickerModel.h"
#include "Tessary/symbols/AnnotationModel.h"
#include "Tessary/symbols/CustomSymbolManager.h"
#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "Tessary/symbols/ParsedFont.h"
#include "TessaryShared/catalogue/SymbolMetadataQuery.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"
#include "platform/app/Publisher.h"
#include "platform/app/UserDefaults.h"
#include "platform/support/Uuid.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace Tessary {

// The browsers of the middle column, stored as these integers.
enum class DisplayMode { grid = 0, list = 1, gallery = 2 };

// The sidebar's choice: a system category (or one of the special keys
// "automatic", "composite", "pulse" and "draw"), a user collection, or the
// custom symbols (every key selects all of them).
class SidebarSelection {
public:
    enum class Case { systemCategoryKey, collectionUUID, customCategoryKey };

    static SidebarSelection systemCategory(std::string key) { return SidebarSelection(Case::systemCategoryKey, std::move(key)); }
    static SidebarSelection collection(const Platform::Uuid &uuid) { return SidebarSelection(uuid); }
    static SidebarSelection customCategory(std::string key) { return SidebarSelection(Case::customCategoryKey, std::move(key)); }
    // The system category "all": the default, and what searches look in.
    static SidebarSelection allSystemSymbols() { return systemCategory("all"); }
    static SidebarSelection allCustomSymbols() { return customCategory("all"); }

    SidebarSelection() : SidebarSelection(allSystemSymbols()) {}

    Case kind() const { return kind_; }
    // The key of a category; none for a collection.
    const std::string *key() const { return std::get_if<std::string>(&payload_); }
    std::optional<Platform::Uuid> collectionUUID() const;

    friend bool operator==(const SidebarSelection &, const SidebarSelection &) = default;
    std::size_t hashValue() const;

private:
    SidebarSelection(Case kind, std::string key) : kind_(kind), payload_(std::move(key)) {}
    explicit SidebarSelection(const Platform::Uuid &uuid) : kind_(Case::collectionUUID), payload_(uuid) {}

    Case kind_;
    std::variant<std::string, Platform::Uuid> payload_;
};

using SymbolKeySet = std::unordered_set<SymbolKey>;

class NavigationModel final : public Platform::ObservableObject, public SystemSymbolReceiver {
public:
    // The user's last explicit request that the visible browser must carry out.
    struct UserRequest {
        enum class Case { navigateToSymbols, changeSearch, changeDisplayMode, changeSidebar };
        Case kind;
        SymbolKeySet keys; // navigateToSymbols only
    };

    // Reads the display mode from "SymbolBrowserDisplayMode" and follows
    // collection changes. Runs no refilter.
    NavigationModel(std::shared_ptr<FontPickerModel> fontPickerModel,
                    std::shared_ptr<UserSymbolCollectionsManager> userSymbolCollectionsManager,
                    Platform::UserDefaults &userDefaults);
    ~NavigationModel() override;

    const SidebarSelection &sidebarSelection() const { return sidebarSelection_.get(); }
    // Stores the choice, then clears the search and the focused symbol.
    void setSidebarSelection(SidebarSelection selection);

    // Sent whenever the search text is set, before the refilter that follows.
    const Platform::Subject<> &searchStringDidChange() const { return searchStringDidChange_; }
    const std::string &searchString() const { return searchString_.get(); }
    // Stores the text, sends searchStringDidChange(), refilters.
    void setSearchString(std::string text);
    // The search field's entry: also stashes the selection when a search
    // begins, restores it when the text becomes empty, and records the
    // request changeSearch.
    void setUserSearchString(std::string text);

    const TskSymbolPtr &focusedSymbol() const { return focusedSymbol_.get(); }
    void setFocusedSymbol(TskSymbolPtr symbol);

    // allSystemSymbols while searching, else the sidebar's choice.
    SidebarSelection effectiveSidebarSelection() const;
    TessaryShared::SymbolMetadataQuery metadataQuery() const;
    // Which of the symbols' variants metadataQuery() lists.
    TessaryShared::SymbolMetadataQuery::SymbolVariantFilter symbolVariantFilter() const;
    std::string title(const SidebarSelection &selection) const;

    const Platform::Uuid &filteredSymbolsID() const { return filteredSymbolsID_.get(); }
    void setFilteredSymbolsID(const Platform::Uuid &uuid) { filteredSymbolsID_.set(uuid); }
    const std::vector<SymbolKey> &filteredKeys() const { return filteredKeys_.get(); }
    // Renews filteredSymbolsID() first when the list differs from the current one.
    void setFilteredKeys(std::vector<SymbolKey> keys);

    const SymbolKeySet &selectedKeys() const { return selectedKeys_.get(); }
    void setSelectedKeys(SymbolKeySet keys);
    // The selected symbols in display order (composite forms).
    std::vector<TskSymbolPtr> selectedSymbols() const;
    void setSelectedSymbols(const std::vector<TskSymbolPtr> &symbols);
    TskSymbolPtr selectedSymbol() const;
    TskSymbolPtr firstSelectedSymbol() const;
    // The editing model of the one selected drawn symbol; none otherwise.
    // Made anew, with nothing selected in the annotation, only when another
    // symbol object is selected: setting a selection that keeps the symbol
    // (a search that still shows it, the same selection again) keeps the
    // model and what is selected in it.
    const std::shared_ptr<AnnotationModel> &annotationModel() const { return annotationModel_.get(); }
    // Brings it up to the selection as it is now. Nothing is written to the
    // symbol: one without layers is shown a default by its model.
    void updateAnnotationModel();
    // Called after the selection changed.
    void setOnSelectedKeysDidChange(std::function<void()> callback);

    // The keys of the base system symbols, then of the custom symbols.
    const std::vector<SymbolKey> &allKeys() const { return allKeys_.get(); }
    // The symbol object of every key the window can show: those of allKeys()
    // and the localised variants of the base symbols.
    const std::unordered_map<SymbolKey, TskSymbolPtr> &symbolsByKey() const { return symbolsByKey_; }
    void reloadSymbols() override;
    // Recomputes filteredKeys() and trims the selection to it.
    void updateFilteredKeys();
    // The number the subtitle shows: base symbols count their variants too.
    // Counted once for each list of shown keys (filteredSymbolsID()).
    std::size_t shownSymbolCount() const;

    // The composite symbol of the key at an index of filteredKeys(); null
    // outside it.
    TskSymbolPtr symbol(std::ptrdiff_t index) const;
    // Type-to-select: the first, by name, of the shown symbols whose name
    // begins with the prefix.
    void selectSymbol(std::string_view namePrefix);

    DisplayMode displayMode() const { return displayMode_.get(); }
    void setDisplayMode(DisplayMode mode);

    bool showVariants(const TskSymbolPtr &symbol);
    bool showBaseSymbolVariants(const TskSymbolPtr &symbol);

    const Platform::Uuid &lastUserRequestUUID() const { return lastUserRequestUUID_.get(); }
    const std::optional<UserRequest> &lastUserRequest() const { return lastUserRequest_.get(); }
    // Sets the request, then a fresh lastUserRequestUUID().
    void recordUserRequest(UserRequest request);

    // Selects symbols a command made; with navigate, also shows every custom
    // symbol and asks the browser to reveal them (the request
    // navigateToSymbols).
    void showCreatedSymbols(const std::vector<TskSymbolPtr> &symbols, bool navigate);

    std::string windowTitle() const;
    std::optional<std::string> windowSubtitle() const;

    const std::shared_ptr<const SymbolProvider> &systemSymbolProvider() const { return systemSymbolProvider_; }
    // The one-time work of a first search, so that the first one the user
    // types costs what later ones do: over the catalogue (its search index),
    // then, best on a turn of its own, over the listed custom symbols (their
    // names' search texts). A start does both once the window is up.
    void prepareSearch() const;
    void prepareCustomSearch() const;
    void setSystemSymbolProvider(std::shared_ptr<const SymbolProvider> provider) override;
    void renewFilteredSymbolsID() override { setFilteredSymbolsID(Platform::Uuid::random()); }

    const std::shared_ptr<CustomSymbolManager> &customSymbolManager() const { return customSymbolManager_; }
    // Reloads the symbols and follows the manager's list of symbols: what it
    // adds or deletes is inserted into the lists or taken out of them, and
    // the names of the symbols that announced a change are read again at the
    // next refilter.
    void setCustomSymbolManager(std::shared_ptr<CustomSymbolManager> manager);

    const FontPickerModel &fontPickerModel() const { return *fontPickerModel_; }
    const UserSymbolCollectionsManager &userSymbolCollectionsManager() const { return *collections_; }

private:
    // The catalogue a cache was worked out from: the system symbol provider,
    // held so that no other store is made at the same place while the cache
    // lives, and its store.
    struct Catalogue {
        std::shared_ptr<const SymbolProvider> provider;
        const TessaryShared::SymbolMetadataStore *store = nullptr;
        friend bool operator==(const Catalogue &, const Catalogue &) = default;
    };
    // A value worked out from one catalogue, which stands while that
    // catalogue is the one shown and is worked out anew for another.
    template <typename Value>
    class CatalogueCache {
    public:
        // The value when it was worked out from the catalogue; none otherwise.
        Value *of(const Catalogue &catalogue) { return value_ && from_ == catalogue ? &*value_ : nullptr; }
        // The value, from whichever catalogue; none before the first.
        Value *held() { return value_ ? &*value_ : nullptr; }
        const Value *held() const { return value_ ? &*value_ : nullptr; }
        Value &make(Catalogue catalogue, Value value)
        {
            from_ = std::move(catalogue);
            return value_.emplace(std::move(value));
        }

    private:
        Catalogue from_;
        std::optional<Value> value_;
    };
    // The catalogue shown now: no store without a provider or one without a store.
    Catalogue shownCatalogue() const;

    // Calls back with each key of shown that is selected, in shown's order,
    // until found answers false. A key shows once: the search ends when
    // every selected key was found, and one selected key is looked for by
    // itself, without hashing the keys passed over.
    template <typename Found>
    static void forEachSelected(const std::vector<SymbolKey> &shown, const SymbolKeySet &selected, Found &&found)
    {
        if (selected.size() == 1) {
            if (const auto key = std::find(shown.begin(), shown.end(), *selected.begin()); key != shown.end())
                found(*key);
            return;
        }
        std::size_t count = 0;
        for (auto key = shown.begin(); key != shown.end() && count < selected.size(); ++key)
            if (selected.contains(*key)) {
                ++count;
                if (!found(*key))
                    return;
            }
    }
    void sidebarSelectionDidChange();
    void focusedSymbolDidChange(const TskSymbolPtr &previous);
    void displayModeDidChange();
    // Stores the empty search text without the search field's bookkeeping.
    void clearSearchString();
    TskSymbolPtr compositeSymbol(const SymbolKey &key) const;
    // Brings the custom symbols' part of the keys (a copy of allKeys()), of
    // symbolsByKey() and of the searched store to the manager's list: the
    // symbols added or deleted alone when only a few were, else that part
    // made anew. Whether the list differed from the one listed.
    bool listCustomSymbols(const std::vector<TskSymbolPtr> &custom, std::vector<SymbolKey> &keys);
    // The manager's list after its announcement, listed when it changed.
    void customSymbolListDidChange();
    // The searched store given the names of the symbols that announced a
    // change since; the list in the manager's order again when one was renamed.
    void takeChangedNames();
    // Lists the manager's custom symbols anew where they are not the ones
    // listed; says whether they changed.
    bool relistCustomSymbols();

    std::shared_ptr<NavigationModel *> self_ = std::make_shared<NavigationModel *>(this);
    Platform::Published<SidebarSelection> sidebarSelection_{*this};
    Platform::Subject<> searchStringDidChange_;
    Platform::Published<std::string> searchString_{*this};
    Platform::Published<TskSymbolPtr> focusedSymbol_{*this};
    std::shared_ptr<FontPickerModel> fontPickerModel_;
    std::shared_ptr<UserSymbolCollectionsManager> collections_;
    Platform::Cancellable collectionContentsDidChangeSink_;
    std::shared_ptr<const SymbolProvider> systemSymbolProvider_;
    Platform::Published<Platform::Uuid> filteredSymbolsID_{*this, Platform::Uuid::random()};
    Platform::Published<std::vector<SymbolKey>> filteredKeys_{*this};
    Platform::Published<SymbolKeySet> selectedKeys_{*this};
    Platform::Published<std::shared_ptr<AnnotationModel>> annotationModel_{*this};
    std::function<void()> onSelectedKeysDidChange_ = [] {};
    Platform::Cancellable customSymbolManagerKnownUUIDsDidChangeSink_;
    Platform::Cancellable customSymbolWillChangeSink_;
    std::shared_ptr<CustomSymbolManager> customSymbolManager_;
    // What the last reload listed, in the manager's order, to skip a rebuild
    // of the same lists and to find what another list added or deleted.
    std::vector<TskSymbolPtr> listedCustomSymbols_;
    std::optional<std::shared_ptr<const SymbolProvider>> listedProvider_;
    Platform::Published<std::vector<SymbolKey>> allKeys_{*this};
    // How many of allKeys() are the system symbols'.
    std::size_t systemKeyCount_ = 0;
    std::unordered_map<SymbolKey, TskSymbolPtr> symbolsByKey_;
    // The catalogue's store with the listed custom symbols in their order,
    // kept up with them in place; made again only for another catalogue.
    CatalogueCache<TessaryShared::SymbolMetadataStore> searchedStore_;
    // The custom symbols that announced a change since the store last took
    // their names.
    std::unordered_set<Platform::Uuid> changedCustomSymbols_;
    // The last count of the shown symbols, and the list of keys it counted.
    struct ShownCount {
        Platform::Uuid keys;
        std::size_t count = 0;
    };
    mutable CatalogueCache<ShownCount> shownCount_;
    // The variants of every key counted so far: a list shown again (the
    // whole catalogue after a search is cleared) is counted from them
    // without asking the store.
    mutable CatalogueCache<std::unordered_map<SymbolKey, std::size_t>> variantCounts_;
    Platform::Published<DisplayMode> displayMode_{*this, DisplayMode::grid};
    Platform::Published<Platform::Uuid> lastUserRequestUUID_{*this, Platform::Uuid::random()};
    Platform::Published<std::optional<UserRequest>> lastUserRequest_{*this};
    std::optional<SymbolKeySet> stashedUnsearchedSelection_;
    Platform::UserDefaults &userDefaults_;
};

} // namespace Tessary

template <>
struct std::hash<Tessary::SidebarSelection> {
    std::size_t operator()(const Tessary::SidebarSelection &selection) const noexcept { return selection.hashValue(); }
};
