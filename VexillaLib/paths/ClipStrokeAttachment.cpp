/*
 * Converts clip-stroke attachments to and from their text form, wraps that text as a JSON string,
 * and moves a path's subpaths by resolved attachments. Reading is strict: one bad token rejects
 * the whole text, which the JSON layer turns into an exception. Moving a path is a single pass
 * over its elements, matched against a list of attachments sorted by subpath index. A subpath's
 * index is the number of closes before it, so each close in the input must also reach the result.
 */
#include "VexillaLib/paths/ClipStrokeAttachment.h"
#include "platform/support/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

namespace VexillaLib {

namespace PathTypes {

namespace {

// Decimal digits with at most one leading sign and nothing else.
template <class Int>
std::optional<Int> readInteger(std::string_view token)
{
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    // A lone sign is empty by now and is refused, as is a second sign.
    if (token.empty() || !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), magnitude);
    // Digits that exceed 64 bits end up here as a range error.
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    if constexpr (std::is_signed_v<Int>) {
        constexpr uint64_t max = static_cast<uint64_t>(std::numeric_limits<Int>::max());
        if (negative) {
            if (magnitude > max + 1)
                return std::nullopt;
            // The minimum's magnitude is one more than the maximum, so it cannot be cast and then
            // negated. For int64_t, 9223372036854775808 after a minus sign returns the minimum
            // directly.
            return magnitude == max + 1 ? std::numeric_limits<Int>::min() : -static_cast<Int>(magnitude);
        }
        if (magnitude > max)
            return std::nullopt;
        return static_cast<Int>(magnitude);
    } else {
        // "-0" still reads as 0 for an unsigned type.
        if (negative && magnitude != 0)
            return std::nullopt;
        if (magnitude > std::numeric_limits<Int>::max())
            return std::nullopt;
        return static_cast<Int>(magnitude);
    }
}

template <class Json>
void encode(Json &j, const ClipStrokeAttachment &attachment)
{
    j = attachment.svgString();
}

template <class Json>
void decode(const Json &j, ClipStrokeAttachment &attachment)
{
    if (!j.is_string())
        throw PathCodingError(PathCodingError::Kind::typeMismatch, "Expected a ClipStrokeAttachment string");
    std::optional<ClipStrokeAttachment> read =
        ClipStrokeAttachment::fromSvgString(j.template get_ref<const std::string &>());
    if (!read)
        throw PathCodingError(PathCodingError::Kind::dataCorrupted, "Invalid ClipStrokeAttachment string");
    // Assigned only after the whole text has been read, so a failed decode leaves the target as it
    // was.
    attachment = std::move(*read);
}

} // namespace

std::string ClipStrokeAttachment::svgString() const
{
    // Flags 2, layer 1, attaching 0, metadata 3 and subpaths 4 and 5 give "1 2 1 0 3 4 5".
    std::string text = std::to_string(currentFormat) + " " + std::to_string(flags.rawValue) + " "
        + std::to_string(attachingLayerIndex) + " " + std::to_string(attachingIndex) + " "
        + std::to_string(metadataIndex) + " ";
    for (size_t i = 0; i < subpathIndices.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += std::to_string(subpathIndices[i]);
    }
    return text;
}

std::optional<ClipStrokeAttachment> ClipStrokeAttachment::fromSvgString(std::string_view text)
{
    const std::vector<std::string_view> tokens = Platform::splitAtSpaces(text);
    // The count is tested before any token is indexed. A first token that is no integer gives an
    // empty optional, which differs from currentFormat and so is refused too.
    if (tokens.size() < 5 || readInteger<int64_t>(tokens[0]) != currentFormat)
        return std::nullopt;
    ClipStrokeAttachment attachment;
    auto flags = readInteger<uint32_t>(tokens[1]);
    auto layer = readInteger<int64_t>(tokens[2]);
    auto attaching = readInteger<int64_t>(tokens[3]);
    auto metadata = readInteger<int64_t>(tokens[4]);
    if (!flags || !layer || !attaching || !metadata)
        return std::nullopt;
    attachment.flags = ClipStrokeAttachmentFlags::make(*flags);
    attachment.attachingLayerIndex = *layer;
    attachment.attachingIndex = *attaching;
    attachment.metadataIndex = *metadata;
    // The tokens left over are subpath indices in their written order; there may be none.
    for (size_t i = 5; i < tokens.size(); ++i) {
        auto index = readInteger<int64_t>(tokens[i]);
        if (!index)
            return std::nullopt;
        attachment.subpathIndices.push_back(*index);
    }
    return attachment;
}

void to_json(nlohmann::json &j, const ClipStrokeAttachment &a) { encode(j, a); }
void to_json(nlohmann::ordered_json &j, const ClipStrokeAttachment &a) { encode(j, a); }
void from_json(const nlohmann::json &j, ClipStrokeAttachment &a) { decode(j, a); }
void from_json(const nlohmann::ordered_json &j, ClipStrokeAttachment &a) { decode(j, a); }
void to_json(nlohmann::json &j, const ClipStrokeAttachmentFlags &flags) { j = flags.rawValue; }
void from_json(const nlohmann::json &j, ClipStrokeAttachmentFlags &flags)
{
    // Negative, fractional and over-32-bit numbers throw a typeMismatch.
    flags = ClipStrokeAttachmentFlags::make(detail::decodeUInt32(j, "flags"));
}

} // namespace PathTypes

Path applying(const Path &path, std::span<const ResolvedClipStrokeAttachment> attachments)
{
    // (position of the attachment, subpath index), by subpath index; the earlier attachment first.
    std::vector<std::pair<size_t, int64_t>> pairs;
    for (size_t a = 0; a < attachments.size(); ++a)
        for (int64_t s : attachments[a].subpathIndices)
            pairs.emplace_back(a, s);
    // Stability settles duplicates. If attachment 0 names subpath 2 and attachment 1 names 0 and
    // 2, the order becomes (1, 0), (0, 2), (1, 2), and subpath 2 takes attachment 0.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &x, const auto &y) { return x.second < y.second; });

    Platform::GkMutablePathPtr result;
    size_t pair = 0;
    bool havePair = !pairs.empty();
    int64_t counter = 0;
    // Identity leaves a subpath as it is; an empty optional hides it. The map lambda dereferences
    // this, so it may be called only while a transform is set.
    std::optional<GkAffineTransform> transform = GkAffineTransformIdentity;
    auto map = [&](GkPoint p) { return GkPointApplyAffineTransform(p, *transform); };
    Platform::forEachElement(path.path(), [&](const GkPathElement &e) {
        const GkPoint *p = e.points;
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            if (havePair) {
                // The counter never falls and the pairs are sorted, so passed pairs need no second
                // look. Negative indices are skipped here as well.
                while (pair < pairs.size() && pairs[pair].second < counter)
                    ++pair;
                havePair = pair < pairs.size();
            }
            // The pair is not consumed, so the first of several pairs for one subpath is the one
            // used.
            if (havePair && pairs[pair].second == counter)
                transform = attachments[pairs[pair].first].transform;
            if (!transform) {
                result.moveTo(0, 0);
            } else {
                GkPoint q = map(p[0]);
                result.moveTo(q.x, q.y);
            }
            break;
        case kGkPathElementAddLineToPoint:
            if (transform) {
                GkPoint q = map(p[0]);
                result.lineTo(q.x, q.y);
            }
            break;
        case kGkPathElementAddQuadCurveToPoint:
            if (transform) {
                GkPoint c = map(p[0]), q = map(p[1]);
                result.quadTo(c.x, c.y, q.x, q.y);
            }
            break;
        case kGkPathElementAddCurveToPoint:
            if (transform) {
                GkPoint c1 = map(p[0]), c2 = map(p[1]), q = map(p[2]);
                result.cubicTo(c1.x, c1.y, c2.x, c2.y, q.x, q.y);
            }
            break;
        case kGkPathElementCloseSubpath:
            result.close();
            // Counts closes, not moves: an open subpath shares its index with the next one that
            // closes.
            ++counter;
            // Resets the state so that a transform or hiding does not leak into the next subpath.
            transform = GkAffineTransformIdentity;
            break;
        }
    });
    // The keyframes can be passed on unchanged because the closed subpaths keep their indices.
    return Path::from(result, path.clipStrokeKeyframes());
}

} // namespace VexillaLib
