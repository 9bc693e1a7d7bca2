/*
 * Codes annotation entries to and from JSON and keeps the one process-wide entry handed out for
 * unknown symbols. That shared entry is reached only under its mutex, by empty and setEmpty.
 * toJSON leaves out members that hold nothing, and fromJSON starts from a blank entry and fills in
 * what is present.
 */
#include "VexillaLib/layers/AnnotationStore.h"

#include "VexillaLib/paths/ClipStrokeKeyframe.h"
#include "VexillaLib/paths/SymbolCoding.h"

#include <mutex>

namespace VexillaLib {

using namespace LayerJSON;
using Kind = LayerDecodingError::Kind;

namespace {

std::mutex &emptyMutex()
{
    static std::mutex mutex;
    return mutex;
}

AnnotationEntry &emptyStorage()
{
    // Built on first use and not at program start, so static initialisers elsewhere may ask for
    // it.
    static AnnotationEntry entry(LayerTree::empty(), std::nullopt, {}, ClipStrokeKeyframeSource::empty(),
                                 SymbolDefaults());
    return entry;
}

// The glyph and path codings report their own error types; an entry reports one.
template <class F>
auto decodingMember(const char *key, F &&decode) -> decltype(decode())
{
    try {
        return decode();
    } catch (const LayerDecodingError &) {
        // Already the reported type, so it is rethrown as it is, with its own kind.
        throw;
    } catch (const SymbolDecodingError &e) {
        // Kinds other than a missing key or a wrong type become dataCorrupted; key tells which
        // member failed.
        Kind kind = e.kind() == SymbolDecodingError::Kind::keyNotFound ? Kind::keyNotFound
            : e.kind() == SymbolDecodingError::Kind::typeMismatch     ? Kind::typeMismatch
                                                                       : Kind::dataCorrupted;
        fail(kind, e.what(), {key});
    } catch (const PathCodingError &e) {
        Kind kind = e.kind() == PathCodingError::Kind::keyNotFound ? Kind::keyNotFound
            : e.kind() == PathCodingError::Kind::typeMismatch     ? Kind::typeMismatch
                                                                   : Kind::dataCorrupted;
        fail(kind, e.what(), {key});
    } catch (const nlohmann::json::exception &e) {
        // Exceptions of the JSON library, such as get on a value of the wrong type, all count as
        // typeMismatch.
        fail(Kind::typeMismatch, e.what(), {key});
    }
}

} // namespace

AnnotationEntry AnnotationEntry::empty()
{
    std::lock_guard lock(emptyMutex());
    // The return value is copied before the lock is released, so callers hold no reference to the
    // shared entry.
    return emptyStorage();
}

void AnnotationEntry::setEmpty(AnnotationEntry entry)
{
    std::lock_guard lock(emptyMutex());
    emptyStorage() = std::move(entry);
}

LayerJson AnnotationEntry::toJSON() const
{
    LayerJson json = LayerJson::object();
    if (!tree.isEmpty())
        json["layerTree"] = tree.toJSON();
    if (rotationAnchor)
        json["rotationAnchor"] = rotationAnchor->encode();
    if (!drawAttachmentData.empty()) {
        LayerJson list = LayerJson::array();
        for (const AttachmentMetadataSource &data : drawAttachmentData)
            list.push_back(data.encode());
        json["drawAttachmentData"] = std::move(list);
    }
    if (!clipStrokeKeyframes.isEmpty())
        json["clipStrokeKeyframes"] = clipStrokeKeyframes;
    if (!defaults.isEmpty())
        json["defaults"] = defaults.toJSON();
    return json;
}

AnnotationEntry AnnotationEntry::fromJSON(const LayerJson &json)
{
    requireObject(json, "annotation entry");
    // Starts from blank values and not from AnnotationEntry::empty(), which a program may have
    // replaced; members missing from the JSON would otherwise take over the replacement's values.
    AnnotationEntry entry(LayerTree(), std::nullopt, {}, ClipStrokeKeyframeSource::empty(), SymbolDefaults());
    // The isAbsent test comes before each find, because the iterator is dereferenced without a
    // further check.
    if (!isAbsent(json, "layerTree"))
        entry.tree = LayerTree::fromJSON(*json.find("layerTree"));
    if (!isAbsent(json, "rotationAnchor"))
        entry.rotationAnchor =
            decodingMember("rotationAnchor", [&] { return AnchorSource::decode(*json.find("rotationAnchor")); });
    if (!isAbsent(json, "drawAttachmentData")) {
        const LayerJson &list = *json.find("drawAttachmentData");
        requireArray(list, "drawAttachmentData");
        // Elements keep their order, and the first malformed one fails the whole entry; the error
        // names the list, not the position.
        for (const LayerJson &element : list)
            entry.drawAttachmentData.push_back(
                decodingMember("drawAttachmentData", [&] { return AttachmentMetadataSource::decode(element); }));
    }
    if (!isAbsent(json, "clipStrokeKeyframes"))
        entry.clipStrokeKeyframes = decodingMember(
            "clipStrokeKeyframes", [&] { return json.find("clipStrokeKeyframes")->get<ClipStrokeKeyframeSource>(); });
    if (!isAbsent(json, "defaults"))
        entry.defaults = SymbolDefaults::fromJSON(*json.find("defaults"));
    return entry;
}

} // namespace VexillaLib
