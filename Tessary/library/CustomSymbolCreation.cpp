/*
 * Makes new custom symbols in two ways. Duplicating writes the source's template into a temporary
 * folder, reads it back and hands the bytes to the manager; combining asks the manager for a
 * derived symbol for each pair of base and registered key. The refusal functions judge a whole
 * selection, and the creating functions do not repeat their checks, so a caller has to ask first.
 * Duplicating stops at the first error and returns an alert for it, while combining logs the error
 * and goes on with the next pair.
 */
#include "Tessary/library/CustomSymbolCreation.h"

#include "Tessary/library/FailureDescription.h"
#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "TessaryShared/annotation/AnnotationToCore.h"
#include "VexillaLib/templates/Template.h"
#include "platform/support/Uuid.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;
using TessaryShared::TemplateGenerator;

namespace {

// "Some (n) of the selected symbols ..." or "All (n) ..." for n of count.
std::string someOrAll(unsigned long refused, std::size_t count, const char *some, const char *all)
{
    // With 2 refused of 5 this takes the "Some" text, with 5 of 5 the "All" text. A count of 0
    // would also give "Some", which is why duplicationRefusal() returns before it gets here.
    return localizedCount(refused < count ? some : all, "alert message", refused);
}

} // namespace

bool mayBeDuplicated(const TskSymbol &symbol)
{
    // Tested first, so a derived symbol is refused whatever its metadata or access level.
    if (dynamic_cast<const DerivedSymbol *>(&symbol))
        return false;
    // The access level matters only for a symbol with system metadata; one without it passes at
    // any level.
    return !symbol.systemMetadata() || symbol.accessLevel() == AccessLevel::public_;
}

std::optional<AlertText> duplicationRefusal(const std::vector<TskSymbolPtr> &symbols)
{
    // The count is cast to unsigned long to match the %lu in the texts. An empty selection counts
    // 0 and is not refused.
    const auto refused = static_cast<unsigned long>(
        std::count_if(symbols.begin(), symbols.end(), [](const TskSymbolPtr &symbol) { return !mayBeDuplicated(*symbol); }));
    if (refused == 0)
        return std::nullopt;
    return AlertText{someOrAll(refused, symbols.size(), "Some (%lu) of the selected symbols cannot be duplicated.",
                               "All (%lu) of the selected symbols cannot be duplicated."),
                     localized("Symbols with use restrictions cannot be duplicated as custom symbols.",
                               "alert informative text")};
}

// QTemporaryDir replaces the six X's with random characters, so folders made at the same time in
// one parent do not collide.
TemporaryFolder::TemporaryFolder(const std::optional<fs::path> &parent)
    : folder_(QDir(parent ? QString::fromStdString(parent->string()) : QDir::tempPath())
                  .filePath(QStringLiteral("Tessary-XXXXXX")))
{
    if (!folder_.isValid())
        throw std::runtime_error(folder_.errorString().toStdString());
    path_ = folder_.path().toStdString();
}

TemplateGenerator duplicationTemplateGenerator()
{
    TemplateGenerator generator(TemplateGenerator::Intent::design);
    generator.version = VexillaLib::Template::Version::version_7_0;
    generator.setup = VexillaLib::Template::Setup::variable();
    return generator;
}

std::string writeAndReadBackTemplate(const TemplateGenerator &generator, const TskSymbol &symbol,
                                     const fs::path &folder)
{
    // The name does not come from the symbol, so sources with equal names can share the folder
    // without overwriting each other's templates.
    const fs::path file = folder / (Platform::Uuid::random().uuidString() + ".svg");
    generator.writeTemplate(symbol, file);
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    // A file that cannot be opened leaves the stream failed and throws here; an empty file gives
    // an empty string.
    if (!in.good() && !in.eof())
        throw fs::filesystem_error("could not read the template back", file, std::make_error_code(std::errc::io_error));
    return data;
}

std::optional<UnifiedSymbolAnnotation> handedOnAnnotation(const TskSymbol &symbol)
{
    // The test is on the dynamic type: a drawn symbol answers with its own annotation even if that
    // is none, and does not fall back to the rendering one.
    if (const auto *drawn = dynamic_cast<const DrawnSymbol *>(&symbol))
        return drawn->unifiedAnnotation();
    return symbol.renderingAnnotation();
}

TskSymbolPtr duplicateAsCustomSymbol(CustomSymbolManager &manager, const TskSymbolPtr &source,
                                     const fs::path &templateFolder, const TemplateGenerator &generator)
{
    const std::optional<UnifiedSymbolAnnotation> sourceAnnotation = handedOnAnnotation(*source);
    // From here on the template, name and annotation all come from the chosen symbol, so that they
    // describe the same drawing. The identifier's kind and the recorded system source are still
    // asked of the original source.
    const TskSymbolPtr chosen =
        sourceAnnotation && TessaryShared::hasShapeGroup(*sourceAnnotation) ? source->nonComposite() : source;
    const std::string data = writeAndReadBackTemplate(generator, *chosen, templateFolder);

    // A system symbol "star" is passed on as "custom.star" with the system source "star". A custom
    // symbol "custom.star" keeps its name as it is, so the prefix does not pile up when a
    // duplicate is duplicated again. A custom source that is not a DrawnSymbol leaves the system
    // source empty.
    const bool fromCustomSymbol = source->id().kind() == TskSymbol::Identifier::Case::customUUID;
    std::optional<std::string> systemSource;
    if (!fromCustomSymbol)
        systemSource = chosen->name();
    else if (const auto *drawn = dynamic_cast<const DrawnSymbol *>(source.get()))
        // A custom symbol's own name is no system symbol's: only a source it
        // was itself duplicated from carries over.
        systemSource = drawn->systemSourceName();

    // The manager names groups, replaces the gradient colour name and makes the name unique.
    const Platform::Uuid uuid =
        manager.makeNewDrawnSymbol(fromCustomSymbol ? chosen->name() : "custom." + chosen->name(),
                                   handedOnAnnotation(*chosen), data, /*hasConcreteSource*/ false, systemSource);
    return manager.symbol(uuid);
}

DuplicationResult duplicateAsCustomSymbols(CustomSymbolManager &manager, const std::vector<TskSymbolPtr> &symbols,
                                           const std::optional<fs::path> &temporaryParent)
{
    DuplicationResult result;
    if (symbols.empty())
        return result;
    // Optional so that the constructor can throw inside the try block while the folder outlives
    // it. Every template is written and read back before the folder goes at the return.
    std::optional<TemporaryFolder> folder;
    try {
        folder.emplace(temporaryParent);
    } catch (const std::exception &error) {
        result.failure =
            AlertText{localized("The symbols could not be duplicated.", "alert message"), failureDescription(error)};
        return result;
    }
    // One generator serves the whole run, so all its duplicates are written with the same
    // settings.
    const TemplateGenerator generator = duplicationTemplateGenerator();
    for (const TskSymbolPtr &symbol : symbols) {
        try {
            // A null result is neither added nor reported as a failure, so the list can be shorter
            // than the selection with no alert set.
            if (TskSymbolPtr made = duplicateAsCustomSymbol(manager, symbol, folder->path(), generator))
                result.created.push_back(std::move(made));
        } catch (const std::exception &error) {
            generalLog().error("“%s” could not be duplicated: %s", symbol->name().c_str(), error.what());
            result.failure = AlertText{
                formatted(localized("“%@” could not be duplicated.", "alert message"), {symbol->name()}),
                failureDescription(error)};
            // If B fails among A, B and C, the result holds A's duplicate and an alert naming B.
            break;
        }
    }
    return result;
}

std::optional<AlertText> combinationRefusal(const std::vector<TskSymbolPtr> &selection)
{
    // True for an empty selection too, which is therefore not refused.
    const bool allInterpolate = std::all_of(selection.begin(), selection.end(), [](const TskSymbolPtr &symbol) {
        return symbol->outlines().vxlSymbol().canInterpolate();
    });
    if (allInterpolate)
        return std::nullopt;
    return AlertText{localized("The selected symbols can't be combined with components.", "alert message"),
                     localized("Custom symbols must be backed by a variable template drawing to be combined with a "
                               "component.",
                               "alert informative text")};
}

std::vector<TskCustomSymbolPtr> combinationSources(const std::vector<TskSymbolPtr> &selection)
{
    std::vector<TskCustomSymbolPtr> sources;
    for (const TskSymbolPtr &symbol : selection)
        if (auto custom = std::dynamic_pointer_cast<TskCustomSymbol>(symbol))
            sources.push_back(std::move(custom));
    return sources;
}

std::vector<TskSymbolPtr> createDerivedSymbols(CustomSymbolManager &manager, const std::vector<TskSymbolPtr> &sources,
                                               const std::set<DerivedSymbolTreatmentKey> &keys)
{
    // Filtered once, before the loop over the sources, so a key without a treatment does not reach
    // the manager. The set is walked in key order, and the vector keeps that order.
    std::vector<DerivedSymbolTreatmentKey> registered;
    for (const DerivedSymbolTreatmentKey &key : keys)
        if (manager.derivedSymbolTreatments().contains(key))
            registered.push_back(key);
    std::vector<TskSymbolPtr> created;
    for (const TskSymbolPtr &source : sources) {
        const std::optional<Platform::Uuid> base = source->symbolKey().uuid();
        if (!base)
            continue;
        for (const DerivedSymbolTreatmentKey &key : registered) {
            // The try block is around a single pair: with 2 sources and 3 registered keys, one
            // failure still leaves up to 5 symbols made.
            try {
                if (TskSymbolPtr made = manager.symbol(manager.makeNewDerivedSymbol(*base, key)))
                    created.push_back(std::move(made));
            } catch (const std::exception &error) {
                generalLog().notice("“%s” could not be combined with “%s”: %s", source->name().c_str(), key.c_str(),
                                    error.what());
            }
        }
    }
    return created;
}

} // namespace Tessary
