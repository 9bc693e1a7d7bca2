// Glyph, anchor, attachment and composition JSON, as glyph files and the
// fonts' composition tables carry them.
#include "VexillaLib/paths/Anchor.h"
#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/paths/SymbolCoding.h"
#include "VexillaLib/symbols/CompositionStore.h"
#include "VexillaLib/symbols/RawGlyph.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Decodes the JSON as one type and, if that works, encodes and dumps the value. The two caught
// errors are accepted refusals that end only this attempt, while an exception of an unrelated type
// leaves the function and stops the run.
template <class T>
void decode(const VexillaLib::Coding::Json &json)
{
    try {
        T value = T::decode(json);
        (void)value.encode().dump();
    } catch (const VexillaLib::SymbolDecodingError &) {
    } catch (const VexillaLib::PathCodingError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace VexillaLib;
    auto json = Fuzz::json<Coding::Json>(data, size);
    if (!json)
        return 0;
    // Each type gets the same parsed value, so a refusal by one never keeps the other ten from
    // being tried.
    decode<RawGlyph>(*json);
    decode<Anchor>(*json);
    decode<NamedAnchor>(*json);
    decode<AnchorSource>(*json);
    decode<CompositionAnchorStore>(*json);
    decode<AttachmentMetadata>(*json);
    decode<AttachmentMetadataSource>(*json);
    decode<ComponentDescription>(*json);
    decode<GlyphCompositionEntry>(*json);
    decode<SymbolCompositionEntry>(*json);
    decode<CompositionStore>(*json);
    return 0;
}
