/*
 * Looks up, compares, hashes and converts to and from JSON the ties and attachments kept for three
 * main weights. Decoding runs from the store through its sections to single ties and attachments,
 * whose fields go through the read helpers; the first bad value throws a DrawGuideCodingError and
 * no partial store comes back. Encoding walks the same levels and must use the very keys that
 * decoding looks up. The hashes at the end follow the same nesting, and a tie's hash has to stay
 * in step with its equality operator.
 */
#include "TessaryShared/drawguides/RailRoadTieStore.h"

#include "TessaryShared/geometry/DrawGuideHash.h"
#include "platform/support/Numbers.h"

#include <cmath>
#include <limits>

namespace TessaryShared {

// MARK: styles

namespace RailRoadTieStyles {

// These names are written to JSON and also feed the tie hash, so changing one makes data stored
// under the old name fail to decode.
std::string_view rawValue(RailRoadTieStyle style)
{
    switch (style) {
    case RailRoadTieStyle::standard: return "standard";
    case RailRoadTieStyle::corner: return "corner";
    case RailRoadTieStyle::endPoint: return "endPoint";
    case RailRoadTieStyle::automatic: break;
    }
    // Reached by automatic, and by a value outside the enumeration, so the function returns a name
    // on every path.
    return "automatic";
}

std::optional<RailRoadTieStyle> fromRawValue(std::string_view text)
{
    // Searching through rawValue keeps the names in one place. The match is exact, including case,
    // and a style has to be listed in allCases to be found.
    for (const auto style : allCases)
        if (rawValue(style) == text)
            return style;
    return std::nullopt;
}

// Display text only, which differs from the stored name: standard shows as "Guide Point".
// fromRawValue does not accept these titles.
std::string_view title(RailRoadTieStyle style)
{
    switch (style) {
    case RailRoadTieStyle::standard: return "Guide Point";
    case RailRoadTieStyle::corner: return "Corner Point";
    case RailRoadTieStyle::endPoint: return "End Point";
    case RailRoadTieStyle::automatic: break;
    }
    return "Automatic";
}

} // namespace RailRoadTieStyles

// MARK: JSON helpers

namespace {

// Builds messages such as: Tie: key "start" is missing. Being noreturn, it can end a function that
// returns a value, as in readInteger.
[[noreturn]] void fail(std::string_view what, std::string_view key, std::string_view problem)
{
    throw DrawGuideCodingError(std::string(what) + ": key \"" + std::string(key) + "\" " + std::string(problem));
}

// The tie, attachment and section decoders call this before looking up a key, so a value of the
// wrong kind is reported as that and not as a missing key.
void requireObject(const DrawGuideJson &json, std::string_view what)
{
    if (!json.is_object())
        throw DrawGuideCodingError(std::string(what) + ": expected an object.");
}

// Optional keys read null as absent; required ones do not accept it.
const DrawGuideJson *optionalValue(const DrawGuideJson &json, std::string_view key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return nullptr;
    // The pointer leads into json and is good only while that object lives unchanged.
    return &*it;
}

// Returns a reference into json, without copying. A null is passed on here and then refused by the
// caller's type check, so its message names the wrong type and does not say that the key is
// missing.
const DrawGuideJson &requiredValue(const DrawGuideJson &json, std::string_view what, std::string_view key)
{
    const auto it = json.find(key);
    if (it == json.end())
        fail(what, key, "is missing.");
    return *it;
}

bool readBool(const DrawGuideJson &value, std::string_view what, std::string_view key)
{
    // Numbers are not converted: 0 and 1 are refused.
    if (!value.is_boolean())
        fail(what, key, "is not a Boolean.");
    return value.get<bool>();
}

std::int64_t readInteger(const DrawGuideJson &value, std::string_view what, std::string_view key)
{
    // The unsigned case is tested first because an unsigned number also counts as an integer; in
    // the next branch a value above the signed maximum would be converted without a range check.
    // Here 9223372036854775808 falls through to the failure at the end.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // Accepts whole numbers written as floats: 3.0 reads as 3, while 3.5 fails. The lower
        // bound is inclusive because −2^63 fits the type; the upper one is exclusive because 2^63
        // is one more than the largest value, and casting it would be undefined.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -0x1p63 && d < 0x1p63)
            return static_cast<std::int64_t>(d);
    }
    fail(what, key, "is not an integer.");
}

std::vector<std::int64_t> readIntegers(const DrawGuideJson &value, std::string_view what, std::string_view key)
{
    // An empty array is valid and gives an empty list. One bad element rejects the whole list, and
    // the message names the key but not the position.
    if (!value.is_array())
        fail(what, key, "is not an array of integers.");
    std::vector<std::int64_t> result;
    result.reserve(value.size());
    for (const auto &element : value)
        result.push_back(readInteger(element, what, key));
    return result;
}

Platform::Uuid readUuid(const DrawGuideJson &value, std::string_view what, std::string_view key)
{
    if (!value.is_string())
        fail(what, key, "is not a UUID.");
    // Text that does not parse gets the same message as a value that is not a string.
    const auto uuid = Platform::Uuid::fromString(value.get<std::string>());
    if (!uuid)
        fail(what, key, "is not a UUID.");
    return *uuid;
}

GkPoint readPoint(const DrawGuideJson &value, std::string_view what, std::string_view key)
{
    // The kind and size are tested before the elements are indexed, so the order of these
    // conditions matters.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        fail(what, key, "is not a point of two numbers.");
    const GkPoint point{value[0].get<double>(), value[1].get<double>()};
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        fail(what, key, "is not a finite point.");
    return point;
}

DrawGuideJson pointJson(const GkPoint &point, std::string_view key)
{
    // JSON has no notation for infinity or NaN, and readPoint would refuse such a point anyway.
    // Encoding a tie can therefore throw.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        fail("Tie", key, "holds a point that is not finite.");
    return DrawGuideJson::array({point.x, point.y});
}

} // namespace

// MARK: ties

RailRoadTie::RailRoadTie(GkPoint start, GkPoint end, std::optional<std::int64_t> favoredSubpathIndex)
    : id(Platform::Uuid::random()), linkedID(Platform::Uuid::random()), start(start), end(end),
      favoredSubpathIndex(favoredSubpathIndex)
{
}

// Keeps the identifiers it is given, where the constructor above draws random ones. isOverridden
// and articialLinkedStartTieId are not parameters and stay as the default constructor leaves them.
RailRoadTie RailRoadTie::memberwise(Platform::Uuid id, Platform::Uuid linkedID, GkPoint start, GkPoint end,
                                    bool isArtificialEndTie, std::optional<std::int64_t> favoredSubpathIndex,
                                    bool pairedPathsInverted, bool useSmartEndCap, RailRoadTieStyle style)
{
    RailRoadTie tie;
    tie.id = id;
    tie.linkedID = linkedID;
    tie.start = start;
    tie.end = end;
    tie.isArtificialEndTie = isArtificialEndTie;
    tie.favoredSubpathIndex = favoredSubpathIndex;
    tie.pairedPathsInverted = pairedPathsInverted;
    tie.useSmartEndCap = useSmartEndCap;
    tie.style = style;
    return tie;
}

// Identity is part of equality: two ties with the same geometry but different ids are unequal. A
// field added here may also go into std::hash below, but a field hashed there must be compared
// here, and points equal under samePoint have to hash alike through ofDouble.
bool operator==(const RailRoadTie &a, const RailRoadTie &b)
{
    return a.id == b.id && a.linkedID == b.linkedID && samePoint(a.start, b.start) && samePoint(a.end, b.end) &&
           a.isOverridden == b.isOverridden && a.isArtificialEndTie == b.isArtificialEndTie &&
           a.articialLinkedStartTieId == b.articialLinkedStartTieId &&
           a.pairedPathsInverted == b.pairedPathsInverted && a.favoredSubpathIndex == b.favoredSubpathIndex &&
           a.useSmartEndCap == b.useSmartEndCap && a.style == b.style;
}

DrawGuideJson RailRoadTie::encode() const
{
    DrawGuideJson json = DrawGuideJson::object();
    json["id"] = id.uuidString();
    json["linkedID"] = linkedID.uuidString();
    json["start"] = pointJson(start, "start");
    json["end"] = pointJson(end, "end");
    json["isOverridden"] = isOverridden;
    json["isArtificialEndTie"] = isArtificialEndTie;
    // An empty optional is written as no key at all, not as null; decode treats the two alike.
    if (articialLinkedStartTieId)
        json["articialLinkedStartTieId"] = articialLinkedStartTieId->uuidString();
    json["pairedPathsInverted"] = pairedPathsInverted;
    if (favoredSubpathIndex)
        json["favoredSubpathIndex"] = *favoredSubpathIndex;
    json["style"] = std::string(RailRoadTieStyles::rawValue(style));
    // Written only when true. A missing key leaves the member's default in place on decoding, so
    // the round trip depends on that default.
    if (useSmartEndCap)
        json["useSmartEndCap"] = true;
    return json;
}

// Five keys are required: id, linkedID, start, end and isOverridden. The others may be absent or
// null and then keep the default, but a present value of the wrong type throws. Unknown keys are
// ignored.
RailRoadTie RailRoadTie::decode(const DrawGuideJson &json)
{
    constexpr std::string_view what = "Tie";
    requireObject(json, what);
    RailRoadTie tie;
    tie.id = readUuid(requiredValue(json, what, "id"), what, "id");
    tie.linkedID = readUuid(requiredValue(json, what, "linkedID"), what, "linkedID");
    tie.start = readPoint(requiredValue(json, what, "start"), what, "start");
    tie.end = readPoint(requiredValue(json, what, "end"), what, "end");
    tie.isOverridden = readBool(requiredValue(json, what, "isOverridden"), what, "isOverridden");
    if (const auto *v = optionalValue(json, "isArtificialEndTie"))
        tie.isArtificialEndTie = readBool(*v, what, "isArtificialEndTie");
    if (const auto *v = optionalValue(json, "articialLinkedStartTieId"))
        tie.articialLinkedStartTieId = readUuid(*v, what, "articialLinkedStartTieId");
    if (const auto *v = optionalValue(json, "pairedPathsInverted"))
        tie.pairedPathsInverted = readBool(*v, what, "pairedPathsInverted");
    if (const auto *v = optionalValue(json, "favoredSubpathIndex"))
        tie.favoredSubpathIndex = readInteger(*v, what, "favoredSubpathIndex");
    if (const auto *v = optionalValue(json, "style")) {
        if (!v->is_string())
            fail(what, "style", "is not a tie style.");
        const auto style = RailRoadTieStyles::fromRawValue(v->get<std::string>());
        // An unknown style name is an error and does not fall back to automatic.
        if (!style)
            fail(what, "style", "is not a tie style.");
        tie.style = *style;
    }
    if (const auto *v = optionalValue(json, "useSmartEndCap"))
        tie.useSmartEndCap = readBool(*v, what, "useSmartEndCap");
    return tie;
}

// MARK: attachments

DrawGuideJson DrawAttachment::encode() const
{
    // All eight keys are written, even for empty lists, because decode requires every one of them.
    DrawGuideJson json = DrawGuideJson::object();
    json["id"] = id.uuidString();
    json["attachingLayerIndex"] = attachingLayerIndex;
    json["attachingSubpathIndex"] = attachingSubpathIndex;
    json["subpathIndices"] = subpathIndices;
    // Keys are case-sensitive: this one ends in "Id", the next in "ID", and decode expects exactly
    // that.
    json["attachingTieId"] = attachingTieId.uuidString();
    json["anchorTieID"] = anchorTieID.uuidString();
    json["localSubpathIndices"] = localSubpathIndices;
    json["localAttachingSubpathIndex"] = localAttachingSubpathIndex;
    return json;
}

DrawAttachment DrawAttachment::decode(const DrawGuideJson &json)
{
    constexpr std::string_view what = "Draw attachment";
    requireObject(json, what);
    // The explicit return type matters: without it the lambda would return a copy of the JSON
    // value at each lookup.
    auto required = [&](std::string_view key) -> const DrawGuideJson & { return requiredValue(json, what, key); };
    DrawAttachment a;
    a.id = readUuid(required("id"), what, "id");
    a.attachingLayerIndex = readInteger(required("attachingLayerIndex"), what, "attachingLayerIndex");
    a.attachingSubpathIndex = readInteger(required("attachingSubpathIndex"), what, "attachingSubpathIndex");
    a.subpathIndices = readIntegers(required("subpathIndices"), what, "subpathIndices");
    a.attachingTieId = readUuid(required("attachingTieId"), what, "attachingTieId");
    a.anchorTieID = readUuid(required("anchorTieID"), what, "anchorTieID");
    a.localSubpathIndices = readIntegers(required("localSubpathIndices"), what, "localSubpathIndices");
    a.localAttachingSubpathIndex =
        readInteger(required("localAttachingSubpathIndex"), what, "localAttachingSubpathIndex");
    return a;
}

// MARK: sections

DrawGuideJson RailRoadSection::encode() const
{
    DrawGuideJson json = DrawGuideJson::object();
    DrawGuideJson tieArray = DrawGuideJson::array();
    // Array order is the order of the ties, and decode restores it; the section hash depends on it
    // as well.
    for (const auto &tie : ties)
        tieArray.push_back(tie.encode());
    DrawGuideJson attachmentArray = DrawGuideJson::array();
    for (const auto &attachment : attachments)
        attachmentArray.push_back(attachment.encode());
    json["ties"] = std::move(tieArray);
    json["attachments"] = std::move(attachmentArray);
    return json;
}

RailRoadSection RailRoadSection::decode(const DrawGuideJson &json)
{
    constexpr std::string_view what = "Tie section";
    requireObject(json, what);
    RailRoadSection section;
    // The ties key must be there, though its array may be empty. Attachments may be left out when
    // reading, yet encode writes them even when there are none.
    const auto &ties = requiredValue(json, what, "ties");
    if (!ties.is_array())
        fail(what, "ties", "is not an array.");
    // An exception from any tie discards the section built so far, since it is still a local.
    for (const auto &tie : ties)
        section.ties.push_back(RailRoadTie::decode(tie));
    if (const auto *attachments = optionalValue(json, "attachments")) {
        if (!attachments->is_array())
            fail(what, "attachments", "is not an array.");
        for (const auto &attachment : *attachments)
            section.attachments.push_back(DrawAttachment::decode(attachment));
    }
    return section;
}

// MARK: store

RailRoadSection &RailRoadTieStore::operator[](MainWeight weight)
{
    // Weights other than ultralight and black end at the regular section, so a reference is
    // returned in every case.
    switch (weight) {
    case MainWeight::ultralight: return ultralight;
    case MainWeight::black: return black;
    case MainWeight::regular: break;
    }
    return regular;
}

const RailRoadSection &RailRoadTieStore::operator[](MainWeight weight) const
{
    // The cast selects the non-const overload; without it this function would call itself forever.
    // That overload only picks a member and changes nothing, and the result is const again for the
    // caller.
    return const_cast<RailRoadTieStore &>(*this)[weight];
}

// Returns a copy, so edits must be handed back through setSection. No value means that the metrics
// match no main weight; a matching weight without ties still yields a section, just an empty one.
std::optional<RailRoadSection> RailRoadTieStore::section(const SymbolRenderingMetrics &metrics) const
{
    if (const auto master = MainWeight::fromMetrics(metrics))
        return (*this)[*master];
    return std::nullopt;
}

void RailRoadTieStore::setSection(const SymbolRenderingMetrics &metrics, std::optional<RailRoadSection> section)
{
    // No value means leave things alone, not clear. To clear a weight, pass an empty section.
    if (!section)
        return;
    // Metrics that match no main weight drop the section silently.
    if (const auto master = MainWeight::fromMetrics(metrics))
        (*this)[*master] = std::move(*section);
}

bool RailRoadTieStore::isEmpty() const
{
    return ultralight.isEmpty() && regular.isEmpty() && black.isEmpty();
}

DrawGuideJson RailRoadTieStore::encode() const
{
    DrawGuideJson json = DrawGuideJson::object();
    // The keys are the weight numbers decode switches on: 0 ultralight, 1 regular, 2 black. All
    // three are written, empty or not.
    json["0"] = ultralight.encode();
    json["1"] = regular.encode();
    json["2"] = black.encode();
    return json;
}

// Reads two layouts: an object keyed by weight number, as encode writes it, or an array in which
// the position is the number. Weights that do not occur keep their default section.
RailRoadTieStore RailRoadTieStore::decode(const DrawGuideJson &json)
{
    RailRoadTieStore store;
    auto place = [&store](long long weightNumber, const DrawGuideJson &section) {
        // Decoding comes before the switch, so a malformed section throws even under a number that
        // is then ignored, such as 7.
        auto decoded = RailRoadSection::decode(section);
        switch (weightNumber) {
        case 0: store.ultralight = std::move(decoded); break;
        case 1: store.regular = std::move(decoded); break;
        case 2: store.black = std::move(decoded); break;
        default: break; // other weight numbers carry nothing we use
        }
    };
    if (json.is_array()) {
        // A two-element array fills ultralight and regular and leaves black at its default;
        // elements from the fourth on are decoded and dropped.
        long long position = 0;
        for (const auto &section : json)
            place(position++, section);
        return store;
    }
    if (!json.is_object())
        throw DrawGuideCodingError("Tie store: expected an object of sections.");
    for (const auto &[key, section] : json.items()) {
        // A key that is no integer fails the whole store, unlike an integer that is merely unused.
        const auto number = Platform::parseInteger(key);
        if (!number)
            throw DrawGuideCodingError("Tie store: key \"" + key + "\" is not a weight number.");
        place(*number, section);
    }
    return store;
}

} // namespace TessaryShared

// MARK: hashing

using TessaryShared::DrawGuideHash::combine;
using TessaryShared::DrawGuideHash::ofDouble;

// Covers the same eleven fields as the equality operator. Both id and linkedID go in, so a tie
// copied under new ids will normally hash differently.
std::size_t std::hash<TessaryShared::RailRoadTie>::operator()(const TessaryShared::RailRoadTie &tie) const noexcept
{
    std::size_t seed = 0;
    combine(seed, std::hash<Platform::Uuid>{}(tie.id));
    combine(seed, std::hash<Platform::Uuid>{}(tie.linkedID));
    combine(seed, ofDouble(tie.start.x));
    combine(seed, ofDouble(tie.start.y));
    combine(seed, ofDouble(tie.end.x));
    combine(seed, ofDouble(tie.end.y));
    combine(seed, tie.isOverridden);
    combine(seed, tie.isArtificialEndTie);
    combine(seed, tie.articialLinkedStartTieId ? std::hash<Platform::Uuid>{}(*tie.articialLinkedStartTieId) : 0);
    combine(seed, tie.pairedPathsInverted);
    // The added 1 keeps index 0 apart from no index, which counts as 0, even where the standard
    // library hashes an integer to itself. An index of −1 can then wrap round to 0; that is a mere
    // collision, which equality resolves.
    combine(seed, tie.favoredSubpathIndex ? std::hash<std::int64_t>{}(*tie.favoredSubpathIndex) + 1 : 0);
    combine(seed, tie.useSmartEndCap);
    combine(seed, std::hash<std::string_view>{}(TessaryShared::RailRoadTieStyles::rawValue(tie.style)));
    return seed;
}

std::size_t std::hash<TessaryShared::DrawAttachment>::operator()(
    const TessaryShared::DrawAttachment &a) const noexcept
{
    std::size_t seed = 0;
    auto list = [&seed](const std::vector<std::int64_t> &values) {
        // The length goes in before the elements, so an empty list still contributes a value and
        // marks where the list begins.
        combine(seed, values.size());
        for (const auto v : values)
            combine(seed, std::hash<std::int64_t>{}(v));
    };
    combine(seed, std::hash<Platform::Uuid>{}(a.id));
    combine(seed, std::hash<std::int64_t>{}(a.attachingLayerIndex));
    combine(seed, std::hash<std::int64_t>{}(a.attachingSubpathIndex));
    list(a.subpathIndices);
    combine(seed, std::hash<Platform::Uuid>{}(a.attachingTieId));
    combine(seed, std::hash<Platform::Uuid>{}(a.anchorTieID));
    list(a.localSubpathIndices);
    combine(seed, std::hash<std::int64_t>{}(a.localAttachingSubpathIndex));
    return seed;
}

std::size_t std::hash<TessaryShared::RailRoadSection>::operator()(
    const TessaryShared::RailRoadSection &section) const noexcept
{
    std::size_t seed = 0;
    // The two counts mark where ties end and attachments begin. Elements are combined in order, so
    // the same ties in another order will normally give another hash.
    combine(seed, section.ties.size());
    for (const auto &tie : section.ties)
        combine(seed, std::hash<TessaryShared::RailRoadTie>{}(tie));
    combine(seed, section.attachments.size());
    for (const auto &attachment : section.attachments)
        combine(seed, std::hash<TessaryShared::DrawAttachment>{}(attachment));
    return seed;
}

std::size_t std::hash<TessaryShared::RailRoadTieStore>::operator()(
    const TessaryShared::RailRoadTieStore &store) const noexcept
{
    std::size_t seed = 0;
    // Pointers are listed so that the sections are not copied. The fixed order makes it matter
    // which weight holds a section: moving one from regular to black normally changes the hash.
    for (const auto *section : {&store.ultralight, &store.regular, &store.black})
        combine(seed, std::hash<TessaryShared::RailRoadSection>{}(*section));
    return seed;
}
