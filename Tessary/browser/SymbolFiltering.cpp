// How the navigation model turns its state (search text, sidebar choice,
// focused symbol) into the ordered keys the browsers show: a catalogue query
// of the system symbol provider's store, with the custom symbols listed in a
// copy of that store and the special categories as filter predicates.
#include "Tessary/browser/NavigationModel.h"

#include "TessaryShared/catalogue/SymbolMetadata.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"

namespace Tessary {

using TessaryShared::SymbolMetadata;
using TessaryShared::SymbolMetadataQuery;
using TessaryShared::UnifiedLayerInfo;

namespace {

using AnnotationTest = bool (*)(const UnifiedSymbolAnnotation &);

// True as soon as one layer anywhere in the annotation's tree can pulse; a tree without such a
// layer fails.
bool canPulse(const UnifiedSymbolAnnotation &annotation)
{
    return annotation.layerTree.containsInfo([](const UnifiedLayerInfo &info) { return info.canPulse; });
}

bool hasDrawInfo(const UnifiedSymbolAnnotation &annotation)
{
    return annotation.layerTree.containsInfo([](const UnifiedLayerInfo &info) { return info.hasDraw(); });
}

// Passes keys whose symbol's composite form has an annotation that passes
// the test; rejects everything once the model is gone.
SymbolMetadataQuery::KeyFilter annotationFilter(const std::shared_ptr<NavigationModel *> &model, AnnotationTest test)
{
    // The filter holds the model's handle weakly, so a query that is kept around does not prolong
    // the handle's life.
    return [weak = std::weak_ptr<NavigationModel *>(model), test](const SymbolKey &key) {
        const auto self = weak.lock();
        if (!self)
            return false;
        // The symbols are looked up at each call, not when the filter is made, so the answer
        // follows the model's current table. A key that is unknown there, or that maps to null, is
        // rejected.
        const auto &symbols = (*self)->symbolsByKey();
        const auto found = symbols.find(key);
        if (found == symbols.end() || !found->second)
            return false;
        const auto annotation = found->second->composite()->renderingAnnotation();
        return annotation && test(*annotation);
    };
}

// A symbol without a CSV row, or with a row that names no default mode, fails just like one whose
// mode is monochrome.
bool namesNonMonochromeMode(const SymbolMetadata &metadata)
{
    const auto *row = metadata.csvRow();
    return row && row->defaultRenderingMode && *row->defaultRenderingMode != TessaryShared::RenderingMode::monochrome;
}

bool hasCompositeScalar(const SymbolMetadata &metadata)
{
    const auto *row = metadata.csvRow();
    return row && row->compositePrivateScalar.has_value();
}

} // namespace

// Search text takes precedence over the sidebar: while there is any, the chosen collection or
// category does not narrow the result. The filters added here combine with the variant filter set
// at the end, which applies in every case.
SymbolMetadataQuery NavigationModel::metadataQuery() const
{
    SymbolMetadataQuery query;
    if (!searchString().empty()) {
        query.searchString = searchString();
        query.includeCustomSymbols = true;
    } else {
        switch (sidebarSelection().kind()) {
        case SidebarSelection::Case::collectionUUID:
            query.includeSystemSymbols = true;
            query.includeCustomSymbols = true;
            // A collection without a readable record holds no symbols.
            query.addSymbolMetadataFilter(
                [members = collections_->collection(*sidebarSelection().collectionUUID())](const SymbolMetadata &metadata) {
                    if (!members)
                        return false;
                    // Collections list custom symbols by UUID and system symbols by name, so the
                    // identifier must be built in the matching form or the lookup finds nothing.
                    // The members were captured when the query was made; a later change to the
                    // collection needs a new query.
                    const SymbolKey key = metadata.key();
                    const auto identifier = key.uuid() ? TskSymbol::Identifier::customUUID(*key.uuid())
                                                       : TskSymbol::Identifier::systemName(metadata.name());
                    return members->symbolIDs.contains(identifier);
                });
            break;
        case SidebarSelection::Case::customCategoryKey:
            query.includeSystemSymbols = false;
            query.includeCustomSymbols = true;
            break;
        // Four keys are answered by predicates over metadata or layer annotations; any other key
        // goes to the store as a category of its own.
        case SidebarSelection::Case::systemCategoryKey: {
            const std::string &key = *sidebarSelection().key();
            if (key == "automatic")
                query.addSymbolMetadataFilter(namesNonMonochromeMode);
            else if (key == "composite")
                query.addSymbolMetadataFilter(hasCompositeScalar);
            else if (key == "pulse")
                query.addSymbolKeyFilter(annotationFilter(self_, canPulse));
            else if (key == "draw")
                query.addSymbolKeyFilter(annotationFilter(self_, hasDrawInfo));
            else
                query.limitingCategoryKey = TessaryShared::SymbolCategory::Key{key};
            break;
        }
        }
    }

    query.symbolVariantFilter = symbolVariantFilter();
    return query;
}

// The order of the tests decides: search first, then the focused symbol, then a collection. A
// symbol focused inside a collection therefore shows the variants of its base, while the
// collection alone shows everything flattened. Plain categories list base symbols only.
SymbolMetadataQuery::SymbolVariantFilter NavigationModel::symbolVariantFilter() const
{
    if (!searchString().empty())
        return SymbolMetadataQuery::SymbolVariantFilter::allFlattened();
    if (focusedSymbol())
        return SymbolMetadataQuery::SymbolVariantFilter::variantsOfBase(focusedSymbol()->name());
    if (sidebarSelection().kind() == SidebarSelection::Case::collectionUUID)
        return SymbolMetadataQuery::SymbolVariantFilter::allFlattened();
    return SymbolMetadataQuery::SymbolVariantFilter::baseOnly();
}

// The provider is paired with its store so that the caches below can tell one catalogue from
// another. Without a provider the store is null, which callers must check.
NavigationModel::Catalogue NavigationModel::shownCatalogue() const
{
    return {systemSymbolProvider_, systemSymbolProvider_ ? systemSymbolProvider_->metadataStore() : nullptr};
}

// Recomputes the shown keys and trims the selection to them. Without a store it returns early and
// leaves both as they were.
void NavigationModel::updateFilteredKeys()
{
    const Catalogue catalogue = shownCatalogue();
    if (!catalogue.store)
        return;
    // The store follows the listed custom symbols in place (NavigationModel.cpp):
    // made anew only for another catalogue.
    if (!searchedStore_.of(catalogue)) {
        std::vector<TessaryShared::CustomSymbol> custom;
        custom.reserve(listedCustomSymbols_.size());
        for (const TskSymbolPtr &symbol : listedCustomSymbols_)
            if (const auto uuid = symbol->symbolKey().uuid())
                custom.push_back(TessaryShared::CustomSymbol{*uuid, symbol->name()});
        searchedStore_.make(catalogue, *catalogue.store).setCustomSymbols(std::move(custom));
        // The new store was just filled from the full list of custom symbols, so name changes
        // still waiting are already in it.
        changedCustomSymbols_.clear();
    } else {
        takeChangedNames();
    }
    const TessaryShared::SymbolMetadataStore &store = *searchedStore_.of(catalogue);

    std::vector<SymbolKey> keys = store.symbolKeys(metadataQuery());
    // The selection kept: the selected keys still shown.
    SymbolKeySet selection;
    forEachSelected(keys, selectedKeys(), [&](const SymbolKey &key) {
        selection.insert(key);
        return true;
    });
    // The gallery starts from a selected symbol: when nothing selected survives, the first key is
    // taken. This has to happen before the keys are moved away below.
    if (displayMode() == DisplayMode::gallery && selection.empty() && !keys.empty())
        selection.insert(keys.front());
    setFilteredKeys(std::move(keys));
    setSelectedKeys(std::move(selection));
}

// Counts each base symbol together with its variants. When the list is flattened or shows one
// symbol's variants, the keys are already the full count. For example, one custom symbol and one
// system symbol with 3 variants give 1 + (1 + 3) = 5.
std::size_t NavigationModel::shownSymbolCount() const
{
    const Catalogue catalogue = shownCatalogue();
    if (!catalogue.store || symbolVariantFilter() != SymbolMetadataQuery::SymbolVariantFilter::baseOnly())
        return filteredKeys().size();
    // The title asks at every change of the model (a key, a click): the
    // variants are counted again only for another list of keys.
    if (const ShownCount *shown = shownCount_.of(catalogue); shown && shown->keys == filteredSymbolsID())
        return shown->count;
    // Variant counts depend on the catalogue and not on the list, so they are kept when the keys
    // change and begin empty for another catalogue.
    auto *variants = variantCounts_.of(catalogue);
    if (!variants)
        variants = &variantCounts_.make(catalogue, {});
    std::size_t count = 0;
    for (const SymbolKey &key : filteredKeys()) {
        // Custom symbols have no variants.
        if (key.uuid()) {
            ++count;
            continue;
        }
        // Only a key met for the first time asks the store for its variants; a key the store has
        // no answer for counts as having none.
        const auto [found, added] = variants->try_emplace(key, 0);
        if (added)
            found->second = catalogue.store->variantKeys(key).value_or(std::vector<SymbolKey>()).size();
        count += 1 + found->second;
    }
    shownCount_.make(catalogue, ShownCount{filteredSymbolsID(), count});
    return count;
}

} // namespace Tessary
