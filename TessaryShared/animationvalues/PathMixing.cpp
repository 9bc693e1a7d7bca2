/*
 * Hands the second path and the amount to the library's clipping with default-made flags, so no
 * points are interpolated here.
 */
#include "TessaryShared/animationvalues/PathMixing.h"

#include "VexillaLib/paths/PathClipping.h"

namespace TessaryShared {

VexillaLib::Path ValueMixing<VexillaLib::Path>::mixed(const VexillaLib::Path &, const VexillaLib::Path &other,
                                                       double amount)
{
    return VexillaLib::clipped(other, amount, 0, Platform::LineCap::round, false,
                               VexillaLib::Path::RawClipStrokeFlags{});
}

} // namespace TessaryShared
