// The clip-stroke attachment text of a template node.
#include "VexillaLib/paths/ClipStrokeAttachment.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using VexillaLib::PathTypes::ClipStrokeAttachment;
    auto attachment = ClipStrokeAttachment::fromSvgString(Fuzz::text(data, size));
    if (!attachment)
        return 0;
    auto again = ClipStrokeAttachment::fromSvgString(attachment->svgString());
    // Values are compared, not texts, so input spelled unlike what svgString() writes still
    // passes; written text that no longer parses aborts before the dereference.
    if (!again || *again != *attachment)
        std::abort();
    return 0;
}
