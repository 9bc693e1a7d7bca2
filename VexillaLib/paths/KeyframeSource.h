// Clip-stroke keyframes authored once per interpolation master: the three
// stores as one value, a builder that assembles them layer by layer in global
// subpath numbers, and a reader that hands out the keyframes of chosen subpaths.
#pragma once

#include "VexillaLib/paths/Path.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace VexillaLib {

struct ClipStrokeKeyframeSource {
    using Store = Path::ClipStrokeKeyframeStore;

    Store ultralight;
    Store regular;
    Store black;

    // Three stores without sets.
    static const ClipStrokeKeyframeSource &empty();
    // Every set of the three stores empty.
    bool isEmpty() const;

    friend bool operator==(const ClipStrokeKeyframeSource &, const ClipStrokeKeyframeSource &) = default;
};

// [[[[flags, progress, distance0, distance1], ...set], ...store] × 3]. Decoding
// normalises every set and refuses keyframe values that are not finite, are
// negative or name no subpath (PathCodingError).
void to_json(nlohmann::json &j, const ClipStrokeKeyframeSource &source);
void to_json(nlohmann::ordered_json &j, const ClipStrokeKeyframeSource &source);
void from_json(const nlohmann::json &j, ClipStrokeKeyframeSource &source);
void from_json(const nlohmann::ordered_json &j, ClipStrokeKeyframeSource &source);

// Keyframes per master, in the order ultralight, regular, black.
using MasterKeyframes = std::array<std::vector<Path::RawClipStrokeKeyframe>, 3>;

class ClipStrokeKeyframeSourceReader {
public:
    using SubpathStores = std::map<int64_t, Path::ClipStrokeKeyframeStore>;

    ClipStrokeKeyframeSourceReader(const Path::ClipStrokeKeyframeStore &ultralightStore,
                                   const Path::ClipStrokeKeyframeStore &regularStore,
                                   const Path::ClipStrokeKeyframeStore &blackStore);

    // For each subpath, set keyframeSetIndices[i] (set 0 when the list is
    // empty) of each master, moved to the subpath's own number when
    // outputGlobalIndices. A subpath missing from a master, or whose set a
    // master lacks, gives nothing; a set-index list of another length than
    // the subpath list gives nothing at all.
    MasterKeyframes keyframes(std::span<const int64_t> subpaths, std::span<const int64_t> keyframeSetIndices,
                              bool outputGlobalIndices) const;

    const SubpathStores &ultralightSubpathStores() const { return ultralight_; }
    const SubpathStores &regularSubpathStores() const { return regular_; }
    const SubpathStores &blackSubpathStores() const { return black_; }

private:
    SubpathStores ultralight_;
    SubpathStores regular_;
    SubpathStores black_;
};

class ClipStrokeKeyframeSourceBuilder {
public:
    ClipStrokeKeyframeSourceBuilder() : source_(ClipStrokeKeyframeSource::empty()) {}

    // Adds one layer's keyframes (distances in the layer's local subpath
    // numbers; globalIndices maps them to the symbol's). A subpath met in an
    // earlier layer gets this layer's keyframes in the next set. Answers the
    // set index of each local subpath, or none when every one uses set 0.
    // Lists of different lengths, or a distance whose subpath the layer does
    // not have, change nothing and answer none.
    std::optional<std::vector<int64_t>> merge(std::span<const Path::RawClipStrokeKeyframe> ultralight,
                                              std::span<const Path::RawClipStrokeKeyframe> regular,
                                              std::span<const Path::RawClipStrokeKeyframe> black,
                                              std::span<const int64_t> globalIndices);

    const ClipStrokeKeyframeSource &source() const { return source_; }
    const std::map<int64_t, int64_t> &subpathMapping() const { return subpathMapping_; }

private:
    ClipStrokeKeyframeSource source_;
    std::map<int64_t, int64_t> subpathMapping_;
};

} // namespace VexillaLib
