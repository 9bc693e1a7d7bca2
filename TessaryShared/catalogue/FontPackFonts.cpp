// The font pack's fonts: the installed faces (fontconfig), font versions and
// the browsing font's reader. Apart from the manifest, so that a program that
// reads only the manifest and the catalogue links no font engine.
#include "TessaryShared/catalogue/FontPack.h"

#include <fontconfig/fontconfig.h>

namespace TessaryShared {

namespace {

std::vector<InstalledFace> fontconfigFaces(const char *object, const std::string &value)
{
    std::vector<InstalledFace> faces;
    if (!FcInit())
        return faces;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, nullptr);
    FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8 *>(value.c_str()));
    if (FcFontSet *set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            InstalledFace face;
            FcChar8 *text = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &text) == FcResultMatch)
                face.family = reinterpret_cast<const char *>(text);
            if (FcPatternGetString(set->fonts[i], FC_STYLE, 0, &text) == FcResultMatch)
                face.styleName = reinterpret_cast<const char *>(text);
            if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &text) == FcResultMatch)
                face.postScriptName = reinterpret_cast<const char *>(text);
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &text) == FcResultMatch)
                face.file = reinterpret_cast<const char *>(text);
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &face.index);
            faces.push_back(std::move(face));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return faces;
}

} // namespace

std::optional<HaldenFontVersion> fontVersion(const VexillaLib::ZtFont &font)
{
    const std::string name = font.versionName();
    if (name.empty())
        return std::nullopt;
    return HaldenFontVersion(name);
}

namespace {

VexillaLib::ZtFont::Descriptor descriptorOf(const InstalledFace &face)
{
    // fontconfig packs the named instance into the upper half of the index.
    return {face.file, face.index & 0xFFFF, static_cast<unsigned>(face.index) >> 16, {}};
}

} // namespace

std::vector<VexillaLib::ZtFont::Descriptor> InstallableFontManifest::Style::allInstalledFontDescriptors() const
{
    std::vector<VexillaLib::ZtFont::Descriptor> descriptors;
    for (const InstalledFace &face : systemInstalledFacesWithPostScriptName(postScriptName))
        descriptors.push_back(descriptorOf(face));
    return descriptors;
}

std::optional<VexillaLib::ZtFont::Descriptor> InstallableFontManifest::Style::systemPreferredInstalledFontDescriptor() const
{
    if (postScriptName.empty() || !FcInit())
        return std::nullopt;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8 *>(postScriptName.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    std::optional<VexillaLib::ZtFont::Descriptor> descriptor;
    if (match) {
        FcChar8 *name = nullptr;
        FcChar8 *file = nullptr;
        int index = 0;
        // fontconfig always answers something; only the exact name counts.
        if (FcPatternGetString(match, FC_POSTSCRIPT_NAME, 0, &name) == FcResultMatch &&
            postScriptName == reinterpret_cast<const char *>(name) &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            descriptor = descriptorOf({"", "", postScriptName, reinterpret_cast<const char *>(file), index});
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return descriptor;
}

std::shared_ptr<const VexillaLib::ZtFont> InstallableFontManifest::Style::installedFont(double size) const
{
    for (const auto &descriptor : allInstalledFontDescriptors()) {
        try {
            auto font = VexillaLib::ZtFont::create(descriptor, size);
            if (font->postScriptName() == postScriptName)
                return font;
        } catch (const VexillaLib::FontError &) {
        }
    }
    return nullptr;
}

std::vector<InstalledFace> systemInstalledFaces(const std::string &family)
{
    return fontconfigFaces(FC_FAMILY, family);
}

std::vector<InstalledFace> systemInstalledFacesWithPostScriptName(const std::string &postScriptName)
{
    std::vector<InstalledFace> faces = fontconfigFaces(FC_POSTSCRIPT_NAME, postScriptName);
    std::erase_if(faces, [&](const InstalledFace &face) { return face.postScriptName != postScriptName; });
    return faces;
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
