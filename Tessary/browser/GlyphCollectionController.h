// How the browser container and the window's commands drive each of the
// three browsers (grid, list, gallery), and what the browsers ask of the
// window they are shown in. Each browser follows the window's models itself.
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "TessaryShared/geometry/SymbolMetrics.h"

#include <QDrag>
#include <QPixmap>
#include <QMimeData>

#include <filesystem>
#include <vector>

class QMimeData;
class QWidget;

namespace Tessary {

class GlyphCollectionController {
public:
    virtual ~GlyphCollectionController() = default;

    // The first symbol, in display order, whose cell is wholly visible.
    virtual TskSymbolPtr firstVisibleSymbol() const = 0;
    virtual void scrollToSymbol(const TskSymbolPtr &symbol) = 0;
    virtual void scrollToTop() = 0;
    // What a context-menu command acts on.
    virtual std::vector<TskSymbolPtr> targetSymbols() const = 0;
    virtual DisplayMode displayMode() const = 0;
    // What takes the keyboard focus when the browser is shown.
    virtual QWidget *focusView() const = 0;
    virtual void searchDidBegin() = 0;
    virtual void searchDidEnd() = 0;
};

// What the window that shows a browser does with symbols dragged out of it
// and files dropped on it; the browsers are given it.
class SymbolDragAndDropHandler {
public:
    virtual ~SymbolDragAndDropHandler() = default;
    // The pasteboard contents of dragged symbols; null for none.
    virtual QMimeData *pasteboardItem(const std::vector<TskSymbolPtr> &symbols) = 0;
    // Whether dropped files may be imported here, onto the target symbol or,
    // without one, into the current collection.
    virtual bool canAcceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) = 0;
    // Imports them; whether the drop was taken.
    virtual bool acceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) = 0;

    // Drags the symbols out of the source view as a copy, showing the image
    // when there is one; nothing for none.
    void dragSymbols(QObject &source, const std::vector<TskSymbolPtr> &symbols, const QPixmap &image = QPixmap())
    {
        if (symbols.empty())
            return;
        QMimeData *data = pasteboardItem(symbols);
        if (!data)
            return;
        auto *drag = new QDrag(&source);
        drag->setMimeData(data);
        if (!image.isNull()) {
            drag->setPixmap(image);
            drag->setHotSpot(QPoint(int(image.deviceIndependentSize().width() / 2),
                                    int(image.deviceIndependentSize().height() / 2)));
        }
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }
};

// What imports files as custom symbols, for the browsers, their empty state
// and the sidebar.
class CustomSymbolImporter {
public:
    virtual ~CustomSymbolImporter() = default;
    // Validates and imports the files (into the current collection when they
    // were dropped on the browser).
    virtual void importCustomSymbols(const std::vector<std::filesystem::path> &files, bool droppedOnBrowser) = 0;
    // Lets the user choose files to import.
    virtual void showImportPanel() = 0;
    // Files dropped onto a browser: onto the target symbol, or without one
    // into the current collection.
    virtual bool canAcceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) = 0;
    virtual bool acceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) = 0;
};

// The SVG files among a drag's local file URLs.
std::vector<std::filesystem::path> svgFiles(const QMimeData &data);

} // namespace Tessary
