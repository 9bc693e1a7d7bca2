/*
 * Checks two changes to an annotation's layer tree: gathering the top-level nodes into one group
 * that animates together, and appending tags to the layers of a badge and its base. Trees come
 * from TreeBuilder or, for badges, from BadgedSymbolConstructor; they are then changed in place
 * and compared with literal ids, groups and tags. Layers, groups and shape groups draw their
 * numbers from one counter in the order of the builder calls, so adding or moving a call changes
 * the ids expected further down.
 */
#include "TessaryShared/generators/AnnotationModifier.h"
#include "TessaryShared/generators/BadgedSymbolConstructor.h"

#include "GeneratorFixtures.h"
#include "TessaryShared/tests/annotation/UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace TessaryShared;
using namespace GeneratorTesting;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;
using Info = UnifiedLayerInfo;
using Strings = std::vector<std::string>;
using BadgeTagError = BadgeTagsAnnotationModifier::BadgeTagError;

// The id has to belong to a layer or a shape group, the two kinds of node that carry tags. Layers
// are tried first.
Strings tagsOf(const UnifiedSymbolAnnotation &a, const std::string &id)
{
    if (const auto layer = a.layerTree.layer(id))
        return layer->info.tags;
    return a.layerTree.shapeGroup(id)->info.tags;
}

TEST(BecomeSingleMotionGroup, GathersTheTopLevelIntoOneGroup)
{
    // Three siblings with an eraser in the middle, so a change of order or a lost eraser would
    // show in the result.
    TreeBuilder b;
    b.layer("root", drawing());
    b.layer("root", drawing().erasing());
    b.layer("root", drawing());
    UnifiedSymbolAnnotation a = b.annotation();
    becomeSingleMotionGroup(a);
    const auto &tree = a.layerTree.tree;
    const Strings top = *tree.children("root");
    // An assertion that stops the test, because top[0] is read from here on.
    ASSERT_EQ(top.size(), 1u);
    // The new group's id is not fixed by the test; it is taken from its place below the root.
    EXPECT_EQ(*a.layerTree.group(top[0]), (LayerGroup{"nested", true}));
    EXPECT_EQ(tree.children(top[0]), (Strings{"L0", "L1", "L2"}));
    EXPECT_EQ(tree.parent("L1"), top[0]);
    // The builder can hand out its annotation again, which gives an untouched tree to compare the
    // moved layer with.
    EXPECT_EQ(*a.layerTree.layer("L1"), *b.annotation().layerTree.layer("L1"));

    // Once more changes nothing: one child that animates together already.
    const UnifiedSymbolAnnotation once = a;
    becomeSingleMotionGroup(a);
    EXPECT_EQ(a, once);
}

TEST(BecomeSingleMotionGroup, ASingleChildOnlyStartsAnimatingTogether)
{
    TreeBuilder group;
    // The group takes number 0, so the layer added to it below becomes L1.
    const std::string g = group.group("root", false);
    group.layer(g, drawing());
    UnifiedSymbolAnnotation a = group.annotation();
    becomeSingleMotionGroup(a);
    // No second group is wrapped around the existing one. Its id and name stay, and just the flag
    // goes from false to true.
    EXPECT_EQ(*a.layerTree.group(g), (LayerGroup{g, true}));
    EXPECT_EQ(a.layerTree.tree.children("root"), (Strings{g}));
    EXPECT_EQ(a.layerTree.tree.children(g), (Strings{"L1"}));

    // A lone layer, a lone shape group and an empty root stay as they are.
    TreeBuilder layer;
    layer.layer("root", drawing());
    TreeBuilder shapes;
    shapes.layer(shapes.shapeGroup("root", drawing()), drawing());
    for (const UnifiedSymbolAnnotation &unchanged : {layer.annotation(), shapes.annotation(), UnifiedSymbolAnnotation()}) {
        UnifiedSymbolAnnotation copy = unchanged;
        becomeSingleMotionGroup(copy);
        EXPECT_EQ(copy, unchanged);
    }
}

// A badged symbol's tree, as the badged-symbol constructor makes it: the base
// (L0, then G1 with L2) in "enclosed-shape", the badge (L0 and a shape group
// S1 holding L2) in the group "badge.plus".
UnifiedSymbolAnnotation badgedTree()
{
    TreeBuilder base;
    base.layer("root", drawing(), {0});
    base.layer(base.group("root", false), drawing(), {1});
    // This second builder counts from 0 again, so L0 and L2 occur in both trees. In the combined
    // tree the badge keeps its ids, while the base's carry the prefix "__enclosed-".
    TreeBuilder badge;
    badge.layer("root", drawing().erasing(), {0});
    badge.layer(badge.shapeGroup("root", drawing()), drawing(), {1});
    const BadgedSymbolConstructor constructor(renderable(barsSymbol(), base.annotation()), "badge.plus", false,
                                              renderable(badgeSymbol(), badge.annotation()),
                                              MainWeightMap<GkPoint>::singleValue({1, 0}), ColorName::tintColor,
                                              std::nullopt);
    return *constructor.badgedAnnotation();
}

TEST(BadgeTagsAnnotationModifier, TagsTheBadgeAndTheBase)
{
    UnifiedSymbolAnnotation a = badgedTree();
    // The modifier takes the short name "plus" and finds the group called "badge.plus".
    applyModifier(a, BadgeTagsAnnotationModifier("plus", "folder"));
    const Strings badge{"_badge", "plus", "_badge", "plus"}; // the constructor's tags, then the modifier's
    EXPECT_EQ(tagsOf(a, "L0"), badge);
    EXPECT_EQ(tagsOf(a, "S1"), badge);
    // L2 lies inside the shape group S1 and still gets its own tags, so tagging a shape group does
    // not stand in for tagging its content.
    EXPECT_EQ(tagsOf(a, "L2"), badge);
    // Directly below the nesting group and deeper inside another group alike.
    EXPECT_EQ(tagsOf(a, "__enclosed-L0"), (Strings{"folder"}));
    EXPECT_EQ(tagsOf(a, "__enclosed-L2"), (Strings{"folder"}));
    EXPECT_EQ(a.layerTree.group("badge-group")->name, "badge.plus"); // groups carry no tags

    // Twice appends twice.
    applyModifier(a, BadgeTagsAnnotationModifier("plus", "folder"));
    EXPECT_EQ(tagsOf(a, "__enclosed-L2"), (Strings{"folder", "folder"}));
}

TEST(BadgeTagsAnnotationModifier, WholeBadgeNamesAndTheFirstOfTwoGroups)
{
    // Two groups named "badge": the first one depth first is the badge.
    TreeBuilder b;
    // The calls number the nodes G0, L1, G2 and L3, which is why the first group's layer is read
    // as L1 below.
    const std::string first = b.group("root", true);
    b.layer(first, drawing());
    const std::string second = b.group("root", true);
    const std::string inner = b.layer(second, drawing());
    UnifiedSymbolAnnotation a = b.annotation();
    // Both groups are renamed through a copy that is put back under the same id, so the tree's
    // structure is not touched.
    for (const std::string &id : {first, second}) {
        LayerGroup group = *a.layerTree.group(id);
        group.name = "badge";
        a.layerTree.setGroup(id, group);
    }
    // The name "badge" matches a group called just "badge", without the "badge." prefix that
    // "plus" needed. The second group has the same name but counts as part of the base, so its
    // layer gets the base tag.
    const UnifiedSymbolAnnotation tagged = applyingModifier(a, BadgeTagsAnnotationModifier("badge", "base"));
    EXPECT_EQ(tagsOf(tagged, "L1"), (Strings{"_badge", "badge"}));
    EXPECT_EQ(tagsOf(tagged, inner), (Strings{"base"}));
    EXPECT_TRUE(tagsOf(a, "L1").empty()); // the copy was changed, not the original
}

TEST(BadgeTagsAnnotationModifier, ErrorsChangeNothing)
{
    TreeBuilder single;
    // The only top-level node is itself a group, yet noRootGroups is expected: one group below the
    // root is not enough.
    single.layer(single.group("root", true), drawing());
    struct Case {
        const char *name;
        UnifiedSymbolAnnotation annotation;
        std::string badgeName;
        BadgeTagError::Case error;
    };
    const Case cases[] = {
        {"empty root", UnifiedSymbolAnnotation(), "plus", BadgeTagError::Case::noRootGroups},
        {"one top-level node", single.annotation(), "plus", BadgeTagError::Case::noRootGroups},
        // The whole name expects a group "badge.badge.plus".
        {"whole name of a short one", badgedTree(), "badge.plus", BadgeTagError::Case::noBadgeGroup},
        {"another badge", badgedTree(), "minus", BadgeTagError::Case::noBadgeGroup},
    };
    for (const Case &c : cases) {
        UnifiedSymbolAnnotation a = c.annotation;
        const BadgeTagsAnnotationModifier modifier(c.badgeName, "base");
        // Caught by hand instead of with EXPECT_THROW, since the kind of the error is compared as
        // well.
        try {
            applyModifier(a, modifier);
            ADD_FAILURE() << c.name << ": nothing thrown";
        } catch (const BadgeTagError &error) {
            EXPECT_EQ(error.kind(), c.error) << c.name;
            EXPECT_EQ(error, BadgeTagError(c.error)) << c.name;
        }
        // A failed call must leave the annotation as it was. Tags written before the badge group
        // is known to exist would show up here.
        EXPECT_EQ(a, c.annotation) << c.name;
        // The copying variant has to throw too, not return an unchanged copy.
        EXPECT_THROW(applyingModifier(a, modifier), BadgeTagError) << c.name;
    }
    EXPECT_STREQ(BadgeTagError(BadgeTagError::Case::noBadgeGroup).what(), "noBadgeGroup");
    // Hash and equality must agree for this to work: three errors of two kinds leave two entries
    // in the set.
    const std::unordered_set<BadgeTagError> errors{BadgeTagError(BadgeTagError::Case::noRootGroups),
                                                   BadgeTagError(BadgeTagError::Case::noRootGroups),
                                                   BadgeTagError(BadgeTagError::Case::noBadgeGroup)};
    EXPECT_EQ(errors.size(), 2u);
}

} // namespace
