/*
 * Pins down the arithmetic and the JSON form of anchors, composition tables and draw-attachment
 * metadata. The anchor tests build a CompositionAnchorStore through storeWith and check that its
 * points are visited in one fixed order, which flat delta lists depend on. The coding tests
 * compare exact text, decode it again, and use decodeFailure to tell apart the error kinds.
 * Per-master data recurs as triples, and in many places surplus trailing array elements are
 * ignored while missing ones are errors.
 */
#include "VexillaLib/paths/Anchor.h"
#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/symbols/CompositionStore.h"
#include "platform/tests/DecimalCommaLocale.h"

#include <gtest/gtest.h>

using namespace VexillaLib;
using Json = Coding::Json;

namespace {

// Fills the three optional parts of a store. The overrides live in a std::map, so they iterate in
// name order however the test lists them.
CompositionAnchorStore storeWith(std::optional<NamedAnchor> attachment, std::optional<Anchor> base,
                                 std::map<std::string, Anchor> overrides = {})
{
    CompositionAnchorStore s;
    s.attachmentAnchor = std::move(attachment);
    s.baseAnchor = base;
    s.overrideAnchors = std::move(overrides);
    return s;
}

// Returns the kind of error that decoding the text raises. Exceptions of other types are not
// caught here and fail the test through GoogleTest.
template <class T>
SymbolDecodingError::Kind decodeFailure(const char *json)
{
    try {
        T::decode(Json::parse(json));
    } catch (const SymbolDecodingError &e) {
        return e.kind();
    }
    // The return value below is just a placeholder. This recorded failure is what makes the test
    // fail, even where dataCorrupted happens to be the expected kind.
    ADD_FAILURE() << json << " decoded";
    return SymbolDecodingError::Kind::dataCorrupted;
}

} // namespace

TEST(CompositionAnchors, OrderedPointsAndDeltas)
{
    auto store = storeWith(NamedAnchor{"top", {5, 6}}, Anchor(0, 0), {{"b", Anchor(1, 1)}, {"a", Anchor(2, 2)}});
    // The order is attachment anchor, base anchor, then overrides by name, so "a" comes before "b"
    // although "b" was given first.
    const std::vector<Gk::Point> expected{{5, 6}, {0, 0}, {2, 2}, {1, 1}};
    EXPECT_EQ(store.orderedPoints(), expected);
    EXPECT_TRUE(CompositionAnchorStore::empty.orderedPoints().empty());

    // Deltas are read as x, y pairs from index 2 in the order of orderedPoints and scaled by 0.5.
    // The attachment anchor gets (1, 2) · 0.5 and moves from (5, 6) to (5.5, 7), the base gets (5,
    // 10), and "a" gets (50, 100) on top of (2, 2). A different visiting order would hand deltas
    // to the wrong anchors.
    store.addDeltas({0, 0, 1, 2, 10, 20, 100, 200, 7}, 2, 0.5);
    EXPECT_EQ(store.attachmentAnchor->point, Gk::Point(5.5, 7));
    EXPECT_EQ(store.baseAnchor->point, Gk::Point(5, 10));
    EXPECT_EQ(store.overrideAnchors.at("a").point, Gk::Point(52, 102));
    // Only one number left for "b": it stays.
    EXPECT_EQ(store.overrideAnchors.at("b").point, Gk::Point(1, 1));

    auto two = storeWith(NamedAnchor{std::nullopt, {1, 1}}, Anchor(3, 3));
    // Three numbers cover the attachment anchor, but leave half a pair for the base anchor, which
    // therefore does not move even in x.
    two.addDeltas({1, 1, 1}, 0, 1);
    EXPECT_EQ(two.attachmentAnchor->point, Gk::Point(2, 2));
    EXPECT_EQ(two.baseAnchor->point, Gk::Point(3, 3));
    two.addDeltas({1, 1}, 5, 1); // start index past the end
    EXPECT_EQ(two.attachmentAnchor->point, Gk::Point(2, 2));
}

// The offset is the matching anchor of this store minus the given point. An override with the
// given name takes precedence; otherwise the base anchor is used.
TEST(CompositionAnchors, AttachmentOffset)
{
    const auto base = storeWith(std::nullopt, Anchor(10, 20), {{"left", Anchor(-4, 0)}});
    // No override is called "top", so the base applies: (10, 20) - (1, 2) = (9, 18). For "left"
    // the override applies: (-4, 0) - (1, 2) = (-5, -2).
    EXPECT_EQ(base.attachmentOffset(NamedAnchor{"top", {1, 2}}), Gk::Vector(9, 18));
    EXPECT_EQ(base.attachmentOffset(NamedAnchor{"left", {1, 2}}), Gk::Vector(-5, -2));
    EXPECT_EQ(base.attachmentOffset(std::nullopt), std::nullopt);
    const auto noBase = storeWith(std::nullopt, std::nullopt, {{"left", Anchor(-4, 0)}});
    // A nameless anchor matches no override, and without a base there is nothing left to measure
    // from, so the result is empty rather than a zero vector.
    EXPECT_EQ(noBase.attachmentOffset(NamedAnchor{std::nullopt, {1, 2}}), std::nullopt);
}

// Compatibility compares structure and not coordinates: which anchors are present, the attachment
// anchor's name, and the set of override names. The failing cases each change one of these and
// keep the rest.
TEST(CompositionAnchors, Compatibility)
{
    const auto a = storeWith(NamedAnchor{"top", {0, 0}}, Anchor(1, 1), {{"x", Anchor(0, 0)}});
    const auto moved = storeWith(NamedAnchor{"top", {9, 9}}, Anchor(5, 5), {{"x", Anchor(3, 3)}});
    EXPECT_TRUE(a.isCompatible(moved));
    EXPECT_FALSE(a.isCompatible(storeWith(NamedAnchor{"top", {0, 0}}, Anchor(1, 1), {{"y", Anchor(0, 0)}})));
    EXPECT_FALSE(a.isCompatible(storeWith(std::nullopt, Anchor(1, 1), {{"x", Anchor(0, 0)}})));
    EXPECT_FALSE(a.isCompatible(storeWith(NamedAnchor{std::nullopt, {0, 0}}, Anchor(1, 1), {{"x", Anchor(0, 0)}})));
    EXPECT_FALSE(a.isCompatible(storeWith(NamedAnchor{"top", {0, 0}}, std::nullopt, {{"x", Anchor(0, 0)}})));
    EXPECT_TRUE(CompositionAnchorStore::empty.isCompatible(CompositionAnchorStore::empty));
}

TEST(CompositionAnchors, TransformAndRounding)
{
    const auto store = storeWith(NamedAnchor{"n", {-0.5, 0.49}}, Anchor(2.5, -2.5), {{"o", Anchor(1.4, 1.6)}});
    const auto r = store.rounded();
    // Halves round away from zero in both directions: -0.5 becomes -1, 2.5 becomes 3 and -2.5
    // becomes -3. The name is carried over untouched.
    EXPECT_EQ(r.attachmentAnchor->point, Gk::Point(-1, 0));
    EXPECT_EQ(r.attachmentAnchor->name, "n");
    EXPECT_EQ(r.baseAnchor->point, Gk::Point(3, -3));
    EXPECT_EQ(r.overrideAnchors.at("o").point, Gk::Point(1, 2));

    // The matrix doubles and then shifts by (1, -1), so x = -0.5 gives 0 and the base (2.5, -2.5)
    // gives (6, -6). The expected y is spelled out as 0.49 * 2 - 1 because the comparison is exact
    // and the decimal -0.02 could differ in the last bit.
    const auto t = store.applying(GkAffineTransformMake(2, 0, 0, 2, 1, -1));
    EXPECT_EQ(t.attachmentAnchor->point, Gk::Point(0, 0.49 * 2 - 1));
    EXPECT_EQ(t.baseAnchor->point, Gk::Point(6, -6));
    // This matrix is a quarter turn, x' = -y and y' = x, which fixes the meaning of b and c:
    // swapping them would give (2, -1).
    EXPECT_EQ(Anchor(1, 2).applying(GkAffineTransformMake(0, 1, -1, 0, 0, 0)), Anchor(-2, 1));
    EXPECT_EQ(CompositionAnchorStore::empty.applying(GkAffineTransformMakeTranslation(3, 3)), CompositionAnchorStore::empty);
}

TEST(CompositionAnchors, Coding)
{
    // Absent parts are left out of the object altogether, so an empty store is an empty object and
    // decodes from one.
    EXPECT_EQ(CompositionAnchorStore::empty.encode().dump(), "{}");
    EXPECT_EQ(CompositionAnchorStore::decode(Json::parse("{}")), CompositionAnchorStore::empty);

    const auto store = storeWith(NamedAnchor{std::nullopt, {1, 2.5}}, Anchor(0, -3), {{"b", Anchor(1, 1)}, {"a", Anchor(2, 2)}});
    const std::string text = store.encode().dump();
    // A named anchor is a pair of name and point, and a missing name is written as null so that
    // the point keeps its position. Override keys come out sorted.
    EXPECT_EQ(text, R"({"attachmentAnchor":[null,[1,2.5]],"baseAnchor":[0,-3],"overrideAnchors":{"a":[2,2],"b":[1,1]}})");
    EXPECT_EQ(CompositionAnchorStore::decode(Json::parse(text)), store);

    // Extra numbers of a point and a fourth master point are not read.
    EXPECT_EQ(AnchorSource::decode(Json::parse("[[1,2,9],[3,4],[5,6],[7,8]]")),
              (AnchorSource{Anchor(1, 2), Anchor(3, 4), Anchor(5, 6)}));
    EXPECT_EQ(AnchorSource{}.encode().dump(), "[[0,0],[0,0],[0,0]]");
    EXPECT_EQ(NamedAnchor::decode(Json::parse(R"(["top",[1,2]])")), (NamedAnchor{"top", {1, 2}}));

    using Kind = SymbolDecodingError::Kind;
    // Surplus elements are tolerated, but too few are not: two master points instead of three
    // count as a type mismatch, as does a point with a single number.
    EXPECT_EQ(decodeFailure<AnchorSource>("[[1,2],[3,4]]"), Kind::typeMismatch);
    EXPECT_EQ(decodeFailure<NamedAnchor>(R"([7,[1,2]])"), Kind::typeMismatch);
    EXPECT_EQ(decodeFailure<Anchor>(R"([1])"), Kind::typeMismatch);
    // Numbers in strings are not converted.
    EXPECT_EQ(decodeFailure<Anchor>(R"(["1",2])"), Kind::typeMismatch);
    EXPECT_EQ(decodeFailure<CompositionAnchorStore>(R"({"overrideAnchors":[1,2]})"), Kind::typeMismatch);
    EXPECT_EQ(decodeFailure<CompositionAnchorStore>(R"([])"), Kind::typeMismatch);
}

// A component is a pair of name and transform, where the transform is either an empty array for
// identity or exactly six numbers in the order a, b, c, d, tx, ty.
TEST(CompositionTables, ComponentTransforms)
{
    const ComponentDescription identity{"circle", GkAffineTransformIdentity};
    EXPECT_EQ(identity.encode().dump(), R"(["circle",[]])");
    EXPECT_EQ(ComponentDescription::decode(identity.encode()), identity);

    // The short form needs exact identity. A tx of 1e-9 already forces all six numbers, so that
    // decoding gives back an equal value.
    const ComponentDescription nudged{"circle", GkAffineTransformMake(1, 0, 0, 1, 1e-9, 0)};
    EXPECT_EQ(nudged.encode().dump(), R"(["circle",[1,0,0,1,1e-09,0]])");
    EXPECT_EQ(ComponentDescription::decode(nudged.encode()), nudged);

    const auto moved = ComponentDescription::decode(Json::parse(R"(["dot",[1,0,0,1,5,0]])"));
    EXPECT_TRUE(GkAffineTransformEqualToTransform(moved.transform, GkAffineTransformMakeTranslation(5, 0)));

    try {
        // A wrong count of numbers is corrupt data with its own message, unlike a wrong element
        // type, which is a type mismatch. Four numbers must not be taken as a matrix without
        // translation.
        ComponentDescription::decode(Json::parse(R"(["dot",[1,0,0,1]])"));
        ADD_FAILURE() << "four numbers decoded";
    } catch (const SymbolDecodingError &e) {
        EXPECT_EQ(e.kind(), SymbolDecodingError::Kind::dataCorrupted);
        EXPECT_STREQ(e.what(), "Unexpected number of floats when decoding GkAffineTransform");
    }
    EXPECT_EQ(decodeFailure<ComponentDescription>(R"(["dot",[1,0,0,1,"5",0]])"), SymbolDecodingError::Kind::typeMismatch);
    // The transform may be empty but not absent, so a lone name does not stand for identity.
    EXPECT_EQ(decodeFailure<ComponentDescription>(R"(["dot"])"), SymbolDecodingError::Kind::typeMismatch);
}

TEST(CompositionTables, EntriesAndStores)
{
    EXPECT_TRUE(CompositionStore::decode(Json::parse("{}")).entries.empty());

    // Each symbol name maps to three masters, and each master is an array of anchors, components
    // and a compound flag. The second master carries a fourth element to show that it is skipped.
    const char *text = R"({"circle.slash":[
        [{},[["circle",[]],["slash",[1,0,0,1,2,3]]],true],
        [{"baseAnchor":[1,1]},[["circle",[]]],false,"ignored"],
        [{},[],true]]})";
    const CompositionStore store = CompositionStore::decode(Json::parse(text));
    ASSERT_EQ(store.entries.size(), 1u);
    const SymbolCompositionEntry &entry = store.entries.at("circle.slash");
    // Only the regular master decides, whatever the others say.
    EXPECT_FALSE(entry.isCompound());
    EXPECT_TRUE(entry.ultralight.isCompound);
    EXPECT_EQ(entry.ultralight.components.size(), 2u);
    EXPECT_EQ(entry.regular.anchors.baseAnchor, Anchor(1, 1));
    EXPECT_EQ(CompositionStore::decode(store.encode()), store);

    EXPECT_EQ(decodeFailure<GlyphCompositionEntry>(R"([{},[]])"), SymbolDecodingError::Kind::typeMismatch);
    // The flag has to be a JSON boolean; 1 is not accepted for true.
    EXPECT_EQ(decodeFailure<GlyphCompositionEntry>(R"([{},[],1])"), SymbolDecodingError::Kind::typeMismatch);
    EXPECT_EQ(decodeFailure<SymbolCompositionEntry>(R"([[{},[],true]])"), SymbolDecodingError::Kind::typeMismatch);
    // The fault sits deep inside, a matrix of one number in the second master, and its kind must
    // reach the caller unchanged through the enclosing levels.
    EXPECT_EQ(decodeFailure<CompositionStore>(R"({"a":[[{},[],true],[{},[["x",[1]]],true],[{},[],true]]})"),
              SymbolDecodingError::Kind::dataCorrupted);
}

TEST(CompositionTablesDeathTest, DuplicateNamesInALiteral)
{
    // In this style GoogleTest runs the binary again for the death test instead of continuing in a
    // forked copy, which matters if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A repeated name in an initializer list ends the process instead of dropping an entry. The
    // inner parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the commas between the braces.
    EXPECT_DEATH((CompositionStore{{"a", {}}, {"a", {}}}), "duplicate keys");
}

TEST(DrawAttachments, ValuesAndViews)
{
    const AttachmentMetadata a{0.5f, 0.25f, Anchor(12.25, 100)};
    EXPECT_NE(a, (AttachmentMetadata{0.5f, 0.0f, Anchor(12.25, 100)}));
    // A transform touches the anchor alone: (12.25, 100) moves to (17.25, 95). Both progress
    // values are fractions, not positions, and stay as they are.
    const AttachmentMetadata moved = a.applying(GkAffineTransformMakeTranslation(5, -5));
    EXPECT_EQ(moved.anchor, Anchor(17.25, 95));
    EXPECT_EQ(moved.progress, a.progress);
    EXPECT_EQ(moved.startProgress, a.startProgress);

    // The source stores one triple per field, not one record per master. The views gather a master
    // across the fields, so regular() takes the middle value of each triple: 0.3, 0.1 and (2, 2).
    const AttachmentMetadataSource source{{0.2f, 0.3f, 0.4f}, {0, 0.1f, 0}, {Anchor(1, 1), Anchor(2, 2), Anchor(3, 3)}};
    EXPECT_EQ(source.regular(), (AttachmentMetadata{0.3f, 0.1f, Anchor(2, 2)}));
    EXPECT_EQ(source.black().anchor, Anchor(3, 3));
    EXPECT_EQ(source.ultralight().progress, 0.2f);
}

TEST(DrawAttachments, Coding)
{
    const AttachmentMetadata a{0.1f, 1.0f, Anchor(-3.5, 7)};
    // Floats are written in their short form, 0.1, and not with the digits that appear when the
    // value is widened to double. The next check requires that this text still reads back as the
    // same float.
    EXPECT_EQ(a.encode().dump(), R"({"progress":0.1,"startProgress":1,"anchor":[-3.5,7]})");
    EXPECT_EQ(AttachmentMetadata::decode(a.encode()), a);

    const AttachmentMetadataSource source{{0.2f, 0.3f, 0.4f}, {0, 0.1f, 0}, {Anchor(1, 1), Anchor(2, 2), Anchor(3, 3)}};
    EXPECT_EQ(source.encode().dump(),
              R"({"progress":[0.2,0.3,0.4],"startProgress":[0,0.1,0],"anchor":[[1,1],[2,2],[3,3]]})");
    EXPECT_EQ(AttachmentMetadataSource::decode(source.encode()), source);
    EXPECT_EQ(FloatSource::decode(Json::parse("[1,2,3,4]")), (FloatSource{1, 2, 3}));

    using Kind = SymbolDecodingError::Kind;
    // Here startProgress is missing. It has no default on decoding, even though 0 is a common
    // value.
    EXPECT_EQ(decodeFailure<AttachmentMetadata>(R"({"progress":0,"anchor":[0,0]})"), Kind::keyNotFound);
    // The number 1e300 is a valid double but exceeds the range of float, so it is rejected as
    // corrupt data instead of turning into infinity.
    EXPECT_EQ(decodeFailure<AttachmentMetadata>(R"({"progress":0,"startProgress":1e300,"anchor":[0,0]})"),
              Kind::dataCorrupted);
    EXPECT_EQ(decodeFailure<AttachmentMetadataSource>(R"({"progress":[0,0],"startProgress":[0,0,0],"anchor":[[0,0],[0,0],[0,0]]})"),
              Kind::typeMismatch);
    EXPECT_EQ(decodeFailure<FloatSource>(R"([0,"0",0])"), Kind::typeMismatch);
}

TEST(DrawAttachments, TextForm)
{
    // The text begins with "0 " even when there are no attachments, so the trailing space is part
    // of the expected result. Each attachment then adds progress, start progress, x and y,
    // separated by single spaces.
    EXPECT_EQ(AttachmentMetadata::svgStrings({}), "0 ");
    EXPECT_EQ(AttachmentMetadata::svgStrings({{0.5f, 0.0f, Anchor(12.25, 100)}}), "0 0.5 0 12.25 100");
    // Numbers keep six significant digits, so 1234567 is written as 1.23457e+06 and the text form
    // loses precision, unlike the JSON form.
    EXPECT_EQ(AttachmentMetadata::svgStrings({{1.0f, 0.25f, Anchor(1234567.0, -0.0001)}, {0.1f, 1.0f, Anchor(0, 1e-7)}}),
              "0 1 0.25 1.23457e+06 -0.0001 0.1 1 0 1e-07");
}

TEST(DrawAttachments, TextFormIgnoresTheProcessLocale)
{
    // This must exist before svgStrings runs. In a locale with a decimal comma, formatting that
    // followed the locale would write 12,25 for 12.25.
    TestSupport::DecimalCommaLocale comma;
    // A machine without such a locale cannot show the difference, so the test is skipped with the
    // reason instead of passing without having checked anything.
    if (!comma.unavailable().empty())
        GTEST_SKIP() << comma.unavailable();
    EXPECT_EQ(AttachmentMetadata::svgStrings({{0.5f, 0.0f, Anchor(12.25, 0.5)}, {1.0f, 0.25f, Anchor(-1e-7, 1234567.0)}}),
              "0 0.5 0 12.25 0.5 1 0.25 -1e-07 1.23457e+06");
}
