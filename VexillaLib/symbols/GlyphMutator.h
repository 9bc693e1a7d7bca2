// The mixing source of a simple symbol: the regular small master as a raw
// glyph and its differences to the ultralight and black masters. A glyph at
// scalars (light, bold) is regular + light * (ultralight - regular) +
// bold * (black - regular), optionally scaled for the larger scales.
#pragma once

#include "VexillaLib/symbols/DeltaGlyph.h"
#include "VexillaLib/symbols/SimpleSymbol.h"

#include <memory>
#include <optional>

namespace VexillaLib {

class SimpleSymbol::GlyphMutator {
public:
    class KeyframeMutator;

    // Same contour count, point size, presence of rotate anchor and slash,
    // number of draw attachments, compatible composition anchors, and contour
    // by contour the same element types.
    static bool isInterpolatable(const Glyph &regular, const Glyph &light, const Glyph &bold);
    // None when the three cannot be mixed. Keyframes are interpolated only
    // when the three keyframe stores are compatible.
    static std::optional<GlyphMutator> make(const Glyph &regular, const Glyph &light, const Glyph &bold);

    // None only when the mixed outline is empty.
    std::optional<Glyph> extractGlyph(ScalarPair scalars, const std::optional<GlyphTransform> &transform) const;

    const RawGlyph &originGlyph() const { return originGlyph_; }
    const DeltaGlyph &deltaGlyphLight() const { return deltaGlyphLight_; }
    const DeltaGlyph &deltaGlyphBold() const { return deltaGlyphBold_; }
    const KeyframeMutator *keyframeMutator() const { return keyframeMutator_.get(); }

private:
    GlyphMutator() = default;

    RawGlyph originGlyph_;
    DeltaGlyph deltaGlyphLight_;
    DeltaGlyph deltaGlyphBold_;
    std::shared_ptr<const KeyframeMutator> keyframeMutator_;
};

} // namespace VexillaLib
