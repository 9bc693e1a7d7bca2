#include "Tessary/shell/inspector/InspectorArea.h"

#include "Tessary/symbols/LocalizedText.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Tessary {

InspectorArea::InspectorArea(WindowContext &context) : context_(context)
{
    column_ = new QStackedWidget;
    column_->setAutoFillBackground(true);
    column_->setBackgroundRole(QPalette::Window);
    auto *empty = new QWidget(column_);
    auto *layout = new QVBoxLayout(empty);
    placeholder_ = new QLabel(empty);
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(placeholder_);
    column_->addWidget(empty);
    context_.frame().fillSlot(WindowSlot::inspector, column_);

    Command tabs{.name = "chooseSidebarTabMode:", .title = localized("Inspector Tab", "menu item")};
    tabs.rule = [](const Command &, ValidatedItem &item, const ValidationState &state) {
        item.checked = item.tag == static_cast<int>(state.sidebarTabMode);
        return state.isInspectorVisible;
    };
    tabs.action = [this](const CommandSender &sender) { chooseSidebarTabMode(sender.tag); };
    context_.commands().add(std::move(tabs));

    navigationUpdate_.follow(context_.navigationModel().objectWillChange());
    updatePlaceholder();
}

InspectorArea::~InspectorArea() = default;

QWidget &InspectorArea::column() const
{
    return *column_;
}

void InspectorArea::setPanel(QWidget *panel)
{
    column_->addWidget(panel);
    column_->setCurrentWidget(panel);
}

void InspectorArea::chooseSidebarTabMode(int tag)
{
    if (tag < 0 || tag > 2)
        return;
    context_.inspectorModel().setSidebarTabMode(static_cast<RightSidebarTabMode>(tag));
    context_.frame().showSlot(WindowSlot::inspector, true);
}

void InspectorArea::updatePlaceholder()
{
    const std::vector<TskSymbolPtr> selected = context_.navigationModel().selectedSymbols();
    std::string text;
    if (selected.empty())
        text = localized("No Selection", "inspector placeholder without a selected symbol");
    else if (selected.size() == 1)
        text = selected.front()->name();
    else
        text = localized("Multiple Selection", "inspector placeholder with several selected symbols");
    placeholder_->setText(QString::fromStdString(text));
}

} // namespace Tessary
