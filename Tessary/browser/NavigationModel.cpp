/*
 * Turns the sidebar choice, the search text, the focused symbol and the listed symbols into the
 * keys a window shows, and keeps the selection, annotation model, title and display mode in step.
 * Setters store a value and then run its follow-up, which mostly ends in updateFilteredKeys(). The
 * symbol list is one vector with the system keys first and the custom keys after them;
 * systemKeyCount_ marks the border, and symbolsByKey_ leads from a key to its symbol. A new
 * provider is listed at the next reloadSymbols(), while a new custom symbol manager is listed and
 * followed at once.
 */
#include "Tessary/browser/NavigationModel.h"

#include "Tessary/browser/RowInsertions.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/LocalizedText.h"

#include <algorithm>
#include <utility>

namespace Tessary {

namespace {

constexpr std::string_view displayModeKey = "SymbolBrowserDisplayMode";

// Any integer but 1 and 2 reads as grid, so an unknown stored value still gives a usable mode.
DisplayMode storedDisplayMode(const Platform::UserDefaults &defaults)
{
    const auto stored = defaults.integer(displayModeKey);
    if (stored == 1)
        return DisplayMode::list;
    if (stored == 2)
        return DisplayMode::gallery;
    return DisplayMode::grid;
}

} // namespace

// Empty for the selections that carry a string key instead of a collection's UUID.
std::optional<Platform::Uuid> SidebarSelection::collectionUUID() const
{
    if (const auto *uuid = std::get_if<Platform::Uuid>(&payload_))
        return *uuid;
    return std::nullopt;
}

// The payload is a string key or a UUID, so without a key the UUID can be dereferenced. The kind
// is mixed in to set apart equal payloads of different kinds.
std::size_t SidebarSelection::hashValue() const
{
    const std::size_t kind = static_cast<std::size_t>(kind_);
    const std::size_t payload = key() ? std::hash<std::string>()(*key()) : std::hash<Platform::Uuid>()(*collectionUUID());
    return kind * 0x9E3779B97F4A7C15ull ^ (payload + 0x9E3779B9u + (kind << 6) + (kind >> 2));
}

NavigationModel::NavigationModel(std::shared_ptr<FontPickerModel> fontPickerModel,
                                 std::shared_ptr<UserSymbolCollectionsManager> userSymbolCollectionsManager,
                                 Platform::UserDefaults &userDefaults)
    : fontPickerModel_(std::move(fontPickerModel)), collections_(std::move(userSymbolCollectionsManager)),
      userDefaults_(userDefaults)
{
    // Set directly rather than through setDisplayMode(), which would write the value back to the
    // defaults and might change the selection or the focus.
    displayMode_.set(storedDisplayMode(userDefaults_));
    collectionContentsDidChangeSink_ =
        collections_->collectionDidChange().sink(self_, [](NavigationModel *&model, const Platform::Uuid &uuid) {
            // A shown collection that went (deleted, or its making undone)
            // leaves the sidebar on the library's own row.
            if (model->sidebarSelection() == SidebarSelection::collection(uuid) && !model->collections_->collection(uuid))
                model->setSidebarSelection(SidebarSelection::allCustomSymbols());
            // Renewed by hand because setFilteredKeys() renews the ID just when the keys differ,
            // and a collection can change without changing the keys shown.
            model->renewFilteredSymbolsID();
            model->reloadSymbols();
        });
}

NavigationModel::~NavigationModel() = default;

// Choosing the row already chosen isn't ignored: it still clears the search and the focused
// symbol.
void NavigationModel::setSidebarSelection(SidebarSelection selection)
{
    sidebarSelection_.set(std::move(selection));
    sidebarSelectionDidChange();
}

// The search goes first, so its refilter still sees the old focused symbol; a second refilter
// follows when there was one. The old symbol is copied before the reset, as
// focusedSymbolDidChange() has to compare the two.
void NavigationModel::sidebarSelectionDidChange()
{
    clearSearchString();
    const TskSymbolPtr previous = focusedSymbol();
    focusedSymbol_.set(nullptr);
    focusedSymbolDidChange(previous);
}

void NavigationModel::clearSearchString()
{
    searchString_.set(std::string());
    searchStringDidChange_.send();
    updateFilteredKeys();
}

void NavigationModel::setSearchString(std::string text)
{
    searchString_.set(std::move(text));
    searchStringDidChange_.send();
    updateFilteredKeys();
}

// Unlike setSearchString(), this sets aside the selection when a search begins and brings it back
// when the text is emptied. Going from "" to "a" stashes the selection, "a" to "ab" leaves the
// stash alone, and "ab" to "" restores it.
void NavigationModel::setUserSearchString(std::string text)
{
    const bool wasEmpty = searchString().empty();
    const bool becomesEmpty = text.empty();
    // Taken before the new text is set, because the refilter that follows can trim the selection.
    if (wasEmpty && !becomesEmpty)
        stashedUnsearchedSelection_ = selectedKeys();
    setSearchString(std::move(text));
    // Restored after the refilter, once the unsearched keys are shown again; the other way round,
    // keys outside the search results could be lost.
    if (!wasEmpty && becomesEmpty) {
        if (stashedUnsearchedSelection_)
            setSelectedKeys(*stashedUnsearchedSelection_);
        stashedUnsearchedSelection_.reset();
    }
    recordUserRequest({UserRequest::Case::changeSearch, {}});
}

void NavigationModel::setFocusedSymbol(TskSymbolPtr symbol)
{
    const TskSymbolPtr previous = focusedSymbol();
    focusedSymbol_.set(std::move(symbol));
    focusedSymbolDidChange(previous);
}

// Compares symbol objects, not names or keys; the same object costs no refilter.
void NavigationModel::focusedSymbolDidChange(const TskSymbolPtr &previous)
{
    if (previous == focusedSymbol())
        return;
    updateFilteredKeys();
}

// While there is search text, the chosen row counts as all system symbols; sidebarSelection()
// itself stays as it was, so emptying the text leads back to it.
SidebarSelection NavigationModel::effectiveSidebarSelection() const
{
    return searchString().empty() ? sidebarSelection() : SidebarSelection::allSystemSymbols();
}

std::string NavigationModel::title(const SidebarSelection &selection) const
{
    switch (selection.kind()) {
    case SidebarSelection::Case::collectionUUID: {
        // Stays empty unless the collection's record is read.
        std::string name;
        collections_->readCollection(*selection.collectionUUID(),
                                     [&name](const UserSymbolCollection &record) { name = record.displayName; });
        return name;
    }
    case SidebarSelection::Case::customCategoryKey:
        return localized("Custom Symbols", "sidebar item title for all user's custom symbols");
    case SidebarSelection::Case::systemCategoryKey:
        break;
    }
    // Just the system category kind gets here, and it carries a string key. That raw key serves as
    // the title until the fallback font has loaded, when it has no parsed font, and when no
    // category matches.
    const std::string &key = *selection.key();
    const auto &fallback = fontPickerModel_->fallback();
    if (!fallback->hasLoaded())
        return key;
    const auto &load = fallback->innerLoad();
    if (!load || !load->parsedFont)
        return key;
    for (const auto &category : load->parsedFont->systemMetadataStore().categories())
        if (category.key.rawValue == key)
            return category.localizedTitle;
    return key;
}

// The comparison takes in order as well as content, so a mere reordering renews the ID too. It is
// renewed before the keys are set, so that the new keys never stand beside the old ID.
void NavigationModel::setFilteredKeys(std::vector<SymbolKey> keys)
{
    if (keys != filteredKeys())
        renewFilteredSymbolsID();
    filteredKeys_.set(std::move(keys));
}

void NavigationModel::setSelectedKeys(SymbolKeySet keys)
{
    const bool changed = keys != selectedKeys();
    selectedKeys_.set(std::move(keys));
    // Done for unchanged keys too, since a key may by now lead to another symbol object. It comes
    // before the callback, which thus finds the annotation model up to date.
    updateAnnotationModel();
    if (changed)
        onSelectedKeysDidChange_();
}

// Null when the key isn't listed or has no symbol. The key is that of the shown symbol, not of the
// composite twin returned.
TskSymbolPtr NavigationModel::compositeSymbol(const SymbolKey &key) const
{
    const auto found = symbolsByKey_.find(key);
    if (found == symbolsByKey_.end() || !found->second)
        return nullptr;
    return found->second->composite();
}

// Goes through the filtered keys and the selection together; a selected key without a symbol is
// left out, so the result can be shorter than the selection.
std::vector<TskSymbolPtr> NavigationModel::selectedSymbols() const
{
    std::vector<TskSymbolPtr> symbols;
    forEachSelected(filteredKeys(), selectedKeys(), [&](const SymbolKey &key) {
        if (TskSymbolPtr symbol = compositeSymbol(key))
            symbols.push_back(std::move(symbol));
        return true;
    });
    return symbols;
}

// The symbols must not be null. Duplicates fall together in the set, and an empty list clears the
// selection.
void NavigationModel::setSelectedSymbols(const std::vector<TskSymbolPtr> &symbols)
{
    SymbolKeySet keys;
    // Keys are those of the shown symbols, whose composite twins (what
    // selectedSymbols() answers) have keys of their own.
    for (const TskSymbolPtr &symbol : symbols)
        keys.insert(symbol->nonComposite()->symbolKey());
    setSelectedKeys(std::move(keys));
}

// Null for no selection and for several symbols alike. It doesn't look at the filtered keys,
// unlike selectedSymbols().
TskSymbolPtr NavigationModel::selectedSymbol() const
{
    if (selectedKeys().size() != 1)
        return nullptr;
    return compositeSymbol(*selectedKeys().begin());
}

void NavigationModel::updateAnnotationModel()
{
    // Null when the selection isn't exactly one symbol or that symbol isn't a DrawnSymbol; a model
    // still held is then dropped below.
    const auto drawn = std::dynamic_pointer_cast<DrawnSymbol>(selectedSymbol());
    // The same symbol keeps its model, and with it the selection in its
    // annotation and the views made for it.
    const std::shared_ptr<AnnotationModel> &current = annotationModel();
    // With a model, the same symbol object ends it here; without one, having no drawn symbol does.
    // In the other cases the model is made, replaced or dropped.
    if (current ? current->customSymbol() == drawn : !drawn)
        return;
    // Selecting writes nothing: a symbol without layers is shown a default
    // by its model until the user's first edit.
    annotationModel_.set(drawn ? AnnotationModel::make(drawn) : nullptr);
}

// Returning false ends the walk at the first selected key. If that key has no symbol the result is
// null; later keys aren't tried.
TskSymbolPtr NavigationModel::firstSelectedSymbol() const
{
    TskSymbolPtr first;
    forEachSelected(filteredKeys(), selectedKeys(), [&](const SymbolKey &key) {
        first = compositeSymbol(key);
        return false;
    });
    return first;
}

void NavigationModel::setOnSelectedKeysDidChange(std::function<void()> callback)
{
    // A null callback becomes one that does nothing, because setSelectedKeys() calls it unchecked
    // and calling an empty std::function throws.
    onSelectedKeysDidChange_ = callback ? std::move(callback) : [] {};
}

void NavigationModel::reloadSymbols()
{
    static const std::vector<TskSymbolPtr> none;
    const std::vector<TskSymbolPtr> &custom = customSymbolManager_ ? customSymbolManager_->sortedSymbols() : none;
    // The same font and custom symbols as listed (the font handed over again):
    // the lists would come out the same, only the filter is applied anew.
    if (listedProvider_ == systemSymbolProvider_ && custom == listedCustomSymbols_) {
        updateFilteredKeys();
        return;
    }
    // Only the entries of what changed are made again: the custom symbols'
    // stay when only the font changed (as at a start, where the font follows
    // the library), the catalogue's when only the custom symbols did (an
    // import, a deletion).
    std::vector<SymbolKey> keys;
    if (listedProvider_ != systemSymbolProvider_) {
        listedProvider_ = systemSymbolProvider_;
        // Keys without a UUID are the system symbols'; the custom entries stay.
        std::erase_if(symbolsByKey_, [](const auto &entry) { return !entry.first.uuid(); });
        if (systemSymbolProvider_) {
            // Localised variants are listed by searches, collections and the
            // variants of a focused symbol: they need their symbol objects too,
            // though only base symbols are keys of their own.
            for (const auto &[name, symbol] : systemSymbolProvider_->allSymbolsByName())
                symbolsByKey_.insert_or_assign(symbol->symbolKey(), symbol);
            for (const TskSymbolPtr &symbol : systemSymbolProvider_->baseSymbols()) {
                symbolsByKey_.insert_or_assign(symbol->symbolKey(), symbol);
                keys.push_back(symbol->symbolKey());
            }
        }
        // Found with the old count, before the next line replaces it, and in the old list, which
        // stays in place until the end. With keys a b c X Y and a count of 3, a font with p q r s
        // gives p q r s X Y and a count of 4.
        const auto listedCustom = allKeys().begin() + static_cast<std::ptrdiff_t>(systemKeyCount_);
        systemKeyCount_ = keys.size();
        keys.insert(keys.end(), listedCustom, allKeys().end());
    } else {
        keys = allKeys();
    }
    // The result isn't needed here: something has changed in either case, so the refilter below
    // runs anyway.
    listCustomSymbols(custom, keys);
    allKeys_.set(std::move(keys));
    updateFilteredKeys();
}

// Brings the custom part of the given keys, symbolsByKey_, the searched store and
// listedCustomSymbols_ from the old list to the new one, and says whether they differed. On entry
// the keys must hold systemKeyCount_ system keys followed by those of listedCustomSymbols_ in the
// same order, since rows are used as offsets into them. Publishing the keys and refiltering are
// left to the caller.
bool NavigationModel::listCustomSymbols(const std::vector<TskSymbolPtr> &custom, std::vector<SymbolKey> &keys)
{
    if (custom == listedCustomSymbols_)
        return false;
    const auto first = static_cast<std::ptrdiff_t>(systemKeyCount_);
    // Every custom symbol has a UUID: the searched store lists them in the
    // same places as listedCustomSymbols_.
    const auto same = [](const TskSymbolPtr &a, const TskSymbolPtr &b) { return a == b; };
    // A few symbols added or deleted (an import, an undo) cost what they
    // change; more are listed anew at once.
    constexpr std::size_t fewSymbols = 64;
    // Counts rows, not runs: two runs of 40 make 80 and are too many, while exactly 64 rows still
    // pass.
    const auto few = [&](const std::vector<RowRun> &runs) {
        std::size_t count = 0;
        for (const RowRun &run : runs)
            count += static_cast<std::size_t>(run.count);
        return count <= fewSymbols;
    };
    // The listed symbols are changed in place as well, where a copy of the
    // manager's list would take and let go every symbol object.
    if (const auto added = insertedRows(listedCustomSymbols_, custom, same); added && few(*added)) {
        // Goes upwards, so each row is already the symbol's final place. From A C to A B C D, B
        // goes in at 1 and then D at 3; with 4 system keys, those are places 5 and 7 in the keys.
        for (const RowRun &run : *added)
            for (int row = run.first; row < run.first + run.count; ++row) {
                const TskSymbolPtr &symbol = custom[static_cast<std::size_t>(row)];
                const SymbolKey key = symbol->symbolKey();
                keys.insert(keys.begin() + first + row, key);
                symbolsByKey_.insert_or_assign(key, symbol);
                if (auto *store = searchedStore_.held(); store && key.uuid())
                    store->insertCustomSymbol(static_cast<std::size_t>(row), {*key.uuid(), symbol->name()});
                listedCustomSymbols_.insert(listedCustomSymbols_.begin() + row, symbol);
            }
    } else if (const auto deleted = insertedRows(custom, listedCustomSymbols_, same); deleted && few(*deleted)) {
        // Goes from the last row to the first, so that the rows still to be deleted keep their
        // places. From A B C D to A C, row 3 goes before row 1; the other way round, D would have
        // moved to row 2.
        for (auto run = deleted->rbegin(); run != deleted->rend(); ++run)
            for (int row = run->first + run->count - 1; row >= run->first; --row) {
                // Copied while the row still exists, as the symbol is let go at the end of this
                // step.
                const SymbolKey key = listedCustomSymbols_[static_cast<std::size_t>(row)]->symbolKey();
                keys.erase(keys.begin() + first + row);
                symbolsByKey_.erase(key);
                if (auto *store = searchedStore_.held(); store && key.uuid())
                    store->removeCustomSymbol(*key.uuid());
                listedCustomSymbols_.erase(listedCustomSymbols_.begin() + row);
            }
    } else {
        // Reached by larger changes, by additions mixed with deletions, and by a new object under
        // an old key. The old entries are erased before the new ones go in; afterwards, the
        // erasing would take new entries with the same keys.
        for (const TskSymbolPtr &symbol : listedCustomSymbols_)
            symbolsByKey_.erase(symbol->symbolKey());
        keys.erase(keys.begin() + first, keys.end());
        std::vector<TessaryShared::CustomSymbol> searched;
        searched.reserve(custom.size());
        for (const TskSymbolPtr &symbol : custom) {
            const SymbolKey key = symbol->symbolKey();
            keys.push_back(key);
            symbolsByKey_.insert_or_assign(key, symbol);
            if (const auto uuid = key.uuid())
                searched.push_back({*uuid, symbol->name()});
        }
        if (auto *store = searchedStore_.held())
            store->setCustomSymbols(std::move(searched));
        listedCustomSymbols_ = custom;
    }
    return true;
}

void NavigationModel::prepareSearch() const
{
    if (const TessaryShared::SymbolMetadataStore *store = shownCatalogue().store)
        store->prepareSearch();
}

void NavigationModel::prepareCustomSearch() const
{
    if (const auto *store = searchedStore_.held())
        store->prepareCustomSearch();
}

// Needs a custom symbol manager, as it is dereferenced unchecked. It publishes the new keys but
// doesn't refilter.
bool NavigationModel::relistCustomSymbols()
{
    const std::vector<TskSymbolPtr> &custom = customSymbolManager_->sortedSymbols();
    // The same symbol objects as listed: nothing to reload.
    if (custom == listedCustomSymbols_)
        return false;
    std::vector<SymbolKey> keys = allKeys();
    listCustomSymbols(custom, keys);
    allKeys_.set(std::move(keys));
    return true;
}

void NavigationModel::customSymbolListDidChange()
{
    if (relistCustomSymbols())
        updateFilteredKeys();
}

void NavigationModel::takeChangedNames()
{
    // Checked before the set is emptied, so without a store the changed UUIDs wait for a later
    // call.
    auto *store = searchedStore_.held();
    if (changedCustomSymbols_.empty() || !store)
        return;
    bool renamed = false;
    // The set is emptied as the loop begins, and UUIDs no longer listed are dropped. The renaming
    // stands left of the "or", so that it runs for each symbol even after an earlier one has been
    // renamed.
    for (const Platform::Uuid &uuid : std::exchange(changedCustomSymbols_, {}))
        if (const auto found = symbolsByKey_.find(SymbolKey::customUUID(uuid)); found != symbolsByKey_.end())
            renamed = store->renameCustomSymbol(uuid, found->second->name()) || renamed;
    // A new name may give the symbol another place in the manager's order.
    if (renamed && customSymbolManager_)
        relistCustomSymbols();
}

// Takes a signed index so that -1 or a place past the end gives null instead of reading outside
// the keys.
TskSymbolPtr NavigationModel::symbol(std::ptrdiff_t index) const
{
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(filteredKeys().size()))
        return nullptr;
    return compositeSymbol(filteredKeys()[static_cast<std::size_t>(index)]);
}

// Of the filtered symbols with the prefix, selects the one whose name sorts first: with
// "star.fill" and "star" shown, the prefix "star" selects "star". Equal names keep their shown
// order, and without a match the selection stays.
void NavigationModel::selectSymbol(std::string_view namePrefix)
{
    std::vector<TskSymbolPtr> matches;
    for (const SymbolKey &key : filteredKeys())
        if (TskSymbolPtr symbol = compositeSymbol(key); symbol && symbol->name().starts_with(namePrefix))
            matches.push_back(std::move(symbol));
    if (matches.empty())
        return;
    std::stable_sort(matches.begin(), matches.end(),
                     [](const TskSymbolPtr &a, const TskSymbolPtr &b) { return a->name() < b->name(); });
    setSelectedSymbols({matches.front()});
}

void NavigationModel::setDisplayMode(DisplayMode mode)
{
    displayMode_.set(mode);
    displayModeDidChange();
}

void NavigationModel::displayModeDidChange()
{
    // Writes the enumerator's own number, which storedDisplayMode() has to map back; renumbering
    // the modes would change what a stored value means.
    userDefaults_.set(displayModeKey, static_cast<int>(displayMode()));
    // Gallery starts with the first filtered symbol when nothing is selected; with no symbols
    // shown the selection stays empty.
    if (displayMode() == DisplayMode::gallery && selectedKeys().empty())
        setSelectedKeys(filteredKeys().empty() ? SymbolKeySet() : SymbolKeySet{filteredKeys().front()});
    // The list drops the focused symbol, and with it the narrowing to its variants; the refilter
    // runs if there was one.
    if (displayMode() == DisplayMode::list) {
        const TskSymbolPtr previous = focusedSymbol();
        focusedSymbol_.set(nullptr);
        focusedSymbolDidChange(previous);
    }
}

// Returns false, with nothing changed, for a null symbol, one without system metadata or variants,
// and one whose name is already focused.
bool NavigationModel::showVariants(const TskSymbolPtr &symbol)
{
    if (!symbol)
        return false;
    const auto metadata = symbol->systemMetadata();
    if (!metadata)
        return false;
    const auto store = metadata->store();
    if (!store || !store->hasVariants(symbol->name()))
        return false;
    if (focusedSymbol() && focusedSymbol()->name() == symbol->name())
        return false;
    // Search and selection are cleared before the focus is set, so the last refilter runs with the
    // new focused symbol and no search text.
    clearSearchString();
    setSelectedSymbols({});
    setFocusedSymbol(symbol);
    return true;
}

bool NavigationModel::showBaseSymbolVariants(const TskSymbolPtr &symbol)
{
    if (!symbol)
        return false;
    if (symbol->isBaseSymbol())
        return showVariants(symbol);
    const auto baseKey = symbol->baseSymbolKey();
    if (!baseKey)
        return false;
    // A variant's base is looked up among the listed symbols, so a base that isn't listed gives
    // false.
    const TskSymbolPtr base = compositeSymbol(*baseKey);
    return base && showVariants(base);
}

void NavigationModel::recordUserRequest(UserRequest request)
{
    // The request is stored before its UUID, so whoever reacts to the UUID finds the request in
    // place. A fresh UUID also tells apart two equal requests in a row.
    lastUserRequest_.set(std::move(request));
    lastUserRequestUUID_.set(Platform::Uuid::random());
}

// Without navigation the symbols are just selected, and no request is recorded.
void NavigationModel::showCreatedSymbols(const std::vector<TskSymbolPtr> &symbols, bool navigate)
{
    if (!navigate) {
        setSelectedSymbols(symbols);
        return;
    }
    // Every custom symbol shown already, unsearched, and the new ones listed
    // among them: choosing the same again would filter to the same keys.
    const bool shown = sidebarSelection() == SidebarSelection::allCustomSymbols() && searchString().empty() &&
                       !focusedSymbol() && std::all_of(symbols.begin(), symbols.end(), [this](const TskSymbolPtr &symbol) {
                           return symbolsByKey_.contains(symbol->nonComposite()->symbolKey());
                       });
    if (!shown)
        setSidebarSelection(SidebarSelection::allCustomSymbols());
    // Selected once they are shown: the filters on the way (the variants of
    // a focused symbol) would have trimmed them from the selection.
    setSelectedSymbols(symbols);
    UserRequest request{UserRequest::Case::navigateToSymbols, {}};
    for (const TskSymbolPtr &symbol : symbols)
        request.keys.insert(symbol->symbolKey());
    recordUserRequest(std::move(request));
}

// A focused symbol comes before a search, and a search before the sidebar row.
std::string NavigationModel::windowTitle() const
{
    if (focusedSymbol())
        return focusedSymbol()->name();
    if (!searchString().empty())
        return localized("Search All", "Window title when searching all symbols");
    return title(sidebarSelection());
}

std::optional<std::string> NavigationModel::windowSubtitle() const
{
    if (focusedSymbol())
        return std::nullopt;
    return localizedCount(CountedText{"%lu Symbol Shown", "%lu Symbols Shown"}, "Window subtitle showing number of symbols in current area",
                          shownSymbolCount());
}

// Only stores the provider; the lists keep the old symbols until reloadSymbols() compares it with
// listedProvider_.
void NavigationModel::setSystemSymbolProvider(std::shared_ptr<const SymbolProvider> provider)
{
    systemSymbolProvider_ = std::move(provider);
}

void NavigationModel::setCustomSymbolManager(std::shared_ptr<CustomSymbolManager> manager)
{
    customSymbolManager_ = std::move(manager);
    // Changes noted under the previous manager are forgotten before the reload refilters.
    changedCustomSymbols_.clear();
    reloadSymbols();
    if (customSymbolManager_) {
        customSymbolManagerKnownUUIDsDidChangeSink_ = customSymbolManager_->knownUUIDsDidChange().sink(
            self_, [](NavigationModel *&model) { model->customSymbolListDidChange(); });
        // Sent before the change: the name is read at the next refilter.
        customSymbolWillChangeSink_ = customSymbolManager_->uuidWillChange().sink(
            self_, [](NavigationModel *&model, const Platform::Uuid &uuid) { model->changedCustomSymbols_.insert(uuid); });
    } else {
        // Without a manager the reload has already emptied the custom list. Its notices must stop
        // too, as relistCustomSymbols() would dereference null.
        customSymbolManagerKnownUUIDsDidChangeSink_.cancel();
        customSymbolWillChangeSink_.cancel();
    }
}

} // namespace Tessary
