/*
 * Merges pairs of neighbouring contours that keyframes tie together into single contours, and
 * rewrites the keyframes to fit. The constructor picks the pairs from the keyframes; path calls
 * then collect one contour at a time, and closepath decides whether to hold it, merge it with the
 * held one or pass it through. Input and output contours are counted separately, since each merge
 * turns two into one. Keyframes are consumed by a cursor that only moves forward, so they must be
 * ordered by subpath.
 */
#include "VexillaLib/paths/stroke/JoinStroke.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace Qv::Path {

namespace {

constexpr const char *kSource = "path-join-stroke";
// Cuts closer to a contour's start than this land at the far end of its part of the merged outline.
constexpr double kCutFloor = 0.001;
// Keeps a rewritten distance below the next whole number: a fraction of 1 on subpath 0 would read
// as the start of subpath 1.
constexpr float kLastFraction = 0.9999f;

float clamped_fraction(double f)
{
    auto v = static_cast<float>(f);
    // Written as a negation so that NaN also becomes 0.
    if (!(v >= 0))
        return 0;
    return std::min(v, kLastFraction);
}

} // namespace

// The keyframes are viewed, not copied, so their array must stay unchanged until endpath has run.
JoinStroke::JoinStroke(Consumer *output, uint32_t flags, LineCap line_cap, std::span<const Keyframe> keyframes)
    : _output(output), _flags(flags), _line_cap(line_cap), _keyframes(keyframes)
{
    std::optional<std::pair<uint64_t, uint64_t>> last;
    for (const Keyframe &k : keyframes) {
        uint64_t s0 = subpath_of(k.distance0), s1 = subpath_of(k.distance1);
        if (s0 == s1)
            continue;
        std::pair pair{std::min(s0, s1), std::max(s0, s1)};
        if (last == pair)
            continue;
        // Only direct neighbours can be joined, because closepath holds back just one contour.
        // Distances 0.5 and 1.25 give the pair (0, 1); 0.5 and 2.25 give none.
        if (pair.second != pair.first + 1)
            continue;
        // A contour belongs to at most one pair, and the earlier keyframe wins: after (0, 1), a
        // tie between 1 and 2 is ignored.
        bool taken = std::any_of(_joins.begin(), _joins.end(), [&](const auto &j) {
            return j.first == pair.first || j.second == pair.first || j.first == pair.second
                || j.second == pair.second;
        });
        if (!taken)
            _joins.push_back(pair);
        last = pair;
    }
    // Contours arrive in index order, so sorted pairs let a single join index follow them.
    std::sort(_joins.begin(), _joins.end());
}

void JoinStroke::moveto(Point p)
{
    if (!_subpath.empty())
        closepath();
    _subpath.reset(p);
}

void JoinStroke::lineto(Point p) { _subpath.add_lineto(p); }
void JoinStroke::quadto(Point c, Point p) { _subpath.add_quadto(c, p); }
void JoinStroke::cubeto(Point c1, Point c2, Point p) { _subpath.add_cubeto(c1, c2, p); }
void JoinStroke::endpath() { closepath(); }

void JoinStroke::closepath()
{
    if (!_subpath.empty() && !same_point(_subpath.end_point(), _subpath.start()))
        _subpath.add_lineto(_subpath.start());

    bool pending_join = _join_index < _joins.size();
    if (pending_join && _joins[_join_index].first == _subpath_index) {
        // The lower contour of a pair waits for the upper one.
        swap(_subpath, _held);
        // The swap brings back the previously held contour, which must have been cleared by its
        // merge. The keyframe cursor stays put, so ties to this contour are read with the upper
        // one.
        QV_PATH_CHECK(_subpath.empty(), "closepath", kSource);
        ++_subpath_index;
        return;
    }

    size_t begin = _keyframe_index, end = begin;
    bool invert = false;
    while (end < _keyframes.size()) {
        const Keyframe &k = _keyframes[end];
        uint64_t i0 = subpath_of(k.distance0), i1 = subpath_of(k.distance1);
        if (std::min(i0, i1) > _subpath_index)
            break;
        // A keyframe lying wholly on earlier contours is out of order, or sits entirely on the
        // held contour of a pair.
        QV_PATH_CHECK(std::max(i0, i1) >= _subpath_index, "closepath", kSource);
        invert = invert || (k.flags & kInvertJoinedFlag);
        ++end;
    }
    std::span<const Keyframe> run = _keyframes.subspan(begin, end - begin);
    _keyframe_index = end;

    if (pending_join && _joins[_join_index].second == _subpath_index) {
        merge(run, invert);
        _held.reset({0, 0});
        _subpath.reset({0, 0});
        ++_subpath_index;
        ++_output_index;
        ++_join_index;
        return;
    }

    if (_output)
        _subpath.replay(*_output, true);
    for (Keyframe k : run) {
        // The indices differ once a merge has happened: after 0 and 1 become output 0, a distance
        // of 2.25 is rewritten as 1.25.
        if (_output_index != _subpath_index) {
            auto index = static_cast<float>(_output_index);
            k.distance0 = index + fraction_of(k.distance0);
            k.distance1 = index + fraction_of(k.distance1);
        }
        _new_keyframes.push_back(k);
    }
    _subpath.reset({0, 0});
    ++_subpath_index;
    ++_output_index;
}

void JoinStroke::merge(std::span<const Keyframe> run, bool invert)
{
    uint64_t upper = _subpath_index;
    // Fractions of a keyframe's ends on the held (lower) and the current (upper) contour.
    auto sides = [upper](const Keyframe &k) {
        uint64_t i0 = subpath_of(k.distance0), i1 = subpath_of(k.distance1);
        if (i0 == i1)
            return std::pair{fraction_of(k.distance0), fraction_of(k.distance1)};
        return i0 == upper ? std::pair{fraction_of(k.distance1), fraction_of(k.distance0)}
                           : std::pair{fraction_of(k.distance0), fraction_of(k.distance1)};
    };

    // The stroke starts at the keyframe with the smallest progress.
    float min_progress = std::numeric_limits<float>::infinity();
    float a = 0, b = 0;
    for (const Keyframe &k : run) {
        // The strict comparison lets the first of several equal keyframes set the cuts.
        if (k.progress < min_progress) {
            min_progress = k.progress;
            std::tie(b, a) = sides(k);
        }
    }
    double cu = std::max(static_cast<double>(a) * _subpath.length(), kCutFloor);
    double ch = std::max(static_cast<double>(b) * _held.length(), kCutFloor);

    Subpath merged(static_cast<int32_t>(_line_cap));
    Subpath::DistanceMap held_map, upper_map;
    // Each contour is rotated to begin at its cut, the held one first. With a held length of 10
    // and a cut at 3, the point at 5 lands at 2 and the point at 1 lands at 8.
    merged.append_range(_held, ch, _held.length(), &held_map);
    double front_held = held_map.front();
    merged.append_range(_held, 0, ch, &held_map);
    merged.append_range(_subpath, cu, _subpath.length(), &upper_map);
    double front_upper = upper_map.front();
    merged.append_range(_subpath, 0, cu, &upper_map);
    merged.close();

    if (_output)
        merged.replay(*_output, true);

    double merged_length = merged.length();
    auto index = static_cast<float>(_output_index);
    for (const Keyframe &k : run) {
        auto [h, c] = sides(k);
        // The cut point occurs at both ends of its contour's part, so a keyframe exactly on it
        // needs a choice. Without invert, the starting keyframe takes the front of the held part
        // and the mapped position on the upper one, and other keyframes on the cuts do the
        // opposite. Invert swaps the two choices.
        double held_at = (h == b && invert == (k.progress != min_progress))
                             ? front_held
                             : held_map(static_cast<double>(h) * _held.length()).second;
        double upper_at = (c == a && invert == (k.progress == min_progress))
                              ? front_upper
                              : upper_map(static_cast<double>(c) * _subpath.length()).second;
        double d0 = held_at / merged_length, d1 = upper_at / merged_length;
        // An outline of zero length makes these divisions non-finite; such a keyframe is dropped,
        // so fewer can come out than went in.
        if (!std::isfinite(d0) || !std::isfinite(d1))
            continue;
        Keyframe rewritten = k;
        // Both ends now name the same output contour, held side first, whichever way round they
        // were given.
        rewritten.distance0 = index + clamped_fraction(d0);
        rewritten.distance1 = index + clamped_fraction(d1);
        _new_keyframes.push_back(rewritten);
    }
}

} // namespace Qv::Path
