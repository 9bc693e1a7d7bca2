/*
 * Holds keyframes in numbered sets, edits, filters and splits them, and converts them to attribute
 * text and back. The constructors that take sets, replaceSet, the single-set append and insert run
 * normalizedSet, which settles how subpaths are tied; the filters, subpathStores and the text
 * reader write the backing list without it. Filtering and splitting keep the number of sets, so a
 * set index means the same in the result as in the source. The text writer and reader share one
 * token layout and have to change together.
 */
#include "VexillaLib/paths/ClipStrokeKeyframeStore.h"

#include "platform/support/Fatal.h"
#include "platform/support/Numbers.h"
#include "platform/support/Text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace VexillaLib::PathTypes {

namespace {

// Saturates at the largest int64_t, since signed overflow is undefined in C++. That is the right
// end only for upward shifts; append calls this only with a positive offset.
int64_t offsetIndex(int64_t index, int64_t offset)
{
    int64_t result;
    if (__builtin_add_overflow(index, offset, &result))
        return std::numeric_limits<int64_t>::max();
    return result;
}

KeyframeDistance withSubpathIndex(KeyframeDistance d, int64_t index)
{
    d.setSubpathIndex(index);
    return d;
}

// Progress and distances in the attribute text. Only exact integers take the
// integer form: snapping 1.9999999 to "2" would move the end to subpath 2.
std::string keyframeNumber(float value)
{
    char buffer[64];
    if (value == 0)
        return "0";
    // The 2^63 bound keeps the cast to int64_t defined. Whole values come out in plain digits,
    // 1e10 as 10000000000, while 0.25 falls through to the shortest round-trip decimal.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 0x1p63f) {
        auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
        return std::string(buffer, r.ptr);
    }
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// An unsigned 32-bit decimal with an optional sign; a minus only before zero.
std::optional<uint32_t> parseFlags(std::string_view token)
{
    bool negative = false;
    // std::from_chars takes no plus sign, and no minus for an unsigned type, so one sign is
    // removed by hand. The digit test below then refuses "+-5".
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    if (token.empty() || token.front() < '0' || token.front() > '9')
        return std::nullopt;
    uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || ptr != token.data() + token.size())
        return std::nullopt;
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

std::optional<RawClipStrokeKeyframe> parseKeyframe(const std::vector<std::string_view> &tokens, size_t at)
{
    auto flags = parseFlags(tokens[at]);
    auto progress = Platform::parseFloat(tokens[at + 1]);
    auto d0 = Platform::parseFloat(tokens[at + 2]);
    auto d1 = Platform::parseFloat(tokens[at + 3]);
    if (!flags || !progress || !d0 || !d1)
        return std::nullopt;
    RawClipStrokeKeyframe k{RawClipStrokeKeyframeFlags::make(*flags), *progress, KeyframeDistance(*d0),
                            KeyframeDistance(*d1)};
    // Values the engine cannot work with are refused here rather than later.
    if (!k.isWellFormed())
        return std::nullopt;
    return k;
}

// The caller must pass an end within the token count and a range length divisible by 4, because
// parseKeyframe indexes four tokens without a bounds check. An empty range gives an empty set; one
// bad keyframe fails the whole set.
std::optional<ClipStrokeKeyframeStore::Set> parseSet(const std::vector<std::string_view> &tokens, size_t start,
                                                     size_t end)
{
    ClipStrokeKeyframeStore::Set set;
    set.reserve((end - start) / 4);
    for (size_t at = start; at < end; at += 4) {
        auto k = parseKeyframe(tokens, at);
        if (!k)
            return std::nullopt;
        set.push_back(*k);
    }
    return set;
}

} // namespace

ClipStrokeKeyframeStore::ClipStrokeKeyframeStore(std::initializer_list<Set> sets)
    : backing_(normalizedSets(std::vector<Set>(sets)))
{
}

ClipStrokeKeyframeStore::ClipStrokeKeyframeStore(std::vector<Set> sets) : backing_(normalizedSets(sets)) {}

// Fills a default-built store to bypass the normalising constructors. Conflicting ties then stay
// in a set until replaceSet or insert rewrites it.
ClipStrokeKeyframeStore ClipStrokeKeyframeStore::unnormalized(std::vector<Set> sets)
{
    ClipStrokeKeyframeStore store;
    store.backing_ = std::move(sets);
    return store;
}

std::vector<size_t> ClipStrokeKeyframeStore::counts() const
{
    std::vector<size_t> result;
    result.reserve(backing_.size());
    for (const Set &set : backing_)
        result.push_back(set.size());
    return result;
}

ClipStrokeKeyframeStore::Set ClipStrokeKeyframeStore::flattenedKeyframes() const
{
    Set result;
    for (const Set &set : backing_)
        result.insert(result.end(), set.begin(), set.end());
    return result;
}

bool ClipStrokeKeyframeStore::isEmpty() const
{
    for (const Set &set : backing_)
        if (!set.empty())
            return false;
    return true;
}

const ClipStrokeKeyframeStore::Set &ClipStrokeKeyframeStore::operator[](size_t index) const
{
    static const Set empty;
    // The reference may point into backing_, so do not hold it across a call that changes the
    // store.
    return index < backing_.size() ? backing_[index] : empty;
}

void ClipStrokeKeyframeStore::replaceSet(size_t index, const Set &set)
{
    TESSARY_REQUIRE(index < backing_.size(), "Keyframe set index out of range");
    backing_[index] = normalizedSet(set);
}

void ClipStrokeKeyframeStore::append(const Set &set) { backing_.push_back(normalizedSet(set)); }

// Merges by position: with two sets here and three in other, sets 0 and 1 grow and the third
// becomes set 2. Joined sets are not normalised again, so their ties hold only if the incoming
// subpaths do not clash with those already present.
void ClipStrokeKeyframeStore::append(const ClipStrokeKeyframeStore &other, int64_t subpathOffset)
{
    // other may be this store.
    const std::vector<Set> incoming = other.backing_;
    for (size_t i = 0; i < incoming.size(); ++i) {
        Set moved = incoming[i];
        if (subpathOffset > 0) {
            for (RawClipStrokeKeyframe &k : moved) {
                k.distance0 = withSubpathIndex(k.distance0, offsetIndex(k.distance0.subpathIndex(), subpathOffset));
                k.distance1 = withSubpathIndex(k.distance1, offsetIndex(k.distance1.subpathIndex(), subpathOffset));
            }
        }
        if (i < backing_.size())
            backing_[i].insert(backing_[i].end(), moved.begin(), moved.end());
        else
            backing_.push_back(std::move(moved));
    }
}

void ClipStrokeKeyframeStore::insert(const RawClipStrokeKeyframe &keyframe, int64_t into)
{
    if (into < 0)
        return;
    size_t index = static_cast<size_t>(into);
    if (index >= backing_.size())
        backing_.resize(index + 1);
    // The new keyframe goes last because earlier ones decide the ties; if it conflicts with a
    // normalised set, it is the one dropped, without notice.
    backing_[index].push_back(keyframe);
    backing_[index] = normalizedSet(backing_[index]);
}

// The first match decides, and only the starting side of stored keyframes is compared. A set
// without a match, such as an empty one, accepts the proposal.
bool ClipStrokeKeyframeStore::validate(const RawClipStrokeKeyframe &proposedKeyframe, size_t keyframeSetIndex) const
{
    if (keyframeSetIndex >= backing_.size())
        return false;
    int64_t a = proposedKeyframe.distance0.subpathIndex();
    int64_t b = proposedKeyframe.distance1.subpathIndex();
    for (const RawClipStrokeKeyframe &k : backing_[keyframeSetIndex]) {
        int64_t s = k.distance0.subpathIndex();
        if (s == a || s == b)
            return k.isCompound() == proposedKeyframe.isCompound();
    }
    return true;
}

ClipStrokeKeyframeStore ClipStrokeKeyframeStore::keyframes(int64_t lowerSubpath, int64_t upperSubpath) const
{
    // Half-open, so equal bounds select nothing. The range from 0 to 1 still keeps a keyframe
    // between subpaths 0 and 1, because one end inside is enough.
    auto inRange = [&](int64_t i) { return i >= lowerSubpath && i < upperSubpath; };
    ClipStrokeKeyframeStore result;
    result.backing_.reserve(backing_.size());
    for (const Set &set : backing_) {
        Set kept;
        for (const RawClipStrokeKeyframe &k : set)
            if (inRange(k.distance0.subpathIndex()) || inRange(k.distance1.subpathIndex()))
                kept.push_back(k);
        result.backing_.push_back(std::move(kept));
    }
    return result;
}

ClipStrokeKeyframeStore ClipStrokeKeyframeStore::wellFormed() const
{
    ClipStrokeKeyframeStore result;
    result.backing_.reserve(backing_.size());
    for (const Set &set : backing_) {
        Set kept;
        for (const RawClipStrokeKeyframe &k : set)
            if (k.isWellFormed())
                kept.push_back(k);
        result.backing_.push_back(std::move(kept));
    }
    return result;
}

std::map<int64_t, ClipStrokeKeyframeStore> ClipStrokeKeyframeStore::subpathStores() const
{
    std::map<int64_t, ClipStrokeKeyframeStore> result;
    for (size_t i = 0; i < backing_.size(); ++i) {
        for (const RawClipStrokeKeyframe &k : backing_[i]) {
            int64_t a = k.distance0.subpathIndex();
            int64_t b = k.distance1.subpathIndex();
            int64_t lower = std::min(a, b);
            // Files each keyframe under its lower subpath alone. One from subpath 5 to 3 goes to
            // entry 3, its first distance re-based to 1 and its second to 0; entry 5 appears only
            // if some keyframe has 5 as its lower subpath.
            auto [entry, created] = result.try_emplace(lower);
            // A new entry gets the full number of sets at once, which keeps backing_[i] below in
            // range and preserves set numbers.
            if (created)
                entry->second.backing_.resize(backing_.size());
            RawClipStrokeKeyframe rebased = k;
            rebased.distance0 = withSubpathIndex(k.distance0, a == lower ? 0 : 1);
            rebased.distance1 = withSubpathIndex(k.distance1, b == lower ? 0 : 1);
            entry->second.backing_[i].push_back(rebased);
        }
    }
    return result;
}

bool ClipStrokeKeyframeStore::areCompatible(std::span<const ClipStrokeKeyframeStore> stores)
{
    if (stores.empty())
        return false;
    const ClipStrokeKeyframeStore &first = stores.front();
    const std::vector<size_t> firstCounts = first.counts();
    const Set firstKeyframes = first.flattenedKeyframes();
    for (size_t s = 1; s < stores.size(); ++s) {
        // Equal counts also mean equal flattened lengths, so the loop below can index
        // firstKeyframes with i. Sizes {1, 2} and {2, 1} are told apart here.
        if (stores[s].counts() != firstCounts)
            return false;
        const Set keyframes = stores[s].flattenedKeyframes();
        for (size_t i = 0; i < keyframes.size(); ++i) {
            const RawClipStrokeKeyframe &a = firstKeyframes[i], &b = keyframes[i];
            if (a.flags.rawValue != b.flags.rawValue || a.distance0.subpathIndex() != b.distance0.subpathIndex()
                || a.distance1.subpathIndex() != b.distance1.subpathIndex())
                return false;
        }
    }
    return true;
}

// Walks the set once; the first keyframe to mention a subpath fixes its partner. Given (0,1),
// (1,2), (2,2), the first ties 0 and 1 together and is kept. The second finds 1 tied to 0 and is
// dropped, yet still records 2 as tied to 1, so the third is dropped too. The result therefore
// depends on input order, and normalising it again changes nothing.
ClipStrokeKeyframeStore::Set ClipStrokeKeyframeStore::normalizedSet(const Set &set)
{
    std::unordered_map<int64_t, int64_t> link;
    Set kept;
    kept.reserve(set.size());
    for (const RawClipStrokeKeyframe &k : set) {
        int64_t a = k.distance0.subpathIndex();
        int64_t b = k.distance1.subpathIndex();
        auto la = link.find(a);
        auto lb = link.find(b);
        int64_t partnerA = la != link.end() ? la->second : b;
        int64_t partnerB = lb != link.end() ? lb->second : a;
        link.try_emplace(a, partnerA);
        link.try_emplace(b, partnerB);
        if (partnerA == b && partnerB == a)
            kept.push_back(k);
    }
    return kept;
}

std::vector<ClipStrokeKeyframeStore::Set> ClipStrokeKeyframeStore::normalizedSets(const std::vector<Set> &sets)
{
    std::vector<Set> result;
    result.reserve(sets.size());
    for (const Set &set : sets)
        result.push_back(normalizedSet(set));
    return result;
}

// One set is written as "0" and its keyframes; several as "1", the set count n, n start positions,
// then the keyframes. Starts count tokens from the beginning of the text: sets of one and two
// keyframes give n = 2, starts 4 and 8, and 16 tokens in total.
std::optional<std::string> ClipStrokeKeyframeStore::attributeString() const
{
    if (isEmpty())
        return std::nullopt;
    std::vector<std::string> tokens;
    auto addKeyframes = [&tokens](const Set &set) {
        for (const RawClipStrokeKeyframe &k : set) {
            tokens.push_back(std::to_string(k.flags.rawValue));
            tokens.push_back(keyframeNumber(k.progress));
            tokens.push_back(keyframeNumber(k.distance0.rawValue));
            tokens.push_back(keyframeNumber(k.distance1.rawValue));
        }
    };
    if (backing_.size() == 1) {
        tokens.push_back("0");
        addKeyframes(backing_.front());
    } else {
        const size_t n = backing_.size();
        tokens.push_back("1");
        tokens.push_back(std::to_string(n));
        size_t start = n + 2;
        for (const Set &set : backing_) {
            tokens.push_back(std::to_string(start));
            start += 4 * set.size();
        }
        for (const Set &set : backing_)
            addKeyframes(set);
    }
    std::string text;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += tokens[i];
    }
    return text;
}

std::optional<ClipStrokeKeyframeStore> ClipStrokeKeyframeStore::fromAttributeString(std::string_view text)
{
    const std::vector<std::string_view> tokens = Platform::splitAtSpaces(text);
    const size_t K = tokens.size();
    if (K == 0)
        return std::nullopt;
    auto form = parseFlags(tokens[0]);
    if (!form || *form > 1)
        return std::nullopt;

    if (*form == 0) {
        // One form token plus four per keyframe: 5 or 9 tokens pass, 7 fails, and a lone "0" is
        // refused.
        if (K <= 4 || K % 4 != 1)
            return std::nullopt;
        auto set = parseSet(tokens, 1, K);
        if (!set)
            return std::nullopt;
        return unnormalized({std::move(*set)});
    }

    // Has to come before K - 2 below, which is unsigned and would wrap for a single token.
    if (K < 3)
        return std::nullopt;
    auto n = Platform::parseInteger(tokens[1]);
    // n is compared with the token count before anything is added to it, so a
    // count near the top of the range cannot wrap.
    if (!n || *n <= 0 || static_cast<unsigned long long>(*n) > K - 2 || (K - static_cast<size_t>(*n) - 2) % 4 != 0)
        return std::nullopt;
    const size_t count = static_cast<size_t>(*n);
    std::vector<Set> sets;
    sets.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        auto s = Platform::parseInteger(tokens[k + 2]);
        // A set ends where the next one starts, and the last ends at K. Starts 4 and 8 with K = 16
        // give [4, 8) and [8, 16).
        std::optional<long long> e = k + 1 < count ? Platform::parseInteger(tokens[k + 3])
                                                   : std::optional<long long>(static_cast<long long>(K));
        // Establishes the range that parseSet relies on. Equal bounds pass and give an empty set.
        if (!s || !e || *s < 0 || *s > *e || *e > static_cast<long long>(K) || (*e - *s) % 4 != 0)
            return std::nullopt;
        auto set = parseSet(tokens, static_cast<size_t>(*s), static_cast<size_t>(*e));
        if (!set)
            return std::nullopt;
        sets.push_back(std::move(*set));
    }
    return unnormalized(std::move(sets));
}

} // namespace VexillaLib::PathTypes
