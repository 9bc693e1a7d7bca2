// The strip of four small previews of one symbol, one per rendering mode,
// with which the user picks the mode of a rendering model: a dot under a cell
// marks the mode in effect, a tap on a cell selects its mode.
#pragma once

#include "TessaryShared/catalogue/CatalogueTypes.h"
#include "TessaryShared/rendering/ColorSwatch.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/views/SymbolView.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QPainter;

namespace TessaryShared {

// The dot under one cell.
struct AllRenderingModePreviewSelectionView {
    enum class Mark {
        none,   // not the mode in effect
        filled, // the user chose this mode
        ring,   // in effect only through automatic
    };

    RenderingModel renderingModel;
    RenderingModel::Mode mode;
    std::optional<RenderingMode> defaultRenderingMode;

    // The model's mode, or for automatic the symbol's default mode, palette
    // and none being monochrome.
    static RenderingModel::Mode effectiveMode(const RenderingModel &model,
                                              std::optional<RenderingMode> defaultRenderingMode);
    Mark mark() const;

    static constexpr double dotSize = 8;
    static constexpr double padding = 4;
    // Draws the mark in the accent colour centred in the 8 × 8 square at the
    // frame's centre; nothing when not selected.
    void paint(QPainter &painter, const QRectF &frame) const;
};

class AllRenderingModePreview : public QWidget {
public:
    static constexpr std::array<RenderingModel::Mode, 4> cellModes{
        RenderingModel::Mode::monochrome, RenderingModel::Mode::hierarchical, RenderingModel::Mode::palette,
        RenderingModel::Mode::multicolor};
    static constexpr int stripHeight = 90;
    static constexpr double gapWidth = 8;
    static constexpr double symbolCornerRadius = 8;
    static constexpr double cellPointSize = 45;

    AllRenderingModePreview(RenderableSymbolSnapshot snapshot, RenderingModel renderingModel,
                            QWidget *parent = nullptr);
    ~AllRenderingModePreview() override;

    const RenderingModel &renderingModel() const { return renderingModel_; }
    // The owner's model changed: every cell redraws.
    void setRenderingModel(RenderingModel model);
    void setSnapshot(RenderableSymbolSnapshot snapshot);
    // The surrounding environment; the cells take its weight (and colour
    // scheme), never its point size or scale.
    void setEnvironment(SymbolViewEnvironment environment);

    // Called with the new model when a tap selects a mode.
    std::function<void(const RenderingModel &)> onRenderingModelChange;

    // A tap on the cell of a mode: the model's mode becomes it.
    void selectMode(RenderingModel::Mode mode);

    // The cells (in the order of cellModes) and their symbol views; index < 4.
    QWidget &cell(std::size_t index) const;
    SymbolView &symbolView(std::size_t index) const;
    AllRenderingModePreviewSelectionView selectionView(std::size_t index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Cell;

    void layoutCells();
    void updateCells();

    RenderableSymbolSnapshot snapshot_;
    RenderingModel renderingModel_;
    SymbolViewEnvironment environment_;
    std::array<Cell *, 4> cells_{};
};

} // namespace TessaryShared
