// The font pack manifest beside the fixture font: decoded from text and read
// from its file (both must agree), every font it names resolved inside its
// folder, versions written and read back, the browsing state over a made-up
// list of installed faces, the version check and the browsing font reader.
#include "TessaryShared/catalogue/FontPack.h"
#include "fuzz/support/CatalogueSupport.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

namespace {

using namespace TessaryShared;

// Installed faces without asking the system: every weight for names of even
// length, an unknown style for the others.
std::vector<InstalledFace> madeUpFaces(const std::string &family)
{
    std::vector<InstalledFace> faces;
    if (family.size() % 2 == 0)
        for (HaldenWeight weight : HaldenWeight::allCases())
            faces.push_back({family, haldenWeightRawValue(weight), family + "-" + weight.vxlWeight().description(), "", 0});
    else
        faces.push_back({family, "Oblique", family + "-Oblique", "", 0});
    return faces;
}

// A name the reader resolves must stay inside the manifest's folder.
void resolve(const FontPackReader &reader, const std::string &name)
{
    std::filesystem::path url;
    try {
        url = reader.fontFileURL(name);
    } catch (const FontPackError &error) {
        if (error.errorCase() != FontPackError::Case::fontOutsideFontsFolder)
            std::abort();
        return;
    }
    const auto relative = url.lexically_normal().lexically_relative(reader.manifestURL().parent_path());
    if (relative.empty() || *relative.begin() == "..")
        std::abort();
}

void checkVersion(const HaldenFontVersion &version)
{
    if (HaldenFontVersion(version.description()) != version)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(Fuzz::text(data, size));
    checkVersion(HaldenFontVersion(text));

    std::optional<FontPackManifest> decoded;
    try {
        decoded = FontPackManifest::decode(text);
    } catch (const FontPackError &error) {
        if (error.errorCase() != FontPackError::Case::malformedManifest)
            std::abort();
    }

    const std::filesystem::path fonts = Fuzz::scratchFolder() / "Fonts";
    std::filesystem::create_directories(fonts);
    // Without the font the reader still runs; a copy that fails is no finding.
    std::error_code ignored;
    std::filesystem::copy_file(Fuzz::catalogueFixtures() / "Resources/Fonts/HaldenFixtureSymbols.ttf",
                               fonts / "HaldenFixtureSymbols.ttf", ignored);
    const auto manifestURL = Fuzz::writeFile(fonts / "manifest.json", text);
    std::optional<FontPackReader> reader;
    try {
        reader.emplace(manifestURL);
    } catch (const FontPackError &error) {
        if (error.errorCase() != FontPackError::Case::malformedManifest || decoded)
            std::abort();
        return 0;
    }
    if (!decoded)
        std::abort();

    const FontPackManifest &manifest = reader->manifest();
    if (manifest.browsingFontFile)
        resolve(*reader, *manifest.browsingFontFile);
    for (const InstallableFontManifest &family : manifest.managed.value_or(std::vector<InstallableFontManifest>{})) {
        checkVersion(family.version);
        for (const std::string &path : family.embeddedPaths.value_or(std::vector<std::string>{}))
            resolve(*reader, path);
    }
    (void)manifest.loadBrowsingState(madeUpFaces);
    for (const auto &mismatch : reader->versionMismatches())
        if (mismatch.found)
            checkVersion(*mismatch.found);

    try {
        SymbolFontReader::MetadataReadingOptions options;
        options.fontTableDecryptor = cryptonFontTableDecryptor;
        if (auto browsing = reader->makeBrowsingFontReader(options))
            (void)browsing->csvData();
    } catch (const FontPackError &) {
    } catch (const SymbolFontReader::SymbolFontReadingError &) {
    } catch (const VexillaLib::FontError &) {
    }
    return 0;
}
