/*
 * Writes draw attachments as SVG-style text and codes them as JSON, both as single records and as
 * sources holding a value for each master. The text form shortens anchor coordinates to six
 * significant digits, while the JSON form keeps a float exact through its shortest digits.
 * Decoding reads the members by name but the masters by position, so the array order must match
 * between encode and decode.
 */
#include "VexillaLib/paths/AttachmentMetadata.h"

#include "VexillaLib/paths/CompactDecimal.h"

#include <charconv>
#include <cmath>

namespace VexillaLib {

using Coding::Json;

namespace {

// A float is written with its own shortest digits (0.1f as 0.1, not as the
// widened 0.10000000149011612); reading narrows back to the same float.
Json floatNumber(float value)
{
    // Infinities and NaN skip the trip through text and are passed on as they are.
    if (!std::isfinite(value))
        return Coding::number(value);
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double widened = 0;
    // to_chars writes no terminating zero, so end marks where the digits stop.
    std::from_chars(buffer, end, widened);
    return Coding::number(widened);
}

// printf's "%g" (six significant digits), but never with the locale's decimal comma.
std::string generalNumber(double value)
{
    // 123.4567 gives 123.457 and 1234567 gives 1.23457e+06; 64 characters are ample for six
    // digits, a sign and an exponent.
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr;
    return std::string(buffer, end);
}

} // namespace

std::string AttachmentMetadata::svgStrings(const std::vector<AttachmentMetadata> &records)
{
    // An empty list yields just this prefix. It already ends in a blank, so a separator is needed
    // only from the second record on.
    std::string text = "0 ";
    bool first = true;
    for (const AttachmentMetadata &r : records) {
        if (!first)
            text += ' ';
        first = false;
        text += compactDecimalString(r.progress);
        text += ' ';
        text += compactDecimalString(r.startProgress);
        text += ' ';
        text += generalNumber(r.anchor.x());
        text += ' ';
        text += generalNumber(r.anchor.y());
    }
    return text;
}

Json AttachmentMetadata::encode() const
{
    Json j = Json::object();
    j["progress"] = floatNumber(progress);
    j["startProgress"] = floatNumber(startProgress);
    j["anchor"] = anchor.encode();
    return j;
}

AttachmentMetadata AttachmentMetadata::decode(const Json &json)
{
    Coding::requireObject(json, "AttachmentMetadata");
    AttachmentMetadata m;
    m.progress = Coding::readFloat(Coding::require(json, "progress"), "progress");
    m.startProgress = Coding::readFloat(Coding::require(json, "startProgress"), "startProgress");
    m.anchor = Anchor::decode(Coding::require(json, "anchor"));
    return m;
}

Json FloatSource::encode() const
{
    return Json::array({floatNumber(ultralight), floatNumber(regular), floatNumber(black)});
}

FloatSource FloatSource::decode(const Json &json)
{
    Coding::requireArray(json, 3, "FloatSource");
    // Same master order as encode: ultralight, regular, black.
    return FloatSource{Coding::readFloat(json[0], "FloatSource"), Coding::readFloat(json[1], "FloatSource"),
                       Coding::readFloat(json[2], "FloatSource")};
}

Json AttachmentMetadataSource::encode() const
{
    // Grouped by property first and master second, so one master's record is spread over all three
    // members.
    Json j = Json::object();
    j["progress"] = progress.encode();
    j["startProgress"] = startProgress.encode();
    j["anchor"] = anchor.encode();
    return j;
}

AttachmentMetadataSource AttachmentMetadataSource::decode(const Json &json)
{
    Coding::requireObject(json, "AttachmentMetadataSource");
    AttachmentMetadataSource s;
    s.progress = FloatSource::decode(Coding::require(json, "progress"));
    s.startProgress = FloatSource::decode(Coding::require(json, "startProgress"));
    s.anchor = AnchorSource::decode(Coding::require(json, "anchor"));
    return s;
}

} // namespace VexillaLib
