// Readers of template attributes and named styles.
#include "VexillaLib/templates/SVGAttributeReader.h"

#include <gtest/gtest.h>

using namespace VexillaLib;
using namespace VexillaLib::SVGAttributeReader;
using Platform::SvgAtom;
using Platform::SvgAttribute;
using Platform::SvgAttributeMap;

namespace {

// Turns literal name and value pairs into the attribute map the readers take, so a test can state
// its input inline. An empty list gives a map without attributes, which is how the
// absent-attribute cases are made.
SvgAttributeMap map(std::initializer_list<std::pair<const char *, const char *>> items)
{
    SvgAttributeMap m;
    for (const auto &[name, text] : items)
        m.set(SvgAttribute(std::string(name), text));
    return m;
}

} // namespace

TEST(AttributeReaders, BooleansNumbersAndThresholds)
{
    // Spellings are matched whole. The word "on" and " true" with its leading blank read as false,
    // the same as a missing attribute, so callers cannot tell "false" from "not given".
    for (const char *yes : {"YES", "1", "true", "True", "yes"})
        EXPECT_TRUE(clearBehind(map({{"-tessary-clear-behind", yes}}))) << yes;
    for (const char *no : {"on", "0", "", " true", "false"})
        EXPECT_FALSE(clearBehind(map({{"-tessary-clear-behind", no}}))) << no;
    EXPECT_FALSE(clearBehind(map({})));

    // Thresholds are written as fractions and read as whole percents, rounded: 0.125 is 12.5
    // percent and gives 13. Values outside 0 to 1 give nothing instead of being clamped, and a
    // blank on either side makes the text unreadable.
    const std::pair<const char *, std::optional<int>> thresholds[] = {
        {"0.5", 50}, {"0.125", 13}, {"1", 100}, {"0", 0}, {"1.01", std::nullopt}, {"-0.1", std::nullopt},
        {" 0.5", std::nullopt}, {"0.5 ", std::nullopt}, {"nan", std::nullopt}, {"half", std::nullopt},
    };
    for (const auto &[text, expected] : thresholds)
        EXPECT_EQ(variableThreshold(map({{"-tessary-variable-threshold", text}})), expected) << text;
    EXPECT_FALSE(variableThreshold(map({})));

    // A range needs exactly two numbers, split by a blank or a comma, and each becomes a percent:
    // "0.25,0.5" gives 25 to 50. One end out of range, as in "0 1.5", refuses the whole range.
    const std::pair<const char *, std::optional<VariableDrawRange>> ranges[] = {
        {"0 1", VariableDrawRange{0, 100}}, {"0.25,0.5", VariableDrawRange{25, 50}}, {"0.2", std::nullopt},
        {"0.1 0.2 0.3", std::nullopt},       {"0 1.5", std::nullopt},                {"a b", std::nullopt},
    };
    for (const auto &[text, expected] : ranges)
        EXPECT_EQ(variableDrawRange(map({{"-tessary-variable-draw", text}})), expected) << text;

    // At most one sign is allowed and the whole text must be used up. Twenty nines do not fit in a
    // long long and give no value, not the nearest limit.
    const std::pair<const char *, std::optional<long long>> integers[] = {
        {"5", 5}, {"+5", 5}, {"-5", -5}, {"+-5", std::nullopt}, {"--5", std::nullopt}, {" 5", std::nullopt},
        {"5x", std::nullopt}, {"99999999999999999999", std::nullopt}, {"", std::nullopt}, {"two", std::nullopt},
    };
    for (const auto &[text, expected] : integers)
        EXPECT_EQ(integer(text), expected) << text;

    EXPECT_EQ(opacity(map({{"opacity", "0.25"}})), 0.25);
    // 1e999 is beyond the range of a double, so the attribute counts as unreadable and no infinity
    // reaches the caller.
    EXPECT_FALSE(opacity(map({{"opacity", "1e999"}})));
    EXPECT_EQ(number(SvgAtom::intern("-tessary-wiggle-angle"), map({{"-tessary-wiggle-angle", "-12.5"}})), -12.5);

    // The text "none" is a value of its own and means flat; an absent, empty or differently
    // capitalised value gives no type at all.
    EXPECT_EQ(gradientType(map({{"-tessary-gradient-type", "none"}})), GradientType::flat);
    EXPECT_EQ(gradientType(map({{"-tessary-gradient-type", "auto"}})), GradientType::automatic);
    EXPECT_FALSE(gradientType(map({{"-tessary-gradient-type", "Auto"}})));
    EXPECT_FALSE(gradientType(map({{"-tessary-gradient-type", ""}})));
    EXPECT_FALSE(gradientType(map({})));
}

TEST(AttributeReaders, SubpathsAndClipStrokeIndices)
{
    // An unset optional leaves the attribute out of the map, which is a different input from an
    // attribute with empty text.
    struct Case {
        std::optional<const char *> indices, clips;
        std::vector<SubpathInfo> expected;
    };
    // Runs of blanks do not count as places. A position without a partner gets clip index 0: in
    // the fourth row "7" goes to position 1 and position 2 is left with 0. Clip indices without
    // positions yield nothing.
    const Case cases[] = {
        {"3 x 5", "1 2 3", {SubpathInfo(3, 1), SubpathInfo(5, 3)}},  // positions pair by place in the text
        {"3 4 5", "1 -2 3", {SubpathInfo(3, 1), SubpathInfo(5, 3)}}, // a negative clip index skips its position
        {"3 x 5", std::nullopt, {SubpathInfo(3, 0), SubpathInfo(5, 0)}},
        {"  1   2 ", "7", {SubpathInfo(1, 7), SubpathInfo(2, 0)}},
        {std::nullopt, "1 2", {}},
        {"", std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SvgAttributeMap m;
        if (c.indices)
            m.set(SvgAttribute(std::string("-tessary-indices"), *c.indices));
        if (c.clips)
            m.set(SvgAttribute(std::string("-tessary-clipstroke-indices"), *c.clips));
        EXPECT_EQ(subpathIndices(m), c.expected) << c.indices.value_or("-") << " / " << c.clips.value_or("-");
    }
    // With both attributes present, the clip indices come from the same pairing, so -2 disappears
    // along with position 4. Without positions, as in the next check, a negative index stays and
    // just the unreadable "x" is dropped.
    EXPECT_EQ(clipStrokeIndices(map({{"-tessary-indices", "3 4 5"}, {"-tessary-clipstroke-indices", "1 -2 3"}})),
              (std::vector<intptr_t>{1, 3}));
    EXPECT_EQ(clipStrokeIndices(map({{"-tessary-clipstroke-indices", "4 x -1"}})), (std::vector<intptr_t>{4, -1}));
    EXPECT_TRUE(clipStrokeIndices(map({})).empty());
}

TEST(AttributeReaders, AttachmentsAndDrawData)
{
    // Commas separate the groups. In the first, the third number is the layer index and the
    // numbers after the fifth are the subpaths, 3 and 4. The group that starts with 2 and the one
    // with four numbers yield no attachment.
    auto attachments = clipStrokeAttachments(map({{"-tessary-clipstroke-attachments", "1 0 2 0 0 3 4,2 0 1 1 1,1 0 1 1"}}));
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments[0].attachingLayerIndex, 2);
    EXPECT_EQ(attachments[0].subpathIndices, (std::vector<intptr_t>{3, 4}));
    EXPECT_TRUE(clipStrokeAttachments(map({{"-tessary-clipstroke-attachments", ""}})).empty());
    // 99999999999 does not fit in 32 bits; its group is dropped, not cut down to a smaller number.
    EXPECT_TRUE(clipStrokeAttachments(map({{"-tessary-clipstroke-attachments", "1 99999999999 0 0 0"}})).empty());

    // After the leading 0 come groups of four: progress, start progress, anchor x and anchor y.
    // The trailing "1 1" is an incomplete group and adds no entry.
    auto data = drawAttachmentData("0 0.5 0 10 20 1 1");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->size(), 1u);
    EXPECT_EQ((*data)[0].progress, 0.5f);
    EXPECT_EQ((*data)[0].startProgress, 0.0f);
    EXPECT_EQ((*data)[0].anchor, Anchor(10, 20));
    EXPECT_FALSE(drawAttachmentData("1 0.5 0 10 20"));
    EXPECT_FALSE(drawAttachmentData(""));
    // A lone 0 is a valid list without entries, whereas empty text or a leading 1 gives no list at
    // all. Callers must keep the two results apart.
    ASSERT_TRUE(drawAttachmentData("0"));
    EXPECT_TRUE(drawAttachmentData("0")->empty());
    // The list ends at the first unreadable group; earlier entries stay.
    EXPECT_EQ(drawAttachmentData("0 1 0 1 1 0.5 x 2 2 0.2 0.1 3 3")->size(), 1u);
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the first group
    // is unreadable and the list comes back empty.
    EXPECT_EQ(drawAttachmentData("0 1e39 0 1 1")->size(), 0u);
}

TEST(AttributeReaders, ClassNamesAndTags)
{
    auto doc = Platform::SvgDocument::parse(R"svg(<svg><g id="n" class="a  b"/><g id="m"/></svg>)svg");
    ASSERT_TRUE(doc);
    // Class names are split at every single blank, so the double blank leaves an empty name in the
    // middle. Layer tags below skip such gaps.
    EXPECT_EQ(classNames(*doc->root()->findIdentifier("n")), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(classNames(*doc->root()->findIdentifier("m")).empty());
    EXPECT_EQ(children(*doc->root()).size(), 2u);

    // Tags are collected in a set, so neither their order nor extra blanks matter. An escaped
    // blank does not split a tag, and an escape of six hex digits ends there, which keeps the y
    // after \00003B a separate letter.
    EXPECT_EQ(layerTags(map({{"-tessary-layer-tags", " b  a b "}})), (std::set<std::string>{"a", "b"}));
    // Escaped blanks and separators come back as written.
    EXPECT_EQ(layerTags(map({{"-tessary-layer-tags", "two\\000020words x\\00003By"}})),
              (std::set<std::string>{"two words", "x;y"}));
    EXPECT_TRUE(layerTags(map({})).empty());
}

TEST(AttributeReaders, ShapeWalkCarriesFullTransforms)
{
    auto doc = Platform::SvgDocument::parse(R"svg(<svg>
        <g transform="translate(100 0)"><g id="sym" transform="scale(2)">
            <g transform="translate(0 10)"><path id="p" d="M1 1L2 2"/></g>
            <rect id="r" width="1" height="1" transform="translate(5 0)"/>
        </g></g></svg>)svg");
    ASSERT_TRUE(doc);
    std::vector<std::pair<std::string, GkPoint>> entered;
    std::string trace;
    // The walk starts at "sym", yet the transform handed to the callback also holds the
    // translate(100 0) of the group above it.
    forEachShape(*doc->root()->findIdentifier("sym"), [&](Platform::SvgNode &n, Platform::SvgWalkEvent e,
                                                          const GkAffineTransform &t) {
        trace += e == Platform::SvgWalkEvent::enter ? '+' : '-';
        // Groups are entered too, and the inner one has no identifier. Testing for a shape first
        // keeps the dereference below to nodes that have one.
        if (e == Platform::SvgWalkEvent::enter && n.kind() == Platform::SvgNodeKind::shape)
            entered.emplace_back(std::string(*n.identifier()), GkPointApplyAffineTransform({1, 1}, t));
    });
    // Enter and leave events nest: sym, inner group and p are entered, p and the group are left, r
    // is entered and left, and sym is left last.
    EXPECT_EQ(trace, "+++--+--");
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(entered[0].first, "p");
    EXPECT_EQ(entered[0].second.x, 102); // (1,1) +10 y, x2, +100 x
    EXPECT_EQ(entered[0].second.y, 22);
    // For r, (1,1) moves to (6,1), doubles to (12,2) and shifts to (112,2).
    EXPECT_EQ(entered[1].second.x, 112);
    EXPECT_EQ(entered[1].second.y, 2);
}
