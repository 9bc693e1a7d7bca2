// Font groups read from font files.
#pragma once

#include "VexillaLib/symbols/FontGroup.h"

#include <string>
#include <vector>

namespace VexillaLib {

struct FontLoader {
    // The fonts among the files whose style name is a weight name, at the
    // point size; with scale support each serves small, medium and large,
    // otherwise medium only. Files that are no fonts are passed over. Throws
    // Template::Error::missingFonts when Ultralight, Regular or Black is missing.
    static FontGroup fallbackFontGroup(const std::vector<std::string> &fontFiles, double pointSize,
                                       bool supportsScales);
};

} // namespace VexillaLib
