// The gallery, the browsers' third display mode: a one-row strip of the shown
// symbols below the one-up canvas of the first selected one, or, for the one
// drawn symbol the window annotates, its editing canvas. The strip is a browser
// of its own (the grid in its one-row mode, handed in by the gallery's area); the
// gallery answers for it as the window's browser. The canvas follows the
// navigation model's selection, the inspector's rendering and animation, and
// the font picker's weight on the turn after they change, while the gallery
// is shown; hidden, it catches up when shown again.
#pragma once

#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/fonts/FontPickerModel.h"
#include "Tessary/browser/BrowserItemViews.h"
#include "Tessary/window/WindowContext.h"
#include "platform/app/LaterUpdate.h"

#include <QWidget>

#include <memory>
#include <string>

namespace TessaryShared {
class AnimationClock;
} // namespace TessaryShared

namespace Tessary {

class CanvasWrapper;
class OneUpSymbolCanvas;
class GalleryViewController;

// The browser of the gallery mode.
template <>
struct DisplayModeBrowser<DisplayMode::gallery> {
    using type = GalleryViewController;
};

class GalleryViewController final : public QWidget, public GlyphCollectionController {
public:
    static constexpr int stripHeight = 150;

    // `strip` and `stripView` are the same browser; the gallery takes the view.
    GalleryViewController(GlyphCollectionController &strip, QWidget *stripView, WindowContext &context,
                          QWidget *parent = nullptr);
    ~GalleryViewController() override;

    OneUpSymbolCanvas &canvas() const { return *canvas_; }
    // The editing canvas, in place of the one-up canvas while the one selected
    // symbol is a drawn symbol that can be annotated; null otherwise.
    CanvasWrapper *editingCanvas() const { return editor_; }
    QWidget &stripView() const { return *stripView_; }
    // The gallery's route of the window's Select All: while the editing
    // canvas is shown, whichever view has the focus, every subpath of its
    // drawn symbol; false, passing the command on, otherwise.
    bool selectAllSubpaths();
    // Brings the canvas up to date now instead of on the next turn.
    void reload();
    // How often the canvas was brought up to date.
    int reloadCount() const { return reloadCount_; }

    // --- GlyphCollectionController: the strip's, in the gallery's mode ---
    TskSymbolPtr firstVisibleSymbol() const override { return strip_.firstVisibleSymbol(); }
    // The strip scrolls to the first selected symbol, to `symbol` only when
    // nothing is selected.
    void scrollToSymbol(const TskSymbolPtr &symbol) override;
    void scrollToTop() override { strip_.scrollToTop(); }
    std::vector<TskSymbolPtr> targetSymbols() const override { return strip_.targetSymbols(); }
    DisplayMode displayMode() const override { return DisplayMode::gallery; }
    QWidget *focusView() const override { return strip_.focusView(); }
    void searchDidBegin() override { strip_.searchDidBegin(); }
    void searchDidEnd() override { strip_.searchDidEnd(); }

protected:
    bool event(QEvent *event) override;

private:
    void showEditingCanvas(const std::shared_ptr<AnnotationModel> &model);

    GlyphCollectionController &strip_;
    QWidget *stripView_;
    std::shared_ptr<NavigationModel> navigationModel_;
    std::shared_ptr<RightSidebarModel> rightSidebarModel_;
    std::shared_ptr<FontPickerModel> fontPickerModel_;
    OneUpSymbolCanvas *canvas_ = nullptr;
    CanvasWrapper *editor_ = nullptr;
    // The symbol the editing canvas was made for: a model that follows
    // another symbol gets a new canvas.
    std::shared_ptr<DrawnSymbol> editedSymbol_;
    WindowContext &context_;
    TessaryShared::AnimationClock *clock_ = nullptr;
    std::string shownRequestID_;
    int reloadCount_ = 0;
    ShownUpdate update_{*this, [this] { reload(); }};
};

} // namespace Tessary
