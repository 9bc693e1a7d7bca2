// Public plain interface of the core glyph library: the platform path handle
// and the stroke engine's exported functions.
#pragma once

#include "platform/geometry/GkPath.h"
#include "VexillaLib/paths/stroke/GkPathClipStroke.h"
