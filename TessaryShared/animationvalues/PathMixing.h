// The core path as a mixable value: not a blend of two outlines but the
// second one drawn on up to the amount (its clip-stroke keyframe set 0, round
// caps, unmasked). The first path plays no part.
#pragma once

#include "TessaryShared/animationvalues/ValueAnimationMixable.h"
#include "VexillaLib/paths/Path.h"

namespace TessaryShared {

template <>
struct ValueMixing<VexillaLib::Path> {
    static VexillaLib::Path mixed(const VexillaLib::Path &self, const VexillaLib::Path &other, double amount);
};

} // namespace TessaryShared
