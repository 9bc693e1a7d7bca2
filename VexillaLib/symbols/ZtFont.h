// The text-layout font: one face of a font file (optionally a named instance or
// a point on its variation axes) at a size, read through FreeType.
//
// The fonts of one face of a file, whatever their named instance, variation
// or size, share one opened FreeType face while any of them lives; each sets
// its variation on it before loading a glyph. FreeType faces are not
// thread-safe, so the shared face carries its own library and a mutex that
// every call holds; fonts can be used from any thread.
#pragma once

#include "VexillaLib/paths/VexillaError.h"
#include "platform/geometry/GkPathPtr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VexillaLib {

class FontError : public VexillaLib::Error {
public:
    using VexillaLib::Error::Error;
};

class ZtFont {
public:
    using GlyphID = std::uint16_t;

    // Where a face comes from. namedInstance counts from 1 (0: none);
    // variations are (axis tag, design value) pairs applied after it.
    struct Descriptor {
        std::string path;
        long faceIndex = 0;
        unsigned namedInstance = 0;
        std::vector<std::pair<std::uint32_t, double>> variations = {};

        friend bool operator==(const Descriptor &, const Descriptor &) = default;
    };

    // Throws FontError when the file cannot be opened as a font, is not
    // scalable, or the instance or an axis does not exist. size must be
    // finite and positive.
    static std::shared_ptr<const ZtFont> create(const Descriptor &descriptor, double size);
    static std::shared_ptr<const ZtFont> create(const std::string &path, double size)
    {
        Descriptor descriptor;
        descriptor.path = path;
        return create(descriptor, size);
    }
    // The same face at another size.
    std::shared_ptr<const ZtFont> copy(double size) const;

    // The PostScript names of a face of a file and of its named instances:
    // the face itself first, then instance 1, 2, ... up to `limit` of them;
    // read through one opening of the file. Throws FontError when the file
    // cannot be opened as an outline font.
    static std::vector<std::string> instancePostScriptNames(const std::string &path, long faceIndex, unsigned limit);
    // The same, the opened face then kept in `keeper` when the face has
    // named instances: while it is held, the fonts of those instances take
    // it instead of opening the file again.
    static std::vector<std::string> instancePostScriptNames(const std::string &path, long faceIndex, unsigned limit,
                                                            std::shared_ptr<const void> *keeper);

    const Descriptor &descriptor() const;
    double size() const { return size_; }

    // Names; empty when the font has none.
    std::string postScriptName() const;
    // The style of the instance, else typographic subfamily, else subfamily.
    std::string styleName() const;
    std::string versionName() const;

    // Metrics at the size. The descent is a distance below the baseline.
    double ascent() const;
    double descent() const;
    // The OS/2 cap height; 1443/2048 of the size when the font has none.
    double capHeight() const;
    std::uint32_t unitsPerEm() const;
    std::size_t glyphCount() const;

    // 0 when the font has no glyph of that name.
    GlyphID glyphWithName(const std::string &name) const;
    std::optional<std::string> nameForGlyph(GlyphID glyph) const;
    // One glyph per UTF-16 unit; a surrogate pair gives its glyph in the first
    // slot and 0 in the second. False when some character has no glyph (its
    // slot is 0), or the spans differ in length.
    bool glyphsForCharacters(std::span<const char16_t> units, std::span<GlyphID> glyphs) const;

    // Advance of a glyph at the size, (width, 0); (0, 0) for a glyph the font lacks.
    GkSize advance(GlyphID glyph) const;
    // The outline at the size, y up, baseline at 0: moves, lines, quadratics,
    // cubics and one close per contour. None for a glyph the font lacks.
    std::optional<Platform::GkPathPtr> path(GlyphID glyph) const;

    // A copy of the font table with the tag; none when the font has none.
    std::optional<std::vector<std::uint8_t>> copyTable(std::uint32_t tag) const;

    struct Face;

private:
    ZtFont(std::shared_ptr<Face> face, double size) : face_(std::move(face)), size_(size) {}
    double scale() const;

    std::shared_ptr<Face> face_;
    double size_;
};

// "sycp" -> 0x73796370: bytes in order, first in the most significant place.
std::uint32_t fourCharCode(std::string_view text);

} // namespace VexillaLib
