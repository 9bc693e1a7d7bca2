// What the grid and the list share: following the window's models only
// while shown, keeping an item view's selection and the navigation model's
// equal both ways, and the drags and drops of their item views.
#pragma once

#include "Tessary/browser/CellAnimation.h"
#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/NavigationModel.h"
#include "platform/app/LaterUpdate.h"

#include <QAbstractItemView>

#include <functional>
#include <optional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QEvent;

namespace Tessary {

// A browser's update on the turn after a model it follows announced a
// change, while the browser is shown in its window (or would be once the
// window shows). A hidden browser does no work then: it falls behind and
// catches up as it is shown again.
class ShownUpdate {
public:
    ShownUpdate(QWidget &browser, std::function<void()> update);
    ShownUpdate(const ShownUpdate &) = delete;
    ShownUpdate &operator=(const ShownUpdate &) = delete;

    void follow(const Platform::Subject<> &subject) { later_.follow(subject); }
    // The browser's events: a show brings a browser that fell behind up to date.
    void browserEvent(const QEvent &event);
    // Whether the browser is on screen, or would be with its window.
    bool isBrowserShown() const;
    // A change came while the browser was hidden.
    bool isBehind() const { return behind_; }
    // Marks the browser behind, so that its next show updates it.
    void fallBehind() { behind_ = true; }

private:
    void run();

    QWidget &browser_;
    std::function<void()> update_;
    bool behind_ = false;
    Platform::LaterUpdate later_{[this] { run(); }};
};

// The updates of a browser of cells (the grid, the list): the navigation
// model's and the inspector's changes while it is shown, and its cells'
// animation told when it comes on screen or leaves it.
class CellBrowserUpdates {
public:
    CellBrowserUpdates(QWidget &browser, CellAnimation &animation, std::function<void()> navigationChanged,
                       std::function<void()> renderingChanged)
        : animation_(animation), navigation(browser, std::move(navigationChanged)),
          rendering(browser, std::move(renderingChanged))
    {
    }
    // The browser's events, after the browser has handled them.
    void browserEvent(const QEvent &event);

private:
    CellAnimation &animation_;

public:
    ShownUpdate navigation;
    ShownUpdate rendering;
};

// Keeps an item view's selection and the navigation model's selected keys
// equal both ways: the view's changes go to the model at once (unless they
// come from the model or from a reload of the rows), the model's are shown
// on request.
class BrowserSelection {
public:
    // The key a row stands for; none for a row without a symbol.
    using RowKey = std::function<std::optional<SymbolKey>(const QModelIndex &)>;
    // Calls back for the rows the view shows of the keys, in display order;
    // it may stop once it has found one row for each key.
    using RowsOfKeys =
        std::function<void(const SymbolKeySet &keys, const std::function<void(const QModelIndex &)> &row)>;

    BrowserSelection(QAbstractItemView &view, NavigationModel &navigation, RowKey key, RowsOfKeys rows);

    // Model to view: the rows of the selected keys, the first of them made
    // current (the arrow keys go on from it) and scrolled to; nothing when
    // the view shows that selection already.
    void showModelSelection();
    // View to model.
    void storeViewSelection();
    // Runs a change of the rows; what it does to the view's selection is not
    // the user's and is not stored.
    template <class Change>
    void whileReloading(Change &&change)
    {
        const bool was = applying_;
        applying_ = true;
        change();
        applying_ = was;
    }

private:
    SymbolKeySet shownKeys() const;

    QAbstractItemView &view_;
    NavigationModel &navigation_;
    RowKey key_;
    RowsOfKeys rows_;
    bool applying_ = false;
};

// Where a drop on a browser lands: onto a symbol's item (a link to it), or
// between items, into the current collection.
struct SymbolDropPlace {
    bool ontoItem = false;
    // The symbol of the item; none between items.
    TskSymbolPtr target;
};

// The file drops of a browser's item view, which the window's handler
// decides about; a view that refuses its own drags says so.
void enterFileDrag(QDragEnterEvent &event, bool refusedSource);
void moveFileDrag(QDragMoveEvent &event, SymbolDragAndDropHandler *handler, const SymbolDropPlace &place,
                  bool refusedSource);
void dropFiles(QDropEvent &event, SymbolDragAndDropHandler *handler, const SymbolDropPlace &place,
               bool refusedSource);
// Drags the symbols of the view's selected rows out through the handler
// (nothing without one), with the image of the dragged row when it has one.
void dragSelectedSymbols(QAbstractItemView &view, SymbolDragAndDropHandler *handler,
                         const std::function<TskSymbolPtr(const QModelIndex &)> &symbolOf,
                         const std::function<QPixmap(const QModelIndex &)> &image = {});

} // namespace Tessary
