/*
 * Checks that symbol annotations are read from JSON and written back in one fixed form. Reading
 * accepts older spellings and null optionals, and writing produces the current keys in a set
 * order, so the tests compare whole strings. A malformed annotation raises a coding error whose
 * case tells the kind of fault, and no partial annotation results. A table of annotations is more
 * lenient: it collects failing entries beside those that decode, and throws when the table itself
 * has the wrong shape.
 */
#include "TessaryShared/annotation/UnifiedAnnotationCoding.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace TessaryShared;
using Json = RenderingInfoJson;
using Info = UnifiedLayerInfo;

// Goes through both steps, parsing the text and decoding the value, so the errors of the decoder
// reach the caller as exceptions.
UnifiedSymbolAnnotation read(const char *text) { return UnifiedSymbolAnnotation::decode(Json::parse(text)); }

TEST(AnnotationJSON, FreshAnnotationWritesTheTwoRequiredKeysAndItsDefaultRendering)
{
    // The whole string is compared, so the order of the keys is part of what is checked. The mode
    // color is written as 1.
    EXPECT_EQ(UnifiedSymbolAnnotation().encode().dump(),
              R"({"layerTree":[],"variableColorOrder":"frontToBack","defaultVariableRendering":1})");
}

// An annotation in older forms: a Boolean "monochrome", "clearbehind",
// "subpaths", unordered indices, a key nobody knows.
const char *olderFixture = R"({
  "variableColorOrder": "backToFront",
  "unknownKey": {"anything": [1, 2]},
  "layerTree": [
    {"type": "group", "displayName": "Face", "animateTogether": true, "children": [
      {"type": "layer", "monochrome": true, "clearbehind": true, "subpaths": [3, 1],
       "multicolor": {"color": "systemRedColor", "opacity": 40}, "hierarchical": 1, "autovariable": true}
    ]},
    {"type": "shapeGroup", "monochrome": "erase", "shapeGroupBehavior": "erase", "children": [
      {"type": "layer", "monochrome": false, "components": [0], "tags": ["b", "a"], "shapeGroupBehavior": "draw"}
    ]}
  ],
  "preferredWiggleDirection": "custom",
  "customWiggleAngle": 45,
  "preferredRotationDirection": "counterclockwise",
  "variableColorGaplessLooping": false,
  "rotationAnchorPoints": [[0.5, 0.25]],
  "defaultVariableRendering": 2,
  "compatibilityVersion": 5
})";

// What the older fixture must become. The Boolean true turns into "draw" and false into no key at
// all, "clearbehind" and "subpaths" take their current names, and the unknown key is gone. The
// indices [3,1] come out sorted because they form a set, whereas the tags keep their order "b",
// "a". The first layer names no shape-group behaviour and is written with "draw".
const char *normalisedFixture =
    R"({"layerTree":[)"
    R"({"displayName":"Face","animateTogether":true,"children":[)"
    R"({"monochrome":"draw","multicolor":{"color":"systemRedColor","opacity":40},"hierarchical":1,)"
    R"("autovariable":true,"clearBehind":true,"shapeGroupBehavior":"draw","components":[1,3],"type":"layer"}],)"
    R"("type":"group"},)"
    R"({"monochrome":"erase","shapeGroupBehavior":"erase","children":[)"
    R"({"tags":["b","a"],"shapeGroupBehavior":"draw","components":[0],"type":"layer"}],"type":"shapeGroup"}],)"
    R"("variableColorOrder":"backToFront","preferredWiggleDirection":"custom","customWiggleAngle":45,)"
    R"("preferredRotationDirection":"counterclockwise","variableColorGaplessLooping":false,)"
    R"("rotationAnchorPoints":[[0.5,0.25]],"defaultVariableRendering":2,"compatibilityVersion":5})";

TEST(AnnotationJSON, OlderKeysAreReadAndTheCurrentFormWritten)
{
    const UnifiedSymbolAnnotation annotation = read(olderFixture);
    // Checked before the separate fields, since the string covers the nesting and the key order
    // that the field checks below do not.
    EXPECT_EQ(annotation.encode().dump(), normalisedFixture);

    EXPECT_EQ(annotation.variableColorOrder, UnifiedSymbolAnnotation::VariableColorOrder::backToFront);
    EXPECT_EQ(annotation.preferredWiggleDirection, WiggleDirection::custom);
    EXPECT_EQ(annotation.customWiggleAngle, 45);
    EXPECT_EQ(annotation.preferredRotationDirection, RotationDirection::counterclockwise);
    // The field is optional, and an empty optional does not equal false, so this also proves that
    // the key was read.
    EXPECT_EQ(annotation.variableColorGaplessLooping, false);
    ASSERT_EQ(annotation.rotationAnchorPoints->size(), 1u); // not filled up on reading
    // The number 2 in the fixture stands for draw.
    EXPECT_EQ(annotation.defaultVariableRendering, VariableMode::draw);
    EXPECT_EQ(annotation.compatibilityVersion, 5);

    // The group and the shape group are passed through but not listed; their two layers appear in
    // tree order.
    const auto layers = annotation.layerTree.identifiedLayers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].second.subpathIndices, (SubpathIndexSet{1, 3}));
    EXPECT_TRUE(layers[0].second.info.clearBehind);
    EXPECT_EQ(layers[0].second.info.monochrome, Info::MonochromeMode::draw);
    // A Boolean false means no monochrome value, which is different from the mode erase used by
    // the enclosing shape group.
    EXPECT_FALSE(layers[1].second.info.monochrome);

    // The written form reads back to the same content under new identifiers.
    const UnifiedSymbolAnnotation again = UnifiedSymbolAnnotation::decode(annotation.encode());
    // The comparison is made on the encoded form because identifiers are created anew on reading
    // and are not written out.
    EXPECT_EQ(again.encode(), annotation.encode());
    EXPECT_NE(again.layerTree.identifiedLayers()[0].first, layers[0].first);
}

TEST(AnnotationJSON, MissingOptionalsStayAbsent)
{
    // The first text leaves the optional keys out and the second sets them to null; both must read
    // as absent.
    for (const char *text : {R"({"layerTree": [], "variableColorOrder": "frontToBack"})",
                             R"({"layerTree": [], "variableColorOrder": "frontToBack", "customWiggleAngle": null,
                                 "defaultVariableRendering": null, "rotationAnchorPoints": null,
                                 "preferredWiggleDirection": null, "compatibilityVersion": null})"}) {
        const UnifiedSymbolAnnotation annotation = read(text);
        EXPECT_FALSE(annotation.defaultVariableRendering) << text;
        EXPECT_FALSE(annotation.customWiggleAngle || annotation.rotationAnchorPoints
                     || annotation.preferredWiggleDirection || annotation.compatibilityVersion)
            << text;
        // A freshly constructed annotation writes a default rendering of 1, but reading does not
        // supply that default, so a missing value stays missing after a round trip.
        EXPECT_EQ(annotation.encode().dump(), R"({"layerTree":[],"variableColorOrder":"frontToBack"})");
    }
}

TEST(AnnotationJSON, MalformedAnnotationsFailWhole)
{
    using Case = RenderingInfoCodingError::Case;
    // The error case depends on what went wrong. A value of the wrong JSON type, such as "45" for
    // an angle or 1 for a Boolean, is a typeMismatch. A value of the right type but outside the
    // known set, such as "sideways" or rendering 3, is dataCorrupted. The two required keys give
    // keyNotFound when missing. Type names are case-sensitive, so "Layer" is refused, and a fault
    // inside one layer fails the annotation as a whole.
    const struct {
        const char *json;
        Case errorCase;
    } failures[] = {
        {R"([])", Case::typeMismatch},
        {R"({"variableColorOrder": "frontToBack"})", Case::keyNotFound},
        {R"({"layerTree": []})", Case::keyNotFound},
        {R"({"layerTree": [], "variableColorOrder": "sideways"})", Case::dataCorrupted},
        {R"({"layerTree": {}, "variableColorOrder": "frontToBack"})", Case::typeMismatch},
        {R"({"layerTree": [], "variableColorOrder": "frontToBack", "customWiggleAngle": "45"})", Case::typeMismatch},
        {R"({"layerTree": [], "variableColorOrder": "frontToBack", "preferredWiggleDirection": "sideways"})",
         Case::dataCorrupted},
        {R"({"layerTree": [], "variableColorOrder": "frontToBack", "preferredRotationDirection": 1})",
         Case::typeMismatch},
        {R"({"layerTree": [], "variableColorOrder": "frontToBack", "variableColorGaplessLooping": 1})",
         Case::typeMismatch},
        {R"({"layerTree": [], "variableColorOrder": "frontToBack", "rotationAnchorPoints": [[0.5]]})",
         Case::typeMismatch},
        {R"({"layerTree": [], "variableColorOrder": "frontToBack", "rotationAnchorPoints": [[0.5, "x"]]})",
         Case::typeMismatch},
        {R"({"layerTree": [], "variableColorOrder": "frontToBack", "rotationAnchorPoints": [0.5, 0.5]})",
         Case::typeMismatch},
        {R"({"layerTree": [], "variableColorOrder": "frontToBack", "defaultVariableRendering": 3})",
         Case::dataCorrupted},
        {R"({"layerTree": [{"type": "layer", "hierarchical": 7}], "variableColorOrder": "frontToBack"})",
         Case::dataCorrupted},
        {R"({"layerTree": [{"type": "Layer"}], "variableColorOrder": "frontToBack"})", Case::dataCorrupted},
    };
    for (const auto &f : failures) {
        try {
            read(f.json);
            // Reached when decoding did not throw, which would otherwise let the row pass
            // unnoticed.
            ADD_FAILURE() << "read " << f.json;
        } catch (const RenderingInfoCodingError &error) {
            // The JSON and the message are printed because the loop has no other trace of the row
            // it is on.
            EXPECT_EQ(error.errorCase(), f.errorCase) << f.json << ": " << error.what();
        }
    }
}

TEST(AnnotationJSON, WritingRefusesNumbersThatCouldNotBeReadBack)
{
    // JSON has no way to write NaN or infinity as a number, so encoding has to throw before such a
    // value gets into the output.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        UnifiedSymbolAnnotation annotation;
        // The bad coordinate sits in the second point, so checking just the first one would not be
        // enough.
        annotation.rotationAnchorPoints = std::vector<GkPoint>{{0.5, 0.5}, {bad, 0.5}};
        try {
            annotation.encode();
            ADD_FAILURE() << "wrote " << bad;
        } catch (const RenderingInfoCodingError &error) {
            EXPECT_EQ(error.errorCase(), RenderingInfoCodingError::Case::invalidValue);
        }
    }
}

TEST(AnnotationTable, EveryEntryThatDecodesIsKept)
{
    // The second entry is a well-formed object with an unusable monochrome value deep in a layer,
    // and the fourth is not an object at all. Neither may stop the entries after it from being
    // read.
    const AnnotationTable table = decodeAnnotationTable(Json::parse(R"({
        "100001": {"layerTree": [], "variableColorOrder": "frontToBack"},
        "100002": {"layerTree": [{"type": "layer", "monochrome": 3}], "variableColorOrder": "frontToBack"},
        "100003": {"layerTree": [], "variableColorOrder": "backToFront", "compatibilityVersion": 3},
        "100004": "not an annotation"
    })"));
    ASSERT_EQ(table.annotations.size(), 2u);
    // Results stay paired with their keys, and both lists follow the order of the entries.
    EXPECT_EQ(table.annotations[0].first, "100001");
    EXPECT_EQ(table.annotations[1].first, "100003");
    EXPECT_EQ(table.annotations[1].second.compatibilityVersion, 3);
    ASSERT_EQ(table.failures.size(), 2u);
    EXPECT_EQ(table.failures[0].key, "100002");
    EXPECT_EQ(table.failures[1].key, "100004");
    // The message is what remains of the exception for a failed entry, so it must not be empty.
    EXPECT_FALSE(table.failures[0].message.empty());

    // With an array in place of the object there are no entries to report on, so here the error is
    // thrown and not collected.
    EXPECT_THROW(decodeAnnotationTable(Json::parse("[]")), RenderingInfoCodingError);
}

} // namespace
