/*
 * Ends a failed check: with NDEBUG it throws the three pointers uncopied, so their strings must
 * outlive the unwinding; otherwise it prints and aborts.
 */
#include "VexillaLib/paths/stroke/EngineCheck.h"

#include <cstdio>
#include <cstdlib>

namespace Qv::Path {

void check_failed(const char *expression, const char *function, const char *source)
{
#ifdef NDEBUG
    throw CheckFailure{expression, function, source};
#else
    std::fprintf(stderr, "Assertion failed: (%s), function %s, file %s.\n", expression, function, source);
    std::fflush(stderr);
    std::abort();
#endif
}

} // namespace Qv::Path
