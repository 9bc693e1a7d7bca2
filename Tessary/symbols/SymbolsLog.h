// The log of the application's symbol model: "com.orthane.Tessary.symbols".
#pragma once

#include "platform/support/Log.h"

namespace Tessary {

const Platform::Logger &symbolsLog();

} // namespace Tessary
