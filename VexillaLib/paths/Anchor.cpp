/*
 * Moves, rounds, compares and codes glyph anchors, and adds interpolation deltas to them. A
 * composition store is treated as one sequence: attachment point, base point, then overrides by
 * ascending name. Reading out the points and adding deltas both walk that sequence and skip absent
 * anchors, so a flat list of numbers falls on the same anchors in two compatible stores.
 * Transforming and rounding work on a copy, while adding deltas changes the store itself.
 */
#include "VexillaLib/paths/Anchor.h"

#include <cmath>

namespace VexillaLib {

using Coding::Json;

Json NamedAnchor::encode() const
{
    // The null keeps an unnamed anchor's point at index 1, where decode reads it, and keeps a
    // missing name distinct from an empty one.
    return Json::array({name ? Json(*name) : Json(nullptr), Coding::encodePoint(point)});
}

NamedAnchor NamedAnchor::decode(const Json &json)
{
    Coding::requireArray(json, 2, "NamedAnchor");
    NamedAnchor anchor;
    if (!json[0].is_null())
        anchor.name = Coding::readString(json[0], "NamedAnchor name");
    anchor.point = Coding::decodePoint(json[1], "NamedAnchor point");
    return anchor;
}

Json AnchorSource::encode() const
{
    return Json::array({ultralight.encode(), regular.encode(), black.encode()});
}

AnchorSource AnchorSource::decode(const Json &json)
{
    Coding::requireArray(json, 3, "AnchorSource");
    // The array carries no labels, so the masters must be read in the order encode writes them.
    return AnchorSource{Anchor::decode(json[0]), Anchor::decode(json[1]), Anchor::decode(json[2])};
}

CompositionAnchorStore CompositionAnchorStore::applying(const GkAffineTransform &t) const
{
    CompositionAnchorStore result = *this;
    if (result.attachmentAnchor)
        result.attachmentAnchor->point = GkPointApplyAffineTransform(result.attachmentAnchor->point, t);
    if (result.baseAnchor)
        result.baseAnchor = result.baseAnchor->applying(t);
    // Only the values change; the keys stay, and with them the delta order.
    for (auto &[name, anchor] : result.overrideAnchors)
        anchor = anchor.applying(t);
    return result;
}

CompositionAnchorStore CompositionAnchorStore::rounded() const
{
    // 2.5 becomes 3 and -2.5 becomes -3.
    auto roundPoint = [](Gk::Point p) { return Gk::Point(std::round(p.x), std::round(p.y)); };
    CompositionAnchorStore result = *this;
    if (result.attachmentAnchor)
        result.attachmentAnchor->point = roundPoint(result.attachmentAnchor->point);
    if (result.baseAnchor)
        result.baseAnchor->point = roundPoint(result.baseAnchor->point);
    for (auto &[name, anchor] : result.overrideAnchors)
        anchor.point = roundPoint(anchor.point);
    return result;
}

bool CompositionAnchorStore::isCompatible(const CompositionAnchorStore &other) const
{
    if (baseAnchor.has_value() != other.baseAnchor.has_value())
        return false;
    // Equal sizes, plus every name of this store found in the other, prove the key sets equal.
    // Without the size test, a store holding only some of the other's names would pass.
    if (overrideAnchors.size() != other.overrideAnchors.size())
        return false;
    for (const auto &[name, anchor] : overrideAnchors)
        if (!other.overrideAnchors.contains(name))
            return false;
    if (attachmentAnchor.has_value() != other.attachmentAnchor.has_value())
        return false;
    // Presence already matches here, so the other side holds a value whenever this one does. Two
    // unnamed attachments count as equal, and positions are not compared.
    return !attachmentAnchor || attachmentAnchor->name == other.attachmentAnchor->name;
}

std::vector<Gk::Point> CompositionAnchorStore::orderedPoints() const
{
    std::vector<Gk::Point> points;
    if (attachmentAnchor)
        points.push_back(attachmentAnchor->point);
    if (baseAnchor)
        points.push_back(baseAnchor->point);
    for (const auto &[name, anchor] : overrideAnchors)
        points.push_back(anchor.point);
    return points;
}

void CompositionAnchorStore::addDeltas(const std::vector<double> &deltas, std::size_t from, double scale)
{
    std::size_t index = from;
    // False once the deltas run out; later anchors stay as they are.
    auto add = [&](Gk::Point &p) {
        // The index is tested first because the subtraction is unsigned and would wrap to a huge
        // count if from lay past the end. With five deltas from 0, two anchors take four numbers;
        // a third finds one left and keeps its point.
        if (index > deltas.size() || deltas.size() - index < 2)
            return false;
        // fma rounds once, after the sum, so a separate multiply and add could differ in the last
        // bits.
        p.x = std::fma(scale, deltas[index], p.x);
        p.y = std::fma(scale, deltas[index + 1], p.y);
        index += 2;
        return true;
    };
    if (attachmentAnchor && !add(attachmentAnchor->point))
        return;
    if (baseAnchor && !add(baseAnchor->point))
        return;
    for (auto &[name, anchor] : overrideAnchors)
        if (!add(anchor.point))
            return;
}

std::optional<Gk::Vector> CompositionAnchorStore::attachmentOffset(const std::optional<NamedAnchor> &attachment) const
{
    // The argument is the component's anchor; this store's own attachmentAnchor plays no part. An
    // attachment at (2, 3) whose name matches an override at (10, 5) gives the move (8, 2). A name
    // without a match falls through to the base anchor.
    if (!attachment)
        return std::nullopt;
    const Gk::Point a = attachment->point;
    if (attachment->name && !overrideAnchors.empty()) {
        auto it = overrideAnchors.find(*attachment->name);
        if (it != overrideAnchors.end())
            return it->second.point - a;
    }
    if (baseAnchor)
        return baseAnchor->point - a;
    return std::nullopt;
}

Json CompositionAnchorStore::encode() const
{
    Json j = Json::object();
    if (attachmentAnchor)
        j["attachmentAnchor"] = attachmentAnchor->encode();
    if (baseAnchor)
        j["baseAnchor"] = baseAnchor->encode();
    // Left out when empty; decode then leaves the map empty as well.
    if (!overrideAnchors.empty()) {
        Json overrides = Json::object();
        for (const auto &[name, anchor] : overrideAnchors)
            overrides[name] = anchor.encode();
        j["overrideAnchors"] = std::move(overrides);
    }
    return j;
}

CompositionAnchorStore CompositionAnchorStore::decode(const Json &json)
{
    Coding::requireObject(json, "CompositionAnchorStore");
    CompositionAnchorStore store;
    if (const Json *a = Coding::optionalMember(json, "attachmentAnchor"))
        store.attachmentAnchor = NamedAnchor::decode(*a);
    if (const Json *b = Coding::optionalMember(json, "baseAnchor"))
        store.baseAnchor = Anchor::decode(*b);
    if (const Json *o = Coding::optionalMember(json, "overrideAnchors")) {
        Coding::requireObject(*o, "overrideAnchors");
        // Members may come in any order, since the map sorts them by name.
        for (auto it = o->begin(); it != o->end(); ++it)
            store.overrideAnchors[it.key()] = Anchor::decode(it.value());
    }
    return store;
}

} // namespace VexillaLib
