// The component picker: its title names the first symbol, a scrolling list
// shows every component that has a preview as a cell in its section
// (enclosures, badges, slash; five columns), a click selects or deselects a
// cell, "Select All" selects every registered component, and "Create
// Symbols" (Return, only with a selection) or "Cancel" (Escape) ends it
// through the model's closures: the owner dismisses the picker.
#pragma once

#include "Tessary/shell/templatesheets/SymbolComponentPickerModel.h"
#include "TessaryShared/views/Binding.h"

#include <QDialog>

#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace Tessary {

class CellNames;
class SymbolComponentPicker : public QDialog {
public:
    static constexpr int pickerWidth = 555;
    static constexpr int columnCount = 5;
    static constexpr int columnWidth = 72;
    static constexpr int columnSpacing = 30;
    static constexpr int gridInset = 20;
    static constexpr int cellHeight = 96;
    static constexpr int tileHeight = 48;
    static constexpr double tileCornerRadius = 4;

    explicit SymbolComponentPicker(std::shared_ptr<SymbolComponentPickerModel> model, QWidget *parent = nullptr);
    ~SymbolComponentPicker() override;

    SymbolComponentPickerModel &model() { return *model_; }

    QLabel *titleLabel() const { return title_; }
    QCheckBox *selectAllToggle() const { return selectAll_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *createButton() const { return create_; }
    QScrollArea *scrollArea() const { return scroll_; }
    // The cell of a key; null for a key without one.
    QWidget *cell(const DerivedSymbolTreatmentKey &key) const;
    // The key as a cell shows it: a zero-width space after every ".", so
    // that long keys break at their dots.
    static QString breakableKey(const DerivedSymbolTreatmentKey &key);

    // Re-reads the model (on the main-loop turn after it announced a change).
    void refresh();

    // Escape, closing the window and "Cancel": the model's cancel closure.
    void reject() override;

private:
    class Cell;

    std::shared_ptr<SymbolComponentPickerModel> model_;
    QLabel *title_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QCheckBox *selectAll_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *create_ = nullptr;
    std::map<DerivedSymbolTreatmentKey, Cell *> cells_;
    // The keys under the cells, laid out once.
    std::unique_ptr<CellNames> names_;
    TessaryShared::Binding<bool> selectsAll_;
    TessaryShared::ModelWatcher watcher_{[this] { refresh(); }};
};

} // namespace Tessary
