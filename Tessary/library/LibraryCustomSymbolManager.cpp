#include "Tessary/library/LibraryCustomSymbolManager.h"

#include "Tessary/library/TemplateFiles.h"

#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/DerivedSymbolTreatment.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/LocalizedText.h"
#include "TessaryShared/templates/SVGSymbol.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// What a new drawn symbol's annotation gets: default group names, and the
// gradient colour name replaced by the default tint.
void prepareNewAnnotation(UnifiedSymbolAnnotation &annotation)
{
    LibraryCustomSymbolManager::assignDefaultGroupNames(annotation);
    annotation.layerTree.modifyInfo([](const TessaryShared::UnifiedLayerInfo &info) {
        TessaryShared::UnifiedLayerInfo changed = info;
        if (changed.multicolor && changed.multicolor->colorName == TessaryShared::ColorName::sentira)
            changed.multicolor->colorName = TessaryShared::ColorName::defaultColor;
        return changed;
    });
}

} // namespace

LibraryCustomSymbolManager::SymbolBuilders LibraryCustomSymbolManager::symbolModelBuilders()
{
    SymbolBuilders builders;
    builders.drawn = [](const Platform::Uuid &uuid, const CustomSymbolPackage::Drawn &drawn,
                        const std::shared_ptr<CustomSymbolManager> &manager) -> TskCustomSymbolPtr {
        return DrawnSymbol::make(uuid, drawn.info, drawn.svgTemplateData, manager);
    };
    builders.derived = [](const Platform::Uuid &uuid, const TskSymbolPtr &base, const DerivedSymbolInfo &info,
                          const std::shared_ptr<CustomSymbolManager> &manager) -> TskCustomSymbolPtr {
        return DerivedSymbol::make(uuid, base, info, manager);
    };
    builders.defaultAdjustments = [](const DerivedSymbolTreatment &treatment, const TskSymbolPtr &base) {
        return treatment.defaultAdjustments(*base);
    };
    return builders;
}

void LibraryCustomSymbolManager::assignDefaultGroupNames(UnifiedSymbolAnnotation &annotation)
{
    auto &tree = annotation.layerTree;
    const std::string prefix = localized("Group", "prefix for automatically generated layer group names in annotations");
    std::vector<std::size_t> path;
    std::unordered_set<std::string> visited; // a malformed tree that loops is walked once
    std::function<void(const std::string &)> visit = [&](const std::string &id) {
        if (!visited.insert(id).second)
            return;
        const auto group = tree.group(id);
        if (group) {
            std::string name = prefix + " ";
            for (std::size_t index = 0; index < path.size(); ++index)
                name += (index ? "-" : "") + std::to_string(path[index]);
            TessaryShared::LayerGroup renamed = *group;
            renamed.name = std::move(name);
            tree.setGroup(id, renamed);
        }
        path.push_back(1);
        if (const auto children = tree.tree.children(id))
            for (auto child = children->rbegin(); child != children->rend(); ++child)
                visit(*child);
        path.pop_back();
        if (group && !path.empty())
            ++path.back();
    };
    visit(tree.rootID());
}

std::shared_ptr<LibraryCustomSymbolManager> LibraryCustomSymbolManager::make(const fs::path &libraryURL,
                                                                            SymbolBuilders builders)
{
    return std::shared_ptr<LibraryCustomSymbolManager>(new LibraryCustomSymbolManager(libraryURL, std::move(builders)));
}

LibraryCustomSymbolManager::LibraryCustomSymbolManager(const fs::path &libraryURL, SymbolBuilders builders)
    : customSymbolsURL_(libraryURL / "Custom Symbols"), builders_(std::move(builders))
{
    fs::create_directories(customSymbolsURL_);
    removeLeftoverTemporaries(customSymbolsURL_);
    store_ = std::make_unique<FileSystemSync<CustomSymbolInfoSyncHandler>>(CustomSymbolInfoSyncHandler{},
                                                                          customSymbolsURL_);
    for (const fs::directory_entry &entry : fs::directory_iterator(customSymbolsURL_)) {
        const fs::path name = entry.path().filename();
        if (name.string().starts_with(".") || name.extension() != ".customsymbol")
            continue;
        if (const auto uuid = Platform::Uuid::fromString(name.stem().string()))
            knownUUIDs_.insert(*uuid);
    }
    writeTimer_.setSingleShot(true);
    writeTimer_.setInterval(1000);
    QObject::connect(&writeTimer_, &QTimer::timeout, [this] { flushQueuedWrites(); });
}

LibraryCustomSymbolManager::~LibraryCustomSymbolManager()
{
    // Edits still waiting for the timer are not lost with the window.
    flushQueuedWrites();
}

std::optional<CustomSymbolPackage> LibraryCustomSymbolManager::package(const Platform::Uuid &uuid)
{
    try {
        return store_->read(uuid);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

TskSymbolPtr LibraryCustomSymbolManager::symbol(const Platform::Uuid &uuid)
{
    if (const auto cached = symbolCache_.find(uuid); cached != symbolCache_.end())
        return cached->second;
    // A derived chain that leads back to a symbol being built gives nothing
    // for every symbol of the chain.
    if (building_.contains(uuid))
        return nullptr;
    const std::optional<CustomSymbolPackage> stored = package(uuid);
    if (!stored)
        return nullptr;
    TskCustomSymbolPtr built;
    if (const auto *drawn = stored->drawnContent()) {
        if (builders_.drawn)
            built = builders_.drawn(uuid, *drawn, shared_from_this());
    } else if (const auto *derived = stored->derivedContent()) {
        building_.insert(uuid);
        const TskSymbolPtr base = symbol(derived->info.baseSymbol);
        building_.erase(uuid);
        if (base && builders_.derived && derivedSymbolTreatments().contains(derived->info.treatment))
            built = builders_.derived(uuid, base, derived->info, shared_from_this());
    }
    if (built)
        symbolCache_.insert_or_assign(uuid, built);
    return built;
}

std::vector<TskSymbolPtr> LibraryCustomSymbolManager::allSymbols()
{
    std::vector<TskSymbolPtr> symbols;
    for (const Platform::Uuid &uuid : knownUUIDs_)
        if (TskSymbolPtr built = symbol(uuid))
            symbols.push_back(std::move(built));
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const TskSymbolPtr &a, const TskSymbolPtr &b) { return a->name() < b->name(); });
    return symbols;
}

void LibraryCustomSymbolManager::scheduleWrite(const Platform::Uuid &uuid, CustomSymbolPackage package)
{
    queuedWrites_.insert_or_assign(uuid, std::move(package));
    writeTimer_.start();
}

void LibraryCustomSymbolManager::flushQueuedWrites()
{
    writeTimer_.stop();
    for (const auto &[uuid, package] : queuedWrites_)
        store_->write(package, uuid);
    queuedWrites_.clear();
    store_->retryFailedWrites();
}

void LibraryCustomSymbolManager::waitForPendingWrites() { store_->waitForPendingWrites(); }

Platform::Uuid LibraryCustomSymbolManager::freshUUID() const
{
    for (;;) {
        const Platform::Uuid uuid = Platform::Uuid::random();
        if (!knownUUIDs_.contains(uuid) && !store_->fileExists(uuid))
            return uuid;
    }
}

Platform::Uuid LibraryCustomSymbolManager::makeNewDrawnSymbol(const std::string &preferredDisplayName,
                                                              const std::optional<UnifiedSymbolAnnotation> &annotation,
                                                              const std::string &svgData, bool hasConcreteSource,
                                                              const std::optional<std::string> &systemSourceName)
{
    DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo(uniqueName(preferredDisplayName));
    info.template_ = std::string(defaultTemplateFileName);
    if (systemSourceName) {
        info.systemSource = *systemSourceName;
        info.systemSourceVersion = info.version;
    }
    if (annotation) {
        UnifiedSymbolAnnotation prepared = *annotation;
        prepareNewAnnotation(prepared);
        info.annotations.unifiedTree = std::move(prepared);
    }
    info.hasConcreteSource = hasConcreteSource;
    const Platform::Uuid uuid = freshUUID();
    addSymbol(CustomSymbolPackage::drawn(std::move(info), svgData), uuid);
    return uuid;
}

Platform::Uuid LibraryCustomSymbolManager::importSymbol(const fs::path &svgFile)
{
    const TemplateFile read = readTemplate(svgFile);
    return makeNewDrawnSymbol(svgFile.stem().string(), read.annotation,
                              std::string(read.svgData.constData(), std::size_t(read.svgData.size())), true,
                              std::nullopt);
}

Platform::Uuid LibraryCustomSymbolManager::makeNewDerivedSymbol(const Platform::Uuid &base,
                                                                const DerivedSymbolTreatmentKey &key)
{
    if (!derivedSymbolTreatments().contains(key))
        throw DerivedSymbolError(DerivedSymbolError::Case::unknownTreatmentKey);
    const TskSymbolPtr baseSymbol = symbol(base);
    if (!baseSymbol)
        throw DerivedSymbolError(DerivedSymbolError::Case::unknownBaseSymbolUUID);
    DerivedSymbolInfo info;
    info.baseSymbol = base;
    info.treatment = key;
    if (const auto &treatment = derivedSymbolTreatments().at(key); treatment && builders_.defaultAdjustments)
        info.adjustments = builders_.defaultAdjustments(*treatment, baseSymbol);
    const Platform::Uuid uuid = freshUUID();
    addSymbol(CustomSymbolPackage::derived(std::move(info)), uuid);
    return uuid;
}

void LibraryCustomSymbolManager::addSymbol(const CustomSymbolPackage &package, const Platform::Uuid &uuid)
{
    flushQueuedWrites();
    store_->write(package, uuid);
    if (Platform::UndoManager *undo = undoManager())
        undo->registerUndo(std::static_pointer_cast<LibraryCustomSymbolManager>(shared_from_this()),
                           [uuid](LibraryCustomSymbolManager &manager) { manager.deleteSymbol(uuid); });
    knownUUIDs_.insert(uuid);
    sendKnownUUIDsDidChange();
}

void LibraryCustomSymbolManager::deleteSymbol(const Platform::Uuid &uuid)
{
    flushQueuedWrites();
    if (Platform::UndoManager *undo = undoManager())
        if (const auto stored = package(uuid))
            undo->registerUndo(std::static_pointer_cast<LibraryCustomSymbolManager>(shared_from_this()),
                               [uuid, stored = *stored](LibraryCustomSymbolManager &manager) {
                                   manager.addSymbol(stored, uuid);
                               });
    try {
        store_->remove(uuid);
    } catch (const std::exception &error) {
        generalLog().error("A custom symbol could not be removed: %s", error.what());
    }
    knownUUIDs_.erase(uuid);
    sendKnownUUIDsDidChange();
}

std::unordered_set<Platform::Uuid> LibraryCustomSymbolManager::dependentSymbolUUIDs(const Platform::Uuid &uuid)
{
    std::unordered_set<Platform::Uuid> dependents;
    for (const Platform::Uuid &known : knownUUIDs_) {
        if (known == uuid)
            continue;
        const auto stored = package(known);
        if (const auto *derived = stored ? stored->derivedContent() : nullptr; derived && derived->info.baseSymbol == uuid)
            dependents.insert(known);
    }
    return dependents;
}

std::vector<Platform::Uuid> LibraryCustomSymbolManager::dependents(const Platform::Uuid &uuid)
{
    const std::unordered_set<Platform::Uuid> found = dependentSymbolUUIDs(uuid);
    return std::vector<Platform::Uuid>(found.begin(), found.end());
}

bool LibraryCustomSymbolManager::deleteSymbolAndDependents(const Platform::Uuid &uuid)
{
    if (!knownUUIDs_.contains(uuid))
        return false;
    // Each symbol is unlisted before its dependants are looked for, so
    // records that name each other as bases end.
    const std::unordered_set<Platform::Uuid> dependents = dependentSymbolUUIDs(uuid);
    deleteSymbol(uuid);
    for (const Platform::Uuid &dependent : dependents)
        deleteSymbolAndDependents(dependent);
    return true;
}

} // namespace Tessary
