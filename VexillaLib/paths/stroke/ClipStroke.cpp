/*
 * Cuts outlines to a range of drawing progress, using keyframes that tie places on an outline to
 * progress. Path calls are collected into one subpath at a time; closing it gathers the keyframes
 * with its number and hands both to subpath_keyframes. Transform replays, drops or cuts the
 * subpath there, first splitting it at flagged keyframes and treating the pieces in the same way,
 * before a Clipper makes the cut. LengthEstimator uses the same grouping to measure how much
 * outline one unit of progress covers.
 */
#include "VexillaLib/paths/stroke/ClipStroke.h"
#include "VexillaLib/paths/stroke/ClipStrokeClipper.h"

#include <algorithm>
#include <cmath>

namespace Qv::Path::ClipStroke {

namespace {

constexpr const char *kSource = "path-clip-stroke";
constexpr float kProgressEpsilon = 0.0001f;

// A difference of two fractions brought into (-0.5, 0.5].
float wrapped(float d)
{
    if (d > 0.5f)
        return d - 1;
    if (d < -0.5f)
        return d + 1;
    return d;
}

// The ends of a keyframe ordered so that the short way around the outline runs forward from first to second.
std::pair<float, float> short_way(const Keyframe &k)
{
    // Ends 0.1 and 0.9 differ by 0.8, wrapped to -0.2, so they come back as 0.9 first and 0.1
    // second: forward across the outline's start.
    float a = k.distance0, b = k.distance1;
    return wrapped(b - a) >= 0 ? std::pair{a, b} : std::pair{b, a};
}

} // namespace

// ---- Grouping

void KeyframeConsumer::moveto(Point p)
{
    if (!_subpath.empty())
        closepath();
    _subpath.reset(p);
}

void KeyframeConsumer::lineto(Point p) { _subpath.add_lineto(p); }
void KeyframeConsumer::quadto(Point c, Point p) { _subpath.add_quadto(c, p); }
void KeyframeConsumer::cubeto(Point c1, Point c2, Point p) { _subpath.add_cubeto(c1, c2, p); }

void KeyframeConsumer::closepath()
{
    // The closing edge is added as a real segment, so it counts in length() and keyframe distances
    // can fall on it.
    if (!_subpath.empty() && !same_point(_subpath.end_point(), _subpath.start()))
        _subpath.add_lineto(_subpath.start());
    size_t begin = _keyframe_index, end = begin;
    while (end < _keyframes.size()) {
        uint64_t i0 = subpath_of(_keyframes[end].distance0);
        // Keyframes must be ordered by subpath: the cursor moves through them once, and one for an
        // earlier subpath would come too late.
        QV_PATH_CHECK(i0 >= _subpath_index, "closepath", kSource);
        if (i0 != _subpath_index)
            break;
        ++end;
    }
    subpath_keyframes(_keyframes.subspan(begin, end - begin));
    _subpath.reset({0, 0});
    // Counted after the call, because subpath_keyframes still reads the number of the subpath it
    // is given. Subpaths without keyframes count too.
    ++_subpath_index;
    _keyframe_index = end;
}

void KeyframeConsumer::endpath() { closepath(); }

// Lists both ends of each keyframe by arc length and totals distance and progress between
// neighbours. Take a 10 by 1 bar with ends at 0, 10, 11 and 21 and progress 0, 1, 1 and 0: the
// short side from 10 to 11 has no change in progress and is left out, so distance_total is 20 and
// progress_total 2. The totals are added to what metadata holds, so it must come in fresh.
bool make_single_keyframes(KeyframeSpan keyframes, const Subpath &subpath, std::vector<SingleKeyframe> &list,
                           KeyframesMetadata &metadata)
{
    if (keyframes.empty())
        return false;
    list.clear();
    double length = subpath.length();
    // Arc lengths get sorted; an outline with non-finite coordinates has none to sort.
    QV_PATH_CHECK(std::isfinite(length), "make_single_keyframes", kSource);
    for (size_t i = 0; i < keyframes.size(); ++i) {
        const Keyframe &k = keyframes[i];
        for (float d : {k.distance0, k.distance1})
            list.push_back({static_cast<double>(fraction_of(d)) * length, k.progress, static_cast<uint32_t>(i), k.flags});
        metadata.lowest = std::min(metadata.lowest, k.progress);
        metadata.highest = std::max(metadata.highest, k.progress);
    }
    std::sort(list.begin(), list.end(),
              [](const SingleKeyframe &a, const SingleKeyframe &b) { return a.distance < b.distance; });
    for (size_t i = 1; i < list.size(); ++i) {
        float dp = std::abs(list[i].progress - list[i - 1].progress);
        if (dp >= kProgressEpsilon) {
            metadata.distance_total += list[i].distance - list[i - 1].distance;
            metadata.progress_total += dp;
        }
    }
    return true;
}

// ---- Transform

Transform::Transform(Consumer &consumer, uint32_t flags, float start, float end, LineCap line_cap,
                     KeyframeSpan keyframes, std::span<const SubpathTransform> subpath_transforms,
                     std::vector<RecordedCap> *recorded_caps)
    : KeyframeConsumer(keyframes), _consumer(consumer), _subpath_transforms(subpath_transforms),
      _recorded_caps(recorded_caps), _flags(flags), _lo(std::min(start, end)), _hi(std::max(start, end)),
      _line_cap(line_cap)
{
    // Clamping comes before the two decisions below, so -0.2 to 1.3 becomes 0 to 1 and can pass
    // through untouched.
    if (_flags & kNoExtend) {
        _lo = std::min(std::max(_lo, 0.0f), 1.0f);
        _hi = std::min(std::max(_hi, 0.0f), 1.0f);
    }
    _pass_through = _lo == 0 && _hi == 1 && _subpath_transforms.empty() && !(_flags & kRemoveOtherSubpaths);
    // Live means the range has some width inside 0 to 1. A range such as 0.4 to 0.4 drops every
    // subpath, even those without keyframes, unless kNoRemove or a subpath transform is given.
    bool live = _hi > 0 && _hi > _lo && _lo < 1;
    _drop_all = !(_flags & kNoRemove) && !live && _subpath_transforms.empty();
}

void Transform::moveto(Point p)
{
    if (_pass_through)
        _consumer.moveto(p);
    else if (!_drop_all)
        KeyframeConsumer::moveto(p);
}

void Transform::lineto(Point p)
{
    if (_pass_through)
        _consumer.lineto(p);
    else if (!_drop_all)
        KeyframeConsumer::lineto(p);
}

void Transform::quadto(Point c, Point p)
{
    if (_pass_through)
        _consumer.quadto(c, p);
    else if (!_drop_all)
        KeyframeConsumer::quadto(c, p);
}

void Transform::cubeto(Point c1, Point c2, Point p)
{
    if (_pass_through)
        _consumer.cubeto(c1, c2, p);
    else if (!_drop_all)
        KeyframeConsumer::cubeto(c1, c2, p);
}

void Transform::closepath()
{
    if (_pass_through)
        _consumer.closepath();
    else if (!_drop_all)
        KeyframeConsumer::closepath();
}

void Transform::endpath()
{
    if (_pass_through)
        _consumer.closepath();
    else if (!_drop_all)
        KeyframeConsumer::endpath();
}

void Transform::subpath_keyframes(KeyframeSpan run)
{
    if (run.empty()) {
        if (_flags & kRemoveOtherSubpaths)
            return;
        // The search needs the transforms sorted by subpath index. They act on subpaths without
        // keyframes; one with keyframes does not come this way.
        auto it = std::lower_bound(_subpath_transforms.begin(), _subpath_transforms.end(), _subpath_index,
                                   [](const SubpathTransform &t, uint64_t i) { return t.subpath_index < i; });
        const GkAffineTransform *transform = nullptr;
        if (it != _subpath_transforms.end() && it->subpath_index == _subpath_index) {
            if (it->skip)
                return;
            transform = &it->transform;
        }
        _subpath.replay(_consumer, true, transform);
        return;
    }

    std::optional<size_t> start_key, end_key;
    uint32_t all_flags = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        const Keyframe &k = run[i];
        all_flags |= k.flags;
        if (!(k.flags & kLineCapFlag))
            continue;
        if (!start_key || k.progress < run[*start_key].progress)
            start_key = i;
        if (!end_key || k.progress > run[*end_key].progress)
            end_key = i;
    }
    std::optional<Subpath> start_cap, end_cap;
    // A range that starts at exactly 0 or ends at exactly 1 gets no cap shape on that side. The
    // shapes are copied now, because the splits in emit_subpath change _subpath.
    if (_lo != 0 && start_key)
        start_cap = cap_shape(run, *start_key, _subpath);
    if (_hi != 1 && end_key)
        end_cap = cap_shape(run, *end_key, _subpath);
    emit_subpath(_subpath, run, all_flags, _singles, start_cap ? &*start_cap : nullptr, end_cap ? &*end_cap : nullptr);
}

// The stretch of outline between a lineCap keyframe's two ends that holds no
// other keyframe: the shape of the stroke's own end, reused for caps at cuts.
std::optional<Subpath> Transform::cap_shape(KeyframeSpan run, size_t position, const Subpath &subpath) const
{
    const Keyframe &k = run[position];
    float lo = std::min(k.distance0, k.distance1), hi = std::max(k.distance0, k.distance1);
    bool between = false;
    // Another keyframe's end inside [lo, hi) means the cap lies the other way round, across the
    // outline's start. In a 10 by 1 bar of length 22, ends 0 and 21 have 10 and 11 between them,
    // so the shape runs from 21 to 22.
    for (size_t j = 0; j < run.size() && !between; ++j) {
        if (j == position)
            continue;
        for (float d : {run[j].distance0, run[j].distance1})
            between = between || (lo <= d && d < hi);
    }
    float from = between ? hi : lo, to = between ? lo : hi;
    double length = subpath.length();
    double a = static_cast<double>(fraction_of(from)) * length;
    float to_fraction = fraction_of(to);
    // Fraction 0 is both start and end of the outline; as the far limit it has to mean the full
    // length.
    double b = to_fraction == 0 ? length : static_cast<double>(to_fraction) * length;
    Subpath shape;
    shape.append_logical_range(subpath, a, b, nullptr);
    if (shape.empty())
        return std::nullopt;
    return shape;
}

void Transform::emit_subpath(Subpath &subpath, KeyframeSpan keyframes, uint32_t all_flags, std::vector<SingleKeyframe> &list,
                     const Subpath *start_cap, const Subpath *end_cap)
{
    // Bisections go first, then corners; pieces come back here with the used flag cleared until
    // the plain cut below is reached.
    if (all_flags & kBisectionFlag) {
        emit_bisections(subpath, keyframes, list, start_cap, end_cap);
        return;
    }
    if (all_flags & kCornerFlag) {
        emit_corners(subpath, keyframes, list, start_cap, end_cap);
        return;
    }
    std::pair<float, float> span;
    double scale = 0;
    if (!make_keyframes(keyframes, subpath, list, span, scale)) {
        subpath.replay(_consumer, true);
        return;
    }
    float live_lo = std::max(_lo, span.first), live_hi = std::min(_hi, span.second);
    // A range outside the keyframes' own span draws nothing. kNoRemove also lets a range of no
    // width through to the clipper.
    if (live_hi > live_lo || (live_hi == live_lo && (_flags & kNoRemove))) {
        Clipper clipper(*this, subpath, start_cap, end_cap, list, span, scale);
        clipper.run();
    }
}

bool Transform::make_keyframes(KeyframeSpan keyframes, const Subpath &subpath, std::vector<SingleKeyframe> &list,
                               std::pair<float, float> &progress_span, double &scale)
{
    KeyframesMetadata metadata;
    if (!make_single_keyframes(keyframes, subpath, list, metadata))
        return false;
    if (list.size() > 2) {
        // Inner entries whose neighbourhood no range end falls into change
        // nothing about where the outline is cut; interpolate across them.
        float before = list[0].progress;
        for (size_t k = 1; k + 1 < list.size(); ++k) {
            float p = list[k].progress, after = list[k + 1].progress;
            // Entries at the lowest or highest progress stay, as they bound the span. With
            // progress 0, 0.25, 0.5, 0.75, 1 and a range of 0.6 to 1, the entry at 0.25 is marked,
            // since 0 to 0.5 holds neither limit; 0.5 stays because 0.25 to 0.75 holds 0.6.
            if (p > metadata.lowest && p < metadata.highest) {
                float lo3 = std::min({before, p, after}), hi3 = std::max({before, p, after});
                bool lo_in = _lo >= lo3 && _lo <= hi3, hi_in = _hi >= lo3 && _hi <= hi3;
                if (!lo_in && !hi_in)
                    list[k].progress = std::numeric_limits<float>::infinity();
            }
            // Taken from p, since the list entry may just have become infinity.
            before = p;
        }
    }
    progress_span = {metadata.lowest, metadata.highest};
    // Outline length per unit of progress, or 0 when no neighbours differ in progress.
    scale = metadata.progress_total > 0 ? metadata.distance_total / metadata.progress_total : 0;
    return !list.empty();
}

// ---- Splits

struct Transform::BisectState {
    Subpath subpath;
    Subpath::DistanceMap map;
    std::vector<Keyframe> keyframes;
    // Holds the keyframes that run refers to after replace, so the next cut_range can clear
    // keyframes while still reading run.
    std::vector<Keyframe> kept;

    // Cuts source from `from` forward to `to` (keyframe distances) into
    // subpath, closes the cut with a straight line and carries the run's
    // keyframes over; the keyframe at `index` loses `bit`. Answers the OR of
    // the flags of the piece's keyframes.
    uint32_t cut_range(const Subpath &source, float from, float to, KeyframeSpan run, size_t index, uint32_t bit)
    {
        subpath.reset({0, 0});
        map.clear();
        double length = source.length();
        float to_fraction = fraction_of(to);
        double b = to_fraction == 0 ? length : static_cast<double>(to_fraction) * length;
        subpath.append_range(source, static_cast<double>(fraction_of(from)) * length, b, &map);
        subpath.close();
        keyframes.clear();
        double piece_length = subpath.length();
        auto position = [&](float d) {
            double x = static_cast<double>(fraction_of(d)) * length;
            double r = map(x).second;
            // The outline's start is also its end: a cut from 15 to 20 of a 5 by 5 square has no
            // image for 0, but has one for 20, at 5. The closed piece is 10 long, so the keyframe
            // lands at 0.5.
            if (std::isinf(r) && x == 0)
                r = map(length).second;
            return r / piece_length;
        };
        uint32_t flags = 0;
        for (size_t j = 0; j < run.size(); ++j) {
            Keyframe k = run[j];
            if (j == index)
                k.flags &= ~bit;
            double d0 = position(k.distance0), d1 = position(k.distance1);
            // A keyframe with an end outside the piece has no finite position and is dropped, as
            // are all keyframes of a piece of no length.
            if (!std::isfinite(d0) || !std::isfinite(d1))
                continue;
            k.distance0 = static_cast<float>(d0);
            k.distance1 = static_cast<float>(d1);
            keyframes.push_back(k);
            flags |= k.flags;
        }
        return flags;
    }

    KeyframeSpan piece_keyframes() const { return keyframes; }

    // Swaps the piece into the caller's subpath and keyframe view.
    void replace(Subpath &target, KeyframeSpan &run)
    {
        swap(subpath, target);
        std::swap(keyframes, kept);
        run = kept;
    }
};

// Each round takes one flagged keyframe, cuts the outline between its ends into two closed pieces,
// emits one and goes on with the other. Both cuts clear that keyframe's flag, so the rounds come
// to an end.
void Transform::emit_bisections(Subpath &subpath, KeyframeSpan run, std::vector<SingleKeyframe> &list,
                                const Subpath *start_cap, const Subpath *end_cap)
{
    constexpr uint32_t bisection_flag = kBisectionFlag;
    BisectState state;
    uint32_t all_flags = 0;
    size_t i = 0;
    while (i < run.size()) {
        const Keyframe k = run[i];
        if (!(k.flags & bisection_flag)) {
            all_flags |= k.flags;
            ++i;
            continue;
        }
        auto [first, second] = short_way(k);
        uint32_t piece_flags = state.cut_range(subpath, first, second, run, i, bisection_flag);
        // Has to run before the next cut_range, which overwrites the state's subpath and
        // keyframes.
        emit_subpath(state.subpath, state.piece_keyframes(), piece_flags, list, start_cap, end_cap);
        uint32_t rest_flags = state.cut_range(subpath, second, first, run, i, bisection_flag);
        state.replace(subpath, run);
        if (!(rest_flags & bisection_flag)) {
            all_flags = rest_flags;
            break;
        }
        all_flags = 0;
        i = 0;
    }
    QV_PATH_CHECK(!(all_flags & bisection_flag), "emit_bisections", kSource);
    emit_subpath(subpath, run, all_flags, list, start_cap, end_cap);
}

void Transform::emit_corners(Subpath &subpath, KeyframeSpan run, std::vector<SingleKeyframe> &list,
                             const Subpath *start_cap, const Subpath *end_cap)
{
    BisectState state;
    bool scan = true;
    while (scan) {
        scan = false;
        for (size_t i = 1; i + 1 < run.size(); ++i) {
            const Keyframe k = run[i];
            if (!(k.flags & kCornerFlag))
                continue;
            // Only a corner next to a range end changes the cut.
            float pa = run[i - 1].progress, pb = run[i + 1].progress;
            float lo = std::min(pa, pb), hi = std::max(pa, pb);
            if (!((_lo >= lo && _lo <= hi) || (_hi >= lo && _hi <= hi)))
                continue;
            auto [p, q] = short_way(k);
            std::optional<float> v1, v2;
            float best1 = 0, best2 = 0;
            // Finds the keyframe end nearest behind p and the one nearest ahead of q, and takes
            // the opposite end of each keyframe. With p = 0.3, q = 0.4 and the nearest keyframe at
            // 0.2 and 0.6, v1 is 0.6 and v2 is 0.2.
            for (size_t j = 0; j < run.size(); ++j) {
                if (j == i)
                    continue;
                const float ends[2][2] = {{run[j].distance0, run[j].distance1}, {run[j].distance1, run[j].distance0}};
                for (const auto &[x, y] : ends) {
                    float behind = wrapped(p - x);
                    if (behind >= 0 && (!v1 || behind < best1)) {
                        best1 = behind;
                        v1 = y;
                    }
                    float ahead = wrapped(x - q);
                    if (ahead >= 0 && (!v2 || ahead < best2)) {
                        best2 = ahead;
                        v2 = y;
                    }
                }
            }
            if (!v1 || !v2)
                continue;
            uint32_t piece_flags = state.cut_range(subpath, *v1, q, run, i, kCornerFlag);
            emit_subpath(state.subpath, state.piece_keyframes(), piece_flags, list, start_cap, end_cap);
            uint32_t rest_flags = state.cut_range(subpath, p, *v2, run, i, kCornerFlag);
            state.replace(subpath, run);
            scan = (rest_flags & kCornerFlag) != 0;
            // run has been replaced, so this loop's indices no longer hold; a new scan starts if
            // corners remain.
            break;
        }
    }
    // Flags are passed as 0 so that corners away from both range ends, which are still flagged, do
    // not lead back here without end.
    emit_subpath(subpath, run, 0, list, start_cap, end_cap);
}

void Transform::record_cap(Point start, Point end, std::vector<uint32_t> &ids)
{
    if (_recorded_caps) {
        // Sorted so that unique can drop repeats: ids 3, 1, 3 give one record each for 1 and 3.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (uint32_t id : ids)
            _recorded_caps->push_back({id, start, end});
    }
    ids.clear();
}

// ---- Length estimate

void LengthEstimator::subpath_keyframes(KeyframeSpan run)
{
    if (run.empty() || !(_subpath.length() > 0))
        return;
    KeyframesMetadata metadata;
    if (!make_single_keyframes(run, _subpath, _singles, metadata) || !(metadata.progress_total > 0))
        return;
    // For a 10 by 1 bar this is 20 / 2 = 10, the length of the stroke rather than of its outline.
    double estimate = metadata.distance_total / metadata.progress_total;
    if (!(estimate > 0))
        return;
    _sum += estimate;
    _largest = std::max(_largest, estimate);
}

} // namespace Qv::Path::ClipStroke
