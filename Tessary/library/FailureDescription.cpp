/*
 * Prefers the user description an error carries, localized, and falls back to its what() text
 * otherwise.
 */
#include "Tessary/library/FailureDescription.h"

#include "Tessary/symbols/LocalizedText.h"
#include "platform/support/Error.h"

namespace Tessary {

std::string failureDescription(const std::exception &error)
{
    if (auto text = Platform::userDescription(error))
        return localized(*text, "failure description");
    return error.what();
}

} // namespace Tessary
