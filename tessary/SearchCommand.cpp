/*
 * Turns the arguments of a search into one catalogue query and prints the matches as an aligned
 * text table or a JSON array. run() drives it: it reads the options, loads the catalogue, runs the
 * query, cuts the results to the limit and hands them to printTable() or printJSON(). Both outputs
 * take their names and availabilities from nameAndAvailability(), so a symbol found under an older
 * name reads the same in either. Text is built whole by tableText() or jsonText() before a byte is
 * written. Bad input leaves through fail(), and the code after those calls relies on it not
 * returning.
 */
#include "tessary/SearchCommand.h"

#include "tessary/CommandSupport.h"
#include "tessary/SymbolStackLoader.h"

#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/SymbolFeature.h"
#include "TessaryShared/catalogue/SymbolMetadataQuery.h"
#include "TessaryShared/catalogue/Version.h"
#include "platform/support/Numbers.h"
#include "platform/support/Text.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace tessary::SearchCommand {

using TessaryShared::SymbolFeature;
using TessaryShared::SymbolMetadataQuery;
using TessaryShared::Version;
using AvailabilityPlatform = Availability::Platform;

// The order here is the column order of the table when no --min-platform is given. tableText()
// fills its cells for these platforms alone, so a platform added to parsePlatformName() must be
// added here too, or its column stays empty and is dropped.
const std::array<Availability::Platform, 6> defaultAvailabilityPlatforms = {
    AvailabilityPlatform::corvane, AvailabilityPlatform::brintel, AvailabilityPlatform::ferrowind,
    AvailabilityPlatform::lumetra, AvailabilityPlatform::horalis, AvailabilityPlatform::spectrel,
};

// The default limit, platform names and match styles are spelled out again in this text; a change
// to run(), parsePlatformName() or the error messages has to be repeated here.
void printHelp(std::FILE *to)
{
    const std::string name = toolName;
    writeAll(to,
             "usage: " + name + " search [options] <query>...\n"
             "\n"
             "Searches the Tessary catalog and prints matching symbol names.\n"
             "\n"
             "The search is bidirectional on Unicode code points: pass a code point as the query \u2014 either a hex "
             "value (\"U+100000\" or \"100000\") or a symbol as text \u2014 to find the symbol with that code point.\n"
             "\n"
             "Options:\n"
             "  --limit <N>          Print at most N results (default: 50, 0 = no limit)\n"
             "  --category-filter <KEY>\n"
             "                       Restrict matches to the given category, e.g.\n"
             "                       'transportation' or 'health'.\n"
             "  --min-platform <SPEC>\n"
             "                       Restrict symbols that existed at or before a given\n"
             "                       version on a platform (under their current name or a\n"
             "                       historical alias). SPEC is a platform name immediately\n"
             "                       followed by a version, e.g. 'Corvane16'. Pass --min-platform\n"
             "                       repeatedly to require several platforms; a symbol must\n"
             "                       satisfy every one. Valid platforms (case-insensitive):\n"
             "                       Corvane, Brintel, ferro, Lumetra, Horalis, Spectrel.\n"
             "                       If a symbol has been renamed, it's current name will be noted.\n"
             "  --show-glyph         Show the symbol's glyph when available.\n"
             "                       When --json is set, adds a \"glyph\" key instead.\n"
             "  --show-codepoint     Show the symbol's font representation code point (\"U+XXXX\").\n"
             "                       Always present in --json output as \"codepoint\".\n"
             "  --show-availability  Show when the symbol became available.\n"
             "                       Ignored when --json is set; custom symbols get blanks.\n"
             "  --match-style <STYLE>\n"
             "                       How the query matches a symbol's name (default:\n"
             "                       permissive):\n"
             "                         permissive    Tokenized match on name components,\n"
             "                                       aliases, tags, and lemmas.\n"
             "                         nameContains  Name must contain the query\n"
             "                                       contiguously, e.g. 'car.fill' matches\n"
             "                                       both 'car.fill' and 'cablecar.fill'.\n"
             "                         exactName     Name must equal the query exactly, e.g.\n"
             "                                       'car.fill' matches only 'car.fill'.\n"
             "                       'nameContains' and 'exactName' compare against the whole\n"
             "                       query; since positional arguments are joined with spaces\n"
             "                       and symbol names contain none, both are meant for a single\n"
             "                       dotted name (e.g. 'search --match-style exactName car.fill').\n"
             "                       Style names are case-insensitive.\n"
             "                       Code-point lookup stays active regardless of style.\n"
             "  --json               Emit a JSON array of symbol records (name,\n"
             "                       per-rendering-mode availability, and font representation\n"
             "                       codepoint when present) instead of plain\n"
             "                       names.\n"
             "  --help               Show this help message\n");
}

namespace {

// The grapheme clusters of a text as byte ranges of its UTF-8 form; the
// text whole when it cannot be broken.
std::vector<std::string> graphemes(std::string_view text)
{
    // ICU calls return at once when the status already holds a failure, so the two opens can share
    // it and be checked together.
    UErrorCode status = U_ZERO_ERROR;
    // The deleters close both handles on each return path. The iterator is declared after the text
    // it reads, so it is closed first.
    std::unique_ptr<UText, decltype(&utext_close)> utf8(
        utext_openUTF8(nullptr, text.data(), std::int64_t(text.size()), &status), utext_close);
    // Opened without text, because this call takes UTF-16; the UTF-8 text is attached below.
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status), ubrk_close);
    // After a failed open the handles may be null, so the text is attached only on success. This
    // call can fail as well, which is why the status is tested once more below.
    if (U_SUCCESS(status))
        ubrk_setUText(breaks.get(), utf8.get(), &status);
    if (U_FAILURE(status))
        return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(text)};
    // For "e", a combining acute accent (two bytes) and "1", the boundaries are 0, 3 and 4, which
    // gives two clusters of three bytes and one byte.
    std::vector<std::string> out;
    // With UTF-8 text the boundaries are byte offsets.
    for (std::int32_t start = ubrk_first(breaks.get()), end; (end = ubrk_next(breaks.get())) != UBRK_DONE;
         start = end)
        out.emplace_back(text.substr(std::size_t(start), std::size_t(end - start)));
    return out;
}

// A decimal digit or any other character with a numeric value.
bool isNumeric(const std::string &grapheme)
{
    // With no byte to decode, U8_NEXT would read past the end.
    if (grapheme.empty())
        return false;
    std::int32_t at = 0;
    UChar32 first = 0;
    // Only the first code point decides; marks that follow it in the cluster don't matter.
    // Ill-formed UTF-8 yields a negative value, which the test below turns into "not numeric"
    // before the property lookup.
    U8_NEXT(grapheme.data(), at, std::int32_t(grapheme.size()), first);
    return first >= 0 && u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Encodes one scalar as one to four bytes. The caller must have checked it with
// isPrintableScalar(), since surrogates and values above 0x10FFFF are not caught here and would
// give ill-formed UTF-8.
std::string utf8(char32_t scalar)
{
    std::string out;
    if (scalar < 0x80) {
        out += char(scalar);
    } else if (scalar < 0x800) {
        // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
        out += char(0xC0 | (scalar >> 6));
        out += char(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        out += char(0xE0 | (scalar >> 12));
        out += char(0x80 | ((scalar >> 6) & 0x3F));
        out += char(0x80 | (scalar & 0x3F));
    } else {
        // U+100000 becomes F4 80 80 80: shifted right by 18 it is 4, and the three lower groups of
        // six bits are zero.
        out += char(0xF0 | (scalar >> 18));
        out += char(0x80 | ((scalar >> 12) & 0x3F));
        out += char(0x80 | ((scalar >> 6) & 0x3F));
        out += char(0x80 | (scalar & 0x3F));
    }
    return out;
}

std::string codepointText(char32_t scalar)
{
    // Room for "U+", the eight hex digits of a 32-bit value and the closing null. Four digits are
    // a minimum: 0x41 gives "U+0041", 0x100000 gives "U+100000".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(scalar));
    return buffer;
}

// A scalar that can stand as a character of its own in UTF-8 output.
bool isPrintableScalar(char32_t scalar)
{
    // Surrogates are halves of UTF-16 pairs and have no UTF-8 form of their own.
    return scalar <= 0x10FFFF && !(scalar >= 0xD800 && scalar <= 0xDFFF);
}

// The same text labels a table cell and serves as the platform's key in the JSON.
std::string platformName(AvailabilityPlatform platform)
{
    return std::string(Availability::rawValue(platform));
}

// A name and the availability that belongs to that very name, which for a renamed symbol differs
// from that of its current one. The availability is empty when the catalogue has none.
struct NameAndAvailability {
    std::string asOfName;
    std::optional<Availability> availability;
};

// Picks the name a symbol goes by under the platform requirements. Without requirements that is
// the current name. With them it is the name that meets them, and the current one if none does;
// run() filters such symbols out of its query, so that fallback matters to callers without the
// filter.
NameAndAvailability nameAndAvailability(const SymbolMetadata &meta, const std::vector<PlatformRequirement> &requirements)
{
    if (requirements.empty())
        return {meta.name(), meta.availability(SymbolFeature::name)};
    NameAndAvailability result{meta.name(requirements).value_or(meta.name()), std::nullopt};
    // The history is searched by exact name, and the first entry that carries it wins.
    for (const auto &entry : meta.nameHistory()) {
        if (entry.name == result.asOfName) {
            result.availability = entry.availability;
            break;
        }
    }
    // A name with no entry in the history takes the availability of the symbol's name feature.
    if (!result.availability)
        result.availability = meta.availability(SymbolFeature::name);
    return result;
}

} // namespace

// The unit in which table columns are measured. Bytes would not do: a glyph at U+100000 takes four
// bytes but fills one place, and padding by bytes would shift the columns after it.
size_t perceivedLength(std::string_view text)
{
    // Printable ASCII is one character per byte: most names need no breaking.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return text.size();
    return graphemes(text).size();
}

// Compares the whole word without regard to ASCII case and trims nothing, so blanks must be gone
// already. "ferro" and "ferrowind" mean the same platform. An unknown word gives an empty result,
// which leaves the wording of the error to the caller.
std::optional<Availability::Platform> parsePlatformName(std::string_view word)
{
    const std::string lower = Platform::asciiLowercased(word);
    if (lower == "corvane")
        return AvailabilityPlatform::corvane;
    if (lower == "brintel")
        return AvailabilityPlatform::brintel;
    if (lower == "ferro" || lower == "ferrowind")
        return AvailabilityPlatform::ferrowind;
    if (lower == "lumetra")
        return AvailabilityPlatform::lumetra;
    if (lower == "horalis")
        return AvailabilityPlatform::horalis;
    if (lower == "spectrel")
        return AvailabilityPlatform::spectrel;
    return std::nullopt;
}

// Splits the text at its first numeric character: 'Corvane16.4' gives "Corvane" and "16.4". The
// parts are then checked in turn, platform first, so a spec with both parts wrong reports the
// platform.
PlatformRequirement parsePlatformSpec(std::string_view value)
{
    const std::string text(Platform::trimmed(value));
    // Splitting by clusters keeps a digit together with combining marks that follow it.
    const std::vector<std::string> characters = graphemes(text);
    const auto numeric = std::find_if(characters.begin(), characters.end(), isNumeric);
    if (numeric == characters.end())
        fail("--min-platform expects PLATFORMVERSION, got '" + escapingControlCharacters(text) + "' (e.g. 'Corvane16')");
    // A spec that begins with a digit, such as '16', leaves the platform text empty and is refused
    // as an unknown platform.
    std::string platformText, versionText;
    for (auto it = characters.begin(); it != characters.end(); ++it)
        (it < numeric ? platformText : versionText) += *it;
    // The first trim removed outer blanks only; in 'Corvane 16' the blank before the digit ends up
    // here and would spoil the name lookup.
    platformText = std::string(Platform::trimmed(platformText));
    versionText = std::string(Platform::trimmed(versionText));
    const std::optional<Availability::Platform> platform = parsePlatformName(platformText);
    if (!platform)
        fail("unknown platform '" + escapingControlCharacters(platformText) +
             "' (valid: Corvane, Brintel, ferro, Lumetra, Horalis, Spectrel)");
    const std::optional<Version> version = Version::fromString(versionText);
    if (!version)
        fail("could not parse version '" + escapingControlCharacters(versionText) + "' for " +
             escapingControlCharacters(platformText));
    return {*platform, *version};
}

// Lists the rendering modes a symbol has, with the availability of the feature behind each. A mode
// whose feature has no availability is left out.
std::vector<std::pair<std::string, Availability>> renderingModeAvailabilities(const SymbolMetadata &meta)
{
    std::vector<std::pair<std::string, Availability>> modes;
    // Monochrome needs nothing but the symbol itself, so it dates from the name. Hierarchical and
    // palette share one feature and thus report the same versions.
    const std::pair<const char *, const SymbolFeature *> sources[] = {
        {"monochrome", &SymbolFeature::name},
        {"hierarchical", &SymbolFeature::hierarchical},
        {"palette", &SymbolFeature::hierarchical},
        {"multicolor", &SymbolFeature::multicolor},
    };
    for (const auto &[mode, feature] : sources)
        if (std::optional<Availability> availability = meta.availability(*feature))
            modes.emplace_back(mode, std::move(*availability));
    return modes;
}

Row makeRow(const SymbolMetadata &meta, const std::vector<PlatformRequirement> &requirements, bool availabilityShown)
{
    // The availability lookup is skipped when nothing needs it. With requirements it is needed
    // even if no availability is shown, because it also decides the name.
    if (!availabilityShown && requirements.empty())
        return Row{meta, meta.name(), std::nullopt};
    NameAndAvailability found = nameAndAvailability(meta, requirements);
    std::string name = found.asOfName == meta.name()
                           ? meta.name()
                           : found.asOfName + " (renamed to: " + meta.name() + ")";
    return Row{meta, std::move(name), std::move(found.availability)};
}

// Builds the JSON counterpart of a table row. The older name goes into name and the current one
// into modernName, which stays unset when the two are equal.
SymbolRecord makeRecord(const SymbolMetadata &meta, const std::vector<PlatformRequirement> &requirements,
                        const std::vector<Availability::Platform> &platforms, bool includeGlyph)
{
    const NameAndAvailability found = nameAndAvailability(meta, requirements);
    SymbolRecord record;
    if (found.asOfName != meta.name()) {
        record.name = found.asOfName;
        record.modernName = meta.name();
    } else {
        record.name = meta.name();
    }

    // Mode, then platform name, then version. Being maps, they put the keys in alphabetical order,
    // whatever order the platforms were given in.
    std::map<std::string, std::map<std::string, std::string>> modes;
    for (const auto &[mode, own] : renderingModeAvailabilities(meta)) {
        // Monochrome follows the name, so it uses the availability of the name being reported; the
        // other modes keep their own. The conditional yields a temporary, which the reference
        // keeps alive for this pass of the loop.
        const std::optional<Availability> &used = mode == "monochrome" ? found.availability : std::optional(own);
        if (!used)
            continue;
        std::map<std::string, std::string> versions;
        for (Availability::Platform platform : platforms)
            if (std::optional<Version> version = used->earliestSupportedRelease(platform))
                versions[platformName(platform)] = version->description();
        // Platforms without a supported release were skipped above; a mode left with none is
        // dropped instead of being written as an empty object.
        if (!versions.empty())
            modes[mode] = std::move(versions);
    }
    if (!modes.empty())
        record.availability = std::move(modes);

    // The code point is recorded whether or not it was asked for; the glyph depends on
    // includeGlyph.
    if (std::optional<char32_t> scalar = meta.privateScalar()) {
        record.codepoint = codepointText(*scalar);
        // An ill-formed glyph would make the JSON library throw when jsonText() dumps the array.
        if (includeGlyph && isPrintableScalar(*scalar))
            record.glyph = utf8(*scalar);
    }
    return record;
}

// Unset fields are left out, not written as null, so a reader must test for the key. The library's
// default object sorts its keys, so the order of the assignments has no effect on the output.
nlohmann::json SymbolRecord::encode() const
{
    nlohmann::json json = nlohmann::json::object();
    json["name"] = name;
    if (availability && !availability->empty())
        json["availability"] = *availability;
    if (codepoint)
        json["codepoint"] = *codepoint;
    if (glyph)
        json["glyph"] = *glyph;
    if (modernName)
        json["modernName"] = *modernName;
    return json;
}

// Works in two passes: the first collects the texts and the widest entry of each column, the
// second pads and joins them. No rows give an empty string.
std::string tableText(const std::vector<Row> &rows, const std::vector<Availability::Platform> &platforms,
                      TableOptions options)
{
    const size_t count = rows.size();
    std::vector<std::string> names(count), glyphs(count), codepoints(count);
    size_t glyphWidth = 0, codepointWidth = 0, nameWidth = 0;
    for (size_t i = 0; i < count; ++i) {
        // Escaped before measuring, since escaping can make a name longer than the original.
        names[i] = escapingControlCharacters(rows[i].name);
        nameWidth = std::max(nameWidth, perceivedLength(names[i]));
        const std::optional<char32_t> scalar = rows[i].meta.privateScalar();
        if (options.showGlyph && scalar && isPrintableScalar(*scalar))
            glyphs[i] = utf8(*scalar);
        if (options.showCodepoint && scalar)
            codepoints[i] = codepointText(*scalar);
        glyphWidth = std::max(glyphWidth, perceivedLength(glyphs[i]));
        // Code point texts are plain ASCII, so their byte count is their length.
        codepointWidth = std::max(codepointWidth, codepoints[i].size());
    }
    // Two extra blanks set the glyphs apart: with glyphs one character long the column is 3 wide,
    // and with the usual separator the next one starts after 5.
    glyphWidth = options.showGlyph && glyphWidth > 0 ? glyphWidth + 2 : 0;

    // cells[row][platform]: the "Corvane=16.0" texts.
    std::vector<std::map<Availability::Platform, std::string>> cells(count);
    if (options.showAvailability && count > 0) {
        for (size_t i = 0; i < count; ++i) {
            if (!rows[i].availability)
                continue;
            for (Availability::Platform platform : defaultAvailabilityPlatforms)
                if (std::optional<Version> version = rows[i].availability->earliestSupportedRelease(platform))
                    cells[i][platform] = platformName(platform) + "=" + version->description();
        }
    }
    struct Column {
        Availability::Platform platform;
        size_t width;
    };
    // Columns follow the order of the platforms passed in. One that no row has a cell for is left
    // out, so it takes no space.
    std::vector<Column> columns;
    if (options.showAvailability) {
        for (Availability::Platform platform : platforms) {
            size_t width = 0;
            bool used = false;
            for (const auto &row : cells) {
                if (auto cell = row.find(platform); cell != row.end()) {
                    used = true;
                    // With "Corvane=16.0" and "Corvane=9.0" in the column the width is 12, and the
                    // shorter text gets one blank.
                    width = std::max(width, perceivedLength(cell->second));
                }
            }
            if (used)
                columns.push_back({platform, width});
        }
    }

    // Fills up with blanks by perceived length; text that is already wide enough is returned
    // unchanged.
    const auto padded = [](std::string text, size_t width) {
        const size_t length = perceivedLength(text);
        if (length < width)
            text.append(width - length, ' ');
        return text;
    };

    std::string out;
    for (size_t i = 0; i < count; ++i) {
        std::vector<std::string> parts;
        if (options.showGlyph)
            parts.push_back(padded(glyphs[i], glyphWidth));
        if (options.showCodepoint)
            parts.push_back(padded(codepoints[i], codepointWidth));
        // The name needs padding only when availability columns follow it.
        parts.push_back(columns.empty() ? names[i] : padded(names[i], nameWidth));
        if (!columns.empty()) {
            std::string joined;
            for (size_t c = 0; c < columns.size(); ++c) {
                if (c > 0)
                    joined += "  ";
                const auto cell = cells[i].find(columns[c].platform);
                // A row without a version for this platform gets blanks of the full width, which
                // keeps the columns to its right in line.
                joined += padded(cell == cells[i].end() ? std::string() : cell->second, columns[c].width);
            }
            parts.push_back(std::move(joined));
        }
        std::string line;
        for (size_t p = 0; p < parts.size(); ++p) {
            if (p > 0)
                line += "  ";
            line += parts[p];
        }
        // Padding of the last column, or of empty cells at the end of a row, would otherwise be
        // printed as trailing blanks.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

// Encodes the whole array before anything is printed, so a failure leaves no half-written JSON on
// standard output.
std::string jsonText(const std::vector<SymbolMetadata> &results, const std::vector<PlatformRequirement> &requirements,
                     const std::vector<Availability::Platform> &platforms, bool includeGlyph)
{
    // Made an array explicitly: a default value is null, and a search without results would print
    // "null" instead of "[]".
    nlohmann::json array = nlohmann::json::array();
    for (const SymbolMetadata &meta : results)
        array.push_back(makeRecord(meta, requirements, platforms, includeGlyph).encode());
    // The dump throws on a string that is not valid UTF-8; the error is turned into the command's
    // own failure message.
    try {
        return array.dump(2) + "\n";
    } catch (const nlohmann::json::exception &error) {
        fail(std::string("failed to encode JSON: ") + error.what());
    }
}

// Writes nothing when there are no rows, whereas printJSON() still writes an empty array.
void printTable(const std::vector<Row> &rows, const std::vector<Availability::Platform> &platforms,
                TableOptions options)
{
    const std::string text = tableText(rows, platforms, options);
    if (!text.empty())
        writeAll(stdout, text);
}

void printJSON(const std::vector<SymbolMetadata> &results, const std::vector<PlatformRequirement> &requirements,
               const std::vector<Availability::Platform> &platforms, bool includeGlyph)
{
    writeAll(stdout, jsonText(results, requirements, platforms, includeGlyph));
}

// Arguments are handled from left to right, and options may also follow query words. They are
// checked before the catalogue is loaded, so a mistyped option fails without that work. Where a
// value option is repeated the last one counts, except for --min-platform, which collects its
// values.
void run(const std::vector<std::string> &arguments)
{
    long long limit = 50;
    std::optional<std::string> categoryFilter;
    std::vector<PlatformRequirement> requirements;
    TableOptions table;
    bool json = false;
    SymbolMetadataQuery::MatchStyle matchStyle = SymbolMetadataQuery::MatchStyle::permissive;
    std::vector<std::string> words;

    ArgumentCursor cursor(arguments);
    while (const std::string *next = cursor.next()) {
        const std::string &argument = *next;
        if (argument == "--help") {
            printHelp(stdout);
            // Leaves run() by exception so that no search follows. Arguments before --help have
            // been checked by then, and a bad one among them fails first.
            throw CommandFinished{};
        } else if (argument == "--limit") {
            // A missing value, text that is no integer and a negative number all end in the same
            // message.
            const std::optional<std::string> text = cursor.value();
            const std::optional<long long> number = text ? Platform::parseInteger(*text) : std::nullopt;
            if (!number || *number < 0)
                fail("--limit requires a non-negative integer");
            limit = *number;
        } else if (argument == "--category-filter") {
            categoryFilter = cursor.requiredValue("--category-filter requires a value");
        } else if (argument == "--min-platform") {
            const std::string text = cursor.requiredValue("--min-platform requires a value (e.g. 'Corvane16')");
            requirements.push_back(parsePlatformSpec(text));
        } else if (argument == "--show-glyph") {
            table.showGlyph = true;
        } else if (argument == "--show-codepoint") {
            table.showCodepoint = true;
        } else if (argument == "--show-availability") {
            table.showAvailability = true;
        } else if (argument == "--match-style") {
            const std::string text =
                cursor.requiredValue("--match-style requires a value (permissive, nameContains, or exactName)");
            // Both sides are lowercased, so 'exactname' finds exactName; the error message quotes
            // the user's own spelling.
            const std::string lower = Platform::asciiLowercased(text);
            const auto &styles = SymbolMetadataQuery::allMatchStyles;
            const auto style = std::find_if(styles.begin(), styles.end(), [&](SymbolMetadataQuery::MatchStyle s) {
                return Platform::asciiLowercased(SymbolMetadataQuery::rawValue(s)) == lower;
            });
            if (style == styles.end())
                fail("unknown match style '" + escapingControlCharacters(text) +
                     "' (valid: permissive, nameContains, exactName)");
            matchStyle = *style;
        } else if (argument == "--json") {
            json = true;
        } else if (argument == "--") {
            // What follows "--" is taken as query words even if it starts with a dash, and the
            // break ends the option loop.
            const std::vector<std::string> rest = cursor.rest();
            words.insert(words.end(), rest.begin(), rest.end());
            break;
        } else if (!argument.empty() && argument.front() == '-') {
            // A lone "-" is refused here too, while an empty argument counts as a query word.
            fail("unknown option '" + escapingControlCharacters(argument) + "' (run '" + toolName + " help search')");
        } else {
            words.push_back(argument);
        }
    }

    // The words "red" and "car" become the single query "red car", as the shell has already split
    // them.
    std::string queryText;
    for (size_t i = 0; i < words.size(); ++i)
        queryText += (i > 0 ? " " : "") + words[i];

    // Declared outside the try block because the query below still needs the store;
    // keepUntilExit() hands back a reference, whose address is kept here.
    const TessaryShared::SymbolMetadataStore *store = nullptr;
    try {
        store = &keepUntilExit(loadCatalogue());
    } catch (const SymbolStackLoaderError &error) {
        fail(error.what());
    }

    SymbolMetadataQuery query;
    if (categoryFilter)
        query.limitingCategoryKey = TessaryShared::SymbolCategory::Key{*categoryFilter};
    query.searchString = queryText;
    // Set for each match style, so a code point is looked up even with exactName.
    query.matchPrivateScalarsInSearchString = true;
    query.matchStyle = matchStyle;
    std::vector<Availability::Platform> platforms(defaultAvailabilityPlatforms.begin(),
                                                  defaultAvailabilityPlatforms.end());
    if (!requirements.empty()) {
        // Keeps a symbol only if it has a name that meets the requirements taken together. The
        // lambda holds its own copy of them, so it does not depend on the local vector.
        query.addSymbolMetadataFilter(
            [requirements](const SymbolMetadata &meta) { return meta.name(requirements).has_value(); });
        // The output is narrowed to the platforms the user named, in the order of the options.
        platforms.clear();
        for (const auto &requirement : requirements)
            platforms.push_back(requirement.first);
    }

    std::vector<SymbolMetadata> &results = keepUntilExit(store->symbolMetadata(query));
    // Cut after the query, so the first results in the store's order stay: of 120 matches a limit
    // of 50 keeps 50. Zero skips the cut, and testing for a positive limit first makes the
    // conversion to an unsigned size exact.
    if (limit > 0 && results.size() > size_t(limit))
        results.erase(results.begin() + std::ptrdiff_t(limit), results.end());

    // In JSON only --show-glyph has an effect; the other two display options are not passed on.
    if (json) {
        printJSON(results, requirements, platforms, table.showGlyph);
        return;
    }
    std::vector<Row> rows;
    rows.reserve(results.size());
    for (const SymbolMetadata &meta : results)
        rows.push_back(makeRow(meta, requirements, table.showAvailability));
    printTable(rows, platforms, table);
}

} // namespace tessary::SearchCommand
