// The application's handle on one symbol font family: the faces by weight,
// the family's template font group, and a parse of the family into the
// indexed set of its system symbols that runs on the first read of
// innerLoad() and whose result, a failure included, stays for the life of
// the object. Making a loaded font reads no font table.
#pragma once

#include "Tessary/symbols/ParsedFont.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "VexillaLib/symbols/FontGroup.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tessary {

class LoadedFont {
public:
    using Descriptors = TessaryShared::SymbolFontProvider::Descriptors;

    struct InnerLoad {
        // The family's system symbols; null when they could not be made.
        std::shared_ptr<const ParsedFont> parsedFont;
        // The reader the symbols were made with.
        std::shared_ptr<const TessaryShared::SymbolFontReader> reader;
        // The family's metadata table in CSV form, as the reader gives it:
        // deciphered when first asked for, which a start never does (the
        // catalogue is read from its index).
        std::optional<std::string> csvData() const { return reader ? reader->csvData() : std::nullopt; }
    };
    // Performs the parse; none when it failed. Whatever keeps the symbols
    // from showing (a failure, an empty catalogue) is described in *problem.
    using Loader = std::function<std::optional<InnerLoad>(std::string *problem)>;

    LoadedFont(Loader loader, Descriptors descriptors, std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup);
    LoadedFont(const LoadedFont &) = delete;
    LoadedFont &operator=(const LoadedFont &) = delete;

    // The variable symbol font of a provider. metadataFolder: the
    // application's "Metadata" resource folder, when there is one;
    // bundledIndexFolder: where the bundle carries the catalogue's indexes
    // for this font, when it is the bundle's.
    static std::shared_ptr<LoadedFont>
    variableFont(std::shared_ptr<const TessaryShared::VariableSymbolFontProvider> provider,
                 std::optional<std::filesystem::path> metadataFolder,
                 std::optional<std::filesystem::path> bundledIndexFolder = std::nullopt);
    // The installed faces of one family.
    static std::shared_ptr<LoadedFont>
    installedFamily(std::shared_ptr<const TessaryShared::InstalledSymbolFontProvider> provider,
                    std::optional<std::filesystem::path> metadataFolder);
    // No faces, no font group, never a parse; one shared instance.
    static const std::shared_ptr<LoadedFont> &empty();

    // Parses on the first call only; every later call answers the same.
    const std::optional<InnerLoad> &innerLoad();
    bool hasLoaded() const { return loaded_; }
    // Why the parse gave no symbols to show, once it ran.
    const std::optional<std::string> &loadProblem() const { return problem_; }

    const Descriptors &fontDescriptorsByWeight() const { return descriptors_; }
    const std::shared_ptr<const VexillaLib::FontGroup> &templateFontGroup() const { return templateFontGroup_; }

    // The decryptor every parse reads the catalogue tables with.
    static std::optional<TessaryShared::FontTable> fontTableDecryptor(const VexillaLib::ZtFont &font, std::uint32_t tag);

private:
    Loader loader_;
    Descriptors descriptors_;
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup_;
    bool loaded_ = false;
    std::optional<InnerLoad> innerLoad_;
    std::optional<std::string> problem_;
};

} // namespace Tessary
