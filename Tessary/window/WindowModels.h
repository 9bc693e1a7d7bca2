// The model graph of one main window, built once when its controller is made
// and never rebuilt while the window lives: the font picker, the user's
// collections, the navigation model, the inspector model and the custom
// symbols, shared by reference with every view and sheet of the window. The
// graph opens the catalogue (the fallback font's symbols) once, after the
// custom symbols exist, and hands the font picker's choices to the
// navigation model for as long as it lives.
#pragma once

#include "Tessary/symbols/ApplicationError.h"
#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/fonts/FontPickerModel.h"
#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "platform/app/UserDefaults.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace Tessary {

class CustomSymbolReferenceKeeper;

class WindowModels {
public:
    // Why the graph could not be built; what() is the reason shown to the user.
    class Error : public Tessary::Error {
    public:
        using Tessary::Error::Error;
    };

    // How each part of the graph is made; the defaults make the application's
    // own. Tests replace some to watch the order.
    struct Makers {
        // The library package's location, created when missing.
        std::function<std::filesystem::path()> libraryURL;
        std::function<std::shared_ptr<FontPickerModel>(const std::filesystem::path &manifest, Platform::UserDefaults &)>
            fontPickerModel;
        std::function<std::shared_ptr<UserSymbolCollectionsManager>(const std::filesystem::path &library,
                                                                    Platform::UserDefaults &)>
            userSymbolCollectionsManager;
        std::function<std::shared_ptr<CustomSymbolManager>(const std::filesystem::path &library)> customSymbolManager;
        std::function<std::shared_ptr<NavigationModel>(std::shared_ptr<FontPickerModel>,
                                                       std::shared_ptr<UserSymbolCollectionsManager>,
                                                       Platform::UserDefaults &)>
            navigationModel;
        std::function<std::shared_ptr<RightSidebarModel>()> rightSidebarModel;
        // Registers the built-in derived-symbol treatments of a parsed font.
        std::function<void(CustomSymbolManager &, const std::shared_ptr<const ParsedFont> &)> registerTreatments;
    };
    static Makers defaultMakers();

    // Builds the graph from the application's resources folder (the one
    // holding "Fonts/manifest.json"). Throws Error, before any model is
    // made, when the manifest is missing or the library package cannot be
    // created; errors of the two managers pass through.
    WindowModels(const std::filesystem::path &resources, Platform::UserDefaults &userDefaults,
                 const Makers &makers = defaultMakers());

    std::shared_ptr<FontPickerModel> fontPickerModel;
    std::shared_ptr<UserSymbolCollectionsManager> userSymbolCollectionsManager;
    std::shared_ptr<NavigationModel> navigationModel;
    std::shared_ptr<RightSidebarModel> rightSidebarModel;
    std::shared_ptr<CustomSymbolManager> customSymbolManager;
    // The catalogue: the fallback font's parsed symbols; null when the font
    // cannot be parsed.
    std::shared_ptr<const ParsedFont> catalogue;

    // The library package, created with every missing folder above it on
    // first use; computed once per process. Throws Error when it cannot be.
    static const std::filesystem::path &libraryURL();
    // The same for any location (tests); throws Error.
    static std::filesystem::path makeLibraryPackage(const std::optional<std::filesystem::path> &location);

    // The first shown-or-known symbol named exactly so, in its composite
    // form; null when the window has none.
    static TskSymbolPtr symbol(const std::string &name, const NavigationModel &navigationModel);

private:
    // The font picker's choices reach the navigation model through this.
    Platform::Cancellable symbolHandOver_;
    // Deleted custom symbols leave the collections (with the library's own
    // custom-symbol manager only: a stand-in knows no symbols).
    std::shared_ptr<CustomSymbolReferenceKeeper> customSymbolReferences_;
};

} // namespace Tessary
