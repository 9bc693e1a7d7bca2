// The root of the shared framework's errors.
#pragma once

#include "platform/support/Error.h"

namespace TessaryShared {

class Error : public Platform::Error {
public:
    using Platform::Error::Error;
};

} // namespace TessaryShared
