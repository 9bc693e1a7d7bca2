/*
 * Mixes the clip-stroke keyframes of three weight masters onto an interpolated outline, and mixes
 * single points by the same rule. The factory rejects incompatible stores and measures each master
 * once; extraction then turns each keyframe end into an element position on its own master, looks
 * up the three positions on the target path and blends their arc lengths there. A mix is the
 * regular value plus scaled offsets towards the light and bold ones, so scalars of 0 give the
 * regular master.
 */
#include "VexillaLib/symbols/KeyframeMutator.h"

#include "platform/support/Fatal.h"

#include <array>
#include <cmath>

namespace VexillaLib {

using KeyframeMutator = SimpleSymbol::GlyphMutator::KeyframeMutator;
using Store = Path::ClipStrokeKeyframeStore;

namespace {

constexpr double halfCapHeightRatio = 0.352294921875;

double lengthOrZero(const std::vector<double> &lengths, std::int64_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < lengths.size() ? lengths[static_cast<std::size_t>(index)] : 0;
}

// One end of an interpolated keyframe: the subpath fraction on the target
// path, or none when an element position does not exist there.
std::optional<float> mixedFraction(const Path::LengthData &target, const Path::ElementDistance &origin,
                                   const Path::ElementDistance &light, const Path::ElementDistance &bold,
                                   std::int64_t subpath, double lightScalar, double boldScalar)
{
    const std::optional<double> o = target.length(origin.index, origin.fraction);
    const std::optional<double> l = target.length(light.index, light.fraction);
    const std::optional<double> b = target.length(bold.index, bold.fraction);
    if (!o || !l || !b)
        return std::nullopt;
    // The lookup by origin.index relies on the check above having ruled out an element the target
    // lacks.
    const double X = lengthOrZero(target.subpathLengths,
                                  target.elementToSubpathIndex[static_cast<std::size_t>(origin.index)]);
    // The shorter way around the closed subpath.
    const auto wrapped = [X](double d) {
        // With X = 100, an offset of 90 becomes -10 and one of -90 becomes 10; exactly 50 stays as
        // it is.
        if (std::fabs(d) > X - std::fabs(d))
            return d > 0 ? d - X : d + X;
        return d;
    };
    // For example, o = 95 and l = 5 on a length of 100 give an offset of 10, so a light scalar of
    // 1 lands on 105, which wraps to 5. Only one turn is added or removed.
    double p = (*o + lightScalar * wrapped(*l - *o)) + boldScalar * wrapped(*b - *o);
    if (p < 0)
        p += X;
    else if (p >= X)
        p -= X;
    const double length = lengthOrZero(target.subpathLengths, subpath);
    float fraction = length == 0 ? 0.0f : static_cast<float>(p / length);
    // Also catches NaN and a quotient that rounds up to 1; both become the subpath's start.
    if (!(fraction >= 0 && fraction < 1))
        fraction = 0;
    return fraction;
}

} // namespace

std::optional<KeyframeMutator> KeyframeMutator::make(const Path &origin, const Path &light, const Path &bold)
{
    const std::array<Store, 3> stores{origin.clipStrokeKeyframes(), light.clipStrokeKeyframes(),
                                      bold.clipStrokeKeyframes()};
    if (!Store::areCompatible(stores))
        return std::nullopt;
    KeyframeMutator m;
    m.originData_ = Path::LengthData(origin.path());
    m.lightData_ = Path::LengthData(light.path());
    m.boldData_ = Path::LengthData(bold.path());
    m.originKeyframes_ = stores[0];
    m.lightKeyframes_ = stores[1];
    m.boldKeyframes_ = stores[2];
    return m;
}

Store KeyframeMutator::extractKeyframes(GkPathRef path, ScalarPair scalars) const
{
    const Path::LengthData target(path);
    const float lightF = static_cast<float>(scalars.light);
    const float boldF = static_cast<float>(scalars.bold);

    std::vector<Store::Set> sets;
    sets.reserve(originKeyframes_.count());
    for (std::size_t s = 0; s < originKeyframes_.count(); ++s) {
        const Store::Set &originSet = originKeyframes_[s];
        const Store::Set &lightSet = lightKeyframes_[s];
        const Store::Set &boldSet = boldKeyframes_[s];
        // Compatible stores have equal set sizes; anything else cannot be mixed.
        if (lightSet.size() != originSet.size() || boldSet.size() != originSet.size())
            return Store();
        Store::Set out;
        out.reserve(originSet.size());
        for (std::size_t i = 0; i < originSet.size(); ++i) {
            const Path::RawClipStrokeKeyframe &k = originSet[i];
            const Path::RawClipStrokeKeyframe &lk = lightSet[i];
            const Path::RawClipStrokeKeyframe &bk = boldSet[i];
            // The regular master decides the subpaths and flags of the mixed keyframe; the other
            // two only shift its positions and progress.
            const std::int64_t s0 = k.distance0.subpathIndex();
            const std::int64_t s1 = k.distance1.subpathIndex();
            if (s0 == Path::KeyframeDistance::noSubpathIndex || s1 == Path::KeyframeDistance::noSubpathIndex)
                return Store();
            // Raw distances are fractions of each master's own subpath length, so equal values may
            // fall on different elements. Element positions carry over to the target because the
            // structure is shared.
            const auto ek = originData_.convertToElementKeyframe(k);
            const auto el = lightData_.convertToElementKeyframe(lk);
            const auto eb = boldData_.convertToElementKeyframe(bk);
            if (!ek || !el || !eb)
                return Store();
            const std::optional<float> f0 =
                mixedFraction(target, ek->first, el->first, eb->first, s0, scalars.light, scalars.bold);
            const std::optional<float> f1 =
                mixedFraction(target, ek->second, el->second, eb->second, s1, scalars.light, scalars.bold);
            if (!f0 || !f1)
                return Store();

            Path::RawClipStrokeKeyframe mixed;
            mixed.flags = k.flags;
            // With progress 0.5 on the regular master and 0.9 on the bold one, a bold scalar of
            // 0.5 and a light one of 0 give 0.7.
            mixed.progress = (bk.progress - k.progress) * boldF + ((lk.progress - k.progress) * lightF + k.progress);
            mixed.distance0 = Path::KeyframeDistance(s0, *f0);
            mixed.distance1 = Path::KeyframeDistance(s1, *f1);
            out.push_back(mixed);
        }
        sets.push_back(std::move(out));
    }
    return Store::unnormalized(std::move(sets));
}

Gk::Point interpolate(Gk::Point ultralight, Gk::Point regular, Gk::Point black, const Symbol::Configuration &config,
                      double pointSize)
{
    const SimpleSymbol::ScalarPair s = SimpleSymbol::scalars(config);
    const Gk::Point q{(regular.x + s.light * (ultralight.x - regular.x)) + s.bold * (black.x - regular.x),
                      (regular.y + s.light * (ultralight.y - regular.y)) + s.bold * (black.y - regular.y)};
    switch (config.scale) {
    case Symbol::Scale::mini: TESSARY_FATAL("Mini scale not supported");
    case Symbol::Scale::small: return q;
    case Symbol::Scale::medium:
    case Symbol::Scale::large: {
        const double k = config.scale == Symbol::Scale::medium ? 1.276 : 1.647;
        // Scaling leaves the height halfCapHeightRatio * pointSize in place, so glyphs grow up and
        // down around it. At point size 100 and medium scale, y = 35.23 stays put while y = 0
        // moves to about -9.72; x grows from 0, so 50 becomes 63.8.
        return {k * q.x, k * q.y + (halfCapHeightRatio - k * halfCapHeightRatio) * pointSize};
    }
    }
    return q;
}

} // namespace VexillaLib
