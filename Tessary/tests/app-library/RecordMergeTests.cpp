// An outside change of a package meets the window's unsaved edit of it:
// what only one side changed takes that side's value, what both changed
// keeps the window's and is named; records in an older form compare by
// their content.
#include "Tessary/library/RecordMerge.h"
#include "Tessary/symbols/DrawnSymbol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Tessary;
using Layer = TessaryShared::Layer<TessaryShared::UnifiedLayerInfo>;
using Mono = TessaryShared::UnifiedLayerInfo::MonochromeMode;

// A drawn record of a symbol with two groups (wheels first) of a layer each.
struct Car {
    // The defaults are the state both sides start from. Each field can be changed alone, so a case
    // can put a difference in the symbol's name, a group's name, a layer's mode, the set of layers
    // or the template.
    std::string name = "car";
    std::string wheels = "Wheels", body = "Body";
    Mono rim = Mono::draw;
    bool extraLayer = false;
    std::string templateData = "<svg/>";

    // Builds a new package from the fields at each call. The group and layer ids are fixed and
    // only names and contents vary, so a renamed group is still the same group in the packages of
    // two different cars.
    CustomSymbolPackage package() const
    {
        UnifiedSymbolAnnotation annotation;
        auto &tree = annotation.layerTree;
        tree.tree.setContent(TessaryShared::LayerGroup{wheels, false}, "wheels");
        tree.tree.setContent(TessaryShared::LayerGroup{body, false}, "body");
        TessaryShared::UnifiedLayerInfo rimInfo;
        rimInfo.monochrome = rim;
        tree.setLayer("rim", Layer(rimInfo, {0}));
        tree.setLayer("hull", Layer(TessaryShared::UnifiedLayerInfo(), {1}));
        // The groups and layers stored above get their place in the tree only here: wheels and
        // body under the root, then the layers under their groups.
        tree.tree.setChildren({"wheels", "body"}, tree.rootID());
        tree.tree.setChildren({"rim"}, "wheels");
        // The body's children are gathered first because setChildren is given the whole list: hull
        // alone, or hull and then bumper.
        std::vector<std::string> hull{"hull"};
        if (extraLayer) {
            tree.setLayer("bumper", Layer(TessaryShared::UnifiedLayerInfo(), {2}));
            hull.push_back("bumper");
        }
        tree.tree.setChildren(hull, "body");
        DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo(name);
        info.annotations.unifiedTree = annotation;
        return CustomSymbolPackage::drawn(std::move(info), templateData);
    }
};

TEST(RecordMergeTest, EachSideKeepsWhatOnlyItChangedAndBothChangedKeepsTheWindowsNamed)
{
    const Car base;
    // Copies base and applies one change, so each case spells out only what differs from the
    // common start.
    const auto with = [&](const std::function<void(Car &)> &change) {
        Car car = base;
        change(car);
        return car;
    };
    // Each case gives the window's car, the other program's, the merge wanted and the conflicts to
    // be named. Take the same group renamed on both sides: from Wheels the window makes Tyres and
    // the other program Axles, so Tyres stays and is named as a conflict, while roadster, changed
    // only outside, is taken without being named. Equal changes on both sides, such as Axles twice
    // or the same added layer, are no conflict.
    const struct {
        const char *what;
        Car ours, theirs, merged;
        std::vector<std::string> bothChanged;
    } cases[] = {
        {"the other program renamed the symbol", base, with([](Car &c) { c.name = "roadster"; }),
         with([](Car &c) { c.name = "roadster"; }), {}},
        {"each renamed another group", with([](Car &c) { c.body = "Chassis"; }),
         with([](Car &c) { c.wheels = "Axles"; }), with([](Car &c) { c.body = "Chassis"; c.wheels = "Axles"; }), {}},
        {"both renamed the same group alike", with([](Car &c) { c.wheels = "Axles"; }),
         with([](Car &c) { c.wheels = "Axles"; }), with([](Car &c) { c.wheels = "Axles"; }), {}},
        {"both renamed the same group", with([](Car &c) { c.wheels = "Tyres"; }),
         with([](Car &c) { c.wheels = "Axles"; c.name = "roadster"; }),
         with([](Car &c) { c.wheels = "Tyres"; c.name = "roadster"; }),
         {"the name of the group “Tyres” (the other program's: “Axles”)"}},
        {"both renamed the symbol", with([](Car &c) { c.name = "van"; }), with([](Car &c) { c.name = "roadster"; }),
         with([](Car &c) { c.name = "van"; }), {"the name (the other program's: “roadster”)"}},
        {"a layer added outside, a layer's mode changed in the window", with([](Car &c) { c.rim = Mono::erase; }),
         with([](Car &c) { c.extraLayer = true; }), with([](Car &c) { c.rim = Mono::erase; c.extraLayer = true; }), {}},
        {"a layer added outside, the same group's layers changed in the window",
         with([](Car &c) { c.extraLayer = true; c.body = "Chassis"; }), with([](Car &c) { c.extraLayer = true; }),
         with([](Car &c) { c.extraLayer = true; c.body = "Chassis"; }), {}},
        {"a new template outside, a rename in the window", with([](Car &c) { c.name = "van"; }),
         with([](Car &c) { c.templateData = "<svg id='new'/>"; }),
         with([](Car &c) { c.name = "van"; c.templateData = "<svg id='new'/>"; }), {}},
        {"both added the same layer", with([](Car &c) { c.extraLayer = true; c.rim = Mono::erase; }),
         with([](Car &c) { c.extraLayer = true; c.templateData = "<svg id='b'/>"; }),
         with([](Car &c) { c.extraLayer = true; c.rim = Mono::erase; c.templateData = "<svg id='b'/>"; }), {}},
        {"both made new templates", with([](Car &c) { c.templateData = "<svg id='a'/>"; }),
         with([](Car &c) { c.templateData = "<svg id='b'/>"; }), with([](Car &c) { c.templateData = "<svg id='a'/>"; }),
         {"the template"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Kept in a variable because mergeRecords takes the base by pointer, and the address of a
        // temporary cannot be taken.
        const CustomSymbolPackage basePackage = base.package();
        const RecordMerge merge = mergeRecords(&basePackage, c.ours.package(), c.theirs.package());
        EXPECT_TRUE(sameRecords(merge.merged, c.merged.package()))
            << merge.merged.drawnContent()->info.encoded() << "\nwanted " << c.merged.package().drawnContent()->info.encoded();
        // Compares the whole list, so a conflict reported where none is wanted fails as much as a
        // missing one, and the wording is checked too.
        EXPECT_EQ(merge.bothChanged, c.bothChanged);
    }
}

// Without the record both started from, whatever differs counts as changed
// by both: the window's stands, and is named.
TEST(RecordMergeTest, WithoutABaseEveryDifferenceKeepsTheWindowsAndIsNamed)
{
    // Against a default car as base these would be one change on each side, and would merge to
    // roadster with Chassis without a conflict. The null base below takes that knowledge away.
    Car ours, theirs;
    ours.body = "Chassis";
    theirs.name = "roadster";
    const RecordMerge merge = mergeRecords(nullptr, ours.package(), theirs.package());
    // The merge is the window's record throughout: the name stays car although only the other
    // program had moved away from it.
    EXPECT_TRUE(sameRecords(merge.merged, ours.package()));
    // The symbol's name comes before the group's, and the vector comparison depends on that order.
    // Body is listed as the other program's value even though it never touched it.
    EXPECT_EQ(merge.bothChanged, (std::vector<std::string>{"the name (the other program's: “roadster”)",
                                                           "the name of the group “Chassis” (the other program's: “Body”)"}));
}

// A record an older version wrote (a flat list of layers, no tree) is
// compared by what it holds, not by its form: the other program's change of
// a layer in that form merges with the window's rename of the symbol made
// of it.
TEST(RecordMergeTest, ARecordInTheOlderFormDiffersOnlyWhereItsContentDoes)
{
    // Makes a record with no version and its single layer in the flat unified list. Only the
    // layer's mode varies, so two of these records differ in nothing else.
    const auto older = [](Mono mode) {
        TessaryShared::UnifiedLayerInfo info;
        info.monochrome = mode;
        TessaryShared::LayerSet<TessaryShared::UnifiedLayerInfo> layers;
        layers.layers.push_back(Layer(info, {0}));
        DrawnSymbolInfo record = DrawnSymbolInfo::defaultInfo("car");
        record.version.reset();
        record.annotations.unified = layers;
        return CustomSymbolPackage::drawn(record, "<svg/>");
    };
    // The other program's record keeps the older form and changes one thing, the mode from draw to
    // erase.
    const CustomSymbolPackage base = older(Mono::draw), theirs = older(Mono::erase);
    // The window's symbol, made of the older record and renamed.
    CustomSymbolPackage ours = DrawnSymbol::savedPackage(*base.drawnContent());
    // The rename is made directly in the package's content. std::get throws if the content is not
    // a drawn one, so a wrong kind of package fails here.
    std::get<CustomSymbolPackage::Drawn>(ours.content).info.displayName = "van";
    const RecordMerge merge = mergeRecords(&base, ours, theirs);
    // If the form itself counted as a difference, the layers would seem changed on both sides and
    // a conflict would be listed.
    EXPECT_TRUE(merge.bothChanged.empty());
    const DrawnSymbolInfo &merged = merge.merged.drawnContent()->info;
    EXPECT_EQ(merged.displayName, "van");
    // An assertion that ends the test, because the next statement dereferences the tree. The size
    // check further down guards front() in the same way.
    ASSERT_TRUE(merged.annotations.unifiedTree);
    const auto mergedLayers = merged.annotations.unifiedTree->layerTree.layerSet().layers;
    ASSERT_EQ(mergedLayers.size(), 1u);
    // The window's record still has draw, made from the base, so erase can only have come from the
    // other program's flat list into the merged tree.
    EXPECT_EQ(mergedLayers.front().info.monochrome, Mono::erase) << "the other program's change of the layer";
}

} // namespace
