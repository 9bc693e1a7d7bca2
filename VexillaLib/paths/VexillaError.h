// The root of the core glyph library's errors.
#pragma once

#include "platform/support/Error.h"

namespace VexillaLib {

class Error : public Platform::Error {
public:
    using Platform::Error::Error;
};

} // namespace VexillaLib
