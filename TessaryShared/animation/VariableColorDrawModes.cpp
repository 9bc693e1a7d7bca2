/*
 * Chooses the draw mode of a step from the operation's optional variable colours, falling back on
 * the operation's own draw mode.
 */
#include "TessaryShared/animation/VariableColorDrawModes.h"

namespace TessaryShared::VariableColorDrawModes {

namespace {

// Null covers both a missing table and a missing entry. The pointer leads into the operation's own
// table and must not outlive it.
const DrawMode *variableColor(const Operation &operation, bool lit)
{
    if (!operation.variableColors)
        return nullptr;
    const auto found = operation.variableColors->find(lit);
    return found == operation.variableColors->end() ? nullptr : &found->second;
}

} // namespace

DrawMode activeDrawMode(const Operation &operation)
{
    const DrawMode *lit = variableColor(operation, true);
    return lit ? *lit : operation.drawMode;
}

DrawMode inactiveDrawMode(const Operation &operation, VariableColorInactiveEffect effect)
{
    if (effect == VariableColorInactiveEffect::dim) {
        const DrawMode *unlit = variableColor(operation, false);
        return unlit ? *unlit : operation.drawMode;
    }
    // Hiding ignores the variable colour for false, even where there is one, and keeps the fill's
    // colour while dropping its opacity.
    if (const ColorDescriptor *color = operation.drawMode.fillColor())
        return DrawMode::fill(color->withOpacity(Percentage::zero));
    return DrawMode::erase(0);
}

} // namespace TessaryShared::VariableColorDrawModes
