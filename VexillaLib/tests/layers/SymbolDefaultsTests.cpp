/*
 * Checks how SymbolDefaults is written as style declarations and as JSON, and what comes back when
 * either is read. Most tests set a few fields, write them with defaultsDeclarations or
 * defaultsClassEntries, and compare the text or pass the entries through decls to fromAttributes.
 * The two forms differ: declarations fold the angle and carry custom entries, while JSON keeps the
 * angle as stored and leaves custom entries out. The CSSText table pins the escaping in both
 * directions. No state is shared between tests, so they can run in any order.
 */
#include "VexillaLib/layers/CSSText.h"
#include "VexillaLib/layers/SymbolDefaults.h"
#include "platform/svg/SvgDocument.h"
#include "platform/tests/DecimalCommaLocale.h"

#include <gtest/gtest.h>


using namespace VexillaLib;

namespace {

StyleDeclarations decls(std::vector<std::pair<std::string, std::string>> items) { return {std::move(items)}; }

} // namespace

TEST(SymbolDefaults, EmptyAndKeys)
{
    SymbolDefaults defaults;
    EXPECT_TRUE(defaults.isEmpty());
    EXPECT_EQ(defaults, SymbolDefaults::empty());
    EXPECT_TRUE(defaults.defaultsClassEntries().empty());
    defaults.customDefaults["x"] = "y";
    EXPECT_FALSE(defaults.isEmpty());

    // Listed in the order of allCases, since the loop pairs the two by index. Reordering the keys
    // fails here even if the names stay the same.
    const char *raws[] = {"vc-continuous",    "wiggle-style",        "wiggle-angle",
                          "rotates-clockwise", "has-fill-images",     "fill-image-names",
                          "variable-value-mode", "draw-reverses-motion-groups"};
    // The bound is the length of raws, so a further key is covered only once both are extended.
    for (int i = 0; i < 8; ++i) {
        SymbolDefaultKey key = SymbolDefaultKeys::allCases[i];
        EXPECT_EQ(SymbolDefaultKeys::rawValue(key), raws[i]);
        EXPECT_EQ(SymbolDefaultKeys::propertyName(key), std::string("-tessary-") + raws[i]);
        EXPECT_EQ(SymbolDefaultKeys::fromRawValue(raws[i]), key);
    }
    // Lookup takes the bare name; the prefixed property name is no raw value.
    EXPECT_FALSE(SymbolDefaultKeys::fromRawValue("-tessary-vc-continuous"));
}

TEST(SymbolDefaults, AngleNormalisation)
{
    // Whole turns are removed until the angle lies within -180 to 180: 190 - 360 = -170. At the
    // half turn the sign depends on the input: 540 gives 180, 900 gives -180, and -180 itself
    // becomes 180.
    const std::pair<double, double> cases[] = {{190, -170}, {-190, 170}, {181, -179}, {360, 0}, {-180, 180},
                                               {540, 180},  {900, -180}, {180, 180},  {-179.5, -179.5}};
    for (auto [in, out] : cases)
        EXPECT_EQ(SymbolDefaults::normalizedAngle(in), out) << in;
}

TEST(SymbolDefaults, DeclarationsText)
{
    SymbolDefaults defaults;
    defaults.variableColorIsContinuous = true;
    defaults.wiggleStyle = WiggleStyle::clockwise;
    // The names are a sorted set, so "b", "a" is written as "a b". Having any names also produces
    // the has-fill-images declaration, which has no field of its own set here.
    defaults.imageFillNames = {"b", "a"};
    EXPECT_EQ(defaults.defaultsDeclarations(),
              "-tessary-vc-continuous:true;-tessary-wiggle-style:clockwise;-tessary-has-fill-images:true;"
              "-tessary-fill-image-names:a b");

    SymbolDefaults angle;
    // The field holds 190 and folding happens on writing, so the text shows -170.
    angle.wiggleAngle = 190;
    EXPECT_EQ(angle.defaultsDeclarations(), "-tessary-wiggle-angle:-170");
    angle.wiggleAngle = 12.25;
    EXPECT_EQ(angle.defaultsDeclarations(), "-tessary-wiggle-angle:12.25");

    SymbolDefaults all;
    // False is written out, because an unset field and one set to false are different states.
    all.drawReversesMotionGroups = false;
    all.variableValueMode = VariableValueMode::draw;
    all.rotatesClockwise = false;
    // Custom entries follow the known keys, get the same prefix and are sorted by name, so aura
    // precedes glow.
    all.customDefaults = {{"glow", "soft"}, {"aura", "1"}};
    EXPECT_EQ(all.defaultsDeclarations(),
              "-tessary-rotates-clockwise:false;-tessary-variable-value-mode:draw;"
              "-tessary-draw-reverses-motion-groups:false;-tessary-aura:1;-tessary-glow:soft");
}

TEST(SymbolDefaults, AngleTextIgnoresTheUserLocale)
{
    TestSupport::DecimalCommaLocale comma;
    // Without a usable locale the test reports a skip, not a pass that proved nothing.
    if (!comma.unavailable().empty())
        GTEST_SKIP() << comma.unavailable();
    SymbolDefaults angle;
    angle.wiggleAngle = -12.5;
    EXPECT_EQ(angle.defaultsDeclarations(), "-tessary-wiggle-angle:-12.5");
    EXPECT_EQ(SymbolDefaults::fromAttributes(decls({{"-tessary-wiggle-angle", "7.5"}})).wiggleAngle, 7.5);
    // A decimal comma makes the whole value invalid; reading just the leading 7 would be a silent
    // change of angle.
    EXPECT_EQ(SymbolDefaults::fromAttributes(decls({{"-tessary-wiggle-angle", "7,5"}})).wiggleAngle, std::nullopt);
}

TEST(SymbolDefaults, ReadingDeclarations)
{
    // The checks capture nothing, so they convert to plain function pointers and the rows can sit
    // in a simple array.
    struct Case {
        const char *name;
        const char *value;
        void (*check)(const SymbolDefaults &);
    };
    // Each row reads a single declaration. Booleans accept YES and no, but enum names are
    // case-sensitive, so "Linear" and "Color" leave their fields unset. Angles are folded on
    // reading too (540 becomes 180), and "nan" is refused although number parsers commonly accept
    // it. The has-fill-images declaration stores nothing by itself.
    const Case cases[] = {
        {"-tessary-rotates-clockwise", "YES", [](const SymbolDefaults &d) { EXPECT_EQ(d.rotatesClockwise, true); }},
        {"-tessary-rotates-clockwise", "no", [](const SymbolDefaults &d) { EXPECT_EQ(d.rotatesClockwise, false); }},
        {"-tessary-wiggle-style", "Linear", [](const SymbolDefaults &d) { EXPECT_FALSE(d.wiggleStyle); }},
        {"-tessary-wiggle-style", "counterClockwise",
         [](const SymbolDefaults &d) { EXPECT_EQ(d.wiggleStyle, WiggleStyle::counterClockwise); }},
        {"-tessary-wiggle-angle", "540", [](const SymbolDefaults &d) { EXPECT_EQ(d.wiggleAngle, 180); }},
        {"-tessary-wiggle-angle", "abc", [](const SymbolDefaults &d) { EXPECT_FALSE(d.wiggleAngle); }},
        {"-tessary-wiggle-angle", "nan", [](const SymbolDefaults &d) { EXPECT_FALSE(d.wiggleAngle); }},
        {"-tessary-fill-image-names", "  a  b ",
         [](const SymbolDefaults &d) { EXPECT_EQ(d.imageFillNames, (std::set<std::string>{"a", "b"})); }},
        {"-tessary-has-fill-images", "false", [](const SymbolDefaults &d) { EXPECT_TRUE(d.isEmpty()); }},
        {"-tessary-variable-value-mode", "color",
         [](const SymbolDefaults &d) { EXPECT_EQ(d.variableValueMode, VariableValueMode::color); }},
        {"-tessary-variable-value-mode", "Color", [](const SymbolDefaults &d) { EXPECT_FALSE(d.variableValueMode); }},
        // Recognised without the prefix, yet only the full property name counts.
        {"vc-continuous", "true", [](const SymbolDefaults &d) { EXPECT_TRUE(d.isEmpty()); }},
        {"-tessary-glow", "soft", [](const SymbolDefaults &d) {
             EXPECT_EQ(d.customDefaults, (std::map<std::string, std::string>{{"glow", "soft"}}));
         }},
    };
    for (const Case &c : cases) {
        // The checks fail inside lambdas, so the trace is what tells which row was being read.
        SCOPED_TRACE(std::string(c.name) + ":" + c.value);
        c.check(SymbolDefaults::fromAttributes(decls({{c.name, c.value}})));
    }
}

TEST(SymbolDefaults, UnknownDeclarationsSurviveReadThenWrite)
{
    // The input mixes known and custom entries; writing puts the known angle first and then the
    // custom ones by name.
    auto read = SymbolDefaults::fromAttributes(
        decls({{"-tessary-glow", "soft"}, {"-tessary-wiggle-angle", "45"}, {"-tessary-halo-size", "2"}}));
    EXPECT_EQ(read.defaultsDeclarations(), "-tessary-wiggle-angle:45;-tessary-glow:soft;-tessary-halo-size:2");
    // And once more: the text is stable.
    std::vector<std::pair<std::string, std::string>> items;
    for (const DefaultsEntry &e : read.defaultsClassEntries())
        items.emplace_back(e.key, e.value);
    EXPECT_EQ(SymbolDefaults::fromAttributes(decls(items)), read);
}

// Free text must neither split nor end a declaration, and must read back as it was.
TEST(SymbolDefaults, FreeTextCannotInjectDeclarations)
{
    SymbolDefaults defaults;
    // Each name holds a character with a meaning in the written form: a space separates names, a
    // semicolon ends a declaration, braces delimit a rule and a backslash starts an escape.
    defaults.imageFillNames = {"sky blue", "a;-tessary-wiggle-angle:90", "x}y{z", "back\\slash", "naïve"};
    defaults.customDefaults = {{"odd name;x", "v;-tessary-rotates-clockwise:true}"}};

    std::vector<std::pair<std::string, std::string>> items;
    for (const DefaultsEntry &e : defaults.defaultsClassEntries()) {
        // Keys are searched as well as values, because custom names are free text too.
        for (char c : std::string_view(";{}")) {
            EXPECT_EQ(e.key.find(c), std::string::npos) << e.key;
            EXPECT_EQ(e.value.find(c), std::string::npos) << e.value;
        }
        items.emplace_back(e.key, e.value);
    }
    SymbolDefaults read = SymbolDefaults::fromAttributes(decls(items));
    EXPECT_EQ(read.imageFillNames, defaults.imageFillNames);
    EXPECT_EQ(read.customDefaults, defaults.customDefaults);
    // Both fields stay unset although their property names occur inside the free text above.
    EXPECT_FALSE(read.wiggleAngle);
    EXPECT_FALSE(read.rotatesClockwise);
}

// The same through the style-sheet reader the template reader uses.
TEST(SymbolDefaults, FreeTextSurvivesTheStyleSheetReader)
{
    SymbolDefaults defaults;
    defaults.imageFillNames = {"sky blue", "a;b", "x}y", "(open", "close)", "quote\"", "/*c*/"};
    defaults.customDefaults = {{"glow", "soft; -tessary-wiggle-angle:90 }"}, {"odd key(", "v"}};
    defaults.rotatesClockwise = true;
    // The second rule shows that the first one ended at its own brace; a bare "}" from a name
    // would close it early.
    std::string sheet = ".defaults {" + defaults.defaultsDeclarations() + "}\n.monochrome-0 {opacity:0.5}\n";
    auto rules = Platform::parseSvgStyleSheet(sheet);
    // Must stop the test on failure, as both rules are indexed next.
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].first, ".defaults");
    EXPECT_EQ(rules[1].first, ".monochrome-0");
    StyleDeclarations declarations;
    for (const Platform::SvgAttribute &a : rules[0].second)
        declarations.items.emplace_back(a.name(), a.text());
    EXPECT_EQ(SymbolDefaults::fromAttributes(declarations), defaults);
}

TEST(CSSText, EscapeTable)
{
    // An escape is a backslash and six hex digits, the most CSS allows, so it needs no closing
    // space. In "a\000020b" the b is itself a hex digit, yet cannot be taken as part of the code.
    const std::pair<const char *, const char *> cases[] = {
        {"plain-tag_1.2", "plain-tag_1.2"},
        {"a b", "a\\000020b"},
        {"x;y:z", "x\\00003By\\00003Az"},
        {"{}", "\\00007B\\00007D"},
        {"f(x)", "f\\000028x\\000029"},
        {"\\", "\\00005C"},
        {"tab\t", "tab\\000009"},
        {"naïve", "naïve"},
        {"", ""},
    };
    for (auto [plain, escaped] : cases) {
        EXPECT_EQ(cssEscaped(plain), escaped) << plain;
        EXPECT_EQ(cssUnescaped(escaped), plain) << escaped;
    }
    // Other writers' escapes.
    EXPECT_EQ(cssUnescaped("a\\3B b"), "a;b");
    EXPECT_EQ(cssUnescaped("\\;"), ";");
    // Zero, the surrogate D800 and 110000, one past the last code point, are no characters and
    // become U+FFFD, whose UTF-8 bytes are EF BF BD.
    EXPECT_EQ(cssUnescaped("\\0"), "\xEF\xBF\xBD");
    EXPECT_EQ(cssUnescaped("\\D800x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(cssUnescaped("\\110000"), "\xEF\xBF\xBD");
    EXPECT_EQ(cssUnescaped("\\1F600"), "\xF0\x9F\x98\x80");
    // A final backslash has nothing to escape and is kept.
    EXPECT_EQ(cssUnescaped("end\\"), "end\\");
}

TEST(SymbolDefaults, JSON)
{
    SymbolDefaults defaults;
    defaults.imageFillNames = {"b", "a"};
    // The has-fill-images flag has no place in the JSON; the names alone carry it.
    EXPECT_EQ(defaults.toJSON().dump(), R"({"fill-image-names":["a","b"]})");
    EXPECT_EQ(SymbolDefaults().toJSON().dump(), "{}");

    SymbolDefaults full;
    full.variableColorIsContinuous = true;
    full.wiggleStyle = WiggleStyle::linear;
    full.wiggleAngle = 190; // stored as is, not folded
    full.rotatesClockwise = false;
    full.imageFillNames = {"img"};
    full.variableValueMode = VariableValueMode::color;
    full.drawReversesMotionGroups = true;
    full.customDefaults = {{"glow", "soft"}}; // no JSON form
    // Compared as text, so the order of the keys counts too.
    EXPECT_EQ(full.toJSON().dump(),
              R"({"vc-continuous":true,"wiggle-style":"linear","wiggle-angle":190.0,"rotates-clockwise":false,)"
              R"("fill-image-names":["img"],"variable-value-mode":"color","draw-reverses-motion-groups":true})");
    SymbolDefaults back = SymbolDefaults::fromJSON(full.toJSON());
    // Custom entries were lost in the JSON, so they are cleared before comparing.
    full.customDefaults.clear();
    EXPECT_EQ(back, full);

    // Unknown keys are ignored, null counts as absent, and the flag without names sets nothing.
    auto parsed = SymbolDefaults::fromJSON(LayerJson::parse(R"({"has-fill-images":true,"other":1,"wiggle-angle":null})"));
    EXPECT_TRUE(parsed.isEmpty());

    // JSON is stricter than declarations: "Linear" throws here, where fromAttributes merely leaves
    // the style unset. The other rows have the wrong type for a field or for the top level.
    const char *bad[] = {R"({"wiggle-style":"Linear"})", R"({"variable-value-mode":"both"})",
                         R"({"vc-continuous":"true"})", R"({"wiggle-angle":"1"})", R"({"fill-image-names":"a"})",
                         R"([])"};
    for (const char *text : bad)
        EXPECT_THROW(SymbolDefaults::fromJSON(LayerJson::parse(text)), LayerDecodingError) << text;
}
