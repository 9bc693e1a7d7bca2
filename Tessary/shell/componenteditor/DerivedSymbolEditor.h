// The component editor of a derived symbol: the component's colour in the
// multicolour rendering mode, when the treatment names it; a slider and a
// percent field per positioning value the treatment names (offsets, scale,
// weight compensation), for the master of the weight shown; the switch that lets
// ultralight or black leave regular's positioning; and Reset. Values typed
// outside a slider's range are brought into it. Every edit goes into the
// symbol, which makes it undoable and saves it.
#pragma once

#include "Tessary/symbols/DerivedSymbol.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/views/Binding.h"
#include "TessaryShared/views/ColorNamePicker.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace Tessary {

class DerivedSymbolEditor final : public QWidget {
public:
    // One slider row as shown.
    struct SliderRow {
        DerivedSymbolControlsKey key;
        QString title;
        QSlider *slider = nullptr;
        QLineEdit *field = nullptr;
    };

    static constexpr int sliderStepsPerUnit = 1000;

    // The colours the multicolour picker offers: the system colours ready for
    // the application, in the colour table's order, then the tint colour.
    static const std::vector<TessaryShared::ColorName> &multicolorColorNames();

    DerivedSymbolEditor(std::shared_ptr<DerivedSymbol> symbol, TessaryShared::Binding<TessaryShared::HaldenWeight> weight,
                        TessaryShared::Binding<bool> showLayoutGuides, QWidget *parent = nullptr);
    ~DerivedSymbolEditor() override;

    // The treatment's title, else "Component".
    QString title() const;
    const std::vector<SliderRow> &sliderRows() const { return rows_; }
    const SliderRow *sliderRow(DerivedSymbolControlsKey key) const;
    // None at weights without an override switch.
    QCheckBox *overrideSwitch() const { return override_; }
    // The multicolour colour's picker; none when the treatment names no such control.
    TessaryShared::ColorNamePicker *multicolorPicker() const { return multicolorPicker_; }
    QLabel *note() const { return note_; }
    QPushButton *resetButton() const { return reset_; }

    // Resets the positioning of the weight's master.
    void resetPositioning();

private:
    void reread();
    void write(const SliderRow &row, double value);

    std::shared_ptr<DerivedSymbol> symbol_;
    TessaryShared::Binding<TessaryShared::HaldenWeight> weight_;
    TessaryShared::Binding<bool> showLayoutGuides_;
    QLabel *title_ = nullptr;
    TessaryShared::ColorNamePicker *multicolorPicker_ = nullptr;
    std::vector<SliderRow> rows_;
    QCheckBox *override_ = nullptr;
    QLabel *note_ = nullptr;
    QPushButton *reset_ = nullptr;
    TessaryShared::ModelWatcher watcher_;
};

} // namespace Tessary
