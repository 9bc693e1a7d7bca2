/*
 * Connects the toolbar with the window's navigation model and commands. The constructor registers
 * the commands, builds the toolbar from them, puts it into the window's slot and then follows the
 * model. Clicks, menu items and typing change the model, and update() carries its state back to
 * the widgets, which do not report such changes again. Most command actions lead to the public
 * methods below, so a button and a menu item share one implementation.
 */
#include "Tessary/shell/toolbar/ToolbarArea.h"

#include "Tessary/symbols/LocalizedText.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace Tessary {

ToolbarArea::ToolbarArea(WindowContext &context) : context_(context)
{
    // The commands come first because MainToolbar's constructor already makes its back button from
    // "backButtonPressed:".
    registerCommands();
    MainToolbar::Actions actions;
    actions.chooseDisplayMode = [this](int tag) { chooseDisplayMode(tag); };
    actions.searchFieldChanged = [this](const std::string &text) {
        // Text the model already holds is not set again, so it does not count as a new search by
        // the user.
        NavigationModel &navigation = context_.navigationModel();
        if (text != navigation.searchString())
            navigation.setUserSearchString(text);
    };
    toolbar_ = new MainToolbar(context_.models().fontPickerModel, context_.navigationModel().displayMode(),
                               context_.commands(), std::move(actions));
    context_.frame().fillSlot(WindowSlot::toolbar, toolbar_);
    navigationUpdate_.follow(context_.navigationModel().objectWillChange());
    // A first direct call brings the toolbar in line with the state the model already has, without
    // waiting for a change.
    update();
}

ToolbarArea::~ToolbarArea() = default;

// The actions capture this, so they may run only while the area exists. Each command is complete
// before it is moved into the registry.
void ToolbarArea::registerCommands()
{
    CommandRegistry &commands = context_.commands();
    Command back{.name = "backButtonPressed:", .title = localized("Back", "toolbar item label"),
                 .image = "chevron.backward"};
    back.action = [this](const CommandSender &) { showAllSymbols(); };
    commands.add(std::move(back));

    Command all{.name = "showAllSymbols:", .title = localized("Show All Symbols", "menu item"),
                .image = "arrow.up.square"};
    all.rule = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
        item.imageName = self.image;
        return state.displayMode != DisplayMode::list && state.hasFocusedSymbol;
    };
    all.action = [this](const CommandSender &) { showAllSymbols(); };
    all.placements = {{.menu = MenuID::view, .group = 2, .order = 1}};
    commands.add(std::move(all));

    Command variants{.name = "focusSelectedSymbol:", .title = localized("Show Symbol Variants", "menu item"),
                     .image = "rectangle.stack"};
    variants.rule = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
        item.imageName = self.image;
        // The size is tested first because front() needs a selected symbol. In the grid with
        // nothing focused, a base symbol with variants passes. Once a symbol is focused, only a
        // variant does, and in the list that holds at all times.
        if (state.selection.size() != 1 || state.sidebarShowsCollection)
            return false;
        const TskSymbol &symbol = *state.selection.front();
        if (state.displayMode == DisplayMode::list)
            return symbol.isVariant();
        return (!state.hasFocusedSymbol && symbol.hasVariants()) || symbol.isVariant();
    };
    variants.action = [this](const CommandSender &) { focusSelectedSymbol(); };
    // The list shows a symbol's variants beside it: its menu offers none.
    variants.placements = {{.menu = MenuID::view, .group = 2, .order = 0},
                           {.menu = MenuID::symbols, .group = 1, .shown = [](const ValidationState &state) {
                                return state.displayMode != DisplayMode::list;
                            }}};
    commands.add(std::move(variants));

    Command find{.name = "focusSearchField:", .title = localized("Find", "menu item"), .shortcut = QKeySequence::Find};
    find.action = [this](const CommandSender &) { focusSearchField(); };
    find.placements = {{.menu = MenuID::edit, .group = 4}};
    commands.add(std::move(find));

    Command mode{.name = "chooseDisplayModeMenuItem:", .title = localized("Display Mode", "menu item")};
    // The three menu items share this command and differ in their tag, so the rule checks the one
    // whose tag equals the current mode.
    mode.rule = [](const Command &, ValidatedItem &item, const ValidationState &state) {
        item.checked = item.tag == static_cast<int>(state.displayMode);
        return true;
    };
    mode.action = [this](const CommandSender &sender) { chooseDisplayMode(sender.tag); };
    // One item per mode; the tags are the modes' raw values.
    const char *modes[] = {"as Grid", "as List", "as Gallery"};
    // The loop index serves as position, as tag and as index of the title, so the titles must stay
    // in the order of the modes' values.
    for (int tag = 0; tag < 3; ++tag)
        mode.placements.push_back(
            {.menu = MenuID::view, .group = 1, .order = tag, .tag = tag, .title = localized(modes[tag], "menu item")});
    commands.add(std::move(mode));

    Command widen{.name = "ensureSearchFieldIsVisible:", .title = localized("Show Search Field", "menu item")};
    widen.action = [this](const CommandSender &) { ensureSearchFieldIsVisible(); };
    widen.placements = {{.menu = MenuID::view, .group = 4}};
    commands.add(std::move(widen));
}

void ToolbarArea::update()
{
    const NavigationModel &navigation = context_.navigationModel();
    // The back item is shown or removed before the loop below, so that a newly shown one is
    // validated in the same pass. One state is taken for all items, which are therefore judged
    // alike.
    toolbar_->setBackItemShown(navigation.focusedSymbol() != nullptr);
    toolbar_->setDisplayMode(navigation.displayMode());
    toolbar_->setSearchText(navigation.searchString());
    const ValidationState state = context_.validationState();
    for (QAction *item : toolbar_->actions())
        context_.commands().validate(*item, false, state);
}

void ToolbarArea::chooseDisplayMode(int tag)
{
    // The range is tested before the cast, so no number outside the three modes reaches the model.
    if (tag < 0 || tag > 2)
        return;
    NavigationModel &navigation = context_.navigationModel();
    navigation.setDisplayMode(static_cast<DisplayMode>(tag));
    navigation.recordUserRequest({NavigationModel::UserRequest::Case::changeDisplayMode, {}});
}

namespace {

// Gives the field the focus once its window is first shown (a widget of a
// window not shown yet cannot take it), then goes.
class FocusOnFirstShow final : public QObject {
public:
    // Being a child of the field, the object is deleted with it even if the window is never shown.
    FocusOnFirstShow(QWidget &window, QLineEdit &field) : QObject(&field), field_(&field)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Removing the filter first makes this happen once. Deletion is put off to the event
            // loop because the object is still handling the event.
            watched->removeEventFilter(this);
            if (field_)
                field_->setFocus(Qt::OtherFocusReason);
            deleteLater();
        }
        // The show event is only observed and goes on to the window.
        return false;
    }

private:
    QPointer<QLineEdit> field_;
};

} // namespace

void ToolbarArea::windowDidAwake()
{
    QLineEdit *field = toolbar_->searchField();
    if (!field)
        return;
    QWidget &window = context_.window();
    if (window.isVisible())
        field->setFocus(Qt::OtherFocusReason);
    else
        new FocusOnFirstShow(window, *field);
}

void ToolbarArea::focusSearchField()
{
    // With the shortcut reason a line edit selects its text on taking the focus, so typing
    // replaces the last search.
    if (QLineEdit *field = toolbar_->searchField())
        field->setFocus(Qt::ShortcutFocusReason);
}

void ToolbarArea::focusSelectedSymbol()
{
    const auto selection = context_.selection();
    // The command's rule tests this as well, but the method is public and can be called without
    // it.
    if (selection.size() != 1)
        return;
    NavigationModel &navigation = context_.navigationModel();
    if (selection.front()->isVariant())
        navigation.showBaseSymbolVariants(selection.front());
    else
        navigation.showVariants(selection.front());
}

void ToolbarArea::showAllSymbols()
{
    // Having no focused symbol is the state in which update() takes the back item away.
    context_.navigationModel().setFocusedSymbol(nullptr);
}

void ToolbarArea::ensureSearchFieldIsVisible()
{
    QWidget &window = context_.window();
    // The frame's borders are measured because setGeometry() below takes the inner rectangle,
    // while the whole frame has to fit on the screen.
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const int leftEdge = inner.left() - outer.left();
    const int rightEdge = outer.right() - inner.right();
    int width = std::max(searchFieldWindowWidth, inner.width());
    int x = inner.x();
    // The window stays on its screen: no wider than the available area (a
    // wider window is not narrowed), its right edge moved in, its left edge
    // kept inside.
    if (const QScreen *display = window.screen()) {
        const QRect available = display->availableGeometry();
        // Example: borders of 8, an available area from 0 to 1919, and a window at x 1500 that is
        // 600 wide. The width becomes 800, and its right side would lie at 1500 + 799 + 8 = 2307,
        // so x becomes 1919 - 8 - 800 + 1 = 1112.
        width = std::min(width, std::max(inner.width(), available.width() - leftEdge - rightEdge));
        if (x + width - 1 + rightEdge > available.right())
            x = available.right() - rightEdge - width + 1;
        // The left edge is tested last, so it wins when the window is too wide for both edges to
        // fit.
        if (x - leftEdge < available.left())
            x = available.left() + leftEdge;
    }
    window.setGeometry(x, inner.y(), width, inner.height());
}

} // namespace Tessary
