// Writes the catalogue indexes an application bundle carries, beside its font
// pack's manifest: one for the reading options of the application and one for
// those of the command-line tool, made by the font reader both open the
// catalogue with, so that a first launch reads the catalogue as a later one.
//
//   tessary-catalogue-index <Resources folder>
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/catalogue/TessarySharedBundle.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;
using namespace TessaryShared;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessary-catalogue-index <Resources folder>\n");
        return 64;
    }
    const fs::path resources = argv[1];
    // The category titles come from the framework's resources beside the
    // program: they must be this bundle's, as they are for its programs.
    std::error_code error;
    const std::optional<fs::path> &framework = Bundle::tessaryShared();
    const fs::path bundled = resources / "TessaryShared";
    const bool same = framework ? fs::equivalent(*framework, bundled, error) : !fs::exists(bundled, error);
    if (!same) {
        std::fprintf(stderr, "tessary-catalogue-index: the framework's resources beside this program are not %s\n",
                     bundled.c_str());
        return 1;
    }
    try {
        const FontPackReader pack(resources / "Fonts" / "manifest.json", resources / "Metadata");
        SymbolFontReader::MetadataReadingOptions options;
        options.fontTableDecryptor = cryptonFontTableDecryptor;
        options.metadataDirectory = resources / "Metadata";
        // Indexes an earlier build left (named for options it read) go: the
        // bundle carries only this build's.
        for (const fs::directory_entry &entry : fs::directory_iterator(pack.bundledIndexFolder())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("catalogue-") && name.ends_with(".index"))
                fs::remove(entry.path());
        }
        // The application reads no keyword list; the tool reads the bundle's.
        std::vector<std::optional<fs::path>> keywordLists{std::nullopt};
        const fs::path keywords = resources / "symbols_with_enhanced_keywords.plist";
        if (fs::exists(keywords, error))
            keywordLists.push_back(keywords);
        for (const std::optional<fs::path> &list : keywordLists) {
            options.enhancedKeywordsURL = list;
            const std::optional<SymbolFontReader> reader = pack.makeBrowsingFontReader(options);
            if (!reader) {
                std::fprintf(stderr, "tessary-catalogue-index: the font pack names no browsing font\n");
                return 1;
            }
            if (!reader->writeBundledIndex(pack.bundledIndexFolder())) {
                std::fprintf(stderr, "tessary-catalogue-index: could not write into %s\n",
                             pack.bundledIndexFolder().c_str());
                return 1;
            }
        }
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "tessary-catalogue-index: %s\n", failure.what());
        return 1;
    }
    return 0;
}
