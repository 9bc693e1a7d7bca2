/*
 * Checks the per-layer settings of the monochrome, multicolor and hierarchical styles, as read
 * from JSON and from template style rules. Each style adds its own values to a shared BaseInfo,
 * which leaves out defaults when written, except the motion group. For templates, a class name is
 * matched first, then its rule is looked up under a dot plus that name, and small readers turn
 * each property text into a value or nothing. Malformed JSON throws, whereas many unreadable style
 * properties just leave the default in place.
 */
#include "VexillaLib/layers/LayerInfo.h"
#include "VexillaLib/layers/LayerStyleText.h"

#include <gtest/gtest.h>

using namespace VexillaLib;

namespace {

LayerJson parse(const char *text) { return LayerJson::parse(text); }

// Returns the error's text so that a test can compare the message. "(no error)" stands for a call
// that did not throw; exceptions of other types pass through and fail the test.
std::string descriptionOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const LayerDecodingError &e) {
        return e.description();
    }
    return "(no error)";
}

// For layer 5 the numeric fields are 4, 5, 1 and 0, all different, so a field swapped only in
// writing or only in reading shows up in a round trip.
ClipStrokeAttachment attachment(std::int64_t layer, std::vector<std::int64_t> subpaths = {3, 4})
{
    ClipStrokeAttachment a;
    a.flags = ClipStrokeAttachmentFlags::hasStartProgress;
    a.attachingLayerIndex = layer;
    a.attachingIndex = 1;
    a.metadataIndex = 0;
    a.subpathIndices = std::move(subpaths);
    return a;
}

NamedStyleLookup stylesOf(std::map<std::string, StyleDeclarations> rules)
{
    // The lambda owns the rules, so the lookup outlives the argument. No rule gives nullopt, which
    // is distinct from a rule without properties.
    return [rules = std::move(rules)](std::string_view selector) -> std::optional<StyleDeclarations> {
        // The map is keyed by std::string with the default ordering, so find needs a string made
        // from the view.
        auto it = rules.find(std::string(selector));
        if (it == rules.end())
            return std::nullopt;
        return it->second;
    };
}

} // namespace

TEST(BaseInfo, WritesOnlyWhatDiffersFromTheDefaults)
{
    LayerJson json = LayerJson::object();
    BaseInfo::defaultValue().encodeInto(json);
    // The motion group is written even when it is 0, because decoding requires it: an empty object
    // is refused.
    EXPECT_EQ(json.dump(), R"({"motionGroup":0})");

    BaseInfo info{.variableThreshold = 30, .canWiggle = true, .gradientType = GradientType::flat};
    LayerJson some = LayerJson::object();
    info.encodeInto(some);
    // The flat gradient is spelled "none" in JSON; the word "flat" is refused on reading.
    EXPECT_EQ(some.dump(), R"({"motionGroup":0,"variable":30,"canWiggle":true,"gradientType":"none"})");

    BaseInfo all{.variableThreshold = 5, .motionGroup = 2, .canPulse = true, .canRotate = true,
                 .canBreathe = true, .canWiggle = true, .canBounce = true,
                 .variableDrawRange = VariableDrawRange{25, 50}, .drawAttachments = {attachment(0, {})},
                 .gradientType = GradientType::flat, .gradientSizeToLayer = true};
    LayerJson full = LayerJson::object();
    all.encodeInto(full);
    // In "1 4 0 1 0 " the 4 is the start-progress flag, followed by layer 0, index 1 and metadata
    // index 0. With no subpaths the text ends in a space, which the reader must accept.
    EXPECT_EQ(full.dump(), R"({"motionGroup":2,"variable":5,"canPulse":true,"canRotate":true,"canBreathe":true,)"
                           R"("canWiggle":true,"canBounce":true,"variableDraw":[25,50],"drawAttachments":["1 4 0 1 0 "],)"
                           R"("gradientType":"none","gradientSizeToLayer":true})");
    EXPECT_EQ(BaseInfo::fromContainer(full), all);
}

TEST(BaseInfo, Decoding)
{
    BaseInfo grouped = BaseInfo::fromContainer(parse(R"({"motionGroup":3})"));
    BaseInfo expected;
    expected.motionGroup = 3;
    EXPECT_EQ(grouped, expected);
    EXPECT_EQ(BaseInfo{.canPulse = true}, (BaseInfo{.canPulse = true}));
    EXPECT_NE(BaseInfo{.canPulse = true}, BaseInfo::defaultValue());

    // JSON decoding converts nothing: "1" is no number and 1 is no bool. One bad attachment also
    // fails the whole container, unlike in style text, where it is merely dropped.
    const char *bad[] = {R"({})", R"({"motionGroup":"1"})", R"({"motionGroup":1,"variableDraw":[1]})",
                         R"({"motionGroup":1,"gradientType":"flat"})",
                         R"({"motionGroup":1,"drawAttachments":["2 0 0 0 0"]})",
                         R"({"motionGroup":1,"canPulse":1})", R"({"motionGroup":1e12})"};
    for (const char *text : bad)
        EXPECT_THROW(BaseInfo::fromContainer(parse(text)), LayerDecodingError) << text;
}

TEST(VariableDrawRange, SvgString)
{
    // Percentages become fractions, 25 to 0.25. Offset and length are each held to 0 to 100, but
    // their sum is not: 5 and 100 pass, while 101 or -1 gives no text.
    const std::tuple<int, int, std::optional<std::string>> cases[] = {
        {25, 50, "0.25 0.5"}, {0, 100, "0 1"}, {5, 100, "0.05 1"}, {100, 0, "1 0"},
        {101, 0, std::nullopt}, {0, -1, std::nullopt},
    };
    for (auto [offset, length, text] : cases)
        EXPECT_EQ((VariableDrawRange{offset, length}.svgString()), text) << offset << " " << length;
}

TEST(LayerStyleText, PropertyReaders)
{
    using namespace LayerStyleText;
    EXPECT_EQ(variableThreshold("0.5"), 50);
    // Fractions become rounded percentages: 0.125 is 12.5, which rounds to 13. Text outside 0 to
    // 1, or with a leading space, gives nothing.
    EXPECT_EQ(variableThreshold("0.125"), 13);
    EXPECT_EQ(variableThreshold("1"), 100);
    EXPECT_FALSE(variableThreshold("1.01"));
    EXPECT_FALSE(variableThreshold("-0.1"));
    EXPECT_FALSE(variableThreshold(" 0.5"));
    EXPECT_FALSE(variableThreshold("nan"));
    // Exactly two numbers are needed, each from 0 to 1.
    EXPECT_EQ(variableDrawRange("0 1"), (VariableDrawRange{0, 100}));
    EXPECT_FALSE(variableDrawRange("0.2"));
    EXPECT_FALSE(variableDrawRange("0.2 0.3 0.4"));
    EXPECT_FALSE(variableDrawRange("0.2 1.5"));

    // Commas separate the attachments. The second starts with 2 and the third has only four
    // numbers; both are dropped without losing the first, whose numbers after the fifth are its
    // subpaths.
    auto list = clipStrokeAttachments("1 0 2 0 0 3 4,2 0 1 1 1,1 0 1 1");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].flags.rawValue, 0u);
    EXPECT_EQ(list[0].attachingLayerIndex, 2);
    EXPECT_EQ(list[0].subpathIndices, (std::vector<std::int64_t>{3, 4}));
    // 4294967296 is 2^32, one more than 32-bit flags can hold; a negative flag number is refused
    // as well.
    EXPECT_TRUE(clipStrokeAttachments("1 4294967296 0 0 0").empty());
    EXPECT_TRUE(clipStrokeAttachments("1 -1 0 0 0").empty());
    EXPECT_EQ(clipStrokeAttachment(attachment(5).svgString()), attachment(5));
    EXPECT_EQ(clipStrokeAttachment(attachment(5, {}).svgString()), attachment(5, {}));

    EXPECT_EQ(gradientType("none"), GradientType::flat);
    // Gradient words are case-sensitive, while the truth words below are not.
    EXPECT_FALSE(gradientType("Auto"));
    EXPECT_TRUE(isTrue("YES"));
    EXPECT_FALSE(isTrue("on"));
}

TEST(BaseInfo, FromTemplateDeclarations)
{
    // A null style is allowed and gives the defaults.
    EXPECT_EQ(BaseInfo::fromAttributes(nullptr), BaseInfo::defaultValue());
    // Readable and unreadable values are mixed to show that a bad one affects only its own field:
    // "on" is not true, "two" leaves the motion group at 0 and "Auto" leaves the gradient
    // automatic.
    StyleDeclarations style{{{"-tessary-always-pulses", "YES"},
                             {"-tessary-always-rotates", "on"},
                             {"-tessary-motion-group", "two"},
                             {"-tessary-variable-threshold", "0.25"},
                             {"-tessary-variable-draw", "0.1 0.9"},
                             {"-tessary-clipstroke-attachments", "1 0 2 0 0 3"},
                             {"-tessary-gradient-type", "Auto"},
                             {"-tessary-gradient-size-to-layer", "1"}}};
    BaseInfo info = BaseInfo::fromAttributes(&style);
    EXPECT_TRUE(info.canPulse);
    EXPECT_FALSE(info.canRotate);
    EXPECT_EQ(info.motionGroup, 0);
    EXPECT_EQ(info.variableThreshold, 25);
    EXPECT_EQ(info.variableDrawRange, (VariableDrawRange{10, 90}));
    ASSERT_EQ(info.drawAttachments.size(), 1u);
    EXPECT_EQ(info.gradientType, GradientType::automatic);
    EXPECT_TRUE(info.gradientSizeToLayer);
}

TEST(MonochromeInfo, SubtractAlwaysClearsBehind)
{
    // Subtract overrides the false passed here: the layer reports that it clears behind and has
    // opacity 0.
    MonochromeInfo erase(FillAction::subtract, false);
    EXPECT_TRUE(erase.clearBehind());
    EXPECT_EQ(erase.opacity(), 0);
    EXPECT_TRUE(erase.isErase());
    EXPECT_EQ(erase.previewHexForAssignedValue(), "#FFFFFF");
    EXPECT_EQ(erase.toJSON().dump(), R"({"opacity":0,"clearBehind":true,"motionGroup":0})");
    // The setter changes the stored field, but the getter still answers true for subtract. Code
    // that needs the effective value must call clearBehind() and not read _clearBehind.
    erase.setClearBehind(false);
    EXPECT_FALSE(erase._clearBehind);
    EXPECT_TRUE(erase.clearBehind());

    // Invert is written just like add, so it does not survive a round trip and comes back as add.
    MonochromeInfo invert(FillAction::invert);
    EXPECT_EQ(invert.toJSON(), MonochromeInfo(FillAction::add).toJSON());
    EXPECT_EQ(MonochromeInfo::fromJSON(invert.toJSON()).action, FillAction::add);
    EXPECT_EQ(invert.cssClass(0, {}, {}), MonochromeInfo(FillAction::add).cssClass(0, {}, {}));
}

TEST(MonochromeInfo, DecodingInfersTheAction)
{
    struct Case {
        const char *json;
        FillAction action;
        bool clearBehind;
    };
    // JSON stores no action. Subtract is inferred only when clearBehind is true and the opacity is
    // 0; either one alone means add.
    const Case cases[] = {
        {R"({"clearBehind":true,"opacity":50,"motionGroup":0})", FillAction::add, true},
        {R"({"clearBehind":true,"opacity":0,"motionGroup":0})", FillAction::subtract, true},
        {R"({"opacity":0,"motionGroup":0})", FillAction::add, false},
        {R"({"motionGroup":0})", FillAction::add, false},
    };
    for (const Case &c : cases) {
        MonochromeInfo info = MonochromeInfo::fromJSON(parse(c.json));
        EXPECT_EQ(info.action, c.action) << c.json;
        // Reads the stored field, since the getter would answer true for subtract whatever was
        // decoded.
        EXPECT_EQ(info._clearBehind, c.clearBehind) << c.json;
    }
}

TEST(MulticolorInfo, JSONAndClass)
{
    MulticolorInfo plain(ColorName::systemRedColor, 100);
    // Full opacity and a false clearBehind are defaults and are left out; the base settings go
    // into the same object, after the style's own.
    EXPECT_EQ(plain.toJSON().dump(), R"({"color":"systemRedColor","motionGroup":0})");
    MulticolorInfo faded(ColorName::hex(RGBValue(18, 171, 52)), 40, true, BaseInfo{.motionGroup = 1});
    EXPECT_EQ(faded.toJSON().dump(), R"({"color":"#12AB34","opacity":40,"clearBehind":true,"motionGroup":1})");
    EXPECT_EQ(MulticolorInfo::fromJSON(faded.toJSON()), faded);
    EXPECT_EQ(descriptionOf([] { MulticolorInfo::fromJSON(parse(R"({"motionGroup":0})")); }),
              "No value associated with key \"color\"");

    // A hex colour has no name for the class, so the suffix is "custom" and the colour moves to
    // fillColor. A system colour is the reverse: its name is the suffix and fillColor stays unset.
    LayerClass hexClass = faded.cssClass(4, {SubpathInfo(1)}, {"t"});
    EXPECT_EQ(hexClass.type, CSSClassType::multicolor);
    EXPECT_EQ(hexClass.suffix, "custom");
    EXPECT_EQ(hexClass.fillColor, "#12AB34");
    EXPECT_EQ(hexClass.opacity, 40);
    EXPECT_TRUE(hexClass.clearBehind);
    EXPECT_EQ(hexClass.motionGroup, 1);
    EXPECT_EQ(hexClass.name(), "multicolor-4:custom");
    EXPECT_FALSE(plain.cssClass(0, {}, {}).fillColor);
    EXPECT_EQ(plain.cssClass(3, {}, {}).name(), "multicolor-3:systemRedColor");
    EXPECT_TRUE(MulticolorInfo(ColorName::white, 0, true).isErase());
    // Clearing behind is not enough to be an erase; the opacity must also be 0.
    EXPECT_FALSE(MulticolorInfo(ColorName::white, 10, true).isErase());
}

TEST(HierarchicalInfo, JSONAndClass)
{
    HierarchicalInfo info(HierarchicalGroup::secondary, 100);
    // The level is stored as its raw number, so secondary is 1. Reading accepts numbers up to 4,
    // for quinary.
    EXPECT_EQ(info.toJSON().dump(), R"({"level":1,"motionGroup":0})");
    EXPECT_EQ(info.cssClass(3, {}, {}).name(), "hierarchical-3:secondary");
    EXPECT_EQ(info.previewHexForAssignedValue(), "#4D4D4D");
    EXPECT_EQ(HierarchicalInfo::fromJSON(parse(R"({"level":4,"motionGroup":0})")).level, HierarchicalGroup::quinary);
    EXPECT_EQ(descriptionOf([] { HierarchicalInfo::fromJSON(parse(R"({"level":7,"motionGroup":0})")); }),
              "Invalid hierarchical level");
    EXPECT_EQ(descriptionOf([] { HierarchicalInfo::fromJSON(parse(R"({"level":-1,"motionGroup":0})")); }),
              "Invalid hierarchical level");
}

TEST(LayerInfo, FromTemplateClasses)
{
    // Keys carry the leading dot of the selector, while the class names passed in below have none.
    auto styles = stylesOf({
        {".multicolor-0:brand", StyleDeclarations{{{"fill", "#12ab34"}, {"opacity", "0.006"}}}},
        {".multicolor-1:labelColor", StyleDeclarations{{{"fill", "#FFFFFF"}}}},
        {".multicolor-2:brand", StyleDeclarations{{{"fill", "red"}}}},
        {".monochrome-0", StyleDeclarations{{{"-tessary-clear-behind", "true"}, {"opacity", "0.004"}}}},
        {".monochrome-1", StyleDeclarations{{{"-tessary-clear-behind", "yes"}, {"opacity", "0.5"}}}},
        {".hierarchical-0:tertiary", StyleDeclarations{{{"opacity", "1.5"}, {"-tessary-motion-group", "3"}}}},
    });

    auto hex = MulticolorInfo::fromClassName("multicolor-0:brand", styles);
    ASSERT_TRUE(hex);
    // A readable fill turns the custom name "brand" into a hex colour, and the name is dropped.
    EXPECT_EQ(hex->color, ColorName::hex(RGBValue(0x12, 0xAB, 0x34)));
    // 0.006 is 0.6 percent, which rounds up to 1.
    EXPECT_EQ(hex->opacity, 1);
    EXPECT_EQ(MulticolorInfo::fromClassName("multicolor-1:labelColor", styles)->color, ColorName::labelColor);
    // An unreadable fill rejects the whole layer, while a class without any rule, as in the next
    // check, keeps its custom name.
    EXPECT_FALSE(MulticolorInfo::fromClassName("multicolor-2:brand", styles));
    EXPECT_EQ(MulticolorInfo::fromClassName("multicolor-9:brand", styles)->color, ColorName::custom("brand"));
    // The suffix may not contain a digit, so the class name itself does not match.
    EXPECT_FALSE(MulticolorInfo::fromClassName("multicolor-9:brand2", styles));
    EXPECT_FALSE(MulticolorInfo::fromClassName("monochrome-0", styles));

    auto erase = MonochromeInfo::fromClassName("monochrome-0", styles);
    ASSERT_TRUE(erase);
    // 0.004 rounds to 0 percent, and together with clear-behind that means subtract, the same
    // inference as for JSON. The next rule has 50 percent and stays add.
    EXPECT_EQ(erase->action, FillAction::subtract);
    auto clear = MonochromeInfo::fromClassName("monochrome-1", styles);
    EXPECT_EQ(clear->action, FillAction::add);
    EXPECT_TRUE(clear->_clearBehind);
    EXPECT_EQ(MonochromeInfo::fromClassName("monochrome-5", nullptr), MonochromeInfo());

    auto level = HierarchicalInfo::fromClassName("hierarchical-0:tertiary", styles);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->level, HierarchicalGroup::tertiary);
    // 1.5 is out of range, so the opacity stays 100, while the motion group from the same rule
    // still applies.
    EXPECT_EQ(level->opacity, 100);
    EXPECT_EQ(level->baseInfo.motionGroup, 3);
    EXPECT_FALSE(HierarchicalInfo::fromClassName("hierarchical-0:Primary", styles));
}

TEST(LayerInfo, ClassNamePatterns)
{
    // The whole name must match: a known prefix, a dash and digits, so "monochrome-1x" fails.
    // Multicolor and hierarchical names take a colon and a suffix as well, which plain kinds such
    // as group refuse.
    const std::pair<const char *, std::optional<CSSClassType>> cases[] = {
        {"monochrome-0", CSSClassType::monochrome}, {"group-12", CSSClassType::group},
        {"shapeGroupLayer-0", CSSClassType::shape}, {"multicolor-1:red", CSSClassType::multicolor},
        {"hierarchical-2:primary", CSSClassType::hierarchical}, {"multicolor-1:red2", std::nullopt},
        {"multicolor-1", std::nullopt}, {"monochrome-", std::nullopt}, {"monochrome-1x", std::nullopt},
        {"template-1", std::nullopt}, {"group-1:a", std::nullopt}, {"", std::nullopt},
    };
    for (auto [name, type] : cases)
        EXPECT_EQ(layerTreeClassType(name), type) << name;
}
