/*
 * Builds the toolbar from a list of identifiers, each turned into one action whose object name is
 * that identifier. makeItem() also fills the pointers to the search field, the display-mode group
 * and the back item, which the setters use later. User input leaves through the two callbacks in
 * actions_ and through the commands behind the buttons. State comes back through setSearchText(),
 * setDisplayMode() and setBackItemShown(), which change the widgets without calling those
 * callbacks.
 */
#include "Tessary/shell/toolbar/MainToolbar.h"

#include "Tessary/fonts/FontPopUpButtons.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/views/SymbolImages.h"
#include "TessaryShared/views/UILayout.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWidgetAction>

namespace Tessary {

namespace {

QString text(const char *key, const char *comment)
{
    return QString::fromStdString(localized(key, comment));
}

} // namespace

// The action takes ownership of the widget and is itself a child of the toolbar, so both go when
// the toolbar goes.
QAction *MainToolbar::widgetItem(QWidget *view)
{
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(view);
    return action;
}

std::vector<std::string> MainToolbar::defaultItemIdentifiers(bool newerLayout)
{
    // The newer layout puts two items in front of these eight: flexibleSpace, addCollection, then
    // toggleSidebar and the rest, ten in all.
    std::vector<std::string> items{toggleSidebar, sidebarTrackingSeparator, back,   fontFamily,
                                   fontFace,      displayMode,              toggleInspector, search};
    if (newerLayout)
        items.insert(items.begin(), {flexibleSpace, addCollection});
    return items;
}

// The registry is kept by reference and must outlive the toolbar. The callbacks are called without
// a check for being empty, so both must be set.
MainToolbar::MainToolbar(std::shared_ptr<FontPickerModel> fontPickerModel, DisplayMode mode,
                         const CommandRegistry &commands, Actions actions, QWidget *parent)
    : QToolBar(parent), commands_(commands), actions_(std::move(actions)), fontPickerModel_(std::move(fontPickerModel))
{
    setObjectName(QStringLiteral("toolbar"));
    setWindowTitle(text("Toolbar", "toolbar title"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(18, 18));
    // This policy also keeps the click from reaching the main window, whose own context menu would
    // offer to hide the toolbar.
    setContextMenuPolicy(Qt::PreventContextMenu);
    for (const std::string &identifier : defaultItemIdentifiers(TessaryShared::UILayout::isLucenneEnabled))
        if (QAction *action = makeItem(identifier))
            addAction(action);
    // The mode can be set only after the loop, since the buttons it checks are made by makeItem().
    setDisplayMode(mode);
}

QAction *MainToolbar::makeButton(const char *identifier, const char *command)
{
    QAction *action = commands_.makeItem(command, this);
    action->setObjectName(QString::fromLatin1(identifier));
    // The menu bar's item of the command holds its shortcut: a second action
    // with the same keys in the window would leave both unable to take them.
    action->setShortcut({});
    action->setToolTip(action->text());
    // Buttons show their image alone, drawn in the toolbar's colours.
    if (const Command *value = commands_.command(command); value && !value->image.empty())
        action->setIcon(symbolIcon(value->image, palette()));
    return action;
}

// Making an item has side effects: back, displayMode and search overwrite backItem_,
// displayModeControl_ and searchField_, so each should be made once per toolbar. An identifier
// that matches no branch yields an empty action, not null.
QAction *MainToolbar::makeItem(const std::string &identifier)
{
    QAction *action = nullptr;
    if (identifier == toggleSidebar) {
        action = makeButton(toggleSidebar, "toggleCategoriesSidebar:");
    } else if (identifier == toggleInspector) {
        action = makeButton(toggleInspector, "toggleInspectorSidebar:");
    } else if (identifier == back) {
        backItem_ = makeButton(back, "backButtonPressed:");
        action = backItem_;
    } else if (identifier == addCollection) {
        action = makeButton(addCollection, "addNewUserCollection:");
    } else if (identifier == sidebarTrackingSeparator) {
        action = new QAction(this);
        action->setSeparator(true);
    } else if (identifier == flexibleSpace) {
        auto *spacer = new QWidget(this);
        // The expanding width takes up the free space and pushes the items after it along.
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        action = widgetItem(spacer);
    } else if (identifier == fontFamily || identifier == fontFace) {
        // The two classes are different types, so the conditional needs both pointers cast to
        // their shared base.
        QComboBox *popUp = identifier == fontFamily
                               ? static_cast<QComboBox *>(new FontFamilyPopUpButton(fontPickerModel_, this))
                               : static_cast<QComboBox *>(new FontWeightPopUpButton(fontPickerModel_, this));
        popUp->setToolTip(popUp->accessibleName());
        action = widgetItem(popUp);
    } else if (identifier == displayMode) {
        auto *control = new QWidget(this);
        control->setObjectName(QStringLiteral("displayModeControl"));
        control->setToolTip(text("Show symbols in a grid, in a list, or in a gallery", "toolbar item tool tip"));
        auto *layout = new QHBoxLayout(control);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        displayModeControl_ = new QButtonGroup(control);
        // In an exclusive group, checking one button unchecks the others, and a click on the
        // checked button leaves it checked.
        displayModeControl_->setExclusive(true);
        const struct {
            DisplayMode mode;
            const char *image;
            const char *label;
        } segments[] = {{DisplayMode::grid, "square.grid.2x2", "grid view"},
                        {DisplayMode::list, "list.bullet", "list view"},
                        {DisplayMode::gallery, "squares.below.rectangle", "gallery view"}};
        for (const auto &segment : segments) {
            auto *button = new QToolButton(control);
            button->setCheckable(true);
            button->setAutoRaise(true);
            button->setIcon(symbolIcon(segment.image, palette()));
            button->setIconSize(QSize(18, 18));
            button->setAccessibleName(text(segment.label, "display mode segment"));
            button->setToolTip(button->accessibleName());
            // The button's id is the mode's raw value. The click handler receives it as the tag,
            // and setDisplayMode() finds the button by it.
            displayModeControl_->addButton(button, static_cast<int>(segment.mode));
            layout->addWidget(button);
        }
        // idClicked comes from clicks, not from setChecked(), so a mode set by the model is not
        // reported back as a user's choice.
        connect(displayModeControl_, &QButtonGroup::idClicked, this, [this](int tag) { actions_.chooseDisplayMode(tag); });
        action = widgetItem(control);
        action->setText(text("View", "toolbar item label"));
    } else if (identifier == search) {
        searchField_ = new QLineEdit(this);
        searchField_->setObjectName(QStringLiteral("searchField"));
        searchField_->setPlaceholderText(text("Search", "search field placeholder"));
        searchField_->setAccessibleName(text("Search", "toolbar item label"));
        searchField_->setClearButtonEnabled(true);
        searchField_->addAction(symbolIcon("magnifyingglass", palette()), QLineEdit::LeadingPosition);
        searchField_->setMinimumWidth(160);
        searchField_->setMaximumWidth(260);
        // Every keystroke searches; the model ignores the text it has.
        connect(searchField_, &QLineEdit::textChanged, this,
                [this](const QString &value) { actions_.searchFieldChanged(value.toStdString()); });
        // The filter sees a key before the field does, which lets eventFilter() take Escape first.
        searchField_->installEventFilter(this);
        action = widgetItem(searchField_);
    } else {
        action = new QAction(this);
    }
    // item() and itemIdentifiers() read this name, so separators and spacers need it as much as
    // the buttons do.
    action->setObjectName(QString::fromStdString(identifier));
    return action;
}

std::vector<std::string> MainToolbar::itemIdentifiers() const
{
    std::vector<std::string> identifiers;
    for (const QAction *action : actions())
        identifiers.push_back(action->objectName().toStdString());
    return identifiers;
}

QAction *MainToolbar::item(std::string_view identifier) const
{
    // Only actions now in the toolbar are searched. A removed back item gives null here although
    // backItem_ still points to it, and setBackItemShown() relies on that.
    for (QAction *action : actions())
        if (action->objectName().toStdString() == identifier)
            return action;
    return nullptr;
}

bool MainToolbar::eventFilter(QObject *watched, QEvent *event)
{
    // Escape is consumed only when there is text to clear. With an empty field it goes on to its
    // usual handling.
    if (watched == searchField_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !searchField_->text().isEmpty()) {
        // Clearing emits textChanged, so the search callback receives the empty text as if the
        // user had deleted it.
        searchField_->clear();
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}

void MainToolbar::setSearchText(const std::string &value)
{
    // Equal text is left alone because setText() would move the cursor to the end while the user
    // is typing. The blocker keeps a text that came from the model from being sent back as a new
    // search.
    if (searchField_ && searchField_->text().toStdString() != value) {
        const QSignalBlocker blocker(searchField_);
        searchField_->setText(QString::fromStdString(value));
    }
}

void MainToolbar::setDisplayMode(DisplayMode mode)
{
    if (!displayModeControl_)
        return;
    // button() gives null for an id that no segment has, and the checked segment then stays as it
    // was.
    if (QAbstractButton *button = displayModeControl_->button(static_cast<int>(mode)))
        button->setChecked(true);
}

void MainToolbar::setBackItemShown(bool shown)
{
    if (!backItem_)
        return;
    // Checking for presence makes repeated calls harmless. Removing an action from the toolbar
    // does not delete it, so the same one can be inserted again.
    const bool present = item(back) != nullptr;
    if (shown && !present)
        insertAction(actions().isEmpty() ? nullptr : actions().front(), backItem_);
    else if (!shown && present)
        removeAction(backItem_);
}

} // namespace Tessary
