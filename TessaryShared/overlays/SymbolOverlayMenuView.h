// The small control strip shown with a custom symbol's editing canvas: it
// shows and hides the rotation anchor and the path vertices of the overlay,
// and puts the anchor of the weight shown back to the centre.
#pragma once

#include "TessaryShared/overlays/SymbolOverlayContext.h"
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"
#include "TessaryShared/views/Binding.h"

#include <QWidget>

#include <memory>
#include <vector>

class QToolButton;

namespace TessaryShared {

class SymbolOverlayMenuView final : public QWidget {
public:
    static constexpr int spacing = 12;
    static constexpr int margin = 8;
    static constexpr int imageSide = 16;

    SymbolOverlayMenuView(std::shared_ptr<SymbolOverlayViewModel> viewModel, SymbolOverlayContext context,
                          QWidget *parent = nullptr);
    ~SymbolOverlayMenuView() override;

    // The strip only reads the metrics, symbol, rendering model and undo manager.
    void setContext(SymbolOverlayContext context) { context_ = std::move(context); }

    QToolButton *rotationAnchorToggle() const { return anchorToggle_; }
    QToolButton *pathVerticesToggle() const { return verticesToggle_; }
    QToolButton *resetButton() const { return resetButton_; }

    // Translated once, on first use.
    static const QString &showHideRotationAnchorTitle();
    static const QString &snapToPointsTitle();
    static const QString &resetRotationAnchorTitle();

protected:
    void changeEvent(QEvent *event) override;

private:
    void reread();
    void updateIcons();

    std::shared_ptr<SymbolOverlayViewModel> viewModel_;
    SymbolOverlayContext context_;
    QToolButton *anchorToggle_;
    QToolButton *verticesToggle_;
    QToolButton *resetButton_;
    Binding<bool> showRotationAnchors_;
    Binding<bool> showPathVertices_;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
