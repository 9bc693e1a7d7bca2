/*
 * Hands out one shared logger, built on the first call, thread-safely.
 */
#include "TessaryShared/geometry/DrawLog.h"

namespace TessaryShared {

const Platform::Logger &drawLogger()
{
    static const Platform::Logger logger("com.orthane.Tessary", "draw");
    return logger;
}

} // namespace TessaryShared
