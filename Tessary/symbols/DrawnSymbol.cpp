/*
 * Keeps a custom symbol whose record and parsed outlines are each made when first needed. loaded()
 * runs the package loader and fills the record, and parsed() then turns the template text into
 * outlines. A Preparation can do that work ahead on another thread: preparation() collects the
 * input, run() reads and parses, takePreparation() moves the result in unless the symbol got there
 * first, and finish() reports that it was taken. Setters go through change(), which publishes the
 * value and registers its undo, and most then schedule a save.
 */
#include "Tessary/symbols/DrawnSymbol.h"

#include "Tessary/symbols/CustomSymbolManager.h"
#include "Tessary/symbols/ParsedTemplates.h"

#include "TessaryShared/annotation/LayerSetMerge.h"
#include "TessaryShared/annotation/OutgoingLayerSets.h"

#include <utility>

namespace Tessary {

using TessaryShared::UnifiedLayerInfo;

namespace {

// Takes the richest form present: the layer tree, then the flat unified set, and last a set merged
// from the separate hierarchical and multicolor ones. When a package holds several forms, the
// lesser ones are ignored.
UnifiedSymbolAnnotation annotationOf(const DrawnSymbolInfo::Annotations &annotations)
{
    if (annotations.unifiedTree)
        return *annotations.unifiedTree;
    if (annotations.unified)
        return UnifiedSymbolAnnotation::fromLegacyLayerSet(*annotations.unified);
    return UnifiedSymbolAnnotation::fromLegacyLayerSet(TessaryShared::UnifiedLayerSetBuilder().makeUnifiedLayerSet(
        std::nullopt, annotations.hierarchical, annotations.multicolor));
}

bool usesAutovariable(const UnifiedSymbolAnnotation &annotation)
{
    return annotation.layerTree.containsInfo([](const UnifiedLayerInfo &info) { return info.useAutovariable; });
}

// Turns a set without content into no set at all, so that customSymbolPackage() leaves it out
// instead of writing an empty one.
template <class Info>
std::optional<TessaryShared::LayerSet<Info>> unlessEmpty(std::optional<TessaryShared::LayerSet<Info>> set)
{
    if (set && TessaryShared::isEmptyLayerSet(*set))
        return std::nullopt;
    return set;
}

} // namespace

DrawnSymbol::DrawnSymbol(const Platform::Uuid &uuid, const DrawnSymbolInfo &info, std::string templateData,
                         const std::shared_ptr<CustomSymbolManager> &manager)
    : TskCustomSymbol(uuid, info.displayName, manager)
{
    takeRecord(info, std::move(templateData));
}

std::shared_ptr<DrawnSymbol> DrawnSymbol::make(const Platform::Uuid &uuid, const DrawnSymbolInfo &info,
                                               std::string templateData,
                                               const std::shared_ptr<CustomSymbolManager> &manager)
{
    // The name is checked before the symbol exists, so a record with an unusable template name
    // creates nothing.
    checkTemplateFileName(info.template_);
    std::shared_ptr<DrawnSymbol> symbol(new DrawnSymbol(uuid, info, std::move(templateData), manager));
    symbol->forwardChangesToManager();
    return symbol;
}

DrawnSymbol::~DrawnSymbol() = default;

DrawnSymbol::DrawnSymbol(const Platform::Uuid &uuid, std::string name, const std::shared_ptr<CustomSymbolManager> &manager)
    : TskCustomSymbol(uuid, std::move(name), manager)
{
}

std::shared_ptr<DrawnSymbol> DrawnSymbol::makeDeferred(const Platform::Uuid &uuid, std::string name,
                                                       PackageLoader loader,
                                                       const std::shared_ptr<CustomSymbolManager> &manager,
                                                       DetachedDrawnReader detachedReader)
{
    // Its record is made only when it is read (loaded()): until then the symbol holds its name.
    std::shared_ptr<DrawnSymbol> symbol(new DrawnSymbol(uuid, std::move(name), manager));
    symbol->loader_ = std::move(loader);
    symbol->detachedReader_ = std::move(detachedReader);
    symbol->forwardChangesToManager();
    return symbol;
}

const DrawnSymbol &DrawnSymbol::loaded() const
{
    if (loader_) {
        // Loading on demand does not count as a change to the symbol, so it is allowed through a
        // const reference. The cast is valid because the make functions create the object
        // non-const.
        auto &self = const_cast<DrawnSymbol &>(*this);
        // The loader is taken out before it runs, so it runs at most once, even if loading leads
        // back into loaded().
        const PackageLoader loader = std::exchange(self.loader_, nullptr);
        self.detachedReader_ = nullptr;
        // The symbol counts as unreadable until its record has been taken. A loader that returns
        // nothing and a record that is rejected therefore both end in the substitute record below.
        self.unreadable_ = true;
        if (std::optional<CustomSymbolPackage::Drawn> package = loader()) {
            try {
                checkTemplateFileName(package->info.template_);
                self.takeRecord(package->info, std::move(package->svgTemplateData));
                self.unreadable_ = false;
            } catch (const CustomSymbolRecordError &) {
                // Not a record this symbol can take: it stays as listed.
            }
        }
        if (self.unreadable_)
            self.takeUnreadableRecord();
    }
    return *this;
}

// Gives the symbol a default record under its own name with an empty template. Later code
// dereferences record_ without checking it, so loading has to leave a record even when the package
// cannot be read.
void DrawnSymbol::takeUnreadableRecord()
{
    DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo(name());
    info.template_ = "customsymbol.svg";
    takeRecord(info, std::string());
}

void DrawnSymbol::takeRecord(const DrawnSymbolInfo &info, std::string templateData)
{
    if (!record_)
        record_ = std::make_unique<Record>();
    fillRecord(*record_, info, std::move(templateData));
}

void DrawnSymbol::fillRecord(Record &record, const DrawnSymbolInfo &info, std::string templateData)
{
    // The fields are filled with set() rather than publish(), because filling a record is not an
    // edit: it registers no undo and schedules no save.
    record.unifiedAnnotation_.set(annotationOf(info.annotations));
    record.hasConcreteSource_.set(info.hasConcreteSource);
    record.templateName_.set(info.template_);
    record.templateSVG_.set(std::move(templateData));
    record.systemSourceName_.set(info.systemSource);
    record.systemSourceVersion_.set(info.systemSourceVersion);
    // This flag is not read from the info but derived from the annotation, so it has to come after
    // the annotation is set. One layer with useAutovariable is enough to turn it on.
    record.allowsVariableColor_.set(usesAutovariable(record.unifiedAnnotation_.get()));
}

const DrawnSymbol &DrawnSymbol::parsed() const
{
    loaded();
    if (!parsed_) {
        auto &self = const_cast<DrawnSymbol &>(*this);
        // Records that the parse happened on demand, in the middle of a read, and not through a
        // Preparation. It is passed false below so that reading the outlines does not announce a
        // change.
        self.parsedWhereAsked_ = true;
        self.parseTemplate(false);
    }
    return *this;
}

// Stores the value and registers an undo that calls the same setter with the old one. That call
// comes through here again and registers its own undo, which is what makes redo work. The result
// tells whether the value differs from before, so setters can skip saving and other follow-up work
// when it does not.
template <class T>
bool DrawnSymbol::change(Platform::Published<T> Record::*field, void (DrawnSymbol::*setter)(T), T value)
{
    // Without loading first there might be no record, and so no old value for the undo to restore.
    loaded();
    T old = (record_.get()->*field).get();
    publish(record_.get()->*field, std::move(value));
    registerUndo<DrawnSymbol>([setter, old](DrawnSymbol &symbol) { (symbol.*setter)(old); }, &(record_.get()->*field));
    return !((record_.get()->*field).get() == old);
}

TessaryShared::LayerSet<UnifiedLayerInfo> DrawnSymbol::unifiedLayerSet() const
{
    return unifiedAnnotation().layerTree.layerSet();
}

void DrawnSymbol::setUnifiedLayerSet(const TessaryShared::LayerSet<UnifiedLayerInfo> &layerSet)
{
    setUnifiedAnnotation(UnifiedSymbolAnnotation::fromLegacyLayerSet(layerSet));
}

void DrawnSymbol::setUnifiedAnnotation(UnifiedSymbolAnnotation annotation)
{
    if (!change(&Record::unifiedAnnotation_, &DrawnSymbol::setUnifiedAnnotation, std::move(annotation)))
        return;
    scheduleSave();
    drawCache()->invalidate();
}

bool DrawnSymbol::canAnnotate() const
{
    return svgSymbol() && svgSymbol()->vxlSymbol().canAnnotate;
}

void DrawnSymbol::setHasConcreteSource(bool value)
{
    if (change(&Record::hasConcreteSource_, &DrawnSymbol::setHasConcreteSource, value))
        scheduleSave();
}

void DrawnSymbol::setTemplateName(std::string name)
{
    // The check comes before change(), so a rejected name leaves the field and the undo history as
    // they were.
    checkTemplateFileName(name);
    if (change(&Record::templateName_, &DrawnSymbol::setTemplateName, std::move(name)))
        scheduleSave();
}

void DrawnSymbol::setTemplateSVG(std::string data)
{
    if (!change(&Record::templateSVG_, &DrawnSymbol::setTemplateSVG, std::move(data)))
        return;
    // Undo also arrives through this setter, so going back to an earlier template parses that text
    // again and the outlines keep matching it.
    updateSVGSymbol();
    scheduleSave();
}

void DrawnSymbol::updateSVGSymbol()
{
    loaded();
    parseTemplate(true);
}

DrawnSymbol::TemplateParse DrawnSymbol::parseTemplateData(std::string data)
{
    TemplateParse parse = parseBytes(data);
    // The text is moved into the result after parsing, since parseBytes() works on a reference to
    // it.
    parse.data = std::move(data);
    return parse;
}

// Reports a failed parse in the result's problem text instead of throwing, so callers can store
// the outcome either way. It touches no member of a symbol, which lets run() use it on another
// thread.
DrawnSymbol::TemplateParse DrawnSymbol::parseBytes(const std::string &data)
{
    TemplateParse parse;
    try {
        // An import may have parsed these bytes already, off the main thread.
        parse.svgSymbol = ParsedTemplates::take(data);
        if (!parse.svgSymbol)
            parse.svgSymbol = TessaryShared::SVGSymbol::fromSVGData(data);
        // The symbol's outlines are the parsed symbol's.
        parse.pathTag = pathTag(customLayerPathHash(*parse.svgSymbol));
    } catch (const std::exception &error) {
        // Not a readable template: the symbol has no outlines.
        parse.problem = error.what();
    }
    return parse;
}

DrawnSymbol::Preparation::Preparation() = default;
DrawnSymbol::Preparation::Preparation(Preparation &&) noexcept = default;
DrawnSymbol::Preparation &DrawnSymbol::Preparation::operator=(Preparation &&) noexcept = default;
DrawnSymbol::Preparation::~Preparation() = default;

void DrawnSymbol::Preparation::run()
{
    ran_ = true;
    if (read_) {
        // The reader is emptied as it is called, so it cannot run twice.
        package_ = std::exchange(read_, nullptr)();
        // What loaded() makes of it; a package it would not take is left to it.
        if (package_.package && isPlainTemplateFileName(package_.package->info.template_)) {
            // The record is built inside the preparation, and the symbol itself is not touched
            // until takePreparation() moves it over.
            record_ = std::make_unique<Record>();
            fillRecord(*record_, package_.package->info, std::move(package_.package->svgTemplateData));
            // Points into the new record because the text has just been moved there out of the
            // package. The record lives on the heap, so the pointer holds even if the preparation
            // is moved.
            templateData_ = &record_->templateSVG_.get();
        }
    }
    // A package that does not read leaves no template (takeUnreadableRecord()).
    static const std::string none;
    parse_ = parseBytes(templateData_ ? *templateData_ : none);
}

std::optional<DrawnSymbol::Preparation> DrawnSymbol::preparation()
{
    if (parsed_)
        return std::nullopt;
    Preparation preparation;
    // Reading can happen elsewhere when the package is still unread and a detached reader is at
    // hand. Otherwise the symbol is loaded right here, and run() is left with the parsing.
    if (loader_ && detachedReader_)
        preparation.read_ = detachedReader_();
    // Remembered separately because run() empties read_, and takePreparation() still has to know
    // which way was taken.
    preparation.detached_ = bool(preparation.read_);
    // The text is borrowed from this symbol, not copied, so the symbol has to stay alive and its
    // template unchanged until run() is done.
    if (!preparation.detached_)
        preparation.templateData_ = &loaded().templateSVG();
    return preparation;
}

void DrawnSymbol::Preparation::finish()
{
    // Calls back once at most, and does so when the symbol took over the detached read; a
    // preparation that was dropped reports nothing.
    if (taken_ && package_.taken)
        std::exchange(package_.taken, nullptr)();
}

void DrawnSymbol::takePreparation(Preparation &preparation)
{
    if (!preparation.ran_)
        return;
    if (preparation.detached_) {
        // The package read on the other thread, unless it was read here meanwhile.
        if (!loader_)
            return;
        loader_ = nullptr;
        detachedReader_ = nullptr;
        preparation.taken_ = true;
        // Without a record the symbol gets the substitute one. Its template is empty, and run()
        // parsed an empty text in that case too, so the parse taken below still belongs to it.
        unreadable_ = !preparation.record_;
        if (unreadable_)
            takeUnreadableRecord();
        else
            record_ = std::move(preparation.record_);
    }
    // A parse the symbol made meanwhile wins. Setting a new template parses at once, so a result
    // from the older text is dropped here.
    if (!parsed_ && preparation.parse_)
        takeParse(std::move(*preparation.parse_));
}

void DrawnSymbol::takeParse(TemplateParse parse)
{
    // The flag is set first, so that code reaching parsed() while the result is being stored does
    // not start another parse.
    parsed_ = true;
    Record &record = *record_;
    record.templateProblem_ = std::move(parse.problem);
    record.svgSymbol_.set(std::move(parse.svgSymbol));
    // The fallback is computed after the new outlines are in place, because it replaces a tag that
    // the parse could not supply.
    record.cachedPathTag_ = parse.pathTag ? std::move(*parse.pathTag) : pathHashString();
}

void DrawnSymbol::parseTemplate(bool announce)
{
    parsed_ = true;
    TemplateParse parse = parseTemplateData(templateSVG());
    Record &record = *record_;
    record.templateProblem_ = std::move(parse.problem);
    // An edit to the template publishes the new outlines to observers; a parse on first use stores
    // them quietly.
    if (announce)
        publish(record.svgSymbol_, std::move(parse.svgSymbol));
    else
        record.svgSymbol_.set(std::move(parse.svgSymbol));
    record.cachedPathTag_ = parse.pathTag ? std::move(*parse.pathTag) : pathHashString();
}

void DrawnSymbol::userDidChangeCompatibility(std::optional<std::int64_t> from, std::optional<std::int64_t> to)
{
    if (const auto manager = this->manager())
        manager->onDrawnSymbolCompatibilityDidChange()(self(), from, to);
}

void DrawnSymbol::setSystemSourceName(std::optional<std::string> name)
{
    if (change(&Record::systemSourceName_, &DrawnSymbol::setSystemSourceName, std::move(name)))
        scheduleSave();
}

void DrawnSymbol::setSystemSourceVersion(std::optional<std::string> version)
{
    if (change(&Record::systemSourceVersion_, &DrawnSymbol::setSystemSourceVersion, std::move(version)))
        scheduleSave();
}

void DrawnSymbol::setAllowsVariableColor(bool value)
{
    // Turning the flag on changes no layer. Turning it off also clears useAutovariable in every
    // layer, and saving is left to setUnifiedAnnotation(), because the package holds the layers
    // and not this flag.
    change(&Record::allowsVariableColor_, &DrawnSymbol::setAllowsVariableColor, value);
    if (value)
        return;
    UnifiedSymbolAnnotation annotation = unifiedAnnotation();
    annotation.layerTree.modifyInfo([](const UnifiedLayerInfo &info) {
        UnifiedLayerInfo cleared = info;
        cleared.useAutovariable = false;
        return cleared;
    });
    setUnifiedAnnotation(std::move(annotation));
}

CustomSymbolPackage DrawnSymbol::customSymbolPackage() const
{
    DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo(name());
    info.version = std::string(DrawnSymbolInfo::currentVersion);
    info.template_ = templateName();
    info.systemSource = systemSourceName();
    info.systemSourceVersion = systemSourceVersion();
    info.hasConcreteSource = hasConcreteSource();
    // The annotation is written in several forms at once: the full tree, its flat layer set, and
    // the multicolor and hierarchical sets derived from it. annotationOf() picks the tree when the
    // package is read back.
    info.annotations.unifiedTree = unifiedAnnotation();
    info.annotations.unified = unifiedAnnotation().layerTree.layerSet();
    const TessaryShared::OutgoingLayerSets outgoing(unifiedAnnotation());
    info.annotations.multicolor = unlessEmpty(outgoing.multicolor);
    info.annotations.hierarchical = unlessEmpty(outgoing.hierarchical);
    return CustomSymbolPackage::drawn(std::move(info), templateSVG());
}

std::optional<UnifiedSymbolAnnotation> DrawnSymbol::renderingAnnotation() const
{
    if (!cachedPathTag())
        return unifiedAnnotation();
    // The path tag is added to the annotation handed out for rendering; the stored one, which is
    // saved and edited, stays without it.
    return appendingTag(unifiedAnnotation(), *cachedPathTag());
}

SymbolOutlines DrawnSymbol::outlines() const
{
    // A template that could not be parsed leaves no symbol, and the outlines are then empty rather
    // than an error.
    return svgSymbol() ? svgSymbol()->outlines() : SymbolOutlines(std::span<const SymbolPath>());
}

std::optional<SymbolPath> DrawnSymbol::symbolPath(const SymbolRenderingMetrics &using_) const
{
    if (!svgSymbol())
        return std::nullopt;
    return svgSymbol()->outlines().symbolPath(using_);
}

} // namespace Tessary
