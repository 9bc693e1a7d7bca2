// The clip-stroke keyframes of one path: a list of keyframe sets, each kept
// normalised so that every subpath is tied to itself or to exactly one other
// subpath. Reached as Path::ClipStrokeKeyframeStore.
#pragma once

#include "VexillaLib/paths/ClipStrokeKeyframe.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib::PathTypes {

class ClipStrokeKeyframeStore {
public:
    using Set = std::vector<RawClipStrokeKeyframe>;

    // No sets.
    ClipStrokeKeyframeStore() = default;
    // Every set normalised.
    ClipStrokeKeyframeStore(std::initializer_list<Set> sets);
    explicit ClipStrokeKeyframeStore(std::vector<Set> sets);
    // The sets exactly as given, not normalised (decoded or read data).
    static ClipStrokeKeyframeStore unnormalized(std::vector<Set> sets);

    const std::vector<Set> &backing() const { return backing_; }
    size_t count() const { return backing_.size(); }
    std::vector<size_t> counts() const;
    Set flattenedKeyframes() const;
    // No sets, or only empty ones.
    bool isEmpty() const;

    // The set at index; an empty set for an index outside the store.
    const Set &operator[](size_t index) const;
    // Normalises set and puts it in place of the set at index (which must exist).
    void replaceSet(size_t index, const Set &set);

    void append(const Set &set);
    // Each set i of other, its distances moved up by subpathOffset subpaths when
    // that is positive, goes to the end of set i (or becomes a new last set).
    void append(const ClipStrokeKeyframeStore &other, int64_t subpathOffset);
    // Appends keyframe to set index (added as needed) and normalises that set;
    // a negative index does nothing.
    void insert(const RawClipStrokeKeyframe &keyframe, int64_t into);

    // Whether proposedKeyframe agrees in being compound with the first keyframe
    // of the set that starts on one of its subpaths. False for a missing set.
    bool validate(const RawClipStrokeKeyframe &proposedKeyframe, size_t keyframeSetIndex) const;
    // Every set keeps the keyframes with at least one end on a subpath in [lower, upper).
    ClipStrokeKeyframeStore keyframes(int64_t lowerSubpath, int64_t upperSubpath) const;
    // Every set keeps only keyframes whose values are well formed (finite,
    // non-negative, with subpath indices).
    ClipStrokeKeyframeStore wellFormed() const;
    // Keyframes regrouped under their lower subpath, distances re-based to 0 (and 1).
    std::map<int64_t, ClipStrokeKeyframeStore> subpathStores() const;
    // Same set sizes and, keyframe by keyframe, same flags and subpath indices.
    static bool areCompatible(std::span<const ClipStrokeKeyframeStore> stores);

    static Set normalizedSet(const Set &set);
    static std::vector<Set> normalizedSets(const std::vector<Set> &sets);

    // The "data-clipstroke-keyframes" text; none when every set is empty.
    std::optional<std::string> attributeString() const;
    // The store read from such a text, sets as read (not normalised); none when
    // the text is malformed or holds a progress or distance that is not finite,
    // is negative or names no subpath.
    static std::optional<ClipStrokeKeyframeStore> fromAttributeString(std::string_view text);

    friend bool operator==(const ClipStrokeKeyframeStore &, const ClipStrokeKeyframeStore &) = default;

private:
    std::vector<Set> backing_;
};

// Keyed coding: a one-element array holding the list of sets. Decoding takes
// the sets as they are (not normalised) and ignores further elements.
template <class Json>
void to_json(Json &j, const ClipStrokeKeyframeStore &store)
{
    Json sets = Json::array();
    for (const auto &set : store.backing()) {
        Json s = Json::array();
        for (const auto &k : set)
            s.push_back(Json(k));
        sets.push_back(std::move(s));
    }
    j = Json::array();
    j.push_back(std::move(sets));
}

template <class Json>
void from_json(const Json &j, ClipStrokeKeyframeStore &store)
{
    if (!j.is_array() || j.empty())
        throw PathCodingError(PathCodingError::Kind::typeMismatch, "Expected a keyframe store: an array holding the list of sets");
    const Json &sets = j.front();
    if (!sets.is_array())
        throw PathCodingError(PathCodingError::Kind::typeMismatch, "Expected a list of keyframe sets");
    std::vector<ClipStrokeKeyframeStore::Set> result;
    result.reserve(sets.size());
    for (const Json &s : sets) {
        if (!s.is_array())
            throw PathCodingError(PathCodingError::Kind::typeMismatch, "Expected a list of keyframes");
        ClipStrokeKeyframeStore::Set set;
        set.reserve(s.size());
        for (const Json &k : s) {
            RawClipStrokeKeyframe keyframe;
            from_json(k, keyframe);
            set.push_back(keyframe);
        }
        result.push_back(std::move(set));
    }
    store = ClipStrokeKeyframeStore::unnormalized(std::move(result));
}

} // namespace VexillaLib::PathTypes
