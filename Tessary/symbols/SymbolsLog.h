// The application's logs: "com.orthane.Tessary.general", the application's
// own, and "com.orthane.Tessary.symbols", the symbol model's.
#pragma once

#include "platform/support/Log.h"

namespace Tessary {

const Platform::Logger &generalLog();
const Platform::Logger &symbolsLog();

} // namespace Tessary
