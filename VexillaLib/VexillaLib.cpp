// The core glyph library. Its exported plain interface is declared in VexillaLib.h.
#include "VexillaLib/VexillaLib.h"
