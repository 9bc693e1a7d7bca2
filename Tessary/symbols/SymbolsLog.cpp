/*
 * Creates the logger on the first call and hands every caller the same one.
 */
#include "Tessary/symbols/SymbolsLog.h"

#include "Tessary/symbols/LocalizedText.h"

#include <string>

namespace Tessary {

const Platform::Logger &symbolsLog()
{
    static const Platform::Logger log(std::string(applicationIdentifier), "symbols");
    return log;
}

} // namespace Tessary
