/*
 * Holds a catalogue's rows, finds them by name or scalar, and builds its derived parts the first
 * time each is asked for. A part comes from partSource when that yields one, and is otherwise made
 * from the side files and rows, with its warnings kept beside it. Lookups by name or scalar rest
 * on two sorted lists of row numbers, so indexRows must run before them. CustomIndex is separate:
 * it keeps a changing list of custom symbols, with a map from UUID to place and search texts that
 * are made late and then updated along with the list.
 */
#include "TessaryShared/catalogue/CatalogueData.h"

#include "TessaryShared/catalogue/CatalogueFiles.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace TessaryShared::CatalogueData {

namespace {
// Older names are followed at most this far, so a loop in the data ends.
constexpr int longestAliasChain = 64;
} // namespace

// The slots hold plain pointers that this table owns. A row that was never asked for is still null
// there, and deleting null does nothing.
RowTable::~RowTable()
{
    if (kept_) {
        for (std::size_t r = 0; r < kept_->names.size(); ++r)
            delete kept_->made[r].load(std::memory_order_acquire);
    }
}

// Rows the table owns are returned directly. A kept row is decoded at its first use and stored in
// its slot, so later calls give the same address for as long as the table keeps it. The row number
// is not checked here and must be below the row count.
const Row &RowTable::operator[](std::size_t row) const
{
    if (!kept_)
        return owned_[row];
    std::atomic<const Row *> &slot = kept_->made[row];
    if (const Row *made = slot.load(std::memory_order_acquire))
        return *made;
    // The decoder is given everything from the row's start to the end of all bytes, not just this
    // row, so it has to find the row's end itself.
    auto *made = new Row(kept_->decoder(kept_->bytes.substr(kept_->starts[row]), kept_->names.size()));
    const Row *expected = nullptr;
    // Two threads may decode the same row at once. The first to store wins, and the other deletes
    // its copy and returns the winner's, which a failed exchange leaves in `expected`. The weak
    // form could fail with `expected` still null, and the return below would then dereference it.
    if (!slot.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
        delete made;
        return *expected;
    }
    return *made;
}

// Switches the table from owned rows to rows decoded on demand. `bytes` and `names` are only
// views, so `keeper` must hold the memory they point into for as long as the table lives. `starts`
// needs one offset into `bytes` for each name.
void RowTable::keep(std::shared_ptr<const void> keeper, std::string_view bytes, std::vector<std::uint32_t> starts,
                    std::vector<std::string_view> names, std::vector<char32_t> scalars, Decoder decoder)
{
    owned_.clear();
    auto kept = std::make_unique<Kept>();
    kept->keeper = std::move(keeper);
    kept->bytes = bytes;
    kept->starts = std::move(starts);
    kept->names = std::move(names);
    kept->scalars = std::move(scalars);
    kept->decoder = decoder;
    // The new slots are value-initialised to null, which operator[] reads as "not decoded yet".
    kept->made = std::make_unique<std::atomic<const Row *>[]>(kept->names.size());
    kept_ = std::move(kept);
}

// Beyond the limit lines are only counted, so very faulty data cannot make the list grow without
// end.
void Warnings::add(std::string line)
{
    if (lines.size() < limit)
        lines.push_back(std::move(line));
    else
        ++dropped;
}

// Reads the file at the first call and answers from memory afterwards. The flag is set before the
// read, so a failure is remembered and not tried again. There is no lock, so the first call must
// not run on two threads at once.
const std::optional<std::string> &SideFile::bytes()
{
    if (!read_) {
        read_ = true;
        if (path) {
            bytes_ = CatalogueFiles::read(*path);
            std::error_code error;
            // No bytes can mean an absent file or a failed read; only a file that exists counts as
            // unreadable. The error_code form keeps a failing check from throwing.
            unreadable_ = !bytes_ && std::filesystem::exists(*path, error);
        }
    }
    return bytes_;
}

void SideFiles::readAll()
{
    for (SideFile *file : {&categories, &symbolCategories, &availability, &searchTerms, &keywords})
        file->bytes();
}

// Sorts row numbers, not rows. Names b, a, a in rows 0, 1, 2 give the order 1, 2, 0. The sort is
// stable, so among equal keys the lowest row comes first and is the one a lookup finds. Run it
// again whenever rows change.
void Catalogue::indexRows()
{
    byName_.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        byName_[i] = static_cast<std::int32_t>(i);
    byScalar_ = byName_;
    std::stable_sort(byName_.begin(), byName_.end(), [this](std::int32_t a, std::int32_t b) {
        return rows.name(static_cast<std::size_t>(a)) < rows.name(static_cast<std::size_t>(b));
    });
    std::stable_sort(byScalar_.begin(), byScalar_.end(), [this](std::int32_t a, std::int32_t b) {
        return rows.scalar(static_cast<std::size_t>(a)) < rows.scalar(static_cast<std::size_t>(b));
    });
}

// Takes ready-made orders only if they equal what the sort above would give, at the cost of one
// pass. With the names b, a, a, the order 1, 2, 0 is accepted and 2, 1, 0 is refused. On false the
// present orders stay as they were.
bool Catalogue::indexRows(std::vector<std::int32_t> byName, std::vector<std::int32_t> byScalar)
{
    const std::size_t n = rows.size();
    if (byName.size() != n || byScalar.size() != n)
        return false;
    std::vector<bool> seenName(n), seenScalar(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t a = byName[i], b = byScalar[i];
        // The range tests come first because the `seen` lists are indexed with these numbers. With
        // n entries, all in range and none repeated, each row occurs exactly once.
        if (a < 0 || b < 0 || std::size_t(a) >= n || std::size_t(b) >= n || seenName[std::size_t(a)]
            || seenScalar[std::size_t(b)])
            return false;
        seenName[std::size_t(a)] = seenScalar[std::size_t(b)] = true;
        if (i > 0) {
            // Sorted, and stable: equal keys keep the rows' order.
            const std::string_view pa = rows.name(std::size_t(byName[i - 1])), ra = rows.name(std::size_t(a));
            const char32_t pb = rows.scalar(std::size_t(byScalar[i - 1])), rb = rows.scalar(std::size_t(b));
            if (ra < pa || (ra == pa && a < byName[i - 1]))
                return false;
            if (rb < pb || (rb == pb && b < byScalar[i - 1]))
                return false;
        }
    }
    byName_ = std::move(byName);
    byScalar_ = std::move(byScalar);
    return true;
}

// Binary search over the sorted names; when several rows share a name, the lowest row is returned.
std::optional<std::int32_t> Catalogue::rowOf(std::string_view name) const
{
    const auto found = std::lower_bound(byName_.begin(), byName_.end(), name, [this](std::int32_t row, std::string_view n) {
        return rows.name(static_cast<std::size_t>(row)) < n;
    });
    if (found == byName_.end() || rows.name(static_cast<std::size_t>(*found)) != name)
        return std::nullopt;
    return *found;
}

std::optional<std::int32_t> Catalogue::rowOfScalar(char32_t scalar) const
{
    const auto found = std::lower_bound(byScalar_.begin(), byScalar_.end(), scalar, [this](std::int32_t row, char32_t s) {
        return rows.scalar(static_cast<std::size_t>(row)) < s;
    });
    if (found == byScalar_.end() || rows.scalar(static_cast<std::size_t>(*found)) != scalar)
        return std::nullopt;
    return *found;
}

// Flattens the nested years into joined texts with offset lists, each list one longer than the
// pieces it marks. Name "ab" with feature "x" at 1.2.3, then "c" with none, gives names "abc",
// nameStart 0, 2, 3, features "x", featureStart 0, 1, entryStart 0, 1, 1 and years 1, 2, 3. year()
// searches by halving, so the names must come in ascending order.
AvailabilityTable AvailabilityTable::make(std::shared_ptr<const Availability::PlatformLookup> lookup, const Years &years)
{
    AvailabilityTable table;
    table.platformLookup = std::move(lookup);
    table.nameStart.push_back(0);
    table.entryStart.push_back(0);
    table.featureStart.push_back(0);
    for (const auto &[name, features] : years) {
        table.names += name;
        table.nameStart.push_back(static_cast<std::uint32_t>(table.names.size()));
        for (const auto &[feature, year] : features) {
            table.features += feature;
            table.featureStart.push_back(static_cast<std::uint32_t>(table.features.size()));
            table.years.insert(table.years.end(), {year.major, year.minor, year.patch});
        }
        table.entryStart.push_back(static_cast<std::uint32_t>(table.featureStart.size() - 1));
    }
    return table;
}

namespace {

// True when the offsets start at 0, never fall and finish exactly at `end`, so that each piece
// lies inside its text. 0, 2, 2, 5 passes for an end of 5, and its middle piece is empty.
bool rises(const std::vector<std::uint32_t> &starts, std::size_t end)
{
    return !starts.empty() && starts.front() == 0 && starts.back() == end && std::is_sorted(starts.begin(), starts.end());
}

std::string_view piece(std::string_view text, const std::vector<std::uint32_t> &starts, std::size_t k)
{
    return text.substr(starts[k], starts[k + 1] - starts[k]);
}

} // namespace

// Checks what year() relies on, since that method indexes the lists without further tests:
// matching sizes, offsets in range, three numbers per entry, and names strictly rising, which also
// rules out duplicates.
bool AvailabilityTable::isValid() const
{
    if (!platformLookup || !rises(nameStart, names.size()) || !rises(featureStart, features.size()))
        return false;
    // Cannot wrap below zero, because rises() has already refused an empty list.
    const std::size_t entries = featureStart.size() - 1;
    if (entryStart.size() != nameStart.size() || !rises(entryStart, entries) || years.size() != 3 * entries)
        return false;
    for (std::size_t k = 1; k + 1 < nameStart.size(); ++k) {
        if (!(piece(names, nameStart, k - 1) < piece(names, nameStart, k)))
            return false;
    }
    return true;
}

// Halves the range down to the first name not less than `name`, then walks that name's own
// features in turn.
std::optional<Version> AvailabilityTable::year(std::string_view name, std::string_view feature) const
{
    std::size_t low = 0, high = nameStart.empty() ? 0 : nameStart.size() - 1;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (piece(names, nameStart, middle) < name)
            low = middle + 1;
        else
            high = middle;
    }
    // The last offset is only an end mark. This test therefore catches both an empty table and a
    // name that sorts after all others.
    if (low + 1 >= nameStart.size() || piece(names, nameStart, low) != name)
        return std::nullopt;
    for (std::size_t e = entryStart[low]; e < entryStart[low + 1]; ++e) {
        if (piece(features, featureStart, e) == feature)
            return Version{years[3 * e], years[3 * e + 1], years[3 * e + 2]};
    }
    return std::nullopt;
}

// Built once, even when several threads ask together: the others wait for the first. If building
// throws, the next call tries again.
const Categories &Catalogue::categories() const
{
    std::call_once(categories_.once, [this] {
        if (partSource) {
            if (auto cached = partSource->categories(*this, categories_.warnings)) {
                categories_.value = std::move(*cached);
                return;
            }
            // A source that gave up may already have added warnings; they are cleared so that they
            // don't mix with those of the fresh reading.
            categories_.warnings = {};
        }
        categories_.value = readCategories(*this, categories_.warnings);
    });
    return categories_.value;
}

const AvailabilityTable &Catalogue::availability() const
{
    std::call_once(availability_.once, [this] {
        if (partSource) {
            if (auto cached = partSource->availability(availability_.warnings)) {
                availability_.value = std::move(*cached);
                return;
            }
            availability_.warnings = {};
        }
        availability_.value = readAvailability(sideFiles.availability, availability_.warnings);
    });
    return availability_.value;
}

const std::set<std::string> &Catalogue::tags(std::int32_t row) const
{
    return allTags().terms[static_cast<std::size_t>(row)];
}

const RowTags &Catalogue::allTags() const
{
    std::call_once(tags_.once, [this] {
        if (partSource) {
            if (auto cached = partSource->tags(rows.size(), tags_.warnings)) {
                tags_.value = std::move(*cached);
                return;
            }
            tags_.warnings = {};
        }
        tags_.value = readTags(*this, tags_.warnings);
    });
    return tags_.value;
}

// Making the index here calls allTags() inside this once-block, so building the tags must never
// ask for the search index, or the two would wait on each other. An index from partSource leaves
// the tags unbuilt.
const SymbolSearch::Index &Catalogue::searchIndex() const
{
    std::call_once(index_.once, [this] {
        if (partSource) {
            if (auto cached = partSource->searchIndex(rows.size())) {
                index_.value = std::move(*cached);
                return;
            }
        }
        index_.value = makeSearchIndex(*this, allTags());
    });
    return index_.value;
}

// The part is built first, because its warnings are only filled in while it is read.
const Warnings &Catalogue::categoryWarnings() const
{
    categories();
    return categories_.warnings;
}

const Warnings &Catalogue::availabilityWarnings() const
{
    availability();
    return availability_.warnings;
}

const Warnings &Catalogue::tagWarnings() const
{
    allTags();
    return tags_.warnings;
}

// Forces the four lazy parts now. The lemmas, the folded names and the joined warnings are still
// left to their own methods.
void Catalogue::buildAllParts() const
{
    categories();
    availability();
    allTags();
    searchIndex();
}

// Changes the index after its once-block has finished and without a lock, so it must not run while
// another thread is using the index.
void Catalogue::prepareSearchLemmas() const
{
    searchIndex();
    if (!index_.value.lists().lemmas)
        index_.value.prepareLemmas();
}

// Joins the lists of all parts under one shared limit. If the limit were 3, a list of 2 lines and
// one of 3 lines with 4 already dropped would give 3 lines and "... and 6 more". The result can
// thus be one line longer than the limit.
const std::vector<std::string> &Catalogue::warnings() const
{
    std::call_once(warningsOnce_, [this] {
        categories();
        availability();
        allTags();
        // The order in which the sources were always read.
        const Warnings *parts[] = {&tableWarnings,  &categories_.warnings, &availability_.warnings,
                                   &aliasWarnings,  &tags_.warnings,       &baseWarnings};
        std::size_t dropped = 0;
        for (const Warnings *part : parts) {
            for (const std::string &line : part->lines) {
                if (warnings_.size() < Warnings::limit)
                    warnings_.push_back(line);
                else
                    ++dropped;
            }
            dropped += part->dropped;
        }
        if (dropped > 0)
            warnings_.push_back("... and " + std::to_string(dropped) + " more");
    });
    return warnings_;
}

// Joins all folded names into one text, each ended by a line break, so that a single scan can
// search them all. Names folded to "ab" and "c" give "ab", break, "c", break, with starts 0, 3, 5.
// Folding may change a name's length, so the starts come from the text as it grows and the
// reserved size is only an estimate.
void Catalogue::foldNames() const
{
    std::call_once(namesOnce_, [this] {
        std::size_t size = 0;
        for (std::size_t r = 0; r < rows.size(); ++r)
            size += rows.name(r).size() + 1;
        nameBlob_.reserve(size);
        nameStarts_.reserve(rows.size() + 1);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            nameStarts_.push_back(static_cast<std::uint32_t>(nameBlob_.size()));
            nameBlob_ += SymbolSearch::fold(rows.name(r));
            nameBlob_.push_back('\n');
        }
        nameStarts_.push_back(static_cast<std::uint32_t>(nameBlob_.size()));
    });
}

std::string_view Catalogue::foldedName(std::int32_t row) const
{
    foldNames();
    const auto r = static_cast<std::size_t>(row);
    // The next row's start less one leaves out the line break: for "ab" above, 3 - 1 - 0 is 2
    // characters.
    return std::string_view(nameBlob_).substr(nameStarts_[r], nameStarts_[r + 1] - 1 - nameStarts_[r]);
}

// Compares bytes as they are, so `text` must already be folded. Rows come out in ascending order,
// each at most once, and an empty text matches none.
std::vector<std::int32_t> Catalogue::rowsWithNameContaining(std::string_view text) const
{
    foldNames();
    std::vector<std::int32_t> hits;
    if (text.empty())
        return hits;
    const char *base = nameBlob_.data();
    std::size_t position = 0;
    while (position < nameBlob_.size()) {
        const void *found = memmem(base + position, nameBlob_.size() - position, text.data(), text.size());
        if (!found)
            break;
        auto at = static_cast<std::uint32_t>(static_cast<const char *>(found) - base);
        // Finds the first start past the hit; the row before it holds the hit. With starts 0, 3,
        // 5, a hit at 3 stops at the 5, which gives row 1.
        auto next = std::upper_bound(nameStarts_.begin(), nameStarts_.end(), at);
        auto row = static_cast<std::size_t>(next - nameStarts_.begin()) - 1;
        std::uint32_t end = nameStarts_[row + 1] - 1; // the row's '\n'
        if (at + text.size() <= end) {
            hits.push_back(static_cast<std::int32_t>(row));
            // Goes straight to the next name, so a row with several hits is listed once.
            position = end + 1;
        } else {
            // The hit runs into the next name (a name holding a line break).
            position = at + 1;
        }
    }
    return hits;
}

// A name that has a row wins over an alias of the same name. Only when there is no row is the
// alias followed, and the result looked up in turn.
std::optional<std::int32_t> Catalogue::resolveName(std::string_view name) const
{
    std::string current(name);
    for (int step = 0; step <= longestAliasChain; ++step) {
        if (auto row = rowOf(current))
            return row;
        auto next = aliasTargets.find(current);
        if (next == aliasTargets.end())
            return std::nullopt;
        current = next->second;
    }
    return std::nullopt;
}

namespace {

SymbolSearch::SymbolText customText(const std::string &name)
{
    SymbolSearch::SymbolText text;
    text.nameWords = SymbolSearch::words(name);
    return text;
}

// Gives one text its own allocation, for a symbol added or renamed after the shared block was
// made.
std::shared_ptr<const SymbolSearch::SymbolText> heldCustomText(const std::string &name)
{
    return std::make_shared<const SymbolSearch::SymbolText>(customText(name));
}

std::uint64_t wordsMask(const SymbolSearch::SymbolText &text)
{
    std::uint64_t mask = 0;
    for (const std::string &word : text.nameWords)
        mask |= SymbolSearch::byteMask(word);
    return mask;
}

} // namespace

// A UUID leads to a slot, and the slot to a place in the list. Slots stay put while symbols move,
// so a change renumbers a plain array and leaves the other map entries alone. At the start slot
// and place are equal.
CustomIndex::CustomIndex(std::vector<CustomSymbol> listed) : symbols(std::move(listed))
{
    slotByUUID_.reserve(symbols.size());
    slotAt_.reserve(symbols.size());
    positionOfSlot_.reserve(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const auto slot = static_cast<std::uint32_t>(i);
        // A UUID listed twice is found at its first place.
        slotByUUID_.emplace(symbols[i].uuid, slot);
        slotAt_.push_back(slot);
        positionOfSlot_.push_back(slot);
    }
}

CustomIndex::CustomIndex(const CustomIndex &other)
    : symbols(other.symbols), slotByUUID_(other.slotByUUID_), slotAt_(other.slotAt_),
      positionOfSlot_(other.positionOfSlot_), freeSlots_(other.freeSlots_)
{
    // searchTexts() may be filling the texts of `other` on another thread, even though `other` is
    // const. The copied list shares the individual texts, which are never changed in place.
    const std::lock_guard lock(other.searchTextsMutex_);
    if (other.searchTexts_)
        searchTexts_ = std::make_unique<SearchTexts>(*other.searchTexts_);
}

// Makes the texts at the first call, in the order of `symbols`. The lock covers only the making:
// insert, erase and rename alter the same lists without it, so they must not overlap with readers.
const CustomIndex::SearchTexts &CustomIndex::searchTexts() const
{
    const std::lock_guard lock(searchTextsMutex_);
    if (!searchTexts_) {
        auto made = std::make_unique<SearchTexts>();
        made->texts.reserve(symbols.size());
        made->masks.reserve(symbols.size());
        made->foldedNames.reserve(symbols.size());
        // Made in one block, which each text holds a share of: a start's
        // thousands of names cost one allocation more, not thousands.
        auto block = std::make_shared<std::vector<SymbolSearch::SymbolText>>();
        // Must come before the loop: pointers to the elements are handed out below, and a block
        // that grew would move them.
        block->reserve(symbols.size());
        for (const CustomSymbol &symbol : symbols) {
            block->push_back(customText(symbol.name));
            // Points at one element but shares ownership of the whole block, which lives until its
            // last text is let go.
            made->texts.emplace_back(block, &block->back());
            made->masks.push_back(wordsMask(block->back()));
            made->foldedNames.push_back(SymbolSearch::fold(symbol.name));
        }
        searchTexts_ = std::move(made);
    }
    return *searchTexts_;
}

std::optional<std::size_t> CustomIndex::position(const Platform::Uuid &uuid) const
{
    const auto found = slotByUUID_.find(uuid);
    if (found == slotByUUID_.end())
        return std::nullopt;
    return positionOfSlot_[found->second];
}

// Adds a symbol, or moves and replaces one with the same UUID. The place is counted after the old
// one is removed: A put at 2 in A, B, C gives B, C, A. A place beyond the end means the end.
void CustomIndex::insert(std::size_t position, CustomSymbol symbol)
{
    erase(symbol.uuid);
    position = std::min(position, symbols.size());
    const auto at = static_cast<std::ptrdiff_t>(position);
    std::uint32_t slot = 0;
    // Slots given back by erase are used again, so repeated edits don't make the slot list grow.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(positionOfSlot_.size());
        positionOfSlot_.push_back(0);
    }
    slotByUUID_.insert_or_assign(symbol.uuid, slot);
    slotAt_.insert(slotAt_.begin() + at, slot);
    // Texts not made yet need no update, since searchTexts() will read the list as it then stands.
    if (SearchTexts *search = searchTexts_.get()) {
        search->texts.insert(search->texts.begin() + at, heldCustomText(symbol.name));
        search->masks.insert(search->masks.begin() + at, wordsMask(*search->texts[position]));
        search->foldedNames.insert(search->foldedNames.begin() + at, SymbolSearch::fold(symbol.name));
    }
    // Moved in last, because the UUID and name are still read above.
    symbols.insert(symbols.begin() + at, std::move(symbol));
    renumberFrom(position);
}

// Returns false for an unknown UUID and changes nothing. The freed slot keeps its old place
// number, but no UUID leads to it until insert fills it anew.
bool CustomIndex::erase(const Platform::Uuid &uuid)
{
    const auto found = slotByUUID_.find(uuid);
    if (found == slotByUUID_.end())
        return false;
    const std::uint32_t slot = found->second;
    const std::size_t position = positionOfSlot_[slot];
    slotByUUID_.erase(found);
    freeSlots_.push_back(slot);
    const auto at = static_cast<std::ptrdiff_t>(position);
    slotAt_.erase(slotAt_.begin() + at);
    symbols.erase(symbols.begin() + at);
    if (SearchTexts *search = searchTexts_.get()) {
        search->texts.erase(search->texts.begin() + at);
        search->masks.erase(search->masks.begin() + at);
        search->foldedNames.erase(search->foldedNames.begin() + at);
    }
    renumberFrom(position);
    return true;
}

// Place and slot stay the same. A new text replaces the old one, so whoever still shares the old
// text sees no change.
bool CustomIndex::rename(const Platform::Uuid &uuid, std::string name)
{
    const std::optional<std::size_t> found = position(uuid);
    if (!found)
        return false;
    const std::size_t at = *found;
    if (SearchTexts *search = searchTexts_.get()) {
        search->texts[at] = heldCustomText(name);
        search->masks[at] = wordsMask(*search->texts[at]);
        search->foldedNames[at] = SymbolSearch::fold(name);
    }
    symbols[at].name = std::move(name);
    return true;
}

// Restores the rule that positionOfSlot_[slotAt_[i]] is i, from the first place that moved.
// Removing the first of slots 0, 1, 2 leaves 1, 2, and their places become 0 and 1.
void CustomIndex::renumberFrom(std::size_t position)
{
    for (std::size_t i = position; i < slotAt_.size(); ++i)
        positionOfSlot_[slotAt_[i]] = static_cast<std::uint32_t>(i);
}

} // namespace TessaryShared::CatalogueData
