// The flat, serialisable form of a glyph; a glyph is coded as this.
#pragma once

#include "VexillaLib/paths/Anchor.h"
#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/symbols/SlashGuide.h"

#include "VexillaLib/paths/RawPath.h"

#include <optional>
#include <vector>

namespace VexillaLib {

struct RawGlyph {
    RawPath path;
    std::optional<Anchor> rotateAnchor;
    std::vector<AttachmentMetadata> drawAttachmentData;
    std::optional<CompositionAnchorStore> _anchors;
    std::optional<SlashGuide> slash;
    double xAdvance = 0;
    double pointSize = 0;
    double ascender = 0;
    double descender = 0;

    // Keys in this order: "path", "rotateAnchor"?, "drawAttachmentData",
    // "_anchors"?, "slash"?, "xAdvance", "pointSize", "ascender", "descender".
    // Optional ones are left out when absent and read as absent when missing or null.
    // Decoding throws SymbolDecodingError, or PathCodingError from the path.
    Coding::Json encode() const;
    static RawGlyph decode(const Coding::Json &json);

    friend bool operator==(const RawGlyph &, const RawGlyph &) = default;
};

} // namespace VexillaLib
