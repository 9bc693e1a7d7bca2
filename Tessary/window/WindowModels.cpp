/*
 * Builds the models of a window in a fixed order and wires them together. The constructor first
 * checks the font manifest and obtains the library folder, then asks the makers for each model,
 * since later ones take earlier ones as arguments. Failures found here are thrown as Error with a
 * sentence for the user. Once the navigation model exists, the font picker's choices are handed to
 * it, and the inspector's animation gets a getter that looks symbols up by name through symbol().
 */
#include "Tessary/window/WindowModels.h"

#include "Tessary/symbols/DerivedSymbolTreatment.h"
#include "Tessary/library/CollectionReferences.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/library/LibraryUserSymbolCollectionsManager.h"
#include "TessaryShared/catalogue/LibraryPackage.h"

#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

WindowModels::Makers WindowModels::defaultMakers()
{
    Makers makers;
    makers.libraryURL = [] { return libraryURL(); };
    makers.fontPickerModel = [](const fs::path &manifest, Platform::UserDefaults &defaults) {
        return std::make_shared<FontPickerModel>(manifest, defaults);
    };
    makers.userSymbolCollectionsManager = [](const fs::path &library, Platform::UserDefaults &defaults) {
        return std::make_shared<LibraryUserSymbolCollectionsManager>(library, defaults);
    };
    makers.customSymbolManager = [](const fs::path &library) {
        return LibraryCustomSymbolManager::make(library, LibraryCustomSymbolManager::symbolModelBuilders());
    };
    makers.navigationModel = [](std::shared_ptr<FontPickerModel> fonts,
                                std::shared_ptr<UserSymbolCollectionsManager> collections,
                                Platform::UserDefaults &defaults) {
        return std::make_shared<NavigationModel>(std::move(fonts), std::move(collections), defaults);
    };
    makers.rightSidebarModel = [] { return std::make_shared<RightSidebarModel>(); };
    makers.registerTreatments = [](CustomSymbolManager &manager, const std::shared_ptr<const ParsedFont> &font) {
        // The inner lambda holds the font by shared pointer, so the font lives as long as the
        // manager keeps the maker. The treatments are built when the maker is called, not here.
        manager.setDerivedSymbolTreatmentsMaker([font] { return makeBuiltInTreatments(*font); });
    };
    return makers;
}

fs::path WindowModels::makeLibraryPackage(const std::optional<fs::path> &location)
{
    if (!location)
        throw Error("The folder for the symbol library could not be found.");
    // The error-code forms keep filesystem exceptions from escaping, so callers see only Error. A
    // folder that already exists is no error. is_directory() writes to the same code, so the
    // message carries the system's reason if there is one and “it is not a folder” otherwise.
    std::error_code error;
    fs::create_directories(*location, error);
    if (error || !fs::is_directory(*location, error))
        throw Error("The symbol library “" + location->string() + "” could not be created: " +
                    (error ? error.message() : std::string("it is not a folder")) + ".");
    return *location;
}

const fs::path &WindowModels::libraryURL()
{
    // A static local is initialised once, even with several threads calling. If
    // makeLibraryPackage() throws, it stays uninitialised and the next call tries again.
    static const fs::path url = makeLibraryPackage(TessaryShared::libraryPackagePath());
    return url;
}

WindowModels::WindowModels(const fs::path &resources, Platform::UserDefaults &userDefaults, const Makers &makers)
{
    // What would stop the window is checked before any model is made, so
    // that a failure leaves nothing behind.
    const fs::path manifest = resources / "Fonts" / "manifest.json";
    std::error_code error;
    if (!fs::is_regular_file(manifest, error))
        throw Error("The application's font pack is missing: there is no “" + manifest.string() + "”.");
    const fs::path library = makers.libraryURL();

    // The custom symbols first: their index is read on a thread of their
    // own while the other models are made.
    customSymbolManager = makers.customSymbolManager(library);
    fontPickerModel = makers.fontPickerModel(manifest, userDefaults);
    userSymbolCollectionsManager = makers.userSymbolCollectionsManager(library, userDefaults);
    // Needs both models, so it cannot move above the font picker.
    customSymbolManager->setTemplateFontGroup(fontPickerModel->fallback()->templateFontGroup());
    if (std::dynamic_pointer_cast<LibraryCustomSymbolManager>(customSymbolManager))
        customSymbolReferences_ =
            std::make_shared<CustomSymbolReferenceKeeper>(customSymbolManager, userSymbolCollectionsManager);
    // The catalogue is opened here, once: the first parse of the fallback font.
    if (const auto &load = fontPickerModel->fallback()->innerLoad(); load && load->parsedFont)
        catalogue = load->parsedFont;
    // A fallback font that could not be parsed leaves catalogue null. The window is still built,
    // but without the built-in treatments.
    if (catalogue)
        makers.registerTreatments(*customSymbolManager, catalogue);
    navigationModel = makers.navigationModel(fontPickerModel, userSymbolCollectionsManager, userDefaults);
    navigationModel->setCustomSymbolManager(customSymbolManager);
    // Connected before the reload below, so that whatever the reload publishes finds the
    // navigation model already attached. The returned handle is kept in a member because the
    // connection must last as long as the models.
    symbolHandOver_ = handSymbolsTo(*fontPickerModel, *navigationModel);
    fontPickerModel->reloadSymbolProvider();
    rightSidebarModel = makers.rightSidebarModel();
    // The replace preview swaps in a symbol of this window by name; the getter
    // must not keep the navigation model alive past the window.
    rightSidebarModel->setAnimatingModel([&] {
        // Works on a copy, which is then handed back whole with its getter set.
        TessaryShared::AnimatingModel animating = rightSidebarModel->animatingModel();
        animating.replacementSymbolGetter = [navigation = std::weak_ptr<NavigationModel>(navigationModel)](
                                                const TessaryShared::AnimatingModel::ReplacementSymbolQuery &query)
            -> std::optional<TessaryShared::RenderableSymbolSnapshot> {
            const std::shared_ptr<NavigationModel> model = navigation.lock();
            if (!model)
                return std::nullopt;
            const TskSymbolPtr found = symbol(query.name, *model);
            if (!found)
                return std::nullopt;
            // The lookup yields the composite form; a query that does not prefer it gets the
            // snapshot of the non-composite one.
            return (query.preferComposite ? found : found->nonComposite())->snapshot();
        };
        return animating;
    }());
}

// Walks allKeys() rather than the map, so with two symbols of one name the earlier key wins. Keys
// with no entry or a null one are skipped. The name must match in full, including case: “star”
// does not find “star.fill”. Each call is a linear search.
TskSymbolPtr WindowModels::symbol(const std::string &name, const NavigationModel &navigationModel)
{
    const auto &symbols = navigationModel.symbolsByKey();
    for (const SymbolKey &key : navigationModel.allKeys()) {
        const auto found = symbols.find(key);
        if (found == symbols.end() || !found->second)
            continue;
        TskSymbolPtr composite = found->second->composite();
        if (composite->name() == name)
            return composite;
    }
    return nullptr;
}

} // namespace Tessary
