// The main window's toolbar: sidebar toggle, back (while a symbol's variants
// are shown), font family and weight, display mode, inspector toggle and the
// search field; with the newer layout the new-collection button leads.
// Every item is an action whose object name is its item identifier. Buttons
// are items of the window's commands.
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "Tessary/window/CommandRegistry.h"

#include <QToolBar>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QLineEdit;

namespace Tessary {

class MainToolbar final : public QToolBar {
public:
    // The item identifiers of the application, and those of the toolkit.
    static constexpr const char *fontFamily = "fontFamily";
    static constexpr const char *fontFace = "fontFace";
    static constexpr const char *displayMode = "mode";
    static constexpr const char *search = "search";
    static constexpr const char *addCollection = "addCollection";
    static constexpr const char *back = "back";
    static constexpr const char *toggleSidebar = "toggleSidebar";
    static constexpr const char *sidebarTrackingSeparator = "sidebarTrackingSeparator";
    static constexpr const char *toggleInspector = "toggleInspector";
    static constexpr const char *flexibleSpace = "flexibleSpace";

    // The default items in order, with or without the newer layout.
    static std::vector<std::string> defaultItemIdentifiers(bool newerLayout);

    struct Actions {
        std::function<void(int tag)> chooseDisplayMode;
        std::function<void(const std::string &text)> searchFieldChanged;
    };

    // The buttons are made from the commands ("backButtonPressed:",
    // "addNewUserCollection:", "toggleCategoriesSidebar:",
    // "toggleInspectorSidebar:").
    MainToolbar(std::shared_ptr<FontPickerModel> fontPickerModel, DisplayMode mode, const CommandRegistry &commands,
                Actions actions, QWidget *parent = nullptr);

    // The identifiers of the items shown, in order.
    std::vector<std::string> itemIdentifiers() const;
    // The shown item of an identifier; null when it is not shown.
    QAction *item(std::string_view identifier) const;

    QLineEdit *searchField() const { return searchField_; }
    QButtonGroup *displayModeControl() const { return displayModeControl_; }
    // Puts the text into the search field when it differs.
    void setSearchText(const std::string &text);
    void setDisplayMode(DisplayMode mode);
    // Shows the back item at the very front, or removes it.
    void setBackItemShown(bool shown);

protected:
    // Escape in the search field clears it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *makeItem(const std::string &identifier);
    QAction *widgetItem(QWidget *view);
    QAction *makeButton(const char *identifier, const char *command);

    const CommandRegistry &commands_;
    Actions actions_;
    std::shared_ptr<FontPickerModel> fontPickerModel_;
    QLineEdit *searchField_ = nullptr;
    QButtonGroup *displayModeControl_ = nullptr;
    QAction *backItem_ = nullptr;
};

} // namespace Tessary
