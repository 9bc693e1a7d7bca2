// One row of the inspector's localization list: a 40 by 40 point drawing of
// the symbol (mirrored left to right for a mirror-image form) and its label.
// The row observes the symbol and redraws when it announces a change.
#pragma once

#include "Tessary/symbols/SymbolAccess.h"
#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/rendering/SymbolRenderer.h"
#include "TessaryShared/views/SymbolView.h"
#include "platform/app/Publisher.h"

#include <QWidget>

#include <string>

class QLabel;

namespace Tessary {

class LocalizedSymbolView : public QWidget {
public:
    static constexpr int drawingSize = 40;
    static constexpr double renderingPointSize = 20;
    static constexpr int spacing = 2;

    LocalizedSymbolView(TskSymbolPtr symbol, std::string label, bool flip, QWidget *parent = nullptr);
    explicit LocalizedSymbolView(const LocalizedSymbol &row, QWidget *parent = nullptr);
    ~LocalizedSymbolView() override;

    // The drawing's renderer for a space of width by height: layered
    // monochrome in the secondary label colour on a transparent background,
    // centred in the space; with flip, mirrored about the vertical line
    // through the middle of the advance before the centring.
    static TessaryShared::AnySymbolRenderer renderer(double width, double height, bool flip);

    const TskSymbolPtr &symbol() const { return symbol_; }
    bool flip() const { return flip_; }
    TessaryShared::SymbolView &drawing() const { return *drawing_; }
    QLabel &labelView() const { return *label_; }

private:
    class Drawing;

    void symbolWillChange();

    TskSymbolPtr symbol_;
    bool flip_;
    TessaryShared::SymbolView *drawing_;
    QLabel *label_;
    bool redrawPending_ = false;
    Platform::Cancellable subscription_;
};

} // namespace Tessary
