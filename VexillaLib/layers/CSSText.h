// Free text (tags, image-fill names, custom defaults) inside style-sheet
// declarations. Declarations are split at ";", "{" and "}", and list values at
// blanks, so these texts are written with CSS escapes for every character that
// would end or split them, and unescaped after the value has been split.
#pragma once

#include <string>
#include <string_view>

namespace VexillaLib {

// Blanks, control characters and \ ; : { } ( ) , " ' / * become "\" and six hex
// digits (no terminating blank needed); everything else, UTF-8 included, stays.
std::string cssEscaped(std::string_view text);

// Undoes CSS escapes: "\" with one to six hex digits (and one optional blank
// after fewer than six), or "\" before any other character, which stands for
// itself. Code points that cannot be written (0, surrogates, beyond U+10FFFF)
// become U+FFFD. A lone "\" at the end stays.
std::string cssUnescaped(std::string_view text);

} // namespace VexillaLib
