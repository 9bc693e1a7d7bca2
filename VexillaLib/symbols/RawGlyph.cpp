/*
 * Turns the flat glyph record into a JSON object and back. The two methods mirror each other, so a
 * field added to one needs the same key and the same optional or required handling in the other.
 */
#include "VexillaLib/symbols/RawGlyph.h"

#include <nlohmann/json.hpp>

namespace VexillaLib {

using Coding::Json;

Json RawGlyph::encode() const
{
    Json j = Json::object();
    j["path"] = path;
    if (rotateAnchor)
        j["rotateAnchor"] = rotateAnchor->encode();
    // The array is written even when empty, because decode() requires the key.
    Json attachments = Json::array();
    for (const AttachmentMetadata &m : drawAttachmentData)
        attachments.push_back(m.encode());
    j["drawAttachmentData"] = std::move(attachments);
    if (_anchors)
        j["_anchors"] = _anchors->encode();
    if (slash)
        j["slash"] = slash->encode();
    j["xAdvance"] = Coding::number(xAdvance);
    j["pointSize"] = Coding::number(pointSize);
    j["ascender"] = Coding::number(ascender);
    j["descender"] = Coding::number(descender);
    return j;
}

RawGlyph RawGlyph::decode(const Json &json)
{
    Coding::requireObject(json, "RawGlyph");
    // The record is filled locally, so an exception from a later member never hands the caller a
    // half-read glyph.
    RawGlyph raw;
    raw.path = Coding::require(json, "path").get<RawPath>();
    if (const Json *a = Coding::optionalMember(json, "rotateAnchor"))
        raw.rotateAnchor = Anchor::decode(*a);
    // Attachments are appended in array order, which is the order encode() wrote them in.
    for (const Json &m : Coding::requireArray(Coding::require(json, "drawAttachmentData"), "drawAttachmentData"))
        raw.drawAttachmentData.push_back(AttachmentMetadata::decode(m));
    if (const Json *a = Coding::optionalMember(json, "_anchors"))
        raw._anchors = CompositionAnchorStore::decode(*a);
    if (const Json *s = Coding::optionalMember(json, "slash"))
        raw.slash = SlashGuide::decode(*s);
    raw.xAdvance = Coding::readDouble(Coding::require(json, "xAdvance"), "xAdvance");
    raw.pointSize = Coding::readDouble(Coding::require(json, "pointSize"), "pointSize");
    raw.ascender = Coding::readDouble(Coding::require(json, "ascender"), "ascender");
    raw.descender = Coding::readDouble(Coding::require(json, "descender"), "descender");
    return raw;
}

} // namespace VexillaLib
