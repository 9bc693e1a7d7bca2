#include "VexillaLib/fonts/FontLoader.h"

#include "VexillaLib/templates/Template.h"

namespace VexillaLib {

FontGroup FontLoader::fallbackFontGroup(const std::vector<std::string> &fontFiles, double pointSize,
                                        bool supportsScales)
{
    FontGroup group;
    for (const std::string &file : fontFiles) {
        std::shared_ptr<const ZtFont> zt;
        try {
            zt = ZtFont::create(file, pointSize);
        } catch (const FontError &) {
            continue;
        }
        const Font medium(zt, supportsScales);
        const std::optional<Symbol::Weight> weight = Symbol::Weight::fromStringLiteral(medium.styleName());
        if (!weight)
            continue;
        group.fonts.insert_or_assign({Symbol::Scale::medium, *weight}, medium);
        if (supportsScales) {
            group.fonts.insert_or_assign({Symbol::Scale::small, *weight}, medium.copyWithSmallScale());
            group.fonts.insert_or_assign({Symbol::Scale::large, *weight}, medium.copyWithLargeScale());
        }
    }
    std::string missing;
    for (const std::string &name : Template::computedFontStyleNames()) {
        const std::optional<Symbol::Weight> weight = Symbol::Weight::fromStringLiteral(name);
        if (weight && group.font({Symbol::Scale::medium, *weight}))
            continue;
        if (!missing.empty())
            missing += ", ";
        missing += name;
    }
    if (!missing.empty())
        throw Template::Error::missingFonts("Missing fonts required to generate templates: " + missing);
    return group;
}

} // namespace VexillaLib
