// The JSON forms of outlines (RawPath), keyframe stores and attachments, as
// glyph data and annotation records carry them.
#include "VexillaLib/paths/ClipStrokeAttachment.h"
#include "VexillaLib/paths/ClipStrokeKeyframeStore.h"
#include "VexillaLib/paths/RawPath.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// The assignment to Json goes through the type's own writer, so both directions of the conversion
// run. Only PathCodingError counts as a refusal.
template <class T, class Json>
void decode(const Json &json)
{
    try {
        T value = json.template get<T>();
        Json written = value;
        (void)written.dump();
    } catch (const VexillaLib::PathCodingError &) {
    }
}

template <class Json>
void decodeAll(const Json &json)
{
    using namespace VexillaLib;
    decode<RawPath>(json);
    decode<PathTypes::ClipStrokeKeyframeStore>(json);
    decode<PathTypes::ClipStrokeAttachment>(json);
    // The outline is compared with itself, so both sides have the same elements.
    try {
        RawPath raw = json.template get<RawPath>();
        (void)raw.hasPointsForElements();
        (void)raw.deltas(raw);
    } catch (const PathCodingError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Parsed once per JSON type: nlohmann::json sorts keys while ordered_json keeps the order of
    // the text, and each instantiates its own conversions.
    if (auto json = Fuzz::json<nlohmann::json>(data, size))
        decodeAll(*json);
    if (auto json = Fuzz::json<nlohmann::ordered_json>(data, size))
        decodeAll(*json);
    return 0;
}
