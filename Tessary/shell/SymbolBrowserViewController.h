// The middle column of the main window: shows one browser at a time (the
// display modes' areas register theirs: the grid, the list, the gallery) or,
// when nothing matches, the empty state. Each browser is made once by its
// area with the window's context and follows the navigation model, the
// inspector and the font picker itself; the column only switches the visible
// browser while keeping the reading position, goes back to the top when the
// sidebar choice or the search changes, and reveals symbols a command asked
// for. It also selects a symbol by its typed name and imports files dropped
// on the empty state.
#pragma once

#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/window/DisplayModeRegistry.h"
#include "Tessary/window/WindowContext.h"
#include "platform/app/LaterUpdate.h"

#include <QStackedWidget>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace Tessary {

// Shown instead of the browsers when there are no symbols: an image, "No
// Symbols", why, and in the custom symbols an import button. SVG files may
// be dropped on it.
class NoSymbolsView final : public QWidget {
public:
    NoSymbolsView(NavigationModel &navigationModel, FontPickerModel &fontPickerModel, QWidget *parent = nullptr);

    // Reads the model again.
    void refresh();

    // Gets the dropped local files; whether the drop was taken.
    std::function<bool(const std::vector<std::filesystem::path> &)> dropAction;
    std::function<void()> importSymbolAction;

    QLabel *imageView() const { return image_; }
    const std::string &imageName() const { return imageName_; }
    QLabel *titleLabel() const { return title_; }
    QLabel *messageLabel() const { return message_; }
    QPushButton *importButton() const { return importButton_; }

    // The drop as the view takes it: false when no local file could be read
    // from it or the action refused it.
    bool acceptDrop(const QMimeData &data);

protected:
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    NavigationModel &navigationModel_;
    FontPickerModel &fontPickerModel_;
    QLabel *image_ = nullptr;
    QLabel *title_ = nullptr;
    QLabel *message_ = nullptr;
    QPushButton *importButton_ = nullptr;
    std::string imageName_;
};

class SymbolBrowserViewController final : public QStackedWidget, public DisplayModeRegistry {
public:
    // Keystrokes closer together than this add to the typed name.
    static constexpr double typeSelectInterval = 1.0;

    // Offers itself in the context as the window's display-mode registry.
    explicit SymbolBrowserViewController(WindowContext &context, QWidget *parent = nullptr);
    ~SymbolBrowserViewController() override;

    // --- DisplayModeRegistry ---
    // The column shows the browser while the navigation model is in its
    // mode; the first browser of the mode shown brings the column up to date.
    void addDisplayMode(DisplayMode mode, GlyphCollectionController &browser, QWidget *widget) override;

    // The browser registered for the mode, and its widget; null for none.
    GlyphCollectionController *browser(DisplayMode mode) const;
    QWidget *browserWidget(DisplayMode mode) const;
    // The browser registered for the mode as its own class, which the column
    // does not know: DisplayModeBrowser<Mode>, named by the browser's header
    // where it is asked for. Null before registration.
    template <DisplayMode Mode>
    typename DisplayModeBrowser<Mode>::type *browserOf() const
    {
        return dynamic_cast<typename DisplayModeBrowser<Mode>::type *>(browserWidget(Mode));
    }
    template <DisplayMode Mode = DisplayMode::grid>
    typename DisplayModeBrowser<Mode>::type *gridViewController() const
    {
        return browserOf<Mode>();
    }
    // Hidden, the list builds no rows until it is first shown.
    template <DisplayMode Mode = DisplayMode::list>
    typename DisplayModeBrowser<Mode>::type *listViewController() const
    {
        return browserOf<Mode>();
    }
    template <DisplayMode Mode = DisplayMode::gallery>
    typename DisplayModeBrowser<Mode>::type *galleryViewController() const
    {
        return browserOf<Mode>();
    }
    // The gallery's one-row strip, the grid's view.
    template <DisplayMode Mode = DisplayMode::gallery, DisplayMode Strip = DisplayMode::grid>
    typename DisplayModeBrowser<Strip>::type *stripViewController() const
    {
        const auto *gallery = browserOf<Mode>();
        return gallery ? dynamic_cast<typename DisplayModeBrowser<Strip>::type *>(&gallery->stripView()) : nullptr;
    }
    NoSymbolsView *noSymbolsView() const { return noSymbolsView_; }
    // The browser of previousDisplayMode(); it must have been registered.
    GlyphCollectionController &currentBrowser() const;
    // The same, null while none is registered for the mode.
    GlyphCollectionController *shownBrowser() const { return browser(previousDisplayMode_); }
    // The display mode whose browser is shown.
    DisplayMode previousDisplayMode() const { return previousDisplayMode_; }

    // Shows the browser of the mode; with focus, gives it the keyboard focus.
    void showDisplayMode(DisplayMode mode, bool focus);
    // Runs after every change of the navigation model (once per turn of the
    // main loop, after the browsers' own updates) and once when the browser
    // of the model's mode is registered.
    void applyNavigationChanges();

    // Type-to-select at a time in seconds: the typed name grows while
    // keystrokes follow each other within typeSelectInterval, and the first
    // shown symbol, by name, that begins with it becomes the selection.
    void selectByTyping(const QString &characters, double timestamp);
    const std::string &typedString() const { return typedString_; }
    const TskSymbolPtr &stashedUnsearchAnchorSymbol() const { return stashedUnsearchAnchorSymbol_; }

    // The empty state's drop: hands the files to the window's importer
    // (none outside a window).
    bool importCustomSymbols(const std::vector<std::filesystem::path> &files);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Registered {
        DisplayMode mode;
        GlyphCollectionController *browser;
        QWidget *widget;
    };

    void handleUserRequest(const TskSymbolPtr &anchor, bool searchWasEmpty);
    // Follows the navigation model anew, after every browser registered so
    // far: its update runs after theirs on the same turn.
    void followNavigation();

    WindowContext &context_;
    std::shared_ptr<NavigationModel> navigationModel_;
    std::vector<Registered> browsers_;
    NoSymbolsView *noSymbolsView_ = nullptr;
    DisplayMode previousDisplayMode_;
    bool applied_ = false;
    std::string previousSearchString_;
    std::optional<Platform::Uuid> previousUserRequestUUID_;
    double keystrokeTimestamp_ = 0;
    std::string typedString_;
    TskSymbolPtr stashedUnsearchAnchorSymbol_;
    std::shared_ptr<SymbolBrowserViewController *> self_ = std::make_shared<SymbolBrowserViewController *>(this);
    // The browser's top symbol just before the first change of a batch:
    // the browsers show the old rows until they reload.
    std::optional<TskSymbolPtr> anchorBeforeChange_;
    Platform::Cancellable anchorListener_;
    std::unique_ptr<Platform::LaterUpdate> navigationUpdate_;
};

} // namespace Tessary
