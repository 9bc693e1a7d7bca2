/*
 * Holds one process-wide atomic flag, created as false on first use.
 */
#include "TessaryShared/drawmodel/DrawIsAddingTieKey.h"

namespace TessaryShared {

std::atomic<bool> &DrawIsAddingTieKey::defaultStorage()
{
    static std::atomic<bool> value{false};
    return value;
}

} // namespace TessaryShared
