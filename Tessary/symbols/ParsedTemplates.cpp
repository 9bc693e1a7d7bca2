/*
 * Holds finished parses in one process-wide queue under a single mutex, each beside a hash and a
 * full copy of its source bytes. New parses join at the back and the oldest leave at the front,
 * while taking one removes it from wherever it stands.
 */
#include "Tessary/symbols/ParsedTemplates.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace Tessary::ParsedTemplates {

namespace {

// An import of many files keeps one parse a file until the window shows them.
constexpr std::size_t keptParses = 256;

struct Kept {
    std::size_t hash;
    std::string data;
    std::shared_ptr<TessaryShared::SVGSymbol> parsed;
};

struct Store {
    std::mutex mutex;
    std::deque<Kept> kept;
};

Store &store()
{
    static Store shared;
    return shared;
}

} // namespace

void keep(std::string_view data, std::shared_ptr<TessaryShared::SVGSymbol> parsed)
{
    // Null is never stored, so a null from take() can only mean that no entry matched.
    if (!parsed)
        return;
    Store &kept = store();
    // Hashing and copying come before the lock, so other threads wait only for the change to the
    // queue.
    Kept entry{std::hash<std::string_view>{}(data), std::string(data), std::move(parsed)};
    std::lock_guard lock(kept.mutex);
    kept.kept.push_back(std::move(entry));
    while (kept.kept.size() > keptParses)
        kept.kept.pop_front();
}

bool holds(std::string_view data)
{
    Store &kept = store();
    const std::size_t hash = std::hash<std::string_view>{}(data);
    std::lock_guard lock(kept.mutex);
    return std::any_of(kept.kept.begin(), kept.kept.end(),
                       [&](const Kept &entry) { return entry.hash == hash && entry.parsed && entry.data == data; });
}

// Data kept twice has two entries, and the older goes first. Another thread may take an entry
// between holds() and this call, so null must be expected even after holds() said true.
std::shared_ptr<TessaryShared::SVGSymbol> take(std::string_view data)
{
    Store &kept = store();
    const std::size_t hash = std::hash<std::string_view>{}(data);
    std::lock_guard lock(kept.mutex);
    // The hash rules out differing data cheaply; the byte comparison decides, so a hash collision
    // cannot hand over another template's parse.
    for (auto entry = kept.kept.begin(); entry != kept.kept.end(); ++entry)
        if (entry->hash == hash && entry->data == data) {
            std::shared_ptr<TessaryShared::SVGSymbol> parsed = std::move(entry->parsed);
            kept.kept.erase(entry);
            return parsed;
        }
    return nullptr;
}

} // namespace Tessary::ParsedTemplates
