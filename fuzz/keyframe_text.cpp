// The "data-clipstroke-keyframes" text of a template path.
#include "VexillaLib/paths/ClipStrokeKeyframeStore.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using VexillaLib::PathTypes::ClipStrokeKeyframeStore;
    auto store = ClipStrokeKeyframeStore::fromAttributeString(Fuzz::text(data, size));
    if (!store)
        return 0;
    // What was read writes back into text that reads as the same sets.
    if (auto written = store->attributeString()) {
        auto again = ClipStrokeKeyframeStore::fromAttributeString(*written);
        if (!again || *again != *store)
            std::abort();
    }
    (void)ClipStrokeKeyframeStore::normalizedSets(store->backing());
    (void)store->subpathStores();
    return 0;
}
