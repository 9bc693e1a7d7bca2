/*
 * Carries the keyframes of three masters, ultralight, regular and black, between JSON, a builder
 * and a reader. The builder's merge takes one layer at a time, renumbers its local subpaths to
 * global ones and puts repeated use of a subpath into successive sets, returning the set indices
 * it chose. The reader splits the stores by subpath up front and looks up keyframes by subpath and
 * set index. Both sides treat missing set indices as set 0.
 */
#include "VexillaLib/paths/KeyframeSource.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace VexillaLib {

namespace {

using Keyframe = Path::RawClipStrokeKeyframe;
using Store = Path::ClipStrokeKeyframeStore;
using Set = Store::Set;

// Writes the stores in the order ultralight, regular, black, each keyframe as flags, progress,
// distance0, distance1. decodeSource reads by position, so the order cannot change on one side
// alone.
template <class Json>
void encodeSource(Json &j, const ClipStrokeKeyframeSource &source)
{
    j = Json::array();
    for (const Store *store : {&source.ultralight, &source.regular, &source.black}) {
        Json sets = Json::array();
        for (const Set &set : store->backing()) {
            Json keyframes = Json::array();
            for (const Keyframe &k : set)
                keyframes.push_back(Json::array({k.flags.rawValue, PathTypes::detail::jsonNumber(k.progress),
                                                 PathTypes::detail::jsonNumber(k.distance0.rawValue),
                                                 PathTypes::detail::jsonNumber(k.distance1.rawValue)}));
            sets.push_back(std::move(keyframes));
        }
        j.push_back(std::move(sets));
    }
}

template <class Json>
const Json &requireArray(const Json &j, const char *what)
{
    if (!j.is_array())
        throw PathCodingError(PathCodingError::Kind::typeMismatch, std::string("Expected an array for ") + what);
    return j;
}

template <class Json>
Store decodeStore(const Json &j)
{
    std::vector<Set> sets;
    for (const Json &s : requireArray(j, "a keyframe store")) {
        Set set;
        for (const Json &k : requireArray(s, "a keyframe set")) {
            requireArray(k, "a keyframe");
            // Must precede k[0] to k[3], since indexing a const JSON array past its end is
            // undefined. Values after the fourth are ignored.
            if (k.size() < 4)
                throw PathCodingError(PathCodingError::Kind::dataCorrupted, "A keyframe needs four values");
            Keyframe keyframe;
            keyframe.flags = Path::RawClipStrokeKeyframeFlags::make(PathTypes::detail::decodeUInt32(k[0], "flags"));
            keyframe.progress = PathTypes::detail::decodeKeyframeFloat(k[1], "progress");
            keyframe.distance0.rawValue = PathTypes::detail::decodeKeyframeFloat(k[2], "distance");
            keyframe.distance1.rawValue = PathTypes::detail::decodeKeyframeFloat(k[3], "distance");
            if (!keyframe.isWellFormed())
                throw PathCodingError(PathCodingError::Kind::dataCorrupted, "Keyframe distance names no subpath");
            set.push_back(keyframe);
        }
        sets.push_back(std::move(set));
    }
    // This constructor normalises each set, so keyframes with conflicting ties disappear here
    // without an error.
    return Store(std::move(sets));
}

template <class Json>
void decodeSource(const Json &j, ClipStrokeKeyframeSource &source)
{
    requireArray(j, "a keyframe source");
    if (j.size() < 3)
        throw PathCodingError(PathCodingError::Kind::dataCorrupted, "A keyframe source holds three stores");
    // Decoded into a local first, so an exception from any of the stores leaves source unchanged.
    ClipStrokeKeyframeSource result{decodeStore(j[0]), decodeStore(j[1]), decodeStore(j[2])};
    source = std::move(result);
}

// d moved to subpath floor(d) + shift; none when the sum has no exact float or overflows.
std::optional<float> shifted(float d, int64_t shift)
{
    // For d = 1.25 and shift = 3, the floor is 1, the sum 4 and the result 4.25. The limit is 2^24
    // because a float holds every whole number up to there exactly. The cast needs a finite d
    // within the int64_t range.
    float floor = std::floor(d);
    auto index = static_cast<int64_t>(floor);
    int64_t sum = 0;
    if (__builtin_add_overflow(index, shift, &sum) || sum < 0 || sum > (int64_t{1} << 24))
        return std::nullopt;
    return (d - floor) + static_cast<float>(sum);
}

} // namespace

const ClipStrokeKeyframeSource &ClipStrokeKeyframeSource::empty()
{
    static const ClipStrokeKeyframeSource source{Store(std::vector<Set>{}), Store(std::vector<Set>{}),
                                                 Store(std::vector<Set>{})};
    return source;
}

bool ClipStrokeKeyframeSource::isEmpty() const
{
    return ultralight.isEmpty() && regular.isEmpty() && black.isEmpty();
}

void to_json(nlohmann::json &j, const ClipStrokeKeyframeSource &s) { encodeSource(j, s); }
void to_json(nlohmann::ordered_json &j, const ClipStrokeKeyframeSource &s) { encodeSource(j, s); }
void from_json(const nlohmann::json &j, ClipStrokeKeyframeSource &s) { decodeSource(j, s); }
void from_json(const nlohmann::ordered_json &j, ClipStrokeKeyframeSource &s) { decodeSource(j, s); }

// Splits the stores once, so that keyframes() needs only map lookups. The maps hold copies, and
// the stores passed in need not outlive the reader.
ClipStrokeKeyframeSourceReader::ClipStrokeKeyframeSourceReader(const Store &ultralightStore,
                                                               const Store &regularStore, const Store &blackStore)
    : ultralight_(ultralightStore.subpathStores()), regular_(regularStore.subpathStores()),
      black_(blackStore.subpathStores())
{
}

MasterKeyframes ClipStrokeKeyframeSourceReader::keyframes(std::span<const int64_t> subpaths,
                                                          std::span<const int64_t> keyframeSetIndices,
                                                          bool outputGlobalIndices) const
{
    MasterKeyframes result;
    if (!keyframeSetIndices.empty() && keyframeSetIndices.size() != subpaths.size())
        return result;
    const SubpathStores *maps[3] = {&ultralight_, &regular_, &black_};
    for (size_t i = 0; i < subpaths.size(); ++i) {
        int64_t s = subpaths[i];
        int64_t k = keyframeSetIndices.empty() ? 0 : keyframeSetIndices[i];
        const Set *sets[3] = {};
        bool present = k >= 0;
        // A subpath counts only if all three masters have it and set k; otherwise it is skipped
        // for all of them. A negative k never reaches the unsigned cast, because present is
        // already false.
        for (int m = 0; m < 3 && present; ++m) {
            auto it = maps[m]->find(s);
            present = it != maps[m]->end() && static_cast<uint64_t>(k) < it->second.count();
            if (present)
                sets[m] = &it->second[static_cast<size_t>(k)];
        }
        if (!present)
            continue;
        // Collects one subpath apart from result, so that a distance that cannot be shifted in any
        // master leaves none of that subpath's keyframes behind.
        MasterKeyframes moved;
        bool fits = true;
        for (int m = 0; m < 3 && fits; ++m) {
            for (Keyframe keyframe : *sets[m]) {
                if (outputGlobalIndices && s != 0) {
                    auto d0 = shifted(keyframe.distance0.rawValue, s), d1 = shifted(keyframe.distance1.rawValue, s);
                    if (!d0 || !d1) {
                        fits = false;
                        break;
                    }
                    keyframe.distance0.rawValue = *d0;
                    keyframe.distance1.rawValue = *d1;
                }
                moved[m].push_back(keyframe);
            }
        }
        if (!fits)
            continue;
        for (int m = 0; m < 3; ++m)
            result[m].insert(result[m].end(), moved[m].begin(), moved[m].end());
    }
    return result;
}

std::optional<std::vector<int64_t>> ClipStrokeKeyframeSourceBuilder::merge(std::span<const Keyframe> ultralight,
                                                                           std::span<const Keyframe> regular,
                                                                           std::span<const Keyframe> black,
                                                                           std::span<const int64_t> globalIndices)
{
    if (ultralight.size() != regular.size() || regular.size() != black.size())
        return std::nullopt;
    auto local = [&](float d) -> std::optional<size_t> {
        float f = std::floor(d);
        // Written as negated comparisons so that NaN is refused too, before the cast to size_t.
        if (!(f >= 0) || !(f < static_cast<float>(globalIndices.size())))
            return std::nullopt;
        return static_cast<size_t>(f);
    };
    // Every distance must name a subpath of the layer before anything changes.
    for (std::span<const Keyframe> list : {ultralight, regular, black})
        for (const Keyframe &k : list)
            if (!local(k.distance0.rawValue) || !local(k.distance1.rawValue))
                return std::nullopt;

    // base[i] is the set that this layer's keyframes on subpath i go into. For global indices {4,
    // 7} seen first, base is {0, 0}; if both are used, a later layer on {4} gets {1}.
    std::vector<int64_t> base(globalIndices.size(), 0);
    std::vector<bool> used(globalIndices.size(), false);
    for (size_t i = 0; i < globalIndices.size(); ++i) {
        auto it = subpathMapping_.find(globalIndices[i]);
        base[i] = it == subpathMapping_.end() ? 0 : it->second;
    }
    auto remapped = [&](Keyframe k) {
        for (Path::KeyframeDistance *d : {&k.distance0, &k.distance1}) {
            float f = std::floor(d->rawValue);
            // Swaps the local index for the global one and keeps the fraction: with global indices
            // {4, 7}, 1.25 becomes 7.25. The indexing relies on the check made above.
            d->rawValue = (d->rawValue - f) + static_cast<float>(globalIndices[static_cast<size_t>(f)]);
        }
        return k;
    };
    for (size_t k = 0; k < regular.size(); ++k) {
        size_t a = *local(regular[k].distance0.rawValue), b = *local(regular[k].distance1.rawValue);
        used[a] = true;
        used[b] = true;
        // A keyframe joining two subpaths needs both in the same set, so it is skipped when their
        // next sets differ. Its subpaths are marked used beforehand and still advance. The regular
        // keyframe alone picks the set for the three masters.
        if (base[a] != base[b])
            continue;
        source_.ultralight.insert(remapped(ultralight[k]), base[a]);
        source_.regular.insert(remapped(regular[k]), base[a]);
        source_.black.insert(remapped(black[k]), base[a]);
    }
    // Assigns base + 1 rather than incrementing, so a global index listed twice advances by one
    // set only.
    for (size_t i = 0; i < globalIndices.size(); ++i)
        if (used[i])
            subpathMapping_[globalIndices[i]] = base[i] + 1;
    // None stands for set 0 throughout, which is what the reader assumes when given no indices;
    // rejected input returns none as well.
    if (std::all_of(base.begin(), base.end(), [](int64_t v) { return v == 0; }))
        return std::nullopt;
    return base;
}

} // namespace VexillaLib
