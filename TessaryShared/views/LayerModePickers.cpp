/*
 * Builds the item lists of two pop-ups over optional enumerations and supplies their translated
 * titles. Each picker hands its finished list and its binding to the PopUpPicker base, then takes
 * its own label as its accessible name, since the label a form shows is a separate widget. Both
 * lists end in the same Erase and Hidden entries, added by one shared template, so their wording
 * and order stay alike.
 */
#include "TessaryShared/views/LayerModePickers.h"

#include "TessaryShared/views/LocalizedText.h"

#include <array>
#include <string>

namespace TessaryShared {

using Level = HierarchicalPicker::Level;
using Mode = MonochromePicker::Mode;
using UnifiedHierarchyLevel = UnifiedLayerInfo::UnifiedHierarchyLevel;
using MonochromeMode = UnifiedLayerInfo::MonochromeMode;

// The raw value is both the number in the key and the index of the English fallback, so it must
// lie in 0 to 3: a value of 1 gives "hierarchy-picker:1" and "Secondary".
QString localizedTitle(HierarchyLevel level)
{
    static const std::array<const char *, 4> english{"Primary", "Secondary", "Tertiary", "Quaternary"};
    const int position = HierarchyLevels::rawValue(level);
    return applicationText("hierarchy-picker:" + std::to_string(position),
                           QString::fromUtf8(english[static_cast<std::size_t>(position)]),
                           "menu item title for hierarchy level in annotation picker");
}

const QString &eraseLayerTitle()
{
    // Filled on the first call, so a translator installed later does not change this title.
    static const QString title =
        frameworkText("Erase", "picker menu title for layers that erase other parts of the symbol");
    return title;
}

const QString &hiddenLayerTitle()
{
    static const QString title =
        frameworkText("Hidden", "picker menu title for layers that are hidden from the current rendering mode");
    return title;
}

namespace {

// The drawing entries, then (after a divider when asked) Erase and Hidden.
template <typename Value>
std::vector<typename PopUpPicker<Value>::Item> withEraseAndHidden(std::vector<typename PopUpPicker<Value>::Item> items,
                                                                  bool includeDividers, Value erase)
{
    using Picker = PopUpPicker<Value>;
    if (includeDividers)
        items.push_back(Picker::divider());
    items.push_back(typename Picker::Item{eraseLayerTitle(), std::move(erase)});
    // Hidden has no enumerator of its own; the absent value stands for it.
    items.push_back(typename Picker::Item{hiddenLayerTitle(), std::nullopt});
    return items;
}

// These names come from the framework's table, unlike those of localizedTitle, and are looked up
// again for each picker built. The list has six items with the divider and five without.
std::vector<PopUpPicker<Level>::Item> hierarchicalItems(bool includeDividers)
{
    using Picker = PopUpPicker<Level>;
    // The value type is named because it is the optional, which cannot be deduced from a bare
    // enumerator.
    return withEraseAndHidden<Level>(
        {
            Picker::Item{frameworkText("Primary", "picker menu item title for primary hierarchy level"),
                         UnifiedHierarchyLevel::primary},
            Picker::Item{frameworkText("Secondary", "picker menu item title for secondary hierarchy level"),
                         UnifiedHierarchyLevel::secondary},
            Picker::Item{frameworkText("Tertiary", "picker menu item title for tertiary hierarchy level"),
                         UnifiedHierarchyLevel::tertiary},
        },
        includeDividers, UnifiedHierarchyLevel::erase);
}

// With a single drawing entry the list has four items with the divider and three without.
std::vector<PopUpPicker<Mode>::Item> monochromeItems(bool includeDividers)
{
    using Picker = PopUpPicker<Mode>;
    return withEraseAndHidden<Mode>(
        {Picker::Item{frameworkText("Fill", "picker menu title for monochome layers that draw color"),
                      MonochromeMode::draw}},
        includeDividers, MonochromeMode::erase);
}

} // namespace

HierarchicalPicker::HierarchicalPicker(Binding<Level> level, bool includeDividers, QWidget *parent)
    : PopUpPicker(std::move(level), hierarchicalItems(includeDividers), parent)
{
    setAccessibleName(label());
}

QString HierarchicalPicker::label()
{
    return frameworkText("Hierarchical", "label of the picker of a layer's hierarchy level");
}

MonochromePicker::MonochromePicker(Binding<Mode> mode, bool includeDividers, QWidget *parent)
    : PopUpPicker(std::move(mode), monochromeItems(includeDividers), parent)
{
    setAccessibleName(label());
}

QString MonochromePicker::label()
{
    return frameworkText("Monochrome", "label of the picker of how a layer draws in monochrome");
}

} // namespace TessaryShared
