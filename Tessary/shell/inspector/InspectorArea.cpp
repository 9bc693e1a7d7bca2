/*
 * Puts the inspector sidebar into the window's inspector slot and registers one command with a
 * menu item per tab. An item's tag is the raw value of its tab: the rule compares it with the
 * current tab for the check mark, and the action turns it back into a tab, sets it in the
 * inspector model and shows the slot.
 */
#include "Tessary/shell/inspector/InspectorArea.h"

#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/symbols/LocalizedText.h"

#include <QStackedWidget>

namespace Tessary {

InspectorArea::InspectorArea(WindowContext &context) : context_(context)
{
    column_ = new QStackedWidget;
    column_->setAutoFillBackground(true);
    column_->setBackgroundRole(QPalette::Window);
    sidebar_ = new RightSidebarView(context_.fontPickerModel(), context_.navigationModel(),
                                    context_.inspectorModel(), column_);
    // The makers are asked for whenever the lower pane is made anew, so one registered after this
    // constructor is found at the next change of selection.
    sidebar_->setLowerPaneMakers([&context]() -> const auto & { return context.inspectorPaneMakers(); });
    sidebar_->setFrameClock(&context_.animationClock());
    column_->addWidget(sidebar_);
    context_.frame().fillSlot(WindowSlot::inspector, column_);

    Command tabs{.name = "chooseSidebarTabMode:", .title = localized("Inspector Tab", "menu item")};
    tabs.rule = [](const Command &, ValidatedItem &item, const ValidationState &state) {
        item.checked = item.tag == static_cast<int>(state.sidebarTabMode);
        return state.isInspectorVisible;
    };
    tabs.action = [this](const CommandSender &sender) { chooseSidebarTabMode(sender.tag); };
    // One item per tab after the inspector's own (the tags are the tabs' raw
    // values), each with its key.
    const char *titles[] = {"Info", "Color", "Animation"};
    // Tag 0 gets Key_1 and tag 2 gets Key_3, since the digit keys follow one another.
    for (int tag = 0; tag < 3; ++tag)
        tabs.placements.push_back(
            {.menu = MenuID::view, .group = 3, .order = 1 + tag, .tag = tag, .title = localized(titles[tag], "menu item"),
             .shortcut = QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key(Qt::Key_1 + tag)))});
    context_.commands().add(std::move(tabs));
}

InspectorArea::~InspectorArea() = default;

QWidget &InspectorArea::column() const
{
    return *column_;
}

void InspectorArea::chooseSidebarTabMode(int tag)
{
    // Checked before the cast, so no value without a tab reaches the model.
    if (tag < 0 || tag > 2)
        return;
    context_.inspectorModel().setSidebarTabMode(static_cast<RightSidebarTabMode>(tag));
    context_.frame().showSlot(WindowSlot::inspector, true);
}

} // namespace Tessary
