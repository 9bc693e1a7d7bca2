/*
 * Decides whether lowering a symbol's compatibility version calls for swapping in a plain drawing,
 * supplies the wording of that question, and carries out the swap. The version and source test
 * runs first, because it needs no font; only then is the plain symbol looked up and packed into an
 * offer. The swap takes that offer as it is, so nothing but the offer passes between asking and
 * replacing.
 */
#include "Tessary/library/ReplacementOffer.h"

#include "Tessary/library/CustomSymbolCreation.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "TessaryShared/annotation/AnnotationToCore.h"

namespace Tessary {

namespace {

// The bound is exclusive: 3 counts as an older version, 4 does not.
constexpr std::int64_t firstVersionWithCompositeSymbols = 4;

} // namespace

AlertText ReplacementOffer::text()
{
    return {localized("This symbol can be automatically adjusted to work with older versions of Tessary.",
                      "alert message offering to replace a duplicated symbol by its plain form"),
            localized("The drawing and annotation of the symbol will be replaced with a version that is not drawn for "
                      "motion, but is more compatible with Tessary 3 and earlier. This action can be undone.",
                      "alert informative text offering to replace a duplicated symbol by its plain form")};
}

std::string ReplacementOffer::replaceButtonTitle()
{
    return localized("Replace", "alert button that replaces a duplicated symbol by its plain form");
}

std::string ReplacementOffer::keepButtonTitle()
{
    return localized("Don't Replace", "alert button that keeps a duplicated symbol as it is");
}

// The text says the version has been changed, so it fits only once the new version is set.
AlertText ReplacementOffer::unavailableText(const std::string &symbolName)
{
    return {localized("This symbol cannot be adjusted to work with older versions of Tessary.",
                      "alert message when a duplicated symbol's plain form cannot be looked up"),
            formatted(localized("The system symbols are not loaded, so the version of “%@” that is not drawn for "
                                "motion cannot be found. The compatibility version has been changed.",
                                "alert informative text when a duplicated symbol's plain form cannot be looked up"),
                      {symbolName})};
}

bool asksForReplacement(const DrawnSymbol &symbol, std::optional<std::int64_t> from, std::optional<std::int64_t> to)
{
    // Only crossing the bound downwards asks: 5 to 3 does, and so does unset to 3. From 3 to 2,
    // from 5 to 4 and to no version do not.
    if (!to || *to >= firstVersionWithCompositeSymbols || (from && *from < firstVersionWithCompositeSymbols))
        return false;
    // replacementOffer dereferences the source name without a test of its own and relies on this
    // condition.
    return !symbol.hasConcreteSource() && symbol.systemSourceName();
}

std::optional<ReplacementOffer> replacementOffer(const DrawnSymbol &symbol, const SymbolProvider &font,
                                                 std::optional<std::int64_t> from, std::optional<std::int64_t> to)
{
    if (!asksForReplacement(symbol, from, to))
        return std::nullopt;
    const TessaryShared::SymbolMetadataStore *store = font.metadataStore();
    const std::optional<SymbolKey> key = store ? store->symbolKey(*symbol.systemSourceName()) : std::nullopt;
    if (!key || !key->privateScalar())
        return std::nullopt;
    TskSymbolPtr plain = font.symbol(*key);
    // A symbol that is its own composite has no separate plain form to offer.
    if (!plain || plain->composite() == plain)
        return std::nullopt;
    const std::optional<UnifiedSymbolAnnotation> annotation = plain->renderingAnnotation();
    if (!annotation || TessaryShared::hasShapeGroup(*annotation))
        return std::nullopt;
    // The new version holds a value here, since asksForReplacement refuses an empty one.
    return ReplacementOffer{std::move(plain), *to};
}

bool replaceWithPlainSymbol(DrawnSymbol &symbol, const ReplacementOffer &offer,
                            const std::optional<std::filesystem::path> &temporaryParent)
{
    std::optional<UnifiedSymbolAnnotation> annotation = offer.plainSymbol->renderingAnnotation();
    if (!annotation)
        return false;
    std::string data;
    // What can fail by exception while writing comes before the first setter, so a failure leaves
    // no half-replaced symbol. The template is held in memory before the folder goes out of scope.
    try {
        const TemporaryFolder folder(temporaryParent);
        data = writeAndReadBackTemplate(duplicationTemplateGenerator(), *offer.plainSymbol, folder.path());
    } catch (const std::exception &error) {
        generalLog().error("The plain template of “%s” could not be written: %s", offer.plainSymbol->name().c_str(),
                           error.what());
        return false;
    }
    // Names and version go into the local copy first, so the symbol receives the finished
    // annotation in one setter call.
    LibraryCustomSymbolManager::assignDefaultGroupNames(*annotation);
    annotation->compatibilityVersion = offer.newVersion;
    symbol.setTemplateSVG(std::move(data));
    symbol.setUnifiedAnnotation(std::move(*annotation));
    // Without a source name asksForReplacement answers false, so lowering the version again makes
    // no second offer.
    symbol.setSystemSourceName(std::nullopt);
    symbol.setSystemSourceVersion(std::nullopt);
    return true;
}

} // namespace Tessary
