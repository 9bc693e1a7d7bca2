// The mixing source of a simple symbol: the regular small master as a raw
// glyph and its differences to the ultralight and black masters. A glyph at
// scalars (light, bold) is regular + light * (ultralight - regular) +
// bold * (black - regular), optionally scaled for the larger scales.
#pragma once

#include "VexillaLib/symbols/DeltaGlyph.h"
#include "VexillaLib/symbols/SimpleSymbol.h"

#include <array>
#include <cstdint>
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

    // The first of those checks that three masters fail, with what each of
    // them has; none when they can be mixed.
    struct Difference {
        enum class Aspect { contours, pointSize, rotateAnchor, drawAttachments, compositionAnchors, slash, segments };
        // What one master has: the count (contours, draw attachments, the
        // segments of the contour), the point size, whether it has the thing
        // (rotate anchor, slash, composition anchors that fit the regular
        // master's), and where the segment counts agree, the element type at
        // the first place the masters' elements differ.
        struct Value {
            std::int64_t count = 0;
            double number = 0;
            bool has = false;
            GkPathElementType element = kGkPathElementMoveToPoint;
        };
        Aspect aspect = Aspect::contours;
        // For segments: the first contour whose element types differ, and
        // where the counts agree, the place of the first differing element
        // after the contour's start (1 for its first segment).
        std::int64_t contour = 0;
        std::int64_t element = 0;
        // Ultralight, regular, black; masters with the same group are alike.
        std::array<Value, 3> values;
        std::array<int, 3> groups{};
    };
    static std::optional<Difference> difference(const Glyph &regular, const Glyph &light, const Glyph &bold);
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
