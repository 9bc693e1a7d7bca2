/*
 * Works out how the contours of a glyph act on each other and builds paths from the answer. The
 * analysis sorts the contours by decreasing absolute area, takes them pair by pair with the larger
 * first, and turns the relation of each pair into a duplicate group, a hole with its target, or an
 * occlusion. Later pairs read the holes that earlier pairs recorded, so the loop order is part of
 * the result. The occludees are derived once the occlusions are final, and the path getters only
 * read the finished maps.
 */
#include "VexillaLib/symbols/GlyphContourRelationships.h"

#include "platform/support/Fatal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace VexillaLib {

namespace {

using Relationship = Path::Relationship;
using IndexSet = Glyph::ContourRelationships::IndexSet;

// An area of exactly 0 counts as positive.
bool isNegative(double signedArea) { return signedArea < 0; }

// Appends hole after hole to a copy of the outer contour, each reversed when it
// runs the same way as what has been built so far, so that the non-zero rule
// leaves it empty.
Path punched(const Path &outer, const IndexSet &holes, const std::vector<Path> &contours)
{
    Path built = outer;
    for (std::int64_t k : holes) {
        const Path &hole = contours[static_cast<std::size_t>(k)];
        // A hole that already runs against the built path is appended unchanged; reversing it too
        // would add to the outer winding and fill the hole instead of emptying it.
        if (isNegative(hole.signedArea()) == isNegative(built.signedArea()))
            built.append(Path::reversing(hole.path()));
        else
            built.append(hole);
    }
    return built;
}

// Swaps keys and members: {1: {2, 3}} becomes {2: {1}, 3: {1}}. A key with an empty set leaves no
// entry in the inverse.
std::map<std::int64_t, IndexSet> inverseOf(const std::map<std::int64_t, IndexSet> &occlusions)
{
    std::map<std::int64_t, IndexSet> inverse;
    for (const auto &[a, coverers] : occlusions)
        for (std::int64_t b : coverers)
            inverse[b].insert(a);
    return inverse;
}

class Analysis {
public:
    explicit Analysis(Glyph::ContourRelationships &result) : r_(result)
    {
        const std::size_t n = r_.contours.size();
        order_.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            order_.push_back(static_cast<std::int64_t>(i));
        // The sort is stable, so contours of equal size stay in input order and the result does
        // not vary between runs.
        std::stable_sort(order_.begin(), order_.end(), [&](std::int64_t a, std::int64_t b) {
            return std::fabs(contour(a).signedArea()) > std::fabs(contour(b).signedArea());
        });
    }

    // Visits each pair once, with u never smaller in area than w. Two duplicates are only grouped;
    // neither becomes a hole of the other or covers it.
    void run()
    {
        const std::size_t n = order_.size();
        for (std::size_t u = 0; u < n; ++u) {
            for (std::size_t w = u + 1; w < n; ++w) {
                switch (relation(order_[u], order_[w])) {
                case Relationship::duplicate: groupDuplicates(order_[u], order_[w]); break;
                case Relationship::contains: knockoutTest(u, w); break;
                case Relationship::overlap: occlusionRule(u, w); break;
                case Relationship::none: break;
                }
            }
        }
        r_.occludees = inverseOf(r_.occlusions);
    }

private:
    const Path &contour(std::int64_t index) const { return r_.contours[static_cast<std::size_t>(index)]; }

    // Inner relative to outer, by input index; each pair is computed once.
    Relationship relation(std::int64_t outer, std::int64_t inner)
    {
        // The key has a direction. Callers pass the contour that comes first in order_ as outer,
        // so a pair that the knockout test asks for ahead of time is found again when the main
        // loop reaches it.
        const Glyph::IndexPair key{outer, inner};
        auto it = memo_.find(key);
        if (it != memo_.end())
            return it->second;
        const Relationship rel = Path::relationship(contour(inner).path(), contour(outer).path());
        memo_.emplace(key, rel);
        return rel;
    }

    // Makes the inner contour a hole of the outer one unless a closer contour claims it; area
    // signs play no part. If A holds B and B holds C, the pair A, C meets B in between and goes to
    // the occlusion rule, while the pair B, C gives C the target B.
    void knockoutTest(std::size_t u, std::size_t w)
    {
        const std::int64_t outer = order_[u], inner = order_[w];
        // A contour of intermediate size holding the inner one takes it instead.
        for (std::size_t v = u + 1; v < w; ++v) {
            if (relation(order_[v], inner) == Relationship::contains) {
                occlusionRule(u, w);
                return;
            }
        }
        // Inside or across a hole of the outer contour: not a hole of it.
        if (auto holes = r_.knockouts.find(outer); holes != r_.knockouts.end()) {
            for (std::int64_t k : holes->second) {
                const Relationship rel = relation(k, inner);
                if (rel == Relationship::contains || rel == Relationship::overlap) {
                    occlusionRule(u, w);
                    return;
                }
            }
        }
        // A target is accepted only when no contour between the two in size contains the inner
        // one, so a later, smaller outer contour should not get here with the same inner. The stop
        // guards the rule of one target per hole.
        if (auto existing = r_.targets.find(inner); existing != r_.targets.end()) {
            const std::string message = "ERROR: knockout at " + std::to_string(inner) + " already has target Optional("
                                      + std::to_string(existing->second) + "), can't add " + std::to_string(outer);
            TESSARY_FATAL(message.c_str());
        }
        r_.targets[inner] = outer;
        r_.knockouts[outer].insert(inner);
        // Pairs handled earlier may have listed this contour as a coverer, so it is taken out of
        // those sets now that it is a hole. The keys stay even if their sets become empty.
        for (auto &[key, coverers] : r_.occlusions)
            coverers.erase(inner);
    }

    // Between two positive contours the input index decides, not the size: indices 5 and 2 give
    // occlusions[2] = {5}. With mixed signs the positive contour covers the negative one, whatever
    // their indices.
    void occlusionRule(std::size_t u, std::size_t w)
    {
        const std::int64_t a = order_[u], b = order_[w];
        const bool aNegative = isNegative(contour(a).signedArea());
        const bool bNegative = isNegative(contour(b).signedArea());
        if (aNegative == bNegative) {
            // Of two positive contours the later one covers the earlier; negative ones cover nothing.
            if (!aNegative)
                r_.occlusions[std::min(a, b)].insert(std::max(a, b));
            return;
        }
        const std::int64_t positive = aNegative ? b : a;
        const std::int64_t negative = aNegative ? a : b;
        // Only the holes recorded before this pair are taken into account.
        auto holes = r_.knockouts.find(positive);
        if (holes == r_.knockouts.end() || holes->second.empty()) {
            r_.occlusions[negative].insert(positive);
            return;
        }
        // Lying wholly in one of the positive contour's holes, the negative one is not covered.
        const Path withHoles = punched(contour(positive), holes->second, r_.contours);
        if (Path::relationship(contour(negative).path(), withHoles.path()) != Relationship::none)
            r_.occlusions[negative].insert(positive);
    }

    // Rewrites the entry of each member so that all list one another. With a = 0, adding 3 and
    // then 5 gives 0: {3, 5}, 3: {0, 5} and 5: {0, 3}; the later pair 3, 5 changes nothing.
    void groupDuplicates(std::int64_t a, std::int64_t b)
    {
        IndexSet &group = r_.duplicates[a];
        group.insert(b);
        IndexSet all = group;
        all.insert(a);
        for (std::int64_t e : IndexSet(group)) {
            IndexSet others = all;
            others.erase(e);
            r_.duplicates[e] = std::move(others);
        }
    }

    Glyph::ContourRelationships &r_;
    std::vector<std::int64_t> order_; // input indices by decreasing absolute area
    std::unordered_map<Glyph::IndexPair, Relationship> memo_;
};

} // namespace

Glyph::ContourRelationships::ContourRelationships(std::vector<Path> list) : contours(std::move(list))
{
    Analysis(*this).run();
}

Glyph::ContourRelationships Glyph::ContourRelationships::ordered(std::span<const std::int64_t> order) const
{
    std::map<std::int64_t, std::size_t> position;
    // If an index occurs twice in the order, its last position counts.
    for (std::size_t i = 0; i < order.size(); ++i)
        position[order[i]] = i;

    ContourRelationships result;
    result.contours = contours;
    result.targets = targets;
    result.knockouts = knockouts;
    for (const auto &[a, coverers] : occlusions) {
        auto pa = position.find(a);
        if (pa == position.end())
            continue;
        for (std::int64_t b : coverers) {
            auto pb = position.find(b);
            if (pb == position.end())
                continue;
            // With occlusions[2] = {5} and the order 5, 2, contour 5 is drawn first, so the entry
            // turns into occlusions[5] = {2}. Holes and targets are copied whole, even for
            // contours that are not in the order.
            if (pa->second < pb->second)
                result.occlusions[a].insert(b);
            else
                result.occlusions[b].insert(a);
        }
    }
    result.occludees = inverseOf(result.occlusions);
    return result;
}

Platform::GkPathPtr Glyph::ContourRelationships::knockoutsFor(std::int64_t t) const
{
    Path built;
    // The holes keep the direction they have in contours; unlike in knockedOutFor, none is
    // reversed.
    if (auto holes = knockouts.find(t); holes != knockouts.end())
        for (std::int64_t k : holes->second)
            built.append(contours[static_cast<std::size_t>(k)]);
    return built.gkPath();
}

Platform::GkPathPtr Glyph::ContourRelationships::knockedOutFor(std::int64_t t) const
{
    TESSARY_REQUIRE(t >= 0 && static_cast<std::size_t>(t) < contours.size(), "Fatal error");
    const Path &outer = contours[static_cast<std::size_t>(t)];
    auto holes = knockouts.find(t);
    if (holes == knockouts.end())
        return outer.gkPath();
    return punched(outer, holes->second, contours).gkPath();
}

// Returns the coverers themselves, each with its own holes punched out, and does not cut them down
// to the area of contour a.
std::optional<Platform::GkPathPtr> Glyph::ContourRelationships::occludedPortionFor(std::int64_t a) const
{
    auto coverers = occlusions.find(a);
    if (coverers == occlusions.end())
        return std::nullopt;
    Path built;
    for (std::int64_t c : coverers->second) {
        const Platform::GkPathPtr part = knockedOutFor(c);
        built.appendPath(part.get(), {});
    }
    // A key can remain with an empty set, so finding one does not prove that anything covers the
    // contour.
    if (built.signedArea() == 0)
        return std::nullopt;
    return built.gkPath();
}

} // namespace VexillaLib
