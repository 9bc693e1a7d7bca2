// What the application's errors tell the user, and their root.
#pragma once

#include "platform/support/Error.h"

#include <optional>
#include <string>

namespace Tessary {

// An error that can explain itself to the user; each text may be absent and
// is localized already.
class LocalizedError {
public:
    virtual ~LocalizedError() = default;
    virtual std::optional<std::string> errorDescription() const { return std::nullopt; }
    virtual std::optional<std::string> failureReason() const { return std::nullopt; }
    virtual std::optional<std::string> recoverySuggestion() const { return std::nullopt; }
    virtual std::optional<std::string> helpAnchor() const { return std::nullopt; }
};

// The root of the application's errors: its texts are the user's.
class Error : public Platform::Error, public LocalizedError {
public:
    using Platform::Error::Error;

    std::optional<std::string> userDescription() const override { return errorDescription(); }
    std::optional<std::string> recoverySuggestion() const override { return std::nullopt; }
};

} // namespace Tessary
