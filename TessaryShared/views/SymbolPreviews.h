// Three small previews of one symbol, at ultralight, regular and black, on the
// rendering model's background; a click on one selects its weight, and a dot
// marks the selected one. The previews never play the window's animation.
#pragma once

#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/views/Binding.h"

#include <QWidget>

#include <array>

namespace TessaryShared {

class SymbolView;

class SymbolPreviews final : public QWidget {
public:
    static constexpr int boxWidth = 60;
    static constexpr int boxHeight = 40;
    static constexpr int padding = 8;
    static constexpr int spacing = 8;
    static constexpr int dotSide = 8;
    static constexpr double cornerRadius = 8;
    static constexpr std::array<HaldenWeight::Case, 3> weights{HaldenWeight::ultralight, HaldenWeight::regular,
                                                               HaldenWeight::black};

    // `symbol` reads the symbol's current snapshot and carries where it
    // announces its changes, so a change redraws the previews.
    SymbolPreviews(Binding<RenderableSymbolSnapshot> symbol, RenderingModel renderingModel,
                   Binding<HaldenWeight> selectedWeight, QWidget *parent = nullptr);
    ~SymbolPreviews() override;

    void setRenderingModel(RenderingModel model);
    const RenderingModel &renderingModel() const { return renderingModel_; }

    // The preview of one of the three weights, for its geometry and clicks.
    QWidget *preview(HaldenWeight weight) const;
    SymbolView *symbolView(HaldenWeight weight) const;
    // Whether the dot shows under the weight's preview.
    bool showsSelection(HaldenWeight weight) const;
    // The point size a box of this size draws at: 0.8 of its smaller side.
    static double pointSize(double width, double height);
    // The background behind the strip: the model's, else the text background.
    QColor backgroundColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Preview;
    void reread();

    Binding<RenderableSymbolSnapshot> symbol_;
    RenderingModel renderingModel_;
    Binding<HaldenWeight> selectedWeight_;
    std::array<Preview *, 3> previews_{};
    ModelWatcher watcher_;
};

} // namespace TessaryShared
