// The records of custom symbols: the exact JSON both records are written as,
// what reading accepts and defaults, and the records it refuses (template
// names that leave the package, missing or mistyped keys, bad numbers).
#include "Tessary/symbols/CustomSymbolRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

using namespace Tessary;
using Positioning = DerivedSymbolAdjustments::Positioning;

// Returns a golden record's text without its trailing newlines, because encoded() ends without one
// and the tests compare whole strings. If the file is missing, the expectation fails but the
// helper carries on with empty text, so the caller's comparison fails as well.
std::string golden(const std::string &name)
{
    const auto path = std::filesystem::path(TESSARY_SOURCE_DIR) / "Tessary/tests/app-symbols/records" / name;
    // Binary mode keeps the bytes as they are on disk, so that no platform translates line ends
    // before a byte for byte comparison.
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    // Strips just '\n', however many there are. A golden file saved with "\r\n" would keep its
    // '\r' and no longer match.
    while (!content.empty() && content.back() == '\n')
        content.pop_back();
    return content;
}

// Dereferenced without a check, so the literal must stay a valid UUID. The golden records and the
// replacements in BadRecordsDoNotDecode spell the same value.
const Platform::Uuid base = *Platform::Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

TEST(DrawnSymbolRecord, DefaultRecordIsOneSortedLine)
{
    // A fresh record writes empty annotations as {} and a false flag as false instead of leaving
    // the keys out. Keys come in alphabetical order, which keeps the text stable from one save to
    // the next.
    const DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo("Star");
    EXPECT_EQ(info.encoded(), R"({"annotations":{},"displayName":"Star","hasConcreteSource":false,)"
                              R"("template":"template.svg","version":"5.0-PR3"})");
    EXPECT_EQ(DrawnSymbolInfo::decoded(info.encoded()), info);
}

TEST(DrawnSymbolRecord, RecordWithEveryKeyRoundTripsByteForByte)
{
    // The golden file has to be in the exact form encoded() writes, sorted keys and spacing
    // included, since the last check compares it with the re-encoded text.
    const std::string text = golden("drawn-every-key.json");
    const DrawnSymbolInfo info = DrawnSymbolInfo::decoded(text);
    EXPECT_EQ(info.version, "5.0-PR3");
    EXPECT_EQ(info.template_, "customsymbol.svg");
    EXPECT_TRUE(info.hasConcreteSource);
    // Asserted, not expected, because the next check dereferences annotations.unified. A failure
    // here leaves the test before that.
    ASSERT_TRUE(info.annotations.hierarchical && info.annotations.multicolor && info.annotations.unified &&
                info.annotations.unifiedTree);
    EXPECT_EQ(info.annotations.unified->layers.size(), 2u);
    EXPECT_EQ(info.encoded(), text);
}

TEST(DrawnSymbolRecord, OptionalKeysDefaultAndUnknownKeysAreDropped)
{
    // Absence and null mean the same for an optional key, also one level down: "unified":null
    // reads as if annotations were empty.
    const struct {
        const char *what;
        const char *json;
    } cases[] = {
        {"only the required keys", R"({"template":"t.svg","displayName":"A"})"},
        {"null optional keys", R"({"template":"t.svg","displayName":"A","version":null,"annotations":null,)"
                               R"("hasConcreteSource":null})"},
        {"extra keys and a source", R"({"template":"t.svg","displayName":"A","systemSource":"star","x":[1]})"},
        {"empty annotations", R"({"template":"t.svg","displayName":"A","annotations":{"unified":null}})"},
    };
    // Starts from the struct's own member defaults, so this also ties what decoded() fills in to
    // what a default-constructed DrawnSymbolInfo holds. A new default has to change in both
    // places.
    DrawnSymbolInfo expected;
    expected.template_ = "t.svg";
    expected.displayName = "A";
    for (const auto &c : cases)
        EXPECT_EQ(DrawnSymbolInfo::decoded(c.json), expected) << c.what;
}

TEST(DrawnSymbolRecord, SourceIsKeptInMemoryOnly)
{
    DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo("A");
    info.systemSource = "star";
    info.systemSourceVersion = "1.0";
    const DrawnSymbolInfo read = DrawnSymbolInfo::decoded(info.encoded());
    // The two source fields take part in operator==, so the copy that was read back differs until
    // they are reset below. Equality after the reset shows that nothing else was lost on the way.
    EXPECT_NE(read, info);
    EXPECT_FALSE(read.systemSource);
    EXPECT_FALSE(read.systemSourceVersion);
    info.systemSource.reset();
    info.systemSourceVersion.reset();
    EXPECT_EQ(read, info);
}

TEST(DrawnSymbolRecord, TemplateNamesOutsideThePackageAreRefused)
{
    // The same list is put to the name check, to reading and to writing, so the three cannot drift
    // apart. The two record file names are refused because a template stored under one of them
    // would collide with a record.
    for (const char *name : {"../x", "/abs", "a/b", "a\\b", ".", "..", "", "CustomSymbol.json", "DerivedSymbol.json"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(isPlainTemplateFileName(name));
        // JSON needs the backslash doubled. Left as a\b, the text would hold JSON's escape for a
        // backspace, and the case would test another name than the one meant.
        const std::string json = std::string(R"({"displayName":"A","template":")") +
                                 (std::string(name) == "a\\b" ? "a\\\\b" : name) + "\"}";
        try {
            // decoded() has to throw for the next line to be skipped. An exception of some other
            // type is not caught here and fails the test through the framework.
            DrawnSymbolInfo::decoded(json);
            ADD_FAILURE() << "read";
        } catch (const CustomSymbolRecordError &error) {
            EXPECT_NE(std::string(error.what()).find("template"), std::string::npos) << error.what();
        }
        DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo("A");
        // Plain assignment checks nothing. The refusal comes from encoded(), so a bad name set
        // directly on the struct still cannot reach a file.
        info.template_ = name;
        EXPECT_THROW(info.encoded(), CustomSymbolRecordError);
    }
    // The explicit length of 3 carries the zero byte into the check. As a C string the name would
    // end there and just "a" would be tested.
    EXPECT_FALSE(isPlainTemplateFileName(std::string_view("a\0b", 3)));
    // Near misses that must stay allowed: leading dots that are not a path step, a record's name
    // as a mere prefix, and bytes outside ASCII.
    for (const char *name : {"template.svg", "customsymbol.svg", "..svg", "CustomSymbol.json.svg", "ünïcode.svg"})
        EXPECT_TRUE(isPlainTemplateFileName(name)) << name;
}

TEST(DrawnSymbolRecord, BadRecordsDoNotDecode)
{
    // No value is converted to fit: 1 and "true" are not flags, and 5 is not a version. Null is
    // refused for the required displayName, though it stands for the default on optional keys.
    const struct {
        const char *what;
        const char *json;
        // For a fault in one key this is the key, the inner one when it is nested, such as
        // "unified". A document that is not an object is reported under the record's file name,
        // and text that does not parse as "JSON".
        const char *field; // named in the message
    } cases[] = {
        {"no display name", R"({"template":"t.svg"})", "displayName"},
        {"no template", R"({"displayName":"A"})", "template"},
        {"null display name", R"({"template":"t.svg","displayName":null})", "displayName"},
        {"display name a number", R"({"template":"t.svg","displayName":1})", "displayName"},
        {"version a number", R"({"template":"t.svg","displayName":"A","version":5})", "version"},
        {"flag a string", R"({"template":"t.svg","displayName":"A","hasConcreteSource":"true"})", "hasConcreteSource"},
        {"flag a number", R"({"template":"t.svg","displayName":"A","hasConcreteSource":1})", "hasConcreteSource"},
        {"annotations an array", R"({"template":"t.svg","displayName":"A","annotations":[]})", "annotations"},
        {"layer set an object", R"({"template":"t.svg","displayName":"A","annotations":{"unified":{}}})", "unified"},
        {"tree an array", R"({"template":"t.svg","displayName":"A","annotations":{"unifiedTree":[]}})", "unifiedTree"},
        {"not an object", R"(["template"])", "CustomSymbol.json"},
        {"not JSON", R"({"template":)", "JSON"},
    };
    for (const auto &c : cases) {
        try {
            DrawnSymbolInfo::decoded(c.json);
            ADD_FAILURE() << c.what << ": read";
        } catch (const CustomSymbolRecordError &error) {
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

// A record with each optional part set. Positioning is filled in the order x offset, y offset,
// scale, weight compensation, so the regular one reads x 0.25, y 0.65, scale 0.5 and compensation
// -0.125. The three y offsets differ, which lets a test tell the masters apart. Changing a value
// here means changing derived-every-key.json too.
DerivedSymbolInfo everyKey()
{
    DerivedSymbolInfo info;
    info.baseSymbol = base;
    info.treatment = "circle.fill";
    info.adjustments.ultralightPositioning = Positioning{0.5, 0.62, 0.5, 0};
    info.adjustments.regularPositioning = Positioning{0.25, 0.65, 0.5, -0.125};
    info.adjustments.blackPositioning = Positioning{0.5, 0.69, 0.4, 1};
    info.adjustments.multicolorColor = TessaryShared::ColorName("systemRedColor");
    return info;
}

TEST(DerivedSymbolRecord, GoldenLines)
{
    EXPECT_EQ(everyKey().encoded(), golden("derived-every-key.json"));
    EXPECT_EQ(DerivedSymbolInfo::decoded(golden("derived-every-key.json")), everyKey());

    // The smallest form: without the two optional positionings their keys are expected to be left
    // out. BadRecordsDoNotDecode edits this golden text by literal fragments, so changes to it
    // must be carried over there.
    DerivedSymbolInfo regularOnly = everyKey();
    regularOnly.treatment = "badge.gearshape";
    regularOnly.adjustments.ultralightPositioning.reset();
    regularOnly.adjustments.blackPositioning.reset();
    regularOnly.adjustments.multicolorColor = TessaryShared::ColorName::tintColor;
    EXPECT_EQ(regularOnly.encoded(), golden("derived-regular-only.json"));
    EXPECT_EQ(DerivedSymbolInfo::decoded(golden("derived-regular-only.json")), regularOnly);
}

TEST(DerivedSymbolRecord, PositioningPerMasterFollowsRegularWhenAbsent)
{
    DerivedSymbolInfo info = everyKey();
    using TessaryShared::MainWeight;
    EXPECT_EQ(info.adjustments[MainWeight::ultralight].yOffset, 0.62);
    EXPECT_EQ(info.adjustments[MainWeight::black].yOffset, 0.69);
    // With its own positioning gone, ultralight falls back to the regular one as a whole, not
    // field by field.
    info.adjustments.ultralightPositioning.reset();
    EXPECT_EQ(info.adjustments[MainWeight::ultralight], info.adjustments.regularPositioning);
    // perMaster goes through the same fallback as operator[]: ultralight reports the regular scale
    // 0.5, while black still has its own 0.4.
    const auto scales = info.adjustments.perMaster<double>([](const Positioning &p) { return p.scale; });
    EXPECT_EQ(scales.ultralight, 0.5);
    EXPECT_EQ(scales.black, 0.4);
}

TEST(DerivedSymbolRecord, ReadingAcceptsLowerCaseUUIDsAndIgnoresExtraKeys)
{
    const DerivedSymbolInfo info = DerivedSymbolInfo::decoded(
        R"({"treatment":"","baseSymbol":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","more":1,"adjustments":)"
        R"({"multicolorColor":"tintColor","regularPositioning":{"scale":1,"weightCompensationOffset":0,)"
        R"("xOffset":0,"yOffset":0,"extra":"x"},"ultralightPositioning":null}})");
    // UUIDs compare by value, so the lower case spelling equals base. Writing the record again
    // turns it into upper case, as the last check shows.
    EXPECT_EQ(info.baseSymbol, base);
    EXPECT_EQ(info.treatment, "");
    EXPECT_FALSE(info.adjustments.ultralightPositioning);
    // In x, y, scale, compensation order this is scale 1 with both offsets and the compensation at
    // 0. The extra key inside the positioning is ignored just like the one at the top level.
    EXPECT_EQ(info.adjustments.regularPositioning, (Positioning{0, 0, 1, 0}));
    EXPECT_NE(info.encoded().find("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), std::string::npos);
}

TEST(DerivedSymbolRecord, BadRecordsDoNotDecode)
{
    const std::string good = golden("derived-regular-only.json");
    // Returns a copy of the good record with the first occurrence of one fragment exchanged. A
    // fragment that is not found is reported and the record comes back unchanged, so an outdated
    // literal shows up instead of quietly testing nothing.
    auto replaced = [&](const std::string &from, const std::string &to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Each case breaks one thing in an otherwise readable record, so the message can be tied to
    // that fault. Renaming "regularPositioning" to "regular" counts as leaving it out, because
    // unknown keys are ignored. 1e400 lies beyond the range of a double, about 1.8e308, and is
    // refused as bad JSON before any field is looked at.
    const struct {
        const char *what;
        std::string json;
        const char *field;
    } cases[] = {
        {"base not a UUID", replaced("E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "E621E1F8"), "baseSymbol"},
        {"base with braces", replaced("\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\"",
                                      "\"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}\""), "baseSymbol"},
        {"base a number", replaced("\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\"", "7"), "baseSymbol"},
        {"no treatment", replaced(",\"treatment\":\"badge.gearshape\"", ""), "treatment"},
        {"treatment null", replaced("\"badge.gearshape\"", "null"), "treatment"},
        {"no colour", replaced("\"multicolorColor\":\"tintColor\",", ""), "multicolorColor"},
        {"offset a string", replaced("\"xOffset\":0.25", "\"xOffset\":\"0.25\""), "xOffset"},
        {"no weight offset", replaced("\"weightCompensationOffset\":-0.125,", ""), "weightCompensationOffset"},
        {"number too large", replaced("\"scale\":0.5", "\"scale\":1e400"), "JSON"},
        {"regular positioning missing", replaced("\"regularPositioning\"", "\"regular\""), "regularPositioning"},
        {"positioning an array", replaced(R"({"scale":0.5,"weightCompensationOffset":-0.125,"xOffset":0.25,"yOffset":0.65})",
                                          "[0.5]"), "regularPositioning"},
        {"adjustments missing", "{\"baseSymbol\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"treatment\":\"slash\"}",
         "adjustments"},
    };
    for (const auto &c : cases) {
        try {
            DerivedSymbolInfo::decoded(c.json);
            ADD_FAILURE() << c.what << ": read " << c.json;
        } catch (const CustomSymbolRecordError &error) {
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(DerivedSymbolRecord, NonFiniteNumbersAreNeverWritten)
{
    // JSON has no notation for infinity or NaN, so encoded() must throw instead of writing text
    // that could not be read back.
    for (const double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        DerivedSymbolInfo info = everyKey();
        // everyKey() sets the optional black positioning, so it can be dereferenced here. One bad
        // number in an optional part is enough to refuse the whole record.
        info.adjustments.blackPositioning->xOffset = bad;
        EXPECT_THROW(info.encoded(), CustomSymbolRecordError);
    }
}

} // namespace
