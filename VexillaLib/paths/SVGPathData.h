// SVG path data of an outline, as commands with their numbers, ready to be
// written into a path element's "d" attribute. y is already negated for SVG.
#pragma once

#include "VexillaLib/paths/stroke/CurveGeometry.h"
#include "platform/geometry/GkPath.h"

#include <optional>
#include <string>
#include <vector>

namespace VexillaLib {

class SVGPathData {
public:
    struct Command {
        char letter = 0;
        std::vector<double> numbers;
        friend bool operator==(const Command &, const Command &) = default;
    };

    const std::vector<Command> &commands() const { return commands_; }
    void appendCommand(char letter) { commands_.push_back({letter, {}}); }
    // Appends to the last command; starts none of its own.
    void appendNumber(double value);
    void appendPoint(Gk::Point p);

    // Each command as its letter followed by its numbers ("m0 0h10v-10h-10Z").
    // Numbers are shortest round-trip decimals, independent of the locale.
    std::string string() const;

    friend bool operator==(const SVGPathData &, const SVGPathData &) = default;

private:
    std::vector<Command> commands_;
};

// The path flipped vertically (y negated) as SVG path data: with minified
// relative commands chosen for brevity (m l h v q t c s Z), otherwise absolute
// M L Q C Z. None when the path holds a point that is not finite.
std::optional<SVGPathData> svgPathData(GkPathRef path, bool minified);

} // namespace VexillaLib
