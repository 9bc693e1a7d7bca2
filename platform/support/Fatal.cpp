/*
 * Reports the message and source position on stderr, flushing before abort, which runs no
 * destructors.
 */
#include "platform/support/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace Platform {

void fatalError(const char *message, const char *file, int line) noexcept
{
    std::fprintf(stderr, "Fatal error: %s (%s:%d)\n", message, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace Platform
