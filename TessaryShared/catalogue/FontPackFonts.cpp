// The font pack's fonts: font versions and the browsing font's reader. Apart
// from the manifest, so that a program that reads only the manifest and the
// catalogue links no font engine; the installed faces, which fontconfig
// lists, are InstalledFaces.cpp.
#include "TessaryShared/catalogue/FontPack.h"

namespace TessaryShared {

std::optional<HaldenFontVersion> fontVersion(const VexillaLib::ZtFont &font)
{
    const std::string name = font.versionName();
    if (name.empty())
        return std::nullopt;
    return HaldenFontVersion(name);
}

std::optional<SymbolFontReader> FontPackReader::makeBrowsingFontReader(
    SymbolFontReader::MetadataReadingOptions options) const
{
    if (!manifest_.browsingFontFile)
        return std::nullopt;
    auto provider = std::make_shared<VariableSymbolFontProvider>(fontFileURL(*manifest_.browsingFontFile), true);
    if (!options.bundledIndexFolder)
        options.bundledIndexFolder = bundledIndexFolder();
    return SymbolFontReader(std::move(provider), std::move(options));
}

std::vector<FontPackReader::VersionMismatch> FontPackReader::versionMismatches() const
{
    std::vector<VersionMismatch> mismatches;
    for (const InstallableFontManifest &family : manifest_.managed.value_or(std::vector<InstallableFontManifest>{})) {
        for (const std::string &path : family.embeddedPaths.value_or(std::vector<std::string>{})) {
            std::optional<HaldenFontVersion> found;
            try {
                found = fontVersion(*VexillaLib::ZtFont::create(fontFileURL(path).string(), 100));
            } catch (const FontPackError &) {
            } catch (const VexillaLib::FontError &) {
            }
            if (!found || *found != family.version)
                mismatches.push_back({family.displayName, path, family.version, found});
        }
    }
    return mismatches;
}

} // namespace TessaryShared
