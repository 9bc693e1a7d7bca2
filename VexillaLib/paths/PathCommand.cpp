/*
 * Replays a list of drawing commands onto an empty path, choosing the Path call from the type held
 * in each command's variant.
 */
#include "VexillaLib/paths/PathCommand.h"

namespace VexillaLib {

Path buildPath(const std::vector<PathCommand> &commands)
{
    Path path;
    for (const PathCommand &command : commands) {
        std::visit(
            [&path](const auto &c) {
                using C = std::decay_t<decltype(c)>;
                // Commands store control points before the end point, but the curve calls take the
                // end point first: Quad(1, 2, 3, 4) becomes addQuadCurve({3, 4}, {1, 2}). The last
                // branch takes whatever type is left, so a new command type needs its own branch
                // above it.
                if constexpr (std::is_same_v<C, PathCommand::move>)
                    path.move({c.x, c.y});
                else if constexpr (std::is_same_v<C, PathCommand::line>)
                    path.addLine({c.x, c.y});
                else if constexpr (std::is_same_v<C, PathCommand::quad>)
                    path.addQuadCurve({c.x, c.y}, {c.cx, c.cy});
                else if constexpr (std::is_same_v<C, PathCommand::cubic>)
                    path.addCurve({c.x, c.y}, {c.cx1, c.cy1}, {c.cx2, c.cy2});
                else
                    path.closeSubpath();
            },
            command.value);
    }
    return path;
}

} // namespace VexillaLib
