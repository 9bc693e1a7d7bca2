// Public plain interface of the core glyph library: the platform path handle.
#pragma once

#include "platform/geometry/GkPath.h"
