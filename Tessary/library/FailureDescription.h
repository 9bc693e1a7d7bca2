// What the user is told when a symbol cannot be written, read or stored: the
// system's reason for file errors, the error's own description where it has
// one, a sentence for the template writer's own failures.
#pragma once

#include <exception>
#include <string>

namespace Tessary {

std::string failureDescription(const std::exception &error);

} // namespace Tessary
