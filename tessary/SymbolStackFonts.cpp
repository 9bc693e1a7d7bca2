// The font reader of the bundle's browsing font: what the export command
// draws from. Apart from the catalogue's loading, so that the search links no
// font engine.
#include "tessary/SymbolStackLoader.h"

#include "TessaryShared/catalogue/FontPack.h"

namespace fs = std::filesystem;

namespace tessary {

LoadedSymbolStack loadSymbolStack(const fs::path &resources)
{
    TessaryShared::SymbolFontReader::MetadataReadingOptions options = catalogueReadingOptions(resources);
    options.fontTableDecryptor = TessaryShared::cryptonFontTableDecryptor;
    std::optional<TessaryShared::SymbolFontReader> reader;
    try {
        const TessaryShared::FontPackReader pack(resources / manifestInResources, *options.metadataDirectory);
        reader = pack.makeBrowsingFontReader(options);
    } catch (const SymbolStackLoaderError &) {
        throw;
    } catch (const std::exception &error) {
        throw SymbolStackLoaderError::readerInitFailed(error.what());
    }
    if (!reader)
        throw SymbolStackLoaderError::readerReturnedNil();

    TessaryShared::SymbolMetadataStore store = reader->metadataStore();
    CustomSymbolLoader::load(store);
    return LoadedSymbolStack{std::move(*reader), std::move(store)};
}

LoadedSymbolStack loadSymbolStack()
{
    return loadSymbolStack(locateApplicationBundle());
}

} // namespace tessary
