// Font groups read from font files.
#pragma once

#include "VexillaLib/symbols/FontGroup.h"

#include <filesystem>
#include <string>
#include <vector>

namespace VexillaLib {

struct FontLoader {
    // The fonts among the files whose style name is a weight name, at the
    // point size (a later file of a weight replaces an earlier one), made
    // into a group (FontGroup::make); with scale support each serves small,
    // medium and large, otherwise medium only. Files that are no fonts are
    // passed over. Throws Template::Error::missingFonts when Ultralight,
    // Regular or Black is missing.
    static FontGroup fallbackFontGroup(const std::vector<std::string> &fontFiles, double pointSize,
                                       bool supportsScales);
    // The same for the fonts at a location: every face and named instance of
    // a font file (a variable font's instances by their style names), or the
    // files of a folder in name order. Throws as above, also when there is
    // nothing at the location.
    static FontGroup fallbackFontGroup(const std::filesystem::path &location, double pointSize, bool supportsScales);
};

} // namespace VexillaLib
