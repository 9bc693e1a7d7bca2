#include "Tessary/fonts/LoadedFont.h"

#include "Tessary/symbols/SymbolsLog.h"
#include "TessaryShared/catalogue/LibraryPackage.h"

#include <exception>
#include <utility>

namespace Tessary {

using TessaryShared::SymbolFontProvider;
using TessaryShared::SymbolFontReader;

namespace {

std::shared_ptr<const VexillaLib::FontGroup> shared(const std::optional<VexillaLib::FontGroup> &group)
{
    return group ? std::make_shared<const VexillaLib::FontGroup>(*group) : nullptr;
}

SymbolFontReader::MetadataReadingOptions readingOptions(const std::optional<std::filesystem::path> &metadataFolder,
                                                        const std::optional<std::filesystem::path> &bundledIndexFolder)
{
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = LoadedFont::fontTableDecryptor;
    options.metadataDirectory = metadataFolder;
    // The bundle's index first; an index of the user's own where the
    // bundle's cannot serve (another font, a replaced font pack).
    options.bundledIndexFolder = bundledIndexFolder;
    options.indexCacheDirectory = TessaryShared::catalogueCachePath();
    return options;
}

// The steps both parses share: a reader over the provider, then the parsed
// font over the reader. A font nothing can be read from is a failure; one
// whose catalogue lists no symbol is kept, with the reason noted.
LoadedFont::Loader parser(std::shared_ptr<const SymbolFontProvider> provider,
                          std::optional<std::filesystem::path> metadataFolder,
                          std::optional<std::filesystem::path> bundledIndexFolder,
                          std::function<std::unique_ptr<TemplateFontGroupProvider>()> templateFontGroups)
{
    return [provider = std::move(provider), metadataFolder = std::move(metadataFolder),
            bundledIndexFolder = std::move(bundledIndexFolder),
            templateFontGroups = std::move(templateFontGroups)](std::string *problem) -> std::optional<LoadedFont::InnerLoad> {
        try {
            auto reader = std::make_shared<const SymbolFontReader>(provider,
                                                                   readingOptions(metadataFolder, bundledIndexFolder));
            auto parsed = std::make_shared<const ParsedFont>(reader, ParsedFont::isNonLocalizedFontSymbol,
                                                             *templateFontGroups());
            if (parsed->baseSymbols().empty()) {
                *problem = "The symbol font holds no symbols.";
                for (const std::string &warning : reader->metadataStore().loadWarnings())
                    *problem += " " + warning;
            }
            return LoadedFont::InnerLoad{std::move(parsed), std::move(reader)};
        } catch (const std::exception &error) {
            *problem = std::string("The symbol font could not be read: ") + error.what();
            return std::nullopt;
        }
    };
}

} // namespace

LoadedFont::LoadedFont(Loader loader, Descriptors descriptors, std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup)
    : loader_(std::move(loader)), descriptors_(std::move(descriptors)), templateFontGroup_(std::move(templateFontGroup))
{
}

std::shared_ptr<LoadedFont>
LoadedFont::variableFont(std::shared_ptr<const TessaryShared::VariableSymbolFontProvider> provider,
                         std::optional<std::filesystem::path> metadataFolder,
                         std::optional<std::filesystem::path> bundledIndexFolder)
{
    Descriptors descriptors = provider->fontDescriptorsByWeight();
    auto group = shared(provider->templateFontGroup());
    auto templateFontGroups = [provider]() -> std::unique_ptr<TemplateFontGroupProvider> {
        return std::make_unique<VariableSymbolFontTemplateFontGroupProvider>(*provider);
    };
    return std::make_shared<LoadedFont>(parser(provider, std::move(metadataFolder), std::move(bundledIndexFolder),
                                               templateFontGroups),
                                        std::move(descriptors), std::move(group));
}

std::shared_ptr<LoadedFont>
LoadedFont::installedFamily(std::shared_ptr<const TessaryShared::InstalledSymbolFontProvider> provider,
                            std::optional<std::filesystem::path> metadataFolder)
{
    Descriptors descriptors = provider->fontDescriptorsByWeight();
    auto group = shared(provider->templateFontGroup());
    auto templateFontGroups = [provider]() -> std::unique_ptr<TemplateFontGroupProvider> {
        return std::make_unique<InstalledSymbolFontTemplateFontGroupProvider>(*provider);
    };
    return std::make_shared<LoadedFont>(parser(provider, std::move(metadataFolder), std::nullopt, templateFontGroups),
                                        std::move(descriptors), std::move(group));
}

const std::shared_ptr<LoadedFont> &LoadedFont::empty()
{
    static const std::shared_ptr<LoadedFont> font = std::make_shared<LoadedFont>(
        [](std::string *) { return std::optional<InnerLoad>(); }, Descriptors(), nullptr);
    return font;
}

const std::optional<LoadedFont::InnerLoad> &LoadedFont::innerLoad()
{
    if (!loaded_) {
        loaded_ = true;
        std::string problem;
        innerLoad_ = loader_(&problem);
        if (!problem.empty()) {
            generalLog().error("%s", problem.c_str());
            problem_ = std::move(problem);
        }
    }
    return innerLoad_;
}

std::optional<TessaryShared::FontTable> LoadedFont::fontTableDecryptor(const VexillaLib::ZtFont &font, std::uint32_t tag)
{
    return TessaryShared::cryptonFontTableDecryptor(font, tag);
}

} // namespace Tessary
