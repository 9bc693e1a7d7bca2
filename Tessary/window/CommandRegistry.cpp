/*
 * Holds a window's commands by name, makes menu and toolbar items from them, validates those items
 * and carries the commands out. An item keeps only the command's name, a tag and a represented
 * object as dynamic properties, so validating and sending look the command up again by that name.
 * A triggered item goes through send to the sender that was set, or straight to perform without
 * one. Commands have to be added before a menu is filled, because filling reads the placements
 * present at that moment.
 */
#include "Tessary/window/CommandRegistry.h"

#include "Tessary/symbols/SymbolsLog.h"
#include "Tessary/views/SymbolImages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <optional>
#include <utility>

namespace Tessary {

namespace {

// Written by makeItem and the setters, read back by commandName, commandSender and validate.
constexpr const char *actionProperty = "action";
constexpr const char *tagProperty = "tag";
constexpr const char *representedObjectProperty = "representedObject";

} // namespace

bool allCustomIdentifiers(const std::vector<TskSymbolPtr> &symbols)
{
    // A null symbol counts as not custom, so a single one makes the answer false.
    return std::all_of(symbols.begin(), symbols.end(), [](const TskSymbolPtr &symbol) {
        return symbol && symbol->id().kind() == TskSymbol::Identifier::Case::customUUID;
    });
}

std::string Command::counted(const ValidationState &state) const
{
    return countedTitle ? localizedCount(*countedTitle, "menu item", state.titleCount()) : title;
}

bool CommandRegistry::add(Command command)
{
    // The first command of a name stays. Refusing empty names also lets separators, whose name
    // reads as empty, find no command.
    if (command.name.empty() || commands_.contains(command.name)) {
        generalLog().error("A second command “%s” was not registered", command.name.c_str());
        return false;
    }
    // The key is a copy, since the command is moved in the same call and keeps its own name for
    // fillMenu.
    std::string name = command.name;
    commands_.emplace(std::move(name), std::move(command));
    return true;
}

bool CommandRegistry::setAction(std::string_view name, std::function<void(const CommandSender &)> action)
{
    const auto found = commands_.find(name);
    // An action is set once: a second one is refused, and so is an empty function.
    if (found == commands_.end() || found->second.action || !action)
        return false;
    found->second.action = std::move(action);
    return true;
}

const Command *CommandRegistry::command(std::string_view name) const
{
    const auto found = commands_.find(name);
    // Points into the map, whose nodes stay in place, so adding further commands leaves the
    // pointer valid.
    return found == commands_.end() ? nullptr : &found->second;
}

std::vector<std::string> CommandRegistry::names() const
{
    std::vector<std::string> names;
    for (const auto &[name, command] : commands_)
        names.push_back(name);
    return names;
}

// True means that the action ran, not that it achieved anything. Refused names are remembered up
// to 256, which bounds the memory that outside input can take; after that a new name is still
// refused, but silently.
bool CommandRegistry::perform(std::string_view name, const CommandSender &sender) const
{
    const Command *found = command(name);
    if (found && found->action) {
        // The action may replace commands; it runs on its own copy.
        const auto action = found->action;
        action(sender);
        return true;
    }
    // Outside input may name anything: refused, and said once per name.
    if (refused_.size() < 256 && refused_.emplace(name).second)
        generalLog().notice("The command “%s” is not carried out here: %s", std::string(name).c_str(),
                            found ? "no part of the window gave it an action" : "no part of the window registered it");
    return false;
}

void CommandRegistry::addRoute(std::string_view name, const void *owner, std::function<bool()> route)
{
    // An empty function is dropped here because performRoute calls its routes without checking
    // them.
    if (route)
        routes_.push_back(Route{std::string(name), owner, std::move(route)});
}

void CommandRegistry::removeRoutes(const void *owner)
{
    // The owner is only compared as an address, so an object may call this from its destructor.
    std::erase_if(routes_, [owner](const Route &route) { return route.owner == owner; });
}

bool CommandRegistry::performRoute(std::string_view name) const
{
    for (auto route = routes_.rbegin(); route != routes_.rend(); ++route)
        if (route->name == name) {
            // The route may add or remove routes; it runs on its own copy.
            const auto take = route->take;
            if (take())
                return true;
        }
    return false;
}

bool CommandRegistry::validate(ValidatedItem &item, const ValidationState &state) const
{
    const Command *found = command(item.action);
    if (!found)
        return true;
    // A toolbar item of a command scoped to menu items is enabled without its rule being asked.
    if (!item.isMenuItem && found->scope == Command::Scope::menuItems)
        return true;
    return !found->rule || found->rule(*found, item, state);
}

QAction *CommandRegistry::makeItem(std::string_view name, QObject *parent, const std::string &fallbackTitle) const
{
    const Command *found = command(name);
    auto *item = new QAction(QString::fromStdString(found ? found->title : fallbackTitle), parent);
    item->setProperty(actionProperty, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // The item returned here has its name but no shortcut and no connection, so triggering it
    // sends nothing.
    if (!found) {
        item->setEnabled(false);
        return item;
    }
    item->setShortcuts(QList<QKeySequence>{found->shortcut} + found->otherShortcuts);
    // Checked first because symbolIcon would give an unknown name the placeholder; the item stays
    // without an image instead.
    if (!found->image.empty() && hasSymbolImage(found->image))
        item->setIcon(symbolIcon(found->image, QApplication::palette()));
    // Name and tag are read when the item is triggered, so a tag set after makeItem is still sent.
    // The lambda keeps `this`: the registry has to outlive its items.
    QObject::connect(item, &QAction::triggered, item, [this, item] { send(commandName(*item), commandSender(*item)); });
    return item;
}

void CommandRegistry::fillMenu(QMenu &menu, MenuID id, const ValidationState *state) const
{
    struct Entry {
        const Command *command;
        const Placement *placement;
    };
    std::vector<Entry> entries;
    for (const auto &[name, command] : commands_)
        for (const Placement &placement : command.placements)
            if (placement.menu == id && (!state || !placement.shown || placement.shown(*state)))
                entries.push_back({&command, &placement});
    // Placements (1,0), (0,2), (0,1) come out as (0,1), (0,2), a separator, (1,0). Equal pairs
    // keep the map's order by name.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return std::pair(a.placement->group, a.placement->order) < std::pair(b.placement->group, b.placement->order);
    });
    // Items may explain their titles (see validate).
    menu.setToolTipsVisible(true);
    std::optional<int> group;
    for (const Entry &entry : entries) {
        const Placement &placement = *entry.placement;
        // Compared with the last group listed, so a group with no shown items leaves no doubled
        // separator.
        if (group && *group != placement.group)
            menu.addSeparator();
        group = placement.group;
        QAction *item = makeItem(entry.command->name, &menu);
        if (placement.tag)
            setCommandTag(*item, *placement.tag);
        if (!placement.title.empty())
            item->setText(QString::fromStdString(placement.title));
        // Replaces the whole list makeItem set, the command's other shortcuts included.
        if (placement.shortcut)
            item->setShortcut(*placement.shortcut);
        if (placement.role == ItemRole::quit)
            item->setMenuRole(QAction::QuitRole);
        else if (placement.role == ItemRole::about)
            item->setMenuRole(QAction::AboutRole);
        menu.addAction(item);
    }
}

void CommandRegistry::validate(QAction &item, bool isMenuItem, const ValidationState &state) const
{
    ValidatedItem validated;
    validated.action = commandName(item);
    if (validated.action.empty())
        return;
    const Command *found = command(validated.action);
    validated.isMenuItem = isMenuItem;
    validated.tag = item.property(tagProperty).toInt();
    validated.hasRepresentedObject = item.property(representedObjectProperty).isValid();
    // A command without an action stays disabled, titled by its rule.
    const bool enabled = validate(validated, state) && found && found->action;
    // A toolbar item takes only the enabled state; whatever else its rule set is dropped.
    if (isMenuItem) {
        // A value the rule leaves unset keeps what an earlier validation put there, so a rule that
        // changes a title has to give one each time.
        if (validated.title)
            item.setText(QString::fromStdString(*validated.title));
        // Checkable comes first, since Qt lets only checkable actions be checked.
        if (validated.checked) {
            item.setCheckable(true);
            item.setChecked(*validated.checked);
        }
        if (validated.imageName && hasSymbolImage(*validated.imageName))
            item.setIcon(symbolIcon(*validated.imageName, QApplication::palette()));
        // The new submenu is attached before the old one is released, and deleteLater keeps the
        // old one alive until control returns to the event loop.
        if (validated.rebuildsSubmenu && found && found->submenu) {
            QMenu *old = item.menu();
            QWidget *owner = qobject_cast<QWidget *>(item.parent());
            item.setMenu(found->submenu(owner));
            if (old)
                old->deleteLater();
        }
    }
    item.setEnabled(enabled);
}

namespace {

// How many variants of the selected symbols are not selected themselves. The
// window's count of the symbols shown takes in the variants its grid stacks
// behind their base symbols; the titles that count the selection do not.
std::size_t unselectedVariants(const std::vector<TskSymbolPtr> &selection)
{
    // Filled completely before counting, since a variant may stand after its base in the
    // selection. A base with three variants, one of them selected too, adds 2.
    SymbolKeySet selected;
    for (const TskSymbolPtr &symbol : selection)
        if (symbol)
            selected.insert(symbol->symbolKey());
    std::size_t count = 0;
    for (const TskSymbolPtr &symbol : selection)
        if (symbol && symbol->hasVariants())
            if (const auto keys = symbol->variantSymbolKeys())
                count += static_cast<std::size_t>(
                    std::count_if(keys->begin(), keys->end(), [&](const SymbolKey &key) { return !selected.contains(key); }));
    return count;
}

} // namespace

void CommandRegistry::validate(QMenu &menu, const ValidationState &state) const
{
    // The items that count the selection say, where they count fewer symbols
    // than the window shows, what they leave out: worked out once per menu.
    std::optional<QString> countNote;
    for (QAction *item : menu.actions()) {
        validate(*item, true, state);
        const Command *found = command(commandName(*item));
        if (!found || !found->countedTitle)
            continue;
        // Unset means not yet counted, while an empty string means that nothing is left out. The
        // empty one is set as well, so a menu validated again loses an outdated note.
        if (!countNote) {
            const std::size_t left = unselectedVariants(state.selection);
            countNote = left == 0 ? QString()
                                  : QString::fromStdString(localizedCount(
                                        CountedText{"%lu variant of these symbols is not selected; the number of "
                                                    "symbols shown counts it.",
                                                    "%lu variants of these symbols are not selected; the number of "
                                                    "symbols shown counts them."},
                                        "tool tip of a menu item that counts the selected symbols",
                                        static_cast<unsigned long>(left)));
        }
        item->setToolTip(*countNote);
    }
}

void CommandRegistry::send(std::string_view name, const CommandSender &sender) const
{
    if (send_)
        send_(name, sender);
    else
        perform(name, sender);
}

std::string commandName(const QAction &item)
{
    return item.property(actionProperty).toString().toStdString();
}

CommandSender commandSender(const QAction &item)
{
    // A tag never set reads as 0, the same as a choice tagged 0.
    return {item.property(tagProperty).toInt(), item.property(representedObjectProperty)};
}

void setCommandTag(QAction &item, int tag)
{
    item.setProperty(tagProperty, tag);
}

// Storing an invalid QVariant removes the property, and validation then sees no represented
// object.
void setRepresentedObject(QAction &item, const QVariant &object)
{
    item.setProperty(representedObjectProperty, object);
}

} // namespace Tessary
