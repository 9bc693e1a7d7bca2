// The commands of one window by name: areas add theirs when the window is
// made; menus, context menus and the toolbar make their items here and have
// them validated here; a command sent by name is carried out here.
#pragma once

#include "Tessary/window/Command.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QObject;

namespace Tessary {

class CommandRegistry {
public:
    // Adds the command; a name that is taken already is refused (and logged).
    bool add(Command command);
    // Gives a command registered without an action (another area's to
    // carry out) its action; false when there is no such command or it has one.
    bool setAction(std::string_view name, std::function<void(const CommandSender &)> action);
    const Command *command(std::string_view name) const;
    std::vector<std::string> names() const;

    // Carries the command out; false, logged once per name, when no area
    // registered it or it has no action yet.
    bool perform(std::string_view name, const CommandSender &sender = {}) const;

    // A route of a command through what an area shows: while it applies it
    // carries the command out before any view with the keyboard focus does
    // (and answers true); otherwise the command goes on as always (Select
    // All of the drawn symbol the gallery edits: its subpaths). The owner
    // removes its routes before it goes.
    void addRoute(std::string_view name, const void *owner, std::function<bool()> route);
    void removeRoutes(const void *owner);
    // Tries the command's routes, the newest first; whether one carried it out.
    bool performRoute(std::string_view name) const;

    // The rule of the item's command; an item of another name is enabled.
    bool validate(ValidatedItem &item, const ValidationState &state) const;

    // An item that sends the command (through send), titled and with the
    // shortcut and image of its value; a name without a command gives a
    // disabled item titled with the fallback. The item carries its command
    // name in the property "action".
    QAction *makeItem(std::string_view name, QObject *parent, const std::string &fallbackTitle = {}) const;
    // Adds the items of every command placed in the menu: group by group, a
    // separator between two groups, each group in its order. With a state,
    // an item whose placement is not shown in it is left out.
    void fillMenu(QMenu &menu, MenuID id, const ValidationState *state = nullptr) const;
    // Applies validation to an item made above (items without a command
    // name are left alone): enabled, and for menu items title, check mark,
    // image and submenu.
    void validate(QAction &item, bool isMenuItem, const ValidationState &state) const;
    void validate(QMenu &menu, const ValidationState &state) const;

    // How items send their command: along the window's responder chain.
    void setSender(std::function<void(std::string_view, const CommandSender &)> send) { send_ = std::move(send); }
    void send(std::string_view name, const CommandSender &sender = {}) const;

private:
    std::map<std::string, Command, std::less<>> commands_;
    mutable std::set<std::string, std::less<>> refused_;
    struct Route {
        std::string name;
        const void *owner;
        std::function<bool()> take;
    };
    std::vector<Route> routes_;
    std::function<void(std::string_view, const CommandSender &)> send_;
};

// The command name an item sends; empty for an item that sends none.
std::string commandName(const QAction &item);
// The sender an item stands for: its tag and represented object.
CommandSender commandSender(const QAction &item);
void setCommandTag(QAction &item, int tag);
void setRepresentedObject(QAction &item, const QVariant &object);

} // namespace Tessary
