// Unified annotations as custom-symbol records and the fonts' annotation table
// carry them, and annotation selections as another process puts them on the
// clipboard. Whatever decodes must encode, read back equal, and derive its
// per-mode layer sets.
#include "TessaryShared/annotation/AnnotationSelection.h"
#include "TessaryShared/annotation/OutgoingLayerSets.h"
#include "TessaryShared/annotation/UnifiedAnnotationCoding.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

namespace {

using namespace TessaryShared;

void annotation(const RenderingInfoJson &json)
{
    std::optional<UnifiedSymbolAnnotation> decoded;
    try {
        decoded = UnifiedSymbolAnnotation::decode(json);
    } catch (const RenderingInfoCodingError &) {
        return;
    }
    // An annotation once read can always be written and read again.
    const RenderingInfoJson written = decoded->encode();
    const UnifiedSymbolAnnotation again = UnifiedSymbolAnnotation::decode(RenderingInfoJson::parse(written.dump()));
    if (again.encode() != written)
        std::abort();
    (void)OutgoingLayerSets(*decoded).encode().dump();
}

void table(const RenderingInfoJson &json)
{
    try {
        const AnnotationTable decoded = decodeAnnotationTable(json);
        for (const auto &[key, value] : decoded.annotations)
            (void)value.encode().dump();
    } catch (const RenderingInfoCodingError &) {
    }
}

void selection(const RenderingInfoJson &json)
{
    try {
        const auto decoded = TransferableAnnotationSelection::decode(nlohmann::json::parse(json.dump()));
        (void)decoded.encode().dump();
    } catch (const AnnotationSelectionDecodingError &) {
    } catch (const nlohmann::json::exception &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto json = Fuzz::json<RenderingInfoJson>(data, size);
    if (!json)
        return 0;
    annotation(*json);
    table(*json);
    selection(*json);
    return 0;
}
