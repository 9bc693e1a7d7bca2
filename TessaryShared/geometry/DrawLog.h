// The draw-guide model's log: category "draw" of the application's subsystem.
// The draw cache and the keyframe code write informational messages there,
// the draw model its errors.
#pragma once

#include "platform/support/Log.h"

namespace TessaryShared {

const Platform::Logger &drawLogger();

} // namespace TessaryShared
