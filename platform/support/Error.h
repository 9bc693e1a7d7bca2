// The root of the errors our libraries throw. what() is for the log; for the
// person using the application an error says what went wrong and what to do
// about it where it knows: sentences in the interface's source language, which
// whoever shows them looks up in its string table. Each deliverable derives
// its own root from it, so a catch site asks any of our errors the same
// questions instead of sorting them by type.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace Platform {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // What went wrong, for the user; none where what() is all there is.
    virtual std::optional<std::string> userDescription() const { return std::nullopt; }
    // What the user can do about it; none for no advice.
    virtual std::optional<std::string> recoverySuggestion() const { return std::nullopt; }
};

// The error as one of ours; null for the standard library's and others'.
inline const Error *ourError(const std::exception &error) { return dynamic_cast<const Error *>(&error); }

// What went wrong, for the user, of any error: ours say it themselves, the
// file system's give the system's reason; none for others.
std::optional<std::string> userDescription(const std::exception &error);

} // namespace Platform
