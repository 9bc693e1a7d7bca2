/*
 * Turns the font pack manifest and two stored defaults into a list of browsable families, a chosen
 * family and weight, and a stream of parsed symbol providers. A family change is saved, its
 * provider is sent and its weight validated, which ends in a queued reload; a weight change is
 * saved and queues a reload directly. The setters run these follow-ups only once the constructor
 * has set initialised_. A notice that the registered fonts changed drops the cached fonts and
 * faces and starts again from the family list. Queued reloads and menu items hold self_ weakly, so
 * they do nothing once the model is gone.
 */
#include "Tessary/fonts/FontPickerModel.h"

#include "Tessary/symbols/SymbolsLog.h"
#include "platform/app/MainLoop.h"
#include "platform/support/Text.h"

#include <fontconfig/fontconfig.h>

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <exception>
#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;
using TessaryShared::FontPackManifest;
using TessaryShared::FontPackReader;

FontPickerModel::FontPickerModel(fs::path manifestURL, Platform::UserDefaults &userDefaults,
                                 TessaryShared::InstalledFacesLookup installed)
    : userDefaults_(userDefaults), installed_(std::move(installed))
{
    std::error_code error;
    // Two levels up from the manifest file, then down: "share/Fonts/manifest.json" gives
    // "share/Metadata".
    const fs::path metadata = manifestURL.parent_path().parent_path() / "Metadata";
    // The error_code overload answers false for a folder that cannot be read instead of throwing,
    // which matters because this runs outside the try block. metadataFolder_ then stays unset.
    if (fs::is_directory(metadata, error))
        metadataFolder_ = metadata;

    // Set before anything below can throw, so a failed manifest leaves the empty font here;
    // weightDisplayName() dereferences fallback_ without a check.
    fallback_ = LoadedFont::empty();
    try {
        const FontPackReader reader(manifestURL);
        if (!reader.manifest().browsingFontFile) {
            manifestProblem_ = "The font pack manifest names no symbol font to browse.";
        } else {
            // Resolved before manifest_ is assigned, so a throw here leaves the manifest's fields
            // absent and the model without families.
            const fs::path fontURL = reader.fontFileURL(*reader.manifest().browsingFontFile);
            manifest_ = reader.manifest();
            fallback_ = LoadedFont::variableFont(
                std::make_shared<const TessaryShared::VariableSymbolFontProvider>(fontURL, true), metadataFolder_,
                reader.bundledIndexFolder());
        }
    } catch (const std::exception &failure) {
        // The failure ends here as text for loadProblem(), and construction goes on without a
        // usable font pack.
        manifestProblem_ = failure.what();
    }
    if (manifestProblem_)
        generalLog().error("%s", manifestProblem_->c_str());

    // The stored values go straight into the published fields, so reading the defaults does not
    // save them again or queue a reload.
    selectedFamily_.set(userDefaults_.string("selectedFamily").value_or(defaultFamily));
    const auto storedFace = userDefaults_.string("selectedFaceName");
    // A missing face name and one that fromRawValue() does not know both give regular.
    selectedWeight_.set(storedFace ? HaldenWeight::fromRawValue(*storedFace).value_or(HaldenWeight::regular)
                                   : HaldenWeight(HaldenWeight::regular));
    // Must come before loadBrowsableFamilies(): if that replaces a stored family that is no longer
    // offered, the setter has to save the replacement and validate its weight.
    initialised_ = true;

    fontChangeSubscriber_ = registeredFontsChanged().sink(
        self_, [](FontPickerModel *&model) { model->registeredFontsDidChange(); }, Platform::Delivery::mainThread);
    // Nobody can have subscribed to symbolProviders() yet, so no font is parsed here, even if the
    // family is replaced.
    loadBrowsableFamilies();
}

FontPickerModel::~FontPickerModel() = default;

const Platform::Subject<> &FontPickerModel::registeredFontsChanged()
{
    // One subject shared by all models, made on the first call.
    static const Platform::Subject<> subject;
    return subject;
}

void FontPickerModel::setSelectedFamily(std::string family)
{
    // Assigned before the follow-up, which reads the new family back through selectedFamily().
    selectedFamily_.set(std::move(family));
    if (initialised_)
        selectedFamilyDidChange();
}

void FontPickerModel::setSelectedWeight(HaldenWeight weight)
{
    selectedWeight_.set(weight);
    if (initialised_)
        selectedWeightDidChange();
}

// The provider goes out before the weight is validated; validation always ends with a queued
// reload, so onReload_ later sees both the new family and a weight that fits it.
void FontPickerModel::selectedFamilyDidChange()
{
    saveSelectedFamily();
    reloadSymbolProvider();
    validateSelectedWeight();
}

void FontPickerModel::selectedWeightDidChange()
{
    saveSelectedWeight();
    queueReload();
}

std::vector<std::string> FontPickerModel::familyNames() const
{
    std::vector<std::string> names;
    for (const auto &family : browsableFamilies())
        names.push_back(family.familyDisplayName);
    return names;
}

// A matching family without weights gives an empty list, which validateSelectedWeight() handles;
// the full set is only for a chosen family that is not in the list.
std::vector<HaldenWeight> FontPickerModel::availableWeights() const
{
    for (const auto &family : browsableFamilies())
        if (family.familyDisplayName == selectedFamily())
            return family.weights;
    const auto all = HaldenWeight::allCases();
    return {all.begin(), all.end()};
}

void FontPickerModel::reloadSymbolProvider()
{
    if (symbolProviders_.subscriberCount() == 0)
        return;
    // Stays null when the family is unknown or its font did not parse. Null is sent as well, so
    // subscribers are told to drop the previous family's symbols.
    std::shared_ptr<const SymbolProvider> provider;
    if (const auto font = loadedFont(selectedFamily()))
        if (const auto &load = font->innerLoad(); load && load->parsedFont)
            provider = load->parsedFont;
    symbolProviders_.send(provider);
}

Platform::Cancellable handSymbolsTo(const FontPickerModel &picker, SystemSymbolReceiver &receiver)
{
    // The receiver is captured by reference, so it must outlive the returned subscription.
    return picker.symbolProviders().sink([&receiver](const std::shared_ptr<const SymbolProvider> &provider) {
        receiver.setSystemSymbolProvider(provider);
        receiver.renewFilteredSymbolsID();
        receiver.reloadSymbols();
    });
}

// Asks the resource font whichever family is chosen, so a weight has the same title under every
// family. The size 12 only serves to open the face.
std::string FontPickerModel::weightDisplayName(HaldenWeight weight) const
{
    const auto &descriptors = fallback_->fontDescriptorsByWeight();
    if (const auto found = descriptors.find(weight.vxlWeight()); found != descriptors.end()) {
        // A face that cannot be opened, like one with an empty style name, falls through to the
        // weight's own name.
        try {
            std::string style = VexillaLib::ZtFont::create(found->second, 12)->styleName();
            if (!style.empty())
                return style;
        } catch (const VexillaLib::FontError &) {
        }
    }
    return weight.displayName();
}

void FontPickerModel::saveSelectedFamily()
{
    userDefaults_.set("selectedFamily", selectedFamily());
    userDefaults_.flush();
}

void FontPickerModel::saveSelectedWeight()
{
    // Stores the raw value, such as "semibold", not the title shown in the menu. The constructor
    // parses it back, so a changed raw value would make stored choices fall back to regular.
    userDefaults_.set("selectedFaceName", std::string(selectedWeight().rawValue()));
    userDefaults_.flush();
}

void FontPickerModel::loadBrowsableFamilies()
{
    browsableFamilies_.set(manifest_.loadBrowsingState(installed_));
    const std::vector<std::string> names = familyNames();
    // Both branches reach validateSelectedWeight(), the first by way of the setter. A chosen
    // family missing from the names is replaced by the first one, or by defaultFamily when there
    // are none, and the replacement is saved.
    if (std::find(names.begin(), names.end(), selectedFamily()) == names.end())
        setSelectedFamily(names.empty() ? std::string(defaultFamily) : names.front());
    else
        validateSelectedWeight();
}

void FontPickerModel::validateSelectedWeight()
{
    const std::vector<HaldenWeight> weights = availableWeights();
    if (std::find(weights.begin(), weights.end(), selectedWeight()) != weights.end()) {
        queueReload();
        return;
    }
    // The first weight offered replaces one the family lacks: with black chosen and a family
    // offering regular and bold, regular is chosen and saved.
    setSelectedWeight(weights.empty() ? HaldenWeight(HaldenWeight::regular) : weights.front());
    queueReload();
}

// Collapses several requests into one call of onReload_. A family change that also replaces the
// weight asks more than once before the main loop turns, yet runs the callback once.
void FontPickerModel::queueReload()
{
    if (reloadQueued_)
        return;
    reloadQueued_ = true;
    Platform::MainLoop::post([weak = std::weak_ptr<FontPickerModel *>(self_)] {
        if (const auto self = weak.lock()) {
            FontPickerModel *model = *self;
            // Cleared before the callback runs, so a change made inside onReload_ can queue
            // another reload instead of being swallowed.
            model->reloadQueued_ = false;
            model->onReload_();
        }
    });
}

void FontPickerModel::menuNeedsUpdate(QMenu &menu)
{
    if (menu.objectName() == QLatin1String("familyMenu"))
        populateFamilyMenu(menu);
    else if (menu.objectName() == QLatin1String("faceMenu"))
        populateFaceMenu(menu);
}

namespace {

// An item that runs pick with its represented object while the model lives.
QAction *addPickItem(QMenu &menu, const std::string &title, const QString &object, bool selected,
                     const std::shared_ptr<FontPickerModel *> &model, void (*pick)(FontPickerModel &, const QVariant &))
{
    QAction *item = menu.addAction(QString::fromStdString(title));
    item->setData(object);
    item->setCheckable(true);
    item->setChecked(selected);
    // The item is also the connection's context, so the captured item pointer cannot be used after
    // the item is deleted.
    QObject::connect(item, &QAction::triggered, item, [item, pick, weak = std::weak_ptr<FontPickerModel *>(model)] {
        if (const auto self = weak.lock())
            pick(**self, item->data());
    });
    return item;
}

} // namespace

void FontPickerModel::populateFamilyMenu(QMenu &menu)
{
    menu.clear();
    for (const std::string &name : familyNames())
        addPickItem(menu, name, QString::fromStdString(name), name == selectedFamily(), self_,
                    [](FontPickerModel &model, const QVariant &object) {
                        if (object.typeId() == QMetaType::QString)
                            model.setSelectedFamily(object.toString().toStdString());
                    });
}

void FontPickerModel::populateFaceMenu(QMenu &menu)
{
    menu.clear();
    // The title is a face name for reading, while the item's data is the raw value that the pick
    // turns back into a weight.
    for (HaldenWeight weight : availableWeights())
        addPickItem(menu, weightDisplayName(weight), QString::fromUtf8(weight.rawValue()), weight == selectedWeight(),
                    self_, [](FontPickerModel &model, const QVariant &object) {
                        if (object.typeId() != QMetaType::QString)
                            return;
                        if (const auto picked = HaldenWeight::fromRawValue(object.toString().toStdString()))
                            model.setSelectedWeight(*picked);
                    });
}

std::shared_ptr<const VexillaLib::ZtFont> FontPickerModel::symbolFont(const std::string &family, HaldenWeight weight,
                                                                     double size)
{
    const auto installed = installedSymbolFont(family, weight, size);
    return installed ? installed->font : nullptr;
}

// A managed family is looked up among the system's installed faces through the manifest's styles,
// and a detectable one through the descriptors of its own loaded font. Each way of failing gives
// no value, not an exception from opening the face.
std::optional<FontPickerModel::InstalledSymbolFont> FontPickerModel::installedSymbolFont(const std::string &family,
                                                                                         HaldenWeight weight, double size)
{
    const auto font = loadedFont(family);
    if (!font)
        return std::nullopt;
    // Asking at size 0 only asks whether the face can be had.
    const double openSize = size > 0 ? size : 1;
    if (manifest_.managed) {
        for (const auto &managed : *manifest_.managed) {
            if (managed.displayName != family)
                continue;
            for (const auto &style : managed.styles) {
                // Manifest style names are matched to weights in lower case, so a style "SemiBold"
                // serves the raw value "semibold".
                if (Platform::asciiLowercased(style.styleName) != weight.rawValue())
                    continue;
                auto installed = installedFaces().installedFont(style, openSize);
                if (!installed)
                    return std::nullopt;
                const auto version = TessaryShared::fontVersion(*installed->font);
                // An unreadable version counts as too old, and an equal one is accepted: if the
                // manifest asks for 5, an installed 4 gives nothing and 5 passes.
                if (!version || *version < managed.version)
                    return std::nullopt;
                return InstalledSymbolFont{std::move(installed->font), installed->face.family};
            }
            // A managed family must not reach the descriptors below: its loaded font is fallback_,
            // so the bundled face would be answered as if it were installed.
            return std::nullopt;
        }
    }
    const auto &descriptors = font->fontDescriptorsByWeight();
    const auto found = descriptors.find(weight.vxlWeight());
    if (found == descriptors.end())
        return std::nullopt;
    try {
        return InstalledSymbolFont{VexillaLib::ZtFont::create(found->second, openSize), family};
    } catch (const VexillaLib::FontError &) {
        return std::nullopt;
    }
}

const TessaryShared::InstalledFaceIndex &FontPickerModel::installedFaces()
{
    // A new font setup (fontconfig reinitialised) lists other faces.
    const void *setup = FcInit() ? FcConfigGetCurrent() : nullptr;
    // The configuration is only compared by address, never read through. A rebuild replaces the
    // index in place, so a reference from an earlier call must not be kept.
    if (!installedFaces_ || setup != installedFacesSetup_) {
        installedFaces_.emplace();
        installedFacesSetup_ = setup;
    }
    return *installedFaces_;
}

bool FontPickerModel::isManaged(const std::string &family) const
{
    return manifest_.managed && std::any_of(manifest_.managed->begin(), manifest_.managed->end(),
                                            [&](const auto &managed) { return managed.displayName == family; });
}

bool FontPickerModel::isDetectable(const std::string &family) const
{
    return manifest_.detectable &&
           std::find(manifest_.detectable->begin(), manifest_.detectable->end(), family) != manifest_.detectable->end();
}

// All managed families share fallback_, and a family both managed and detectable counts as
// managed. Only fonts that were found are cached; an unknown name is checked again on every call.
std::shared_ptr<LoadedFont> FontPickerModel::loadedFont(const std::string &family)
{
    if (const auto cached = loadedFontCache_.find(family); cached != loadedFontCache_.end())
        return cached->second;
    std::shared_ptr<LoadedFont> font;
    if (isManaged(family))
        font = fallback_;
    else if (isDetectable(family))
        font = LoadedFont::installedFamily(std::make_shared<const TessaryShared::InstalledSymbolFontProvider>(family),
                                           metadataFolder_);
    if (font)
        loadedFontCache_.emplace(family, font);
    return font;
}

void FontPickerModel::registeredFontsDidChange()
{
    // Both caches go first, because loadBrowsableFamilies() may already load a font for a replaced
    // family and would otherwise find the old one.
    installedFaces_.reset();
    loadedFontCache_.clear();
    loadBrowsableFamilies();
    // loadBrowsableFamilies() sends a provider only when it replaces the chosen family; this
    // covers the usual case in which the family stays but its font may have changed.
    reloadSymbolProvider();
}

std::optional<std::string> FontPickerModel::loadProblem() const
{
    // Comes first because without a usable manifest the family check below would blame the chosen
    // family instead.
    if (manifestProblem_)
        return manifestProblem_;
    if (!isManaged(selectedFamily()) && !isDetectable(selectedFamily()))
        return "The symbol font family “" + selectedFamily() + "” is not available.";
    // Looks only in the cache and loads nothing, so a family whose font has not been asked for yet
    // reports no problem.
    const auto cached = loadedFontCache_.find(selectedFamily());
    if (cached == loadedFontCache_.end())
        return std::nullopt;
    return cached->second->loadProblem();
}

} // namespace Tessary
