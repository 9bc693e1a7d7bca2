// Outlines written in code, one drawing command per line:
//
//     Path square = buildPath([] {
//         return PathBuilder::buildBlock(Move(0, 0), Line(1, 0), Line(1, 1), Line(0, 1), Close());
//     });
#pragma once

#include "VexillaLib/paths/Path.h"

#include <concepts>
#include <variant>
#include <vector>

namespace VexillaLib {

struct PathCommand {
    struct move { double x, y; };
    struct line { double x, y; };
    struct quad { double cx, cy, x, y; };
    struct cubic { double cx1, cy1, cx2, cy2, x, y; };
    struct close {};

    std::variant<move, line, quad, cubic, close> value;
};

inline PathCommand Move(double x, double y) { return {PathCommand::move{x, y}}; }
inline PathCommand Line(double x, double y) { return {PathCommand::line{x, y}}; }
inline PathCommand Quad(double cx, double cy, double x, double y) { return {PathCommand::quad{cx, cy, x, y}}; }
inline PathCommand Cubic(double cx1, double cy1, double cx2, double cy2, double x, double y)
{
    return {PathCommand::cubic{cx1, cy1, cx2, cy2, x, y}};
}
inline PathCommand Close() { return {PathCommand::close{}}; }

struct PathBuilder {
    static PathCommand buildExpression(PathCommand command) { return command; }
    template <std::same_as<PathCommand>... Commands>
    static std::vector<PathCommand> buildBlock(Commands... commands)
    {
        return {commands...};
    }
};

// A path from the commands in order, each applied like the builder of the same
// element (a drawing command before any move starts from (0, 0)); empty keyframes.
Path buildPath(const std::vector<PathCommand> &commands);

template <std::invocable Block>
Path buildPath(Block &&block)
{
    return buildPath(static_cast<const std::vector<PathCommand> &>(block()));
}

} // namespace VexillaLib
