/*
 * Stores a built symbol catalogue in one checksummed binary file and opens it again by memory
 * mapping, so that its parts need not be rebuilt from the sources. write() encodes the parts into
 * sections through Writer and puts the finished file in place by renaming it. open() and
 * openBundled() map a file, and File checks its header and key before any section is read. Rows
 * are checked when the catalogue is made but decoded on demand, the search index is used in place,
 * and the other parts are decoded through File when asked for. Both therefore hold the File, which
 * owns the mapping, alive.
 */
#include "TessaryShared/catalogue/CatalogueCache.h"

#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "platform/support/RegularFile.h"

#include <sodium.h>

#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <type_traits>

#include "TessaryShared/catalogue/CatalogueBuild.h"

#ifndef TESSARY_VERSION
#define TESSARY_VERSION "0"
#endif

namespace TessaryShared::CatalogueCache {

using CatalogueData::AvailabilityTable;
using CatalogueData::Catalogue;
using CatalogueData::Categories;
using CatalogueData::Row;
using CatalogueData::RowTags;
using CatalogueData::Warnings;

namespace {

// --- Layout -----------------------------------------------------------------
//
// Header (64 bytes): magic (8), format version (4), byte-order mark (4), file
// size (8), key digest (32), section count (4), checksum of the header and
// the section table with this field as 0 (4). Then one entry per section: id
// (4), checksum (4), offset (8), size (8). Numbers are in the writer's byte
// order, which the mark must show to be the reader's.

constexpr char fileMagic[8] = {'T', 'S', 'Y', 'I', 'N', 'D', 'E', 'X'};
// Raised whenever what a section holds or means changes.
constexpr std::uint32_t formatVersion = 7;
// A reader of the other byte order sees 0x04030201 here, and checkHeader refuses the file before
// any other number in it is used.
constexpr std::uint32_t byteOrderMark = 0x01020304;
constexpr std::size_t headerSize = 64;
// 4 + 4 + 8 + 8 bytes. As a multiple of 8 it lets the table end on a section boundary.
constexpr std::size_t sectionEntrySize = 24;
// Where the header's own checksum lies: 8 + 4 + 4 + 8 + 32 + 4. The section count is the four
// bytes before it, which resealed() relies on.
constexpr std::size_t checksumAt = 60;

// The annotations are two sections: the list of entries, checked as a whole,
// and their texts, each checked alone when it is read (a command reads one).
// A bundle's index also holds the digest of its sources' sizes and times as
// they were written (`sources`), which spares reading them while they stay so.
enum class Section : std::uint32_t {
    // These numbers are written to the file and index File's table of sections. They start at 1
    // because checkHeader refuses an id of 0.
    rows = 1,
    categories,
    availability,
    tags,
    search,
    annotations,
    annotationTexts,
    sources
};
// Must equal the highest Section number: it sizes File's table and is the limit for both ids and
// counts read from a file.
constexpr std::uint32_t sectionCount = 8;

using CatalogueFiles::checksum;

// Bytes that bring `at` to a multiple of `alignment` (a power of two).
std::size_t paddingBefore(std::size_t at, std::size_t alignment) { return (alignment - at % alignment) % alignment; }
// The largest alignment a list in a section needs, that of 64-bit numbers. A mapping starts on a
// page boundary, so a section offset divisible by 8 is also an address divisible by 8.
constexpr std::size_t sectionAlignment = 8;

// Surrogates are no scalars: 0xD7FF and 0xE000 pass, while what lies between them does not.
bool isScalar(std::uint32_t value) { return value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF); }

// --- Writing ----------------------------------------------------------------

class Writer {
public:
    // One section's bytes from its start. list() pads by the size of this string, so nothing may
    // be put in front of it afterwards.
    std::string bytes;

    template<class T>
    void raw(T value)
    {
        // Copied byte by byte, as the value may land at an unaligned place; fields follow each
        // other without gaps.
        char buffer[sizeof(T)];
        std::memcpy(buffer, &value, sizeof(T));
        bytes.append(buffer, sizeof(T));
    }
    void u8(std::uint8_t value) { raw(value); }
    void u32(std::uint32_t value) { raw(value); }
    void i32(std::int32_t value) { raw(value); }
    void u64(std::uint64_t value) { raw(value); }
    void i64(std::int64_t value) { raw(value); }
    // Counts and lengths take 32 bits in the file, and Reader::count reads them back.
    void count(std::size_t value) { u32(static_cast<std::uint32_t>(value)); }
    void text(std::string_view value)
    {
        // The length goes first and no terminator follows, so a text may hold zero bytes.
        count(value.size());
        bytes.append(value);
    }
    template<class Range>
    void texts(const Range &values)
    {
        count(std::size(values));
        for (const auto &value : values)
            text(value);
    }
    // A count, then the numbers as they lie in memory, aligned for their
    // type within the section (sections start on an 8-byte boundary), so a
    // reader can use them in place.
    template<class Range>
    void list(const Range &values)
    {
        using T = std::remove_cvref_t<decltype(*std::data(values))>;
        // Only plain numbers can be written as raw memory; a type with pointers or padding would
        // put meaningless bytes in the file.
        static_assert(std::is_arithmetic_v<T>);
        count(std::size(values));
        // The padding comes after the count. For 64-bit numbers at the start of a section the
        // count takes bytes 0 to 3, zeros 4 to 7, and the numbers begin at 8. Reader::span must
        // step over the same gap.
        bytes.append(paddingBefore(bytes.size(), alignof(T)), '\0');
        bytes.append(reinterpret_cast<const char *>(std::data(values)), std::size(values) * sizeof(T));
    }
    // Twelve bytes, a size that the smallest item sizes in readAvailability build on.
    void version(const Version &value)
    {
        i32(value.major);
        i32(value.minor);
        i32(value.patch);
    }
    void warnings(const Warnings &value)
    {
        texts(value.lines);
        u64(value.dropped);
    }
};

// --- Reading ----------------------------------------------------------------

// Bounds-checked reads of one section. A read past the end, or a count that
// the bytes left could not hold, fails the reader; a failed reader reads
// zeros and empty texts from then on.
class Reader {
public:
    // Does not own the bytes. What text() and span() return points into them, so they must outlive
    // those results.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    // Everything read, nothing left over.
    bool finished() const { return ok_ && at_ == bytes_.size(); }
    // For decoders that read a value but refuse it. Later reads then give zeros and counts of 0,
    // so a decoder can run on to its end and test the reader once there.
    void fail() { ok_ = false; }

    template<class T>
    T raw()
    {
        T value{};
        // at_ never passes the end, so the subtraction cannot wrap; at_ + sizeof(T) is not
        // compared, for that sum could overflow in principle.
        if (!ok_ || bytes_.size() - at_ < sizeof(T)) {
            ok_ = false;
            return T{};
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    std::uint8_t u8() { return raw<std::uint8_t>(); }
    std::uint32_t u32() { return raw<std::uint32_t>(); }
    std::int32_t i32() { return raw<std::int32_t>(); }
    std::uint64_t u64() { return raw<std::uint64_t>(); }
    std::int64_t i64() { return raw<std::int64_t>(); }
    // A count of items of at least `itemSize` bytes each.
    std::uint32_t count(std::size_t itemSize)
    {
        const std::uint32_t value = u32();
        // Dividing avoids the overflow that value * itemSize could have. With 100 bytes left and
        // items of 4 bytes, 25 passes and 26 fails. Callers reserve memory by this count, so a
        // damaged one cannot ask for far more than the file could fill.
        if (ok_ && itemSize > 0 && value > (bytes_.size() - at_) / itemSize)
            ok_ = false;
        return ok_ ? value : 0;
    }
    std::string_view text()
    {
        // Items of one byte: the length itself must fit in what is left, so the substr below is
        // never cut short.
        const std::uint32_t length = count(1);
        if (!ok_)
            return {};
        const std::string_view value = bytes_.substr(at_, length);
        at_ += length;
        return value;
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> values;
        texts(&values);
        return values;
    }
    // Texts into `values`, or only checked when there is none.
    void texts(std::vector<std::string> *values)
    {
        // Each text takes at least its four length bytes.
        const std::uint32_t n = count(sizeof(std::uint32_t));
        if (values)
            values->reserve(n);
        for (std::uint32_t i = 0; i < n && ok_; ++i) {
            const std::string_view value = text();
            if (values)
                values->emplace_back(value);
        }
    }
    std::size_t position() const { return at_; }
    // A list as it lies in the bytes, used in place: refused when it runs
    // past the end or does not lie aligned for its type.
    template<class T>
    std::span<const T> span()
    {
        static_assert(std::is_arithmetic_v<T>);
        const std::uint32_t n = u32();
        // Counted from the section's start, exactly as Writer::list counted it. The tests after it
        // go in order: the padding must fit before it is subtracted, then the numbers must fit.
        // Last, the real address is tested, since the bytes may start at an address that is not
        // aligned.
        const std::size_t padding = paddingBefore(at_, alignof(T));
        if (!ok_ || bytes_.size() - at_ < padding || n > (bytes_.size() - at_ - padding) / sizeof(T)
            || reinterpret_cast<std::uintptr_t>(bytes_.data() + at_ + padding) % alignof(T) != 0) {
            ok_ = false;
            return {};
        }
        at_ += padding;
        const auto *first = reinterpret_cast<const T *>(bytes_.data() + at_);
        at_ += n * sizeof(T);
        return {first, n};
    }
    template<class T>
    void list(std::vector<T> &values)
    {
        const std::span<const T> found = span<T>();
        // Copies the numbers out, so the vector does not depend on the section's bytes as a span
        // does.
        values.assign(found.begin(), found.end());
    }
    Version version()
    {
        Version value;
        value.major = i32();
        value.minor = i32();
        value.patch = i32();
        return value;
    }
    void warnings(Warnings &value)
    {
        value.lines = texts();
        value.dropped = static_cast<std::size_t>(u64());
        // A list longer than Warnings::limit is refused as damaged.
        if (value.lines.size() > Warnings::limit)
            ok_ = false;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// --- Sections ---------------------------------------------------------------

enum RowFlag : std::uint8_t {
    // One byte per row. The two flags readyForAPI and mirrorsForRTL are values in themselves; the
    // other five tell whether an optional field follows. A row with a composite scalar and a
    // locale and nothing else has 1 + 16 = 17.
    hasComposite = 1,
    readyForAPI = 2,
    mirrorsForRTL = 4,
    hasMode = 8,
    hasLocale = 16,
    hasRestriction = 32,
    hasGlyphOrder = 64,
};

// The order of fields here is the format, and readRow must follow it step by step. The name and
// private scalar come first because readRows picks them out of each row without decoding the rest.
void writeRows(Writer &out, const Catalogue &catalogue)
{
    out.count(catalogue.rows.size());
    for (const Row &row : catalogue.rows) {
        const SystemSymbolCSVRow &csv = row.csv;
        out.text(csv.name);
        out.u32(csv.privateScalar);
        std::uint8_t flags = 0;
        flags |= csv.compositePrivateScalar ? hasComposite : 0;
        flags |= csv.isReadyForAPI ? readyForAPI : 0;
        flags |= csv.mirrorForRTL ? mirrorsForRTL : 0;
        flags |= csv.defaultRenderingMode ? hasMode : 0;
        flags |= csv.localeSuffix ? hasLocale : 0;
        flags |= csv.useRestrictionsDescription ? hasRestriction : 0;
        flags |= row.glyphOrder ? hasGlyphOrder : 0;
        out.u8(flags);
        out.u8(static_cast<std::uint8_t>(csv.accessLevel));
        // The optional fields follow in a fixed order, each only when its flag is set; an absent
        // one takes no bytes.
        if (csv.compositePrivateScalar)
            out.u32(*csv.compositePrivateScalar);
        if (csv.defaultRenderingMode)
            out.u8(static_cast<std::uint8_t>(*csv.defaultRenderingMode));
        if (csv.localeSuffix)
            out.text(*csv.localeSuffix);
        if (csv.useRestrictionsDescription)
            out.text(*csv.useRestrictionsDescription);
        if (row.glyphOrder)
            out.i64(*row.glyphOrder);
        out.count(csv.publicScalars.size());
        for (char32_t scalar : csv.publicScalars)
            out.u32(scalar);
        out.texts(csv.functions);
        out.count(csv.additionalColumns.size());
        for (const auto &[title, cell] : csv.additionalColumns) {
            out.text(title);
            out.text(cell);
        }
        out.texts(row.aliases);
        // Base and variants are row numbers in this same list. The only negative base that readRow
        // accepts is -1.
        out.i32(row.base);
        out.count(row.variants.size());
        for (std::int32_t variant : row.variants)
            out.i32(variant);
    }
    // What belongs to the catalogue as a whole follows the last row, where readRows goes on
    // reading once it has walked all rows.
    out.count(catalogue.aliasTargets.size());
    for (const auto &[oldName, newName] : catalogue.aliasTargets) {
        out.text(oldName);
        out.text(newName);
    }
    out.warnings(catalogue.tableWarnings);
    out.warnings(catalogue.aliasWarnings);
    out.warnings(catalogue.baseWarnings);
    // The two lookup orders are stored so that opening need not sort the rows again; indexRows
    // gets them on reading and may refuse them.
    out.list(catalogue.rowsByName());
    out.list(catalogue.rowsByScalar());
}

// One row, made into `row`, or only checked without one. Both walk the
// bytes alike, so a row checked when the index was opened is made later
// exactly as it was checked.
void readRow(Reader &in, Row *row, std::size_t rowCount)
{
    // Null when the row is only checked, so each use of it below stands behind a test of `row`.
    SystemSymbolCSVRow *csv = row ? &row->csv : nullptr;
    const std::string_view name = in.text();
    const std::uint32_t privateScalar = in.u32();
    const std::uint8_t flags = in.u8();
    const std::uint8_t level = in.u8();
    // Enumerations are stored as bytes, so a number above the last enumerator must be refused
    // before the cast below can be relied on.
    if (!isScalar(privateScalar) || level > static_cast<std::uint8_t>(AccessLevel::placeholder))
        in.fail();
    if (row) {
        csv->name = name;
        csv->privateScalar = privateScalar;
        csv->accessLevel = static_cast<AccessLevel>(level);
        csv->isReadyForAPI = flags & readyForAPI;
        csv->mirrorForRTL = flags & mirrorsForRTL;
    }
    if (flags & hasComposite) {
        const std::uint32_t composite = in.u32();
        if (!isScalar(composite))
            in.fail();
        if (row)
            csv->compositePrivateScalar = composite;
    }
    if (flags & hasMode) {
        // Read even when no row is made: skipping it would shift every field after it.
        const std::uint8_t mode = in.u8();
        if (mode > static_cast<std::uint8_t>(RenderingMode::palette))
            in.fail();
        if (row)
            csv->defaultRenderingMode = static_cast<RenderingMode>(mode);
    }
    if (flags & hasLocale) {
        const std::string_view locale = in.text();
        if (row)
            csv->localeSuffix = std::string(locale);
    }
    if (flags & hasRestriction) {
        const std::string_view restriction = in.text();
        if (row)
            csv->useRestrictionsDescription = std::string(restriction);
    }
    if (flags & hasGlyphOrder) {
        const std::int64_t order = in.i64();
        if (row)
            row->glyphOrder = order;
    }
    const std::uint32_t publicCount = in.count(4);
    if (row)
        csv->publicScalars.reserve(publicCount);
    // Needs no test of ok(): the count is bounded by the bytes that were left, and after a failure
    // u32() just gives zeros.
    for (std::uint32_t i = 0; i < publicCount; ++i) {
        const std::uint32_t scalar = in.u32();
        if (!isScalar(scalar))
            in.fail();
        if (row)
            csv->publicScalars.push_back(scalar);
    }
    in.texts(row ? &csv->functions : nullptr);
    // A column is two texts, so at least two lengths of four bytes.
    const std::uint32_t columns = in.count(8);
    for (std::uint32_t i = 0; i < columns && in.ok(); ++i) {
        const std::string_view title = in.text();
        const std::string_view cell = in.text();
        if (row)
            csv->additionalColumns[std::string(title)] = std::string(cell);
    }
    in.texts(row ? &row->aliases : nullptr);
    // With 10 rows, -1 to 9 pass. Comparing in 64 bits keeps a large row count from turning
    // negative.
    const std::int32_t base = in.i32();
    if (base < -1 || base >= static_cast<std::int64_t>(rowCount))
        in.fail();
    if (row)
        row->base = base;
    // Unlike the base, a variant has to name a row, so -1 is refused here.
    const std::uint32_t variantCount = in.count(4);
    if (row)
        row->variants.reserve(variantCount);
    for (std::uint32_t i = 0; i < variantCount; ++i) {
        const std::int32_t variant = in.i32();
        if (variant < 0 || variant >= static_cast<std::int64_t>(rowCount))
            in.fail();
        if (row)
            row->variants.push_back(variant);
    }
}

// Handed to the catalogue's rows as the way to make one row. `bytes` must begin at that row's
// start, and rowCount must be the number it was checked with. The reader's state is not tested,
// since readRows has already walked the same bytes and refused the whole section on a failure.
Row madeRow(std::string_view bytes, std::size_t rowCount)
{
    Reader in(bytes);
    Row row;
    readRow(in, &row, rowCount);
    return row;
}

// Checks every row and keeps the bytes they are made from later: `keeper`
// keeps `bytes` alive as long as the catalogue lives.
bool readRows(std::string_view bytes, Catalogue &catalogue, std::shared_ptr<const void> keeper)
{
    Reader in(bytes);
    // A row takes at least a name length, a scalar, flags, a level and five counts.
    const std::uint32_t rowCount = in.count(4 + 4 + 1 + 1 + 4 * 5);
    // The three lists are sized at once; the count above limits them to one row per 30 bytes of
    // the section.
    std::vector<std::uint32_t> starts(rowCount);
    std::vector<std::string_view> names(rowCount);
    std::vector<char32_t> scalars(rowCount);
    for (std::uint32_t r = 0; r < rowCount && in.ok(); ++r) {
        starts[r] = static_cast<std::uint32_t>(in.position());
        // A second reader looks at the name and scalar, because readRow without a row gives
        // nothing back. `in` itself stays at the row's start, so readRow walks the whole row.
        Reader first(bytes.substr(in.position()));
        names[r] = first.text();
        scalars[r] = first.u32();
        readRow(in, nullptr, rowCount);
    }
    // The starts are kept in 32 bits, so a section that they could not address is refused.
    if (!in.ok() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    // Names and later rows point into `bytes`, so `keeper` goes along with them. This comes only
    // after every row has passed its checks.
    catalogue.rows.keep(std::move(keeper), bytes, std::move(starts), std::move(names), std::move(scalars), madeRow);
    const std::uint32_t targets = in.count(8);
    catalogue.aliasTargets.reserve(targets);
    for (std::uint32_t i = 0; i < targets && in.ok(); ++i) {
        // Read in a statement of its own: the order in which the arguments of one call are
        // evaluated is not fixed, so two reads there could swap the old and new names.
        std::string oldName(in.text());
        catalogue.aliasTargets.emplace(std::move(oldName), std::string(in.text()));
    }
    in.warnings(catalogue.tableWarnings);
    in.warnings(catalogue.aliasWarnings);
    in.warnings(catalogue.baseWarnings);
    std::vector<std::int32_t> byName, byScalar;
    in.list(byName);
    in.list(byScalar);
    // Bytes left over mean that writer and reader disagree, so they count as damage as much as
    // missing ones do.
    return in.finished() && catalogue.indexRows(std::move(byName), std::move(byScalar));
}

void writeCategories(Writer &out, const Categories &categories, const Warnings &warnings)
{
    out.count(categories.list.size());
    for (const SymbolCategory &category : categories.list) {
        out.text(category.key.rawValue);
        out.text(category.iconName);
        out.text(category.localizedTitle);
        // A byte says whether a directory follows, which keeps no directory apart from an empty
        // path.
        out.u8(category.imagesDirectory ? 1 : 0);
        if (category.imagesDirectory)
            out.text(category.imagesDirectory->string());
    }
    out.count(categories.rows.size());
    for (const auto &[key, rows] : categories.rows) {
        out.text(key);
        out.count(rows.size());
        for (std::int32_t row : rows)
            out.i32(row);
    }
    out.warnings(warnings);
}

std::optional<Categories> readCategories(std::string_view bytes, std::size_t rowCount, Warnings &warnings)
{
    Reader in(bytes);
    Categories categories;
    // Three lengths of four bytes and the flag byte make the 13.
    const std::uint32_t listed = in.count(13);
    categories.list.reserve(listed);
    for (std::uint32_t i = 0; i < listed && in.ok(); ++i) {
        SymbolCategory category;
        category.key.rawValue = in.text();
        category.iconName = in.text();
        category.localizedTitle = in.text();
        if (in.u8() != 0)
            category.imagesDirectory = std::filesystem::path(in.text());
        categories.list.push_back(std::move(category));
    }
    const std::uint32_t keys = in.count(8);
    for (std::uint32_t i = 0; i < keys && in.ok(); ++i) {
        // Were a key to repeat, its rows would go on the same list, and the test for ascending
        // order below would run across both parts.
        std::vector<std::int32_t> &rows = categories.rows[std::string(in.text())];
        const std::uint32_t n = in.count(4);
        rows.reserve(n);
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::int32_t row = in.i32();
            // Ascending rows of the catalogue: members are found by binary search.
            if (row < 0 || static_cast<std::size_t>(row) >= rowCount || (!rows.empty() && row <= rows.back()))
                in.fail();
            rows.push_back(row);
        }
    }
    in.warnings(warnings);
    // Also catches the rows refused above, as each of them failed the reader.
    if (!in.finished())
        return std::nullopt;
    return categories;
}

// The platform table is written field by field, whereas names and features go out as one text each
// with lists of numbers beside them, which can be copied whole.
void writeAvailability(Writer &out, const AvailabilityTable &table, const Warnings &warnings)
{
    const Availability::PlatformLookup &lookup = *table.platformLookup;
    out.count(lookup.size());
    for (const auto &[year, platforms] : lookup) {
        out.version(year);
        out.count(platforms.size());
        for (const auto &[platform, version] : platforms) {
            out.u8(static_cast<std::uint8_t>(platform));
            out.version(version);
        }
    }
    out.text(table.names);
    out.list(table.nameStart);
    out.list(table.entryStart);
    out.text(table.features);
    out.list(table.featureStart);
    out.list(table.years);
    out.warnings(warnings);
}

std::optional<AvailabilityTable> readAvailability(std::string_view bytes, Warnings &warnings)
{
    Reader in(bytes);
    Availability::PlatformLookup lookup;
    // A year is a version of 12 bytes and a count of 4.
    const std::uint32_t years = in.count(16);
    for (std::uint32_t i = 0; i < years && in.ok(); ++i) {
        auto &platforms = lookup[in.version()];
        // A platform is one byte followed by a version of 12.
        const std::uint32_t n = in.count(13);
        for (std::uint32_t k = 0; k < n && in.ok(); ++k) {
            const std::uint8_t platform = in.u8();
            // spectrel is the last platform. One added after it would be refused until this limit
            // is raised too.
            if (platform > static_cast<std::uint8_t>(Availability::Platform::spectrel))
                in.fail();
            platforms[static_cast<Availability::Platform>(platform)] = in.version();
        }
    }
    AvailabilityTable table;
    // One table behind a shared pointer to const, the form that Availability takes.
    table.platformLookup = std::make_shared<const Availability::PlatformLookup>(std::move(lookup));
    table.names = in.text();
    in.list(table.nameStart);
    in.list(table.entryStart);
    table.features = in.text();
    in.list(table.featureStart);
    in.list(table.years);
    in.warnings(warnings);
    // The lists were only copied so far; isValid() decides whether they can be used together.
    if (!in.finished() || !table.isValid())
        return std::nullopt;
    return table;
}

// Each row's terms, then each row's weak terms (some of its terms).
void writeTags(Writer &out, const Catalogue &catalogue, const Warnings &warnings)
{
    // Both lists have one set per catalogue row, in row order, so the row count is written once
    // for the two.
    const RowTags &tags = catalogue.allTags();
    out.count(catalogue.rows.size());
    for (const auto *list : {&tags.terms, &tags.weak}) {
        for (const std::set<std::string> &row : *list)
            out.texts(row);
    }
    out.warnings(warnings);
}

std::optional<RowTags> readTags(std::string_view bytes, std::size_t rowCount, Warnings &warnings)
{
    Reader in(bytes);
    // Sets are found by row number, so tags for any other number of rows are of no use. The item
    // size of 4 also keeps the resizes below within what the section could hold.
    if (in.count(4) != rowCount)
        return std::nullopt;
    RowTags tags;
    tags.terms.resize(rowCount);
    tags.weak.resize(rowCount);
    for (auto *list : {&tags.terms, &tags.weak}) {
        for (std::set<std::string> &row : *list) {
            const std::uint32_t n = in.count(4);
            // The writer took the terms from a set, so they arrive sorted and each goes in cheaply
            // at the end. With unsorted terms the hint is merely wrong: the set still orders them
            // and drops repeats.
            for (std::uint32_t k = 0; k < n && in.ok(); ++k)
                row.emplace_hint(row.end(), in.text());
            if (!in.ok())
                return std::nullopt;
        }
    }
    for (std::size_t row = 0; row < rowCount; ++row) {
        // Weak terms must be among the row's terms: with the terms "arrow" and "up", a weak "up"
        // passes and a weak "down" is refused. std::includes needs sorted ranges, which sets give.
        if (!std::includes(tags.terms[row].begin(), tags.terms[row].end(), tags.weak[row].begin(), tags.weak[row].end()))
            return std::nullopt;
    }
    in.warnings(warnings);
    if (!in.finished())
        return std::nullopt;
    return tags;
}

// Lists go out without names or tags, so their order and number types are all that tells them
// apart. A list added, moved or changed here needs the same change in readSearch and a new
// formatVersion.
void writeSearch(Writer &out, const SymbolSearch::Index &index)
{
    const SymbolSearch::Index::Lists &p = index.lists();
    out.u32(p.symbolCount);
    out.text(p.blob);
    out.list(p.wordStart);
    out.list(p.trigramKey);
    out.list(p.trigramWord);
    out.list(p.postingStart);
    out.list(p.postingSymbol);
    out.list(p.postingField);
    out.list(p.phraseHash);
    out.list(p.phraseSymbol);
    out.list(p.nameStart);
    out.list(p.nameWords);
    out.list(p.aliasListStart);
    out.list(p.aliasStart);
    out.list(p.aliasWords);
    out.list(p.termListStart);
    out.list(p.termStart);
    out.text(p.terms);
    out.list(p.coreSize);
    out.list(p.filledForm);
    out.list(p.headHash);
    out.list(p.baseStart);
    out.list(p.baseSymbol);
    out.list(p.baseFilledForm);
    // A byte tells whether the lemma lists follow, since an index may have none.
    out.u8(p.lemmas ? 1 : 0);
    if (p.lemmas) {
        out.text(p.lemmas->words);
        out.list(p.lemmas->wordStart);
        out.text(p.lemmas->lemmas);
        out.list(p.lemmas->lemmaStart);
    }
}

// The search index used in place: its lists are views into `bytes`, which
// `storage` keeps mapped.
std::optional<SymbolSearch::Index> readSearch(std::string_view bytes, std::size_t rowCount,
                                              std::shared_ptr<const void> storage)
{
    // Reads in the exact order of writeSearch. The span calls check only bounds and alignment, not
    // what the numbers mean.
    Reader in(bytes);
    SymbolSearch::Index::Lists p;
    p.symbolCount = in.u32();
    p.blob = in.text();
    p.wordStart = in.span<std::uint32_t>();
    p.trigramKey = in.span<std::uint32_t>();
    p.trigramWord = in.span<std::uint32_t>();
    p.postingStart = in.span<std::uint32_t>();
    p.postingSymbol = in.span<std::uint32_t>();
    p.postingField = in.span<std::uint8_t>();
    p.phraseHash = in.span<std::uint64_t>();
    p.phraseSymbol = in.span<std::uint32_t>();
    p.nameStart = in.span<std::uint32_t>();
    p.nameWords = in.span<std::uint32_t>();
    p.aliasListStart = in.span<std::uint32_t>();
    p.aliasStart = in.span<std::uint32_t>();
    p.aliasWords = in.span<std::uint32_t>();
    p.termListStart = in.span<std::uint32_t>();
    p.termStart = in.span<std::uint32_t>();
    p.terms = in.text();
    p.coreSize = in.span<std::uint32_t>();
    p.filledForm = in.span<std::uint8_t>();
    p.headHash = in.span<std::uint32_t>();
    p.baseStart = in.span<std::uint32_t>();
    p.baseSymbol = in.span<std::uint32_t>();
    p.baseFilledForm = in.span<std::uint32_t>();
    if (in.u8() != 0) {
        SymbolSearch::PreparedLemmaLists lemmas;
        lemmas.words = in.text();
        lemmas.wordStart = in.span<std::uint32_t>();
        lemmas.lemmas = in.text();
        lemmas.lemmaStart = in.span<std::uint32_t>();
        p.lemmas = lemmas;
    }
    // An index over another number of symbols than the catalogue has rows does not belong to it.
    if (!in.finished() || p.symbolCount != rowCount)
        return std::nullopt;
    return SymbolSearch::Index::fromLists(p, std::move(storage));
}

// The list of entries (scalar, place of the text, its checksum) and the texts.
void writeAnnotations(Writer &list, Writer &texts, const AnnotationEntries &annotations)
{
    // Kept because a table that is no object differs from an object without entries, though both
    // have none to list.
    list.u8(annotations.isObject ? 1 : 0);
    list.count(annotations.entries.size());
    for (const AnnotationEntries::Entry &entry : annotations.entries) {
        list.u32(entry.scalar);
        // The size before the text is appended is its offset in the texts section: texts of 30 and
        // 12 bytes get the offsets 0 and 30. That is why both writers are filled in one pass.
        list.u64(texts.bytes.size());
        list.u32(static_cast<std::uint32_t>(entry.text.size()));
        list.u32(checksum(entry.text));
        texts.bytes.append(entry.text);
    }
}

std::optional<AnnotationEntries> readAnnotations(std::string_view list, std::string_view texts)
{
    Reader in(list);
    AnnotationEntries annotations;
    annotations.isObject = in.u8() != 0;
    // 4 + 8 + 4 + 4 bytes, as writeAnnotations lays out an entry.
    const std::uint32_t n = in.count(20);
    annotations.entries.reserve(n);
    for (std::uint32_t i = 0; i < n && in.ok(); ++i) {
        AnnotationEntries::Entry entry;
        entry.scalar = in.u32();
        const std::uint64_t offset = in.u64();
        const std::uint32_t length = in.u32();
        // Only carried along here. intact() compares it for the one scalar that is wanted, so the
        // other texts need not be read. The test below lets equal scalars pass, because keys spelt
        // differently may name the same one, and checks the offset before subtracting it from the
        // size.
        entry.checksum = in.u32();
        // Sorted by scalar (entries are found by binary search), texts inside their section.
        if (!isScalar(entry.scalar) || (!annotations.entries.empty() && entry.scalar < annotations.entries.back().scalar)
            || offset > texts.size() || length > texts.size() - offset)
            in.fail();
        else
            entry.text = texts.substr(offset, length);
        // A refused entry is added with an empty text, but the list is then dropped as a whole,
        // since the reader has failed.
        annotations.entries.push_back(entry);
    }
    if (!in.finished())
        return std::nullopt;
    return annotations;
}

// --- The build's identity ---------------------------------------------------

// The GNU build identifier of the loaded image holding this code, in hexadecimal.
std::string buildIdentifier()
{
    // The callback gets just one pointer, so the address looked for and the result travel
    // together.
    struct Search {
        std::uintptr_t address;
        std::string identifier;
    } search{reinterpret_cast<std::uintptr_t>(&buildIdentifier), {}};
    // Calls back for each loaded image until the callback answers something other than 0. An image
    // is the right one when one of its loadable segments covers this function's own address, which
    // works for a program and a shared library alike.
    dl_iterate_phdr(
        [](dl_phdr_info *info, std::size_t, void *data) -> int {
            auto *s = static_cast<Search *>(data);
            bool holds = false;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr) &segment = info->dlpi_phdr[i];
                const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                if (segment.p_type == PT_LOAD && s->address >= start && s->address - start < segment.p_memsz)
                    holds = true;
            }
            if (!holds)
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr) &segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_NOTE)
                    continue;
                const auto *notes = reinterpret_cast<const unsigned char *>(info->dlpi_addr + segment.p_vaddr);
                std::size_t at = 0;
                while (at + sizeof(ElfW(Nhdr)) <= segment.p_memsz) {
                    ElfW(Nhdr) header;
                    std::memcpy(&header, notes + at, sizeof header);
                    const std::size_t name = at + sizeof header;
                    // Name and description are each padded to four bytes. A name of 4 and an
                    // identifier of 20 bytes after the 12-byte header put the next note 36 bytes
                    // further on.
                    const std::size_t description = name + ((header.n_namesz + 3) & ~std::size_t(3));
                    const std::size_t next = description + ((header.n_descsz + 3) & ~std::size_t(3));
                    // A note that claims to run past its segment ends the walk before its name or
                    // description is touched.
                    if (next > segment.p_memsz)
                        break;
                    // The name's length of 4 includes its terminating zero, and the comparison
                    // covers that byte too.
                    if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4
                        && std::memcmp(notes + name, "GNU", 4) == 0) {
                        static const char digits[] = "0123456789abcdef";
                        for (std::size_t k = 0; k < header.n_descsz; ++k) {
                            // High half first: the byte 0xA7 gives "a7".
                            s->identifier += digits[notes[description + k] >> 4];
                            s->identifier += digits[notes[description + k] & 15];
                        }
                        return 1;
                    }
                    at = next;
                }
            }
            // The right image has been searched, so no other is tried. Without such a note the
            // identifier stays empty.
            return 1;
        },
        &search);
    return search.identifier;
}

// --- The file ---------------------------------------------------------------

struct SectionPlace {
    std::uint32_t checksum = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

} // namespace

// An index file's bytes (mapped, or held for a fuzzer) and its sections.
class File : public CatalogueData::PartSource, public std::enable_shared_from_this<File> {
public:
    File() = default;
    // A copy would unmap the same memory a second time.
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    ~File() override
    {
        // The size of bytes_ serves as the mapping's length, so bytes_ must always span the whole
        // mapping. Views into it end here, which is why rows and the search index hold a shared
        // pointer to the File.
        if (mapped_)
            ::munmap(mapped_, bytes_.size());
    }

    // Checks the header and the section table; false when they are refused.
    static std::shared_ptr<File> fromBytes(std::string_view bytes, const Digest *key, std::string held = {})
    {
        auto file = std::make_shared<File>();
        file->held_ = std::move(held);
        // Taken only after the string has moved into the file, because a short string keeps its
        // characters inside the object and a view made earlier would dangle. When nothing is held,
        // the caller has to keep `bytes` alive.
        file->bytes_ = file->held_.empty() ? bytes : std::string_view(file->held_);
        return file->checkHeader(key) ? file : nullptr;
    }

    // With no key, any key is taken (the caller checks it).
    static std::shared_ptr<File> map(const std::filesystem::path &path, const Digest *key, Place place)
    {
        // Only a regular file in place, opened without waiting: a FIFO or a
        // link put there instead is not the index.
        std::optional<Platform::RegularFile> opened;
        try {
            opened.emplace(path);
        } catch (const Platform::RegularFileError &) {
            return nullptr;
        }
        struct stat status {};
        void *mapping = MAP_FAILED;
        // The lower limit leaves out empty files, which cannot be mapped, and those without room
        // for a header; the upper one bounds what is mapped at all.
        if (::fstat(opened->descriptor(), &status) == 0 && status.st_size >= off_t(headerSize)
            && std::uintmax_t(status.st_size) <= CatalogueFiles::maximumFileSize)
            mapping = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE,
                             opened->descriptor(), 0);
        // The descriptor is no longer needed: a mapping stays valid after it is closed.
        opened.reset();
        if (mapping == MAP_FAILED)
            return nullptr;
        auto file = std::make_shared<File>();
        // Set before the header is checked, so that a refused file is unmapped by the destructor.
        file->mapped_ = mapping;
        file->bytes_ = std::string_view(static_cast<const char *>(mapping), static_cast<std::size_t>(status.st_size));
        // discard() deletes only what path_ names, so just a file in the user's cache can be
        // removed; elsewhere the path goes to the other field.
        if (place == Place::userCache)
            file->path_ = path;
        else
            file->bundledPath_ = path;
        file->bundled_ = place == Place::bundle;
        // These identify the file that was mapped, whatever the path names later on.
        file->device_ = status.st_dev;
        file->inode_ = status.st_ino;
        return file->checkHeader(key) ? file : nullptr;
    }

    // A section's bytes when its checksum holds; otherwise none, and the
    // file is dropped so that the next run writes it again.
    // A section's bytes when it is there and its checksum holds.
    std::optional<std::string_view> intactSection(Section id) const
    {
        // Unlike section(), this leaves the file alone on failure. openBundled() uses it, as a
        // missing or damaged sources section only means that the key must be compared.
        const std::optional<SectionPlace> &place = sections_[static_cast<std::size_t>(id)];
        if (!place)
            return std::nullopt;
        const std::string_view bytes = bytes_.substr(place->offset, place->size);
        return checksum(bytes) == place->checksum ? std::optional(bytes) : std::nullopt;
    }

    // The checksum is computed over the whole section on each call, so a caller should keep what
    // it decodes. A missing section counts as damage too: write() puts in every section that is
    // asked for here.
    std::optional<std::string_view> section(Section id) const
    {
        const std::optional<SectionPlace> &place = sections_[static_cast<std::size_t>(id)];
        if (place) {
            const std::string_view bytes = bytes_.substr(place->offset, place->size);
            if (checksum(bytes) == place->checksum)
                return bytes;
        }
        discard();
        return std::nullopt;
    }

    // A section read by `read`, which answers none for bytes it refuses.
    template<class T, class Read>
    std::optional<T> decoded(Section id, Read &&read) const
    {
        std::optional<T> value;
        if (const std::optional<std::string_view> bytes = section(id)) {
            value = read(*bytes);
            // Only for readers that copy what they need out of these bytes; searchIndex() goes
            // without this function because its lists stay in place.
            release(*bytes);
        }
        // When the bytes were missing, section() has discarded the file already; the second call
        // then finds the path gone or naming another file.
        if (!value)
            discard();
        return value;
    }

    // Gives back the memory of bytes read and copied: the system drops the
    // mapped pages (they are read again from the file should they be needed).
    void release(std::string_view bytes) const
    {
        if (!mapped_ || bytes.empty())
            return;
        const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
        // Rounded inwards, so that pages shared with a neighbouring section stay. With pages of
        // 4096 bytes, a range from 5000 to 20000 gives back 8192 to 16384, two pages; a range that
        // covers no full page gives back nothing.
        const std::uintptr_t first = (begin + page - 1) / page * page;
        const std::uintptr_t last = (begin + bytes.size()) / page * page;
        if (last > first)
            ::madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
    }

    std::optional<Categories> categories(const Catalogue &catalogue, Warnings &warnings) const override
    {
        return decoded<Categories>(Section::categories, [&](std::string_view bytes) {
            return readCategories(bytes, catalogue.rows.size(), warnings);
        });
    }
    std::optional<AvailabilityTable> availability(Warnings &warnings) const override
    {
        return decoded<AvailabilityTable>(Section::availability,
                                          [&](std::string_view bytes) { return readAvailability(bytes, warnings); });
    }
    std::optional<RowTags> tags(std::size_t rows, Warnings &warnings) const override
    {
        return decoded<RowTags>(
            Section::tags, [&](std::string_view bytes) { return readTags(bytes, rows, warnings); });
    }
    // Read in place: the index keeps the mapping.
    std::optional<SymbolSearch::Index> searchIndex(std::size_t rows) const override
    {
        std::optional<SymbolSearch::Index> index;
        // The index keeps this File alive through the pointer passed here, which requires that the
        // File itself is owned by a shared pointer, as map() and fromBytes() see to.
        if (const std::optional<std::string_view> bytes = section(Section::search))
            index = readSearch(*bytes, rows, shared_from_this());
        if (!index)
            discard();
        return index;
    }

    // The annotation entries, read once; none when their section is refused.
    const std::optional<AnnotationEntries> &annotations() const
    {
        // Callers on several threads wait for one decoding and then share its result. A refusal is
        // remembered too, so the section is not tried again.
        std::call_once(annotationsOnce_, [this] {
            // The texts are only required to be there. Checking them as a whole would read every
            // page of them, while each entry has a checksum of its own.
            const std::optional<SectionPlace> &texts = sections_[static_cast<std::size_t>(Section::annotationTexts)];
            if (!texts) {
                discard();
                return;
            }
            // The entries keep views into these bytes, so they must not outlive this File.
            const std::string_view textBytes = bytes_.substr(texts->offset, texts->size);
            annotations_ = decoded<AnnotationEntries>(
                Section::annotations, [textBytes](std::string_view list) { return readAnnotations(list, textBytes); });
        });
        return annotations_;
    }

    // Removes the file if its path still names it (another process may have
    // replaced it with a good one meanwhile).
    void discard() const
    {
        if (bundled_) {
            // The bundle is never changed: the damaged part is read from
            // the sources on every run.
            CatalogueFiles::noteOnce(CatalogueFiles::Notice::bundledIndexRefused,
                                     "Catalogue: the index in the application bundle (%s) is damaged; what it "
                                     "holds is read from the catalogue's sources instead.",
                                     bundledPath_.string());
            return;
        }
        // Empty for bytes that were not mapped and for files outside the user's cache; there is
        // nothing to remove then.
        if (path_.empty())
            return;
        struct stat status {};
        // Device and inode together tell whether the path still leads to the mapped file. After
        // another process has renamed a new index into place the inode differs, and the new file
        // stays.
        if (::stat(path_.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_)
            ::unlink(path_.c_str());
    }

private:
    // Nothing in the header is relied on before it has been tested, and sections_ is filled only
    // once the table's checksum holds. The sections' own checksums are left to their first use, so
    // opening does not read the whole file.
    bool checkHeader(const Digest *key)
    {
        const std::string_view b = bytes_;
        if (b.size() < headerSize || std::memcmp(b.data(), fileMagic, sizeof fileMagic) != 0)
            return false;
        Reader in(b.substr(8, headerSize - 8));
        const std::uint32_t version = in.u32();
        const std::uint32_t mark = in.u32();
        const std::uint64_t size = in.u64();
        Digest digest{};
        for (std::uint8_t &byte : digest)
            byte = in.u8();
        const std::uint32_t count = in.u32();
        const std::uint32_t stored = in.u32();
        // The stored size must be the real one, which catches a file cut short. Limiting the count
        // here also keeps the multiplication below small.
        if (!in.ok() || version != formatVersion || mark != byteOrderMark || size != b.size() || count > sectionCount
            || (key && digest != *key))
            return false;
        // Kept even when no key was asked for, so that openBundled() can compare it afterwards.
        key_ = digest;
        // With all eight sections the table ends at 64 + 8 * 24 = 256.
        const std::size_t tableEnd = headerSize + count * sectionEntrySize;
        if (tableEnd > b.size())
            return false;
        // A copy, because the checksum was computed with its own field as 0 and the mapping cannot
        // be written to.
        std::string table(b.substr(0, tableEnd));
        std::memset(table.data() + checksumAt, 0, 4);
        if (checksum(table) != stored)
            return false;
        Reader entries(b.substr(headerSize, count * sectionEntrySize));
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t id = entries.u32();
            SectionPlace place;
            place.checksum = entries.u32();
            place.offset = entries.u64();
            place.size = entries.u64();
            // An id may appear once only, and a section must lie behind the table and inside the
            // file. Subtracting the offset, tested just before, avoids a sum that could wrap.
            // These tests are what allow the substr calls elsewhere to go unchecked.
            if (id == 0 || id > sectionCount || sections_[id] || place.offset < tableEnd || place.offset > b.size()
                || place.size > b.size() - place.offset)
                return false;
            sections_[id] = place;
        }
        return entries.ok();
    }

public:
    // The key in the header.
    const Digest &key() const { return key_; }

private:
    Digest key_{};
    // Mutable, as annotations() is const but fills the field below on its first call.
    mutable std::once_flag annotationsOnce_;
    mutable std::optional<AnnotationEntries> annotations_;
    // Filled only by fromBytes(); bytes_ then points into it.
    std::string held_;
    void *mapped_ = nullptr;
    std::string_view bytes_;
    // Indexed by section number, so slot 0 stays empty. An empty slot elsewhere is a section that
    // the file does not have.
    std::array<std::optional<SectionPlace>, sectionCount + 1> sections_;
    std::filesystem::path path_;
    bool bundled_ = false;
    std::filesystem::path bundledPath_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// --- Key --------------------------------------------------------------------

struct KeyBuilder::State {
    crypto_generichash_state hash;
};

KeyBuilder::KeyBuilder() : state_(std::make_unique<State>())
{
    // The library is initialised once for the process, however many builders and threads there
    // are.
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            return; // the portable implementations stay in use
    });
    // Hashing without a key; the output length given here must be the one used in digest().
    crypto_generichash_init(&state_->hash, nullptr, 0, std::tuple_size_v<Digest>);
    // Starts every key with the format, so raising formatVersion gives new keys and older files no
    // longer match.
    add("format", std::string(fileMagic, sizeof fileMagic) + std::to_string(formatVersion));
}

// Defined where State is complete, which destroying the unique_ptr requires.
KeyBuilder::~KeyBuilder() = default;

void KeyBuilder::add(std::string_view label, std::string_view bytes)
{
    // Lengths first, so that no two sequences of additions hash alike.
    for (std::string_view part : {label, bytes}) {
        // Without lengths, "ab" with "c" and "a" with "bc" would both feed in "abc"; with them,
        // the first gives 2 and 1, the second 1 and 2.
        const std::uint64_t length = part.size();
        crypto_generichash_update(&state_->hash, reinterpret_cast<const unsigned char *>(&length), sizeof length);
        crypto_generichash_update(&state_->hash, reinterpret_cast<const unsigned char *>(part.data()), part.size());
    }
}

// Identifies a file by its facts without reading it. The change time notices an edit whose
// modification time was set back, and the inode a file put in its place. A missing file is hashed
// with its path, so the key changes once it appears.
void KeyBuilder::addFile(std::string_view label, const std::optional<std::filesystem::path> &file)
{
    struct stat status {};
    if (!file || ::stat(file->c_str(), &status) != 0) {
        add(label, file ? "missing:" + file->string() : std::string("none"));
        return;
    }
    char facts[160];
    std::snprintf(facts, sizeof facts, "%llu %lld.%09ld %lld.%09ld %llu %llu",
                  static_cast<unsigned long long>(status.st_size), static_cast<long long>(status.st_mtim.tv_sec),
                  status.st_mtim.tv_nsec, static_cast<long long>(status.st_ctim.tv_sec), status.st_ctim.tv_nsec,
                  static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino));
    add(label, file->string() + "\n" + facts);
}

void KeyBuilder::addContent(std::string_view label, const std::optional<std::filesystem::path> &file)
{
    // Reads the whole file, so the key follows the content wherever the file lies and whatever its
    // times are. The prefix keeps a file containing just "missing" apart from one that could not
    // be read.
    const std::optional<std::string> bytes = file ? CatalogueFiles::read(*file) : std::nullopt;
    add(label, bytes ? "content\n" + *bytes : std::string("missing"));
}

// Takes only the size and modification time. Path, change time, device and inode are left out,
// since they differ for a copy in another place even when it preserves the times.
void KeyBuilder::addInstalledFile(std::string_view label, const std::optional<std::filesystem::path> &file)
{
    struct stat status {};
    if (!file || ::stat(file->c_str(), &status) != 0) {
        add(label, file ? "missing" : "none");
        return;
    }
    char facts[80];
    std::snprintf(facts, sizeof facts, "%llu %lld.%09ld", static_cast<unsigned long long>(status.st_size),
                  static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec);
    add(label, facts);
}

Digest KeyBuilder::digest() const
{
    // Finishing uses up the state, so it is done on a copy: more can be added afterwards, and the
    // digest can be asked for again.
    crypto_generichash_state copy = state_->hash;
    Digest digest{};
    crypto_generichash_final(&copy, digest.data(), digest.size());
    return digest;
}

// Tells builds apart even when they have the same version, as the identifier comes from the image
// that is running. It is found once and then kept.
const std::string &programIdentity()
{
    static const std::string identity = std::string(TESSARY_VERSION) + " " + buildIdentifier();
    return identity;
}

// Uses a value fixed when this was compiled in place of the identifier of the loaded image, so it
// does not depend on which binary holds this code.
const std::string &buildIdentity()
{
    static const std::string identity = std::string(TESSARY_VERSION) + " " + TESSARY_CATALOGUE_BUILD;
    return identity;
}

// --- Opening and writing ----------------------------------------------------

std::shared_ptr<CatalogueData::Catalogue> Opened::catalogue(const CatalogueData::SideFiles &sideFiles) const
{
    const std::optional<std::string_view> bytes = file->section(Section::rows);
    if (!bytes)
        return nullptr;
    auto catalogue = std::make_shared<Catalogue>();
    // The rows are made from the mapped bytes as they are asked for.
    if (!readRows(*bytes, *catalogue, file)) {
        // The checksum was right but the contents were refused; reading the file again would end
        // the same way, so it is dropped.
        file->discard();
        return nullptr;
    }
    catalogue->sideFiles = sideFiles;
    // Lets the catalogue fetch categories, availability, tags and the search index from the file
    // when they are first needed, and keeps the file alive meanwhile.
    catalogue->partSource = file;
    return catalogue;
}

const std::optional<AnnotationEntries> &Opened::annotations() const
{
    return file->annotations();
}

void Opened::drop() const
{
    file->discard();
}

// A file with another key, or a header that is refused, is left where it is; nothing is discarded
// before a section turns out damaged.
std::optional<Opened> open(const std::filesystem::path &path, const Digest &key, Place place)
{
    std::shared_ptr<File> file = File::map(path, &key, place);
    if (!file)
        return std::nullopt;
    return Opened{std::move(file)};
}

std::optional<Opened> openBundled(const std::filesystem::path &path, const Digest &sourcesKey,
                                  const std::function<Digest()> &key)
{
    // Mapped without a key, because working out the expected one may be what the sources section
    // can spare.
    std::shared_ptr<File> file = File::map(path, nullptr, Place::bundle);
    if (!file)
        return std::nullopt;
    const std::optional<std::string_view> sources = file->intactSection(Section::sources);
    const bool sourcesAsWritten = sources && sources->size() == sourcesKey.size()
                                  && std::memcmp(sources->data(), sourcesKey.data(), sourcesKey.size()) == 0;
    // `key` is called only when the sources' digest is missing, damaged or different. Sources with
    // new times but the same content can still match through it.
    if (!sourcesAsWritten && key() != file->key())
        return std::nullopt;
    return Opened{std::move(file)};
}

// Encodes everything in memory first, because the header holds the offsets, sizes and checksums of
// all sections. It works on a temporary file and answers false when that could not be completed,
// leaving what was at `path` as it was.
bool write(const std::filesystem::path &path, const Digest &key, const Catalogue &catalogue,
           const AnnotationEntries &annotations, Place place, const std::optional<Digest> &sourcesKey)
{
    std::vector<std::pair<Section, std::string>> sections;
    auto add = [&sections](Section id, auto &&fill) {
        Writer out;
        fill(out);
        sections.emplace_back(id, std::move(out.bytes));
    };
    // Asking the catalogue for its parts makes those not yet built, so the file is always written
    // complete. Sections are found by id, and their order here does not matter to a reader.
    add(Section::rows, [&](Writer &out) { writeRows(out, catalogue); });
    add(Section::categories, [&](Writer &out) { writeCategories(out, catalogue.categories(), catalogue.categoryWarnings()); });
    add(Section::availability,
        [&](Writer &out) { writeAvailability(out, catalogue.availability(), catalogue.availabilityWarnings()); });
    add(Section::tags, [&](Writer &out) { writeTags(out, catalogue, catalogue.tagWarnings()); });
    add(Section::search, [&](Writer &out) { writeSearch(out, catalogue.searchIndex()); });
    Writer annotationList, annotationTexts;
    writeAnnotations(annotationList, annotationTexts, annotations);
    sections.emplace_back(Section::annotations, std::move(annotationList.bytes));
    sections.emplace_back(Section::annotationTexts, std::move(annotationTexts.bytes));
    // Without a sources digest the section is left out, and openBundled() then goes by the key.
    if (sourcesKey)
        sections.emplace_back(Section::sources, std::string(reinterpret_cast<const char *>(sourcesKey->data()),
                                                            sourcesKey->size()));

    Writer header;
    header.bytes.append(fileMagic, sizeof fileMagic);
    header.u32(formatVersion);
    header.u32(byteOrderMark);
    const std::size_t tableEnd = headerSize + sections.size() * sectionEntrySize;
    static_assert(headerSize % sectionAlignment == 0 && sectionEntrySize % sectionAlignment == 0);
    // Each section starts on a boundary; zeros fill the gaps.
    std::vector<std::size_t> offsets;
    std::size_t size = tableEnd;
    for (const auto &[id, bytes] : sections) {
        // With seven sections the table ends at 232, where the first section starts. If that one
        // has 1001 bytes it ends at 1233, and the next starts at 1240 after seven zeros.
        size += paddingBefore(size, sectionAlignment);
        offsets.push_back(size);
        size += bytes.size();
    }
    header.u64(size);
    for (std::uint8_t byte : key)
        header.u8(byte);
    header.count(sections.size());
    header.u32(0); // the checksum, filled in below
    for (std::size_t i = 0; i < sections.size(); ++i) {
        header.u32(static_cast<std::uint32_t>(sections[i].first));
        header.u32(checksum(sections[i].second));
        header.u64(offsets[i]);
        header.u64(sections[i].second.size());
    }
    // Computed last, when the table with its section checksums is complete and the field itself
    // still 0, just as checkHeader computes it.
    const std::uint32_t headerChecksum = checksum(header.bytes);
    std::memcpy(header.bytes.data() + checksumAt, &headerChecksum, sizeof headerChecksum);

    std::error_code error;
    // The error is not looked at: if the directory is not there, creating the temporary file fails
    // and tells the caller.
    std::filesystem::create_directories(path.parent_path(), error);
    // In the same directory as the target, as a rename replaces a file in one step only within a
    // file system. mkstemp fills in the X's, so processes writing at the same time get a file
    // each.
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp makes a file that its owner alone can read. That suits a user's cache; elsewhere
    // other users must be able to read the index too.
    bool ok = place == Place::userCache || ::fchmod(fd, 0644) == 0;
    auto put = [&](std::string_view bytes) {
        // A write may take only part of the bytes or be interrupted by a signal, so it goes on
        // until all are written. After a failure `ok` turns every later put into nothing.
        while (ok && !bytes.empty()) {
            const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                ok = false;
            else
                bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    };
    put(header.bytes);
    std::size_t at = header.bytes.size();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // The zeros up to the offset that the header promises for this section.
        put(std::string(offsets[i] - at, '\0'));
        put(sections[i].second);
        at = offsets[i] + sections[i].second.size();
    }
    // close() stands first so that it runs even after a failure, and because it may be the call
    // that reports a failed write.
    ok = ::close(fd) == 0 && ok;
    // A process opening the path sees the old file or the whole new one, never a part. One that
    // has the old file mapped goes on using it, as the replaced file lives until its last mapping
    // is gone.
    if (ok)
        ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

std::optional<SymbolMetadataStore> readAll(std::string_view bytes)
{
    // The file gets a copy of the bytes and takes any key, so what is returned does not depend on
    // the caller's memory.
    std::shared_ptr<File> file = File::fromBytes(bytes, nullptr, std::string(bytes));
    if (!file)
        return std::nullopt;
    Opened opened{file};
    if (const auto &annotations = opened.annotations()) {
        // A few lookups, each decoding what the file holds for its scalar.
        for (std::size_t i = 0; i < annotations->entries.size() && i < 4; ++i) {
            // The same order as for a normal lookup: the checksum first, then the decoding.
            if (annotations->intact(annotations->entries[i].scalar))
                (void)annotations->annotation(annotations->entries[i].scalar);
        }
    }
    std::shared_ptr<Catalogue> catalogue = opened.catalogue({});
    if (!catalogue)
        return std::nullopt;
    // Decodes the parts that would otherwise wait until asked for, so that every section's reader
    // runs over these bytes.
    catalogue->buildAllParts();
    return SymbolMetadataStore(std::move(catalogue));
}

// Gives back a copy with its checksums computed anew, so that bytes changed on purpose get past
// them and reach the section readers. Other header fields, such as size and key, stay as they are,
// and bytes without a plausible header come back unchanged.
std::string resealed(std::string_view bytes)
{
    std::string out(bytes);
    if (out.size() < headerSize || std::memcmp(out.data(), fileMagic, sizeof fileMagic) != 0)
        return out;
    std::uint32_t count = 0;
    // The section count at byte 56, right before the checksum.
    std::memcpy(&count, out.data() + checksumAt - 4, sizeof count);
    if (count > sectionCount || headerSize + count * sectionEntrySize > out.size())
        return out;
    for (std::uint32_t i = 0; i < count; ++i) {
        char *entry = out.data() + headerSize + i * sectionEntrySize;
        std::uint64_t offset = 0, size = 0;
        // Within an entry the id is at 0, the checksum at 4, the offset at 8 and the size at 16.
        // They are copied out because the string's memory need not be aligned for them.
        std::memcpy(&offset, entry + 8, sizeof offset);
        std::memcpy(&size, entry + 16, sizeof size);
        // A section that reaches outside the bytes keeps its old checksum; checkHeader refuses
        // such a place anyway.
        if (offset <= out.size() && size <= out.size() - offset) {
            const std::uint32_t sum = checksum(std::string_view(out).substr(offset, size));
            std::memcpy(entry + 4, &sum, sizeof sum);
        }
    }
    // Taken after the loop, because the header's checksum also covers the section checksums just
    // written.
    std::string table = out.substr(0, headerSize + count * sectionEntrySize);
    std::memset(table.data() + checksumAt, 0, 4);
    const std::uint32_t sum = checksum(table);
    std::memcpy(out.data() + checksumAt, &sum, sizeof sum);
    return out;
}

} // namespace TessaryShared::CatalogueCache
