// A drawn symbol without layers, edited from the default its draw guides
// show: showing it writes nothing; the first edit of the layers writes the
// default with the edit as one undo step, whose undo shows the same default
// again; an edit beside the layers (a rotation anchor) writes only itself;
// an edit that takes away what the default added writes nothing.
#include "Tessary/symbols/DrawnSymbolDrawGuides.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "TessaryShared/annotation/LayerTreeEdits.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace Tessary;
using TessaryShared::HaldenWeight;
using TessaryShared::UnifiedLayerInfo;

// Counts the layers in the flattened layer set. A count of 0 on the stored annotation is the state
// in which the guides can show their default.
std::size_t layerCount(const UnifiedSymbolAnnotation &annotation)
{
    return annotation.layerTree.layerSet().layers.size();
}

// Returns an empty string for a tree without layers, so front() is not called on an empty list.
// The order is that of identifiedLayers().
std::string firstLayerID(const UnifiedSymbolAnnotation &annotation)
{
    const auto layers = annotation.layerTree.identifiedLayers();
    return layers.empty() ? std::string() : layers.front().first;
}

TEST(DefaultLayer, IsShownUntilTheFirstEditOfTheLayersWritesItWithTheEdit)
{
    enum class Edit { layerMode, rotationAnchor, defaultTakenAway };
    // A row holds the state after one edit. Showing the default goes with zero stored layers, but
    // not the other way round: the last row has no stored layers and no default shown either.
    const struct {
        const char *name;
        Edit edit;
        std::size_t storedLayers; // after the edit
        bool stillShown;
        int steps;
    } cases[] = {
        {"a layer's mode", Edit::layerMode, 1, false, 1},
        {"the rotation anchor", Edit::rotationAnchor, 0, true, 1},
        {"the default's layer taken away", Edit::defaultTakenAway, 0, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case starts the write count and the undo stack at zero, so
        // c.steps can be compared as an absolute number.
        CustomSymbolFixture::ManagedUndo session;
        const auto symbol = session.manager->drawn("ring", CustomSymbolFixture::ringAndDotTemplate());
        ASSERT_TRUE(symbol && symbol->canAnnotate());
        // Held by value from before anything is shown. It is the reference both for showing and
        // for the state after the undo.
        const UnifiedSymbolAnnotation stored = symbol->unifiedAnnotation();
        ASSERT_EQ(layerCount(stored), 0u);
        const std::shared_ptr<DrawnSymbolDrawGuides> guides = DrawnSymbolDrawGuides::of(symbol);
        guides->showDefaultIfNoLayers();
        guides->showDefaultIfNoLayers(); // a second editor keeps the default shown
        const UnifiedSymbolAnnotation shown = guides->annotation();
        ASSERT_EQ(layerCount(shown), 1u) << "one layer over all the subpaths";
        EXPECT_EQ(shown.layerTree.identifiedLayers().front().second.subpathIndices.size(), 3u);
        EXPECT_EQ(symbol->unifiedAnnotation(), stored) << "showing writes nothing";
        EXPECT_EQ(session.manager->writeCount(symbol->uuid()), 0);
        EXPECT_FALSE(session.undo.canUndo());

        // The edits go to a copy, so nothing reaches the symbol until setAnnotation() gets the
        // whole annotation.
        UnifiedSymbolAnnotation edited = shown;
        switch (c.edit) {
        case Edit::layerMode: {
            // The copy keeps its identifiers, so the layer ID read from shown also finds the node
            // in edited.
            UnifiedLayerInfo info = TessaryShared::infoOfNode(edited.layerTree, firstLayerID(shown));
            info.monochrome = UnifiedLayerInfo::MonochromeMode::erase;
            ASSERT_TRUE(TessaryShared::setInfoOfNode(edited.layerTree, info, firstLayerID(shown)));
            break;
        }
        case Edit::rotationAnchor:
            ASSERT_TRUE(edited.setNormalizedRotationAnchorPoint({0.3, 0.6}, HaldenWeight::regular));
            break;
        case Edit::defaultTakenAway:
            // With the stored, empty layer tree put back, edited is equal to what the symbol
            // already holds. That is why this case expects no write and no undo step, yet the
            // default is no longer shown.
            edited.layerTree = stored.layerTree;
            break;
        }
        // The guides compare the annotation with the default they show and decide what is stored:
        // with the anchor edit, edited still carries one layer, but the symbol must end up with
        // none.
        guides->setAnnotation(edited);
        EXPECT_EQ(layerCount(symbol->unifiedAnnotation()), c.storedLayers);
        EXPECT_EQ(guides->showsDefault(), c.stillShown);
        EXPECT_EQ(session.manager->writeCount(symbol->uuid()), c.steps) << "the edit's own write, if any";
        EXPECT_EQ(CustomSymbolFixture::undoSteps(session.undo), c.steps);
        if (c.edit == Edit::rotationAnchor) {
            const std::optional<GkPoint> anchor =
                symbol->unifiedAnnotation().normalizedRotationAnchorPoint(HaldenWeight::regular);
            ASSERT_TRUE(anchor);
            EXPECT_DOUBLE_EQ(anchor->x, 0.3);
            EXPECT_DOUBLE_EQ(anchor->y, 0.6);
            EXPECT_EQ(firstLayerID(guides->annotation()), firstLayerID(shown)) << "the same default";
        }
        // With no step on the stack there is nothing to undo, so the checks below would have no
        // meaning for this case.
        if (c.steps == 0)
            continue;
        session.undo.undo();
        EXPECT_EQ(symbol->unifiedAnnotation(), stored) << "one undo takes the edit back, the default with it";
        ASSERT_TRUE(guides->showsDefault());
        EXPECT_EQ(guides->annotation(), shown) << "the default again, with the same identifiers";
    }
}

} // namespace
