// The draw-guide editor laid over a custom symbol's canvas: the railroad
// ties of the layer selected in the annotation editor, to be added (at the
// regular weight), selected, dragged with or without snapping, deleted and
// reset (at ultralight and black), each with its context menu; the other
// layers' ties dimmed; the previews of the attachments that hang on the shown
// ties, and the drops that link attachments (RailRoadTieLinkView); the
// toolbar in the top trailing corner.
//
// It keeps only interaction state (hover, the active ties in the order they
// became active, the switches, the dragged tie); every change of the ties
// goes through its TieEditorModel. Keys act only while the host canvas (or
// one of its children) has the focus: Escape ends add mode, Delete and
// Backspace delete every active tie (or, at ultralight and black, reset it).
//
// Coordinates: view space is the editor's own; `transform` maps symbol space
// into it; ties are stored normalised.
//
// Its members live by role: the state and what it reads in
// RailRoadTieEditor.cpp, what it draws in RailRoadTieEditorPainting.cpp, the
// pointer, keys and drops in RailRoadTieEditorInteraction.cpp, a tie's
// context menu in RailRoadTieEditorMenus.cpp.
#pragma once

#include "TessaryShared/annotation/AnnotationSelection.h"
#include "TessaryShared/overlays/OverlayImages.h"
#include "TessaryShared/overlays/RailRoadTieLinkView.h"
#include "TessaryShared/overlays/RailRoadTieView.h"
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"
#include "TessaryShared/drawmodel/TieEditorContext.h"
#include "TessaryShared/drawmodel/TieEditorModel.h"
#include "TessaryShared/views/Binding.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QMenu;
class QKeyEvent;
class QVariantAnimation;

namespace TessaryShared {

class RailRoadTieEditorToolbar;
class RailRoadTieSnapPointsView;

class RailRoadTieEditor final : public QWidget {
public:
    // A press becomes a drag after this many points of movement.
    static constexpr double dragDistance = 10;
    static constexpr double ghostOpacity = 0.65;
    static constexpr double ghostDistance = 5;
    static constexpr int hoverFadeMilliseconds = 250;
    static constexpr double previewOpacity = 0.4;

    RailRoadTieEditor(std::shared_ptr<SymbolOverlayViewModel> viewModel, std::shared_ptr<TieEditorModel> model,
                      QWidget *parent = nullptr);
    ~RailRoadTieEditor() override;

    // --- What the host gives --------------------------------------------------

    // A change of the weight ends add mode and clears the active ties.
    void setMetrics(const SymbolRenderingMetrics &metrics);
    const SymbolRenderingMetrics &metrics() const { return model_->metrics(); }
    // Symbol space to the editor's view space.
    void setTransform(const GkAffineTransform &transform);
    const GkAffineTransform &transform() const { return transform_; }
    // The annotation editor's selection; the editor never writes it.
    void setSelection(AnnotationSelectionSet selection);
    const AnnotationSelectionSet &selection() const { return selection_; }
    // Offers the end-cap choice on end ties.
    void setShowAdvancedControls(bool show) { showAdvancedControls_ = show; }
    // The annotation editing session; drops of selections from any other are refused.
    void setSessionID(std::optional<std::string> sessionID) { sessionID_ = std::move(sessionID); }
    // The widget whose focus (its own or a child's) the editor's keys need:
    // the canvas. The editor's parent until set.
    void setKeyTarget(QWidget *canvas);
    QWidget *keyTarget() const { return keyTarget_; }
    // After the symbol changed from outside (an undo): re-read and redraw.
    void symbolDidChange();

    // Raised while a tie is dragged; the host holds back new animations.
    std::function<void(bool)> disableAnimationCreationChanged;
    // The add mode, for the canvas.
    std::function<void(bool)> addingTiesChanged;

    // --- State ------------------------------------------------------------------

    bool isAddingTies() const { return isAddingTies_; }
    void setAddingTies(bool on);
    bool shouldSnap() const { return shouldSnap_; }
    void setShouldSnap(bool on);
    bool showTieIdentifiers() const { return showTieIdentifiers_; }
    void setShowTieIdentifiers(bool on);
    // In the order the ties became active.
    std::vector<Platform::Uuid> activeTieIDs() const;
    const std::optional<Platform::Uuid> &draggingID() const { return draggingID_; }
    bool disableAnimationCreation() const { return disableAnimationCreation_; }
    const std::optional<QPointF> &hoverLocation() const { return hoverLocation_; }

    // --- Derived ----------------------------------------------------------------

    // The layer of the one selected item (a subpath's layer); none otherwise.
    std::optional<std::string> selectedLayerID() const;
    // A single selected subpath that its layer does not hold.
    bool disableTieCreation() const;
    // The selected subpath's position within its layer.
    std::optional<std::int64_t> favoredSubpathIndex() const;
    std::optional<std::vector<RailRoadTie>> shownTies(const std::string &layerID) const;
    std::optional<std::vector<RailRoadTie>> secondaryTies(const std::string &layerID) const;
    // The tie about to be added at the pointer (view points).
    std::optional<std::pair<QPointF, QPointF>> ghost() const;
    // What each shown tie of the selected layer draws, in the order of the ties.
    std::vector<TieViewItem> tieItems() const;
    std::vector<TieViewItem> secondaryItems() const;
    std::vector<AttachmentPreview> attachmentPreviews() const;
    std::vector<SnapGuidePoint> snapGuidePoints() const;
    TieRenderingData renderingData(const RailRoadTie &tie) const;
    // The menu a right click on the tie opens; none for a tie not shown.
    QMenu *makeContextMenu(const Platform::Uuid &tieID, QWidget *parent = nullptr);

    RailRoadTieEditorToolbar *toolbar() const { return toolbar_; }
    RailRoadTieSnapPointsView *snapPointsView() const { return snapPoints_; }
    const RailRoadTieLinkView &linkView() const { return linkView_; }
    TieEditorModel &model() const { return *model_; }

    // Draws previews, other layers' ties, the layer's ties and the ghost.
    void paintContent(QPainter &painter) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Escape, Delete and Backspace as the canvas receives them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Surface;
    struct Press {
        QPointF at;
        std::optional<Platform::Uuid> tie;
        std::optional<TieGlyph> glyph;
        std::optional<AttachmentPreview> preview;
        bool dragging = false;
    };

    // The tie of the list with the id; null for none.
    static const RailRoadTie *tieWithID(const std::optional<std::vector<RailRoadTie>> &ties, const Platform::Uuid &id);
    // The selected layer's and the other layers' ties, from one reading of the sections.
    TieEditorState editorState() const;
    RailRoadTieLinkView::Context linkContext(const TieEditorState &state) const;
    std::vector<TieViewItem> tieItems(const TieEditorState &state) const;
    std::vector<TieViewItem> secondaryItems(const TieEditorState &state) const;
    std::vector<AttachmentPreview> attachmentPreviews(const TieEditorState &state) const;
    std::optional<QPointF> viewPoint(GkPoint normalized) const;
    std::optional<GkPoint> normalizedPoint(QPointF viewPoint) const;
    // The shown tie under the point, topmost first.
    std::optional<std::pair<TieViewItem, TieGlyph>> tieAt(QPointF point) const;
    std::optional<AttachmentPreview> previewAt(QPointF point) const;

    void clickCanvas(QPointF point);
    void clickTie(const Platform::Uuid &id, bool extend);
    void dragTie(const Platform::Uuid &id, std::optional<TieGlyph> glyph, QPointF point, Qt::KeyboardModifiers modifiers);
    void endDrag();
    void hover(std::optional<QPointF> point);
    void setHoveredTie(std::optional<Platform::Uuid> id);
    void addActive(const RailRoadTie &tie);
    void escape();
    void deleteActiveTies();
    void marqueeDidChange(const std::optional<GkRect> &rect);
    void setDisableAnimationCreation(bool on);
    void modelDidChange();
    void reread();
    void updateToolbar();
    void updateSnapGuides();
    void installShortcuts();
    enum class KeyAction { escape, deleteTies };
    std::optional<KeyAction> keyAction(const QKeyEvent &event) const;

    std::shared_ptr<SymbolOverlayViewModel> viewModel_;
    std::shared_ptr<TieEditorModel> model_;
    RailRoadTieLinkView linkView_;
    GkAffineTransform transform_ = GkAffineTransformIdentity;
    AnnotationSelectionSet selection_;
    bool showAdvancedControls_ = false;
    std::optional<std::string> sessionID_;

    std::optional<QPointF> hoverLocation_;
    std::vector<std::pair<Platform::Uuid, RailRoadTie>> activeTies_;
    bool isAddingTies_ = false;
    bool shouldSnap_ = false;
    bool showTieIdentifiers_ = false;
    bool tempHideHover_ = false;
    std::optional<Platform::Uuid> draggingID_;
    bool disableAnimationCreation_ = false;
    std::optional<Platform::Uuid> hoveredTie_;
    std::optional<Platform::Uuid> fadingTie_;
    double hoverFade_ = 0;
    std::optional<Press> press_;
    mutable DrawRenderingDataModel renderingData_;

    Surface *surface_;
    RailRoadTieSnapPointsView *snapPoints_;
    RailRoadTieEditorToolbar *toolbar_;
    QPointer<QWidget> keyTarget_;
    QPointer<QWidget> filteredTarget_;
    OverlayMotion::AnimationFade fade_;
    QVariantAnimation *hoverFadeOut_;
    ModelWatcher watcher_;
    std::vector<Platform::Cancellable> cancellables_;
};

} // namespace TessaryShared
