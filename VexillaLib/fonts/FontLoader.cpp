#include "VexillaLib/fonts/FontLoader.h"

#include "VexillaLib/templates/Template.h"

#include <algorithm>
#include <map>
#include <memory>

namespace VexillaLib {

namespace {

// A font file holds at most this many faces, and a variable face this many
// named instances, before we stop looking: no symbol font has more.
constexpr long maxFaces = 64;
constexpr unsigned maxNamedInstances = 256;

// Files a font under the weight its style name names; other fonts are passed over.
void file(std::map<Symbol::Weight, Font> &fonts, std::shared_ptr<const ZtFont> zt, bool supportsScales)
{
    Font font(std::move(zt), supportsScales);
    if (const std::optional<Symbol::Weight> weight = Symbol::Weight::fromStringLiteral(font.styleName()))
        fonts.insert_or_assign(*weight, std::move(font));
}

void fileFontsOfFile(std::map<Symbol::Weight, Font> &fonts, const std::string &path, double pointSize,
                     bool supportsScales)
{
    for (long face = 0; face < maxFaces; ++face) {
        for (unsigned instance = 0; instance <= maxNamedInstances; ++instance) {
            std::shared_ptr<const ZtFont> zt;
            try {
                zt = ZtFont::create(ZtFont::Descriptor{path, face, instance, {}}, pointSize);
            } catch (const FontError &) {
                if (instance == 0)
                    return; // past the last face, or no font at all
                break;      // past the last named instance of this face
            }
            file(fonts, std::move(zt), supportsScales);
        }
    }
}

FontGroup checkedGroup(const std::map<Symbol::Weight, Font> &fonts)
{
    std::string missing;
    for (const std::string &name : Template::computedFontStyleNames()) {
        const std::optional<Symbol::Weight> weight = Symbol::Weight::fromStringLiteral(name);
        if (weight && fonts.contains(*weight))
            continue;
        if (!missing.empty())
            missing += ", ";
        missing += name;
    }
    if (!missing.empty())
        throw Template::Error::missingFonts("Missing fonts required to generate templates: " + missing);
    return *FontGroup::make(fonts);
}

} // namespace

FontGroup FontLoader::fallbackFontGroup(const std::vector<std::string> &fontFiles, double pointSize,
                                        bool supportsScales)
{
    std::map<Symbol::Weight, Font> fonts;
    for (const std::string &path : fontFiles) {
        try {
            file(fonts, ZtFont::create(path, pointSize), supportsScales);
        } catch (const FontError &) {
        }
    }
    return checkedGroup(fonts);
}

FontGroup FontLoader::fallbackFontGroup(const std::filesystem::path &location, double pointSize, bool supportsScales)
{
    std::map<Symbol::Weight, Font> fonts;
    std::error_code error;
    if (std::filesystem::is_directory(location, error)) {
        std::vector<std::filesystem::path> files;
        for (std::filesystem::directory_iterator it(location, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error))
                files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const auto &path : files)
            fileFontsOfFile(fonts, path.string(), pointSize, supportsScales);
    } else {
        fileFontsOfFile(fonts, location.string(), pointSize, supportsScales);
    }
    return checkedGroup(fonts);
}

} // namespace VexillaLib
