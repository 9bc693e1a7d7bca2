/*
 * Drives the hierarchy and monochrome pickers through bindings and checks which rows they offer
 * and what they write back. Two hierarchical pickers share one State: a choice in one is stored at
 * once and is looked for in the other after a main loop turn. Rows are matched by tag as well as
 * by index, since a divider takes an index of its own. Titles are checked with and without an
 * application string table.
 */
#include "TessaryShared/views/LayerModePickers.h"

#include "TessaryShared/tests/views/ApplicationTable.h"
#include "TessaryShared/tests/views/WidgetApplication.h"
#include "TessaryShared/tests/views/WidgetDriving.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using namespace TessaryShared;
using WidgetTesting::ApplicationTable;
using WidgetTesting::chooseItem;
using WidgetTesting::runMainLoopTurn;

namespace {

[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

TEST(LayerModePickers, EntriesDividersAndHiddenAsNoValue)
{
    using Level = UnifiedLayerInfo::UnifiedHierarchyLevel;
    using MonochromeMode = UnifiedLayerInfo::MonochromeMode;
    State<HierarchicalPicker::Level> level(Level::secondary);
    HierarchicalPicker withDividers(level.binding(), true);
    HierarchicalPicker withoutDividers(level.binding(), false);
    withoutDividers.show();
    ASSERT_EQ(withDividers.count(), 6);
    // The single divider sits at index 3 and has no tag, which moves Hidden from index 4 to index
    // 5.
    EXPECT_FALSE(withDividers.tag(3));
    ASSERT_EQ(withoutDividers.count(), 5);
    const std::vector<std::pair<QString, HierarchicalPicker::Level>> items{
        {"Primary", Level::primary}, {"Secondary", Level::secondary}, {"Tertiary", Level::tertiary},
        {"Erase", Level::erase},     {"Hidden", std::nullopt},
    };
    for (int index = 0; index < withoutDividers.count(); ++index) {
        EXPECT_EQ(withoutDividers.itemText(index), items[static_cast<std::size_t>(index)].first);
        // A tag is an optional around an optional level. Hidden is a filled outer value with an
        // empty level inside, so it stays distinct from the wholly empty tag of a divider.
        EXPECT_EQ(withoutDividers.tag(index), std::make_optional(items[static_cast<std::size_t>(index)].second));
    }
    EXPECT_EQ(withDividers.currentIndex(), 1);
    EXPECT_EQ(withDividers.indexOfTag(Level::quaternary), -1);
    chooseItem(withoutDividers, 4);
    EXPECT_EQ(level.get(), std::nullopt);
    runMainLoopTurn();
    EXPECT_EQ(withDividers.currentIndex(), 5);
    EXPECT_EQ(withDividers.accessibleName(), "Hierarchical");

    State<MonochromePicker::Mode> mode(MonochromeMode::draw);
    MonochromePicker monochrome(mode.binding(), true);
    monochrome.show();
    EXPECT_EQ(monochrome.count(), 4);
    EXPECT_EQ(MonochromePicker(mode.binding(), false).count(), 3);
    chooseItem(monochrome, monochrome.indexOfTag(MonochromeMode::erase));
    EXPECT_EQ(mode.get(), MonochromeMode::erase);

    EXPECT_EQ(localizedTitle(HierarchyLevel::tertiary), "Tertiary");
    // Titles are looked up at each call, so the table takes effect from here on. Primary has no
    // entry in it and keeps its built-in title.
    const ApplicationTable table{{"hierarchy-picker:2", "Third Level"}};
    EXPECT_EQ(localizedTitle(HierarchyLevel::tertiary), "Third Level");
    EXPECT_EQ(localizedTitle(HierarchyLevel::primary), "Primary");
}

} // namespace
