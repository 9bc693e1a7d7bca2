/*
 * Chooses the user's text by the error's dynamic type: ours answer themselves, file system errors
 * give only their code's message.
 */
#include "platform/support/Error.h"

#include <filesystem>

namespace Platform {

std::optional<std::string> userDescription(const std::exception &error)
{
    if (const Error *ours = ourError(error))
        return ours->userDescription();
    if (const auto *fileError = dynamic_cast<const std::filesystem::filesystem_error *>(&error))
        return fileError->code().message();
    return std::nullopt;
}

} // namespace Platform
