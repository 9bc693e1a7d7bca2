// Counts a path keeps as it grows, so that code appending to a long path
// need not walk all of it to learn them.
#pragma once

#include "platform/geometry/GkPath.h"

#include <cstddef>

extern "C" {

// The close elements of the path, in constant time; 0 for none.
size_t GkPathGetClosedSubpathCount(GkPathRef path);
}
