// The per-window owner of the symbol font choice: the families that can be
// browsed (from the font pack manifest), the chosen family and weight (kept
// in user defaults), the loaded fonts of those families, and the hand-over
// of the chosen family's parsed system symbols to the window's navigation
// model. It also fills the toolbar's family and face menus and answers the
// platform font of a family and weight.
//
// Every assignment of the chosen family or weight, also of an equal value,
// runs its follow-up once the model is made: a family is saved, handed over
// and its weight validated; a weight is saved and a reload queued.
#pragma once

#include "Tessary/fonts/LoadedFont.h"
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "platform/app/Publisher.h"
#include "platform/app/UserDefaults.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace Tessary {

using TessaryShared::HaldenWeight;

// What the chosen family's symbols are handed to (the navigation model).
class SystemSymbolReceiver {
public:
    virtual ~SystemSymbolReceiver() = default;
    // In this order: the provider (null for none), a fresh identity of the
    // shown keys, a reload of every key list.
    virtual void setSystemSymbolProvider(std::shared_ptr<const SymbolProvider> provider) = 0;
    virtual void renewFilteredSymbolsID() = 0;
    virtual void reloadSymbols() = 0;
};

class FontPickerModel : public Platform::ObservableObject {
public:
    // The family chosen when none is stored, or none is offered.
    static constexpr const char *defaultFamily = "Halden Pro";

    // Reads the manifest; a missing or unusable one leaves the model without
    // families and with the empty font (noted in loadProblem()). `installed`
    // lists a family's installed faces.
    FontPickerModel(std::filesystem::path manifestURL, Platform::UserDefaults &userDefaults,
                    TessaryShared::InstalledFacesLookup installed = TessaryShared::systemInstalledFaces);
    ~FontPickerModel();

    // Each provider the chosen family gives (null for none), once a
    // subscriber listens: nothing is loaded for nobody.
    const Platform::Subject<std::shared_ptr<const SymbolProvider>> &symbolProviders() const { return symbolProviders_; }

    const std::vector<TessaryShared::FontPackManifest::BrowsableFamily> &browsableFamilies() const
    {
        return browsableFamilies_.get();
    }
    const std::string &selectedFamily() const { return selectedFamily_.get(); }
    void setSelectedFamily(std::string family);
    HaldenWeight selectedWeight() const { return selectedWeight_.get(); }
    void setSelectedWeight(HaldenWeight weight);
    const Platform::Subject<HaldenWeight> &selectedWeightPublisher() const { return selectedWeight_.publisher(); }

    // All three fields absent when the manifest cannot be used.
    const TessaryShared::FontPackManifest &manifest() const { return manifest_; }
    // The loaded font of the variable symbol font in the application's resources.
    const std::shared_ptr<LoadedFont> &fallback() const { return fallback_; }

    // Runs once per main-loop turn after queueReload(); does nothing until set.
    void setOnReload(std::function<void()> onReload) { onReload_ = std::move(onReload); }

    std::vector<std::string> familyNames() const;
    // The weights of the chosen family; all nine when no family matches.
    std::vector<HaldenWeight> availableWeights() const;

    // Sends the chosen family's parsed symbols on symbolProviders().
    void reloadSymbolProvider();
    // The face's style name in the resource font, else the weight's own name.
    std::string weightDisplayName(HaldenWeight weight) const;
    void saveSelectedFamily();
    void saveSelectedWeight();
    void loadBrowsableFamilies();
    void validateSelectedWeight();
    void queueReload();

    // The menus "familyMenu" and "faceMenu" (by object name) before they open.
    void menuNeedsUpdate(QMenu &menu);
    void populateFamilyMenu(QMenu &menu);
    void populateFaceMenu(QMenu &menu);

    // The installed face of a family and weight at a size; none when the
    // family is unknown, the weight not installed, or the installed font
    // older than the manifest asks.
    std::shared_ptr<const VexillaLib::ZtFont> symbolFont(const std::string &family, HaldenWeight weight, double size);
    // The same face with the family name the system lists it under, which
    // is what rich text names to find it.
    struct InstalledSymbolFont {
        std::shared_ptr<const VexillaLib::ZtFont> font;
        std::string installedFamily;
    };
    std::optional<InstalledSymbolFont> installedSymbolFont(const std::string &family, HaldenWeight weight, double size);
    // The cached loaded font of a family; none for a family the manifest
    // neither manages nor detects.
    std::shared_ptr<LoadedFont> loadedFont(const std::string &family);

    // The platform's registered fonts changed: the cache is emptied, the
    // families recomputed and the symbols handed over again.
    void registeredFontsDidChange();
    // Where the platform's fonts-changed notices are sent; each model
    // follows it on the main thread.
    static const Platform::Subject<> &registeredFontsChanged();

    // Why the window shows no system symbols: the manifest's problem, or the
    // chosen family's font problem once it was parsed.
    std::optional<std::string> loadProblem() const;

private:
    void selectedFamilyDidChange();
    void selectedWeightDidChange();
    // The manifest manages (serves from the resource font) or detects the family.
    bool isManaged(const std::string &family) const;
    bool isDetectable(const std::string &family) const;

    Platform::Subject<std::shared_ptr<const SymbolProvider>> symbolProviders_;
    Platform::Published<std::vector<TessaryShared::FontPackManifest::BrowsableFamily>> browsableFamilies_{*this};
    Platform::Published<std::string> selectedFamily_{*this};
    Platform::Published<HaldenWeight> selectedWeight_{*this, HaldenWeight::regular};
    Platform::Cancellable fontChangeSubscriber_;
    TessaryShared::FontPackManifest manifest_;
    std::optional<std::string> manifestProblem_;
    std::shared_ptr<LoadedFont> fallback_;
    std::function<void()> onReload_ = [] {};
    bool reloadQueued_ = false;
    std::map<std::string, std::shared_ptr<LoadedFont>> loadedFontCache_;
    // The system's installed faces, listed when first asked for and again
    // after the registered fonts or the system's font setup change.
    const TessaryShared::InstalledFaceIndex &installedFaces();
    std::optional<TessaryShared::InstalledFaceIndex> installedFaces_;
    const void *installedFacesSetup_ = nullptr;

    Platform::UserDefaults &userDefaults_;
    TessaryShared::InstalledFacesLookup installed_;
    std::optional<std::filesystem::path> metadataFolder_;
    bool initialised_ = false;
    std::shared_ptr<FontPickerModel *> self_ = std::make_shared<FontPickerModel *>(this);
};

// Hands every provider the picker sends to the receiver, in the receiver's
// three steps, for as long as the subscription lives.
[[nodiscard]] Platform::Cancellable handSymbolsTo(const FontPickerModel &picker, SystemSymbolReceiver &receiver);

} // namespace Tessary
