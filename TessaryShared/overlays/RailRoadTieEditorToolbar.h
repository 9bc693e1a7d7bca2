// The tie editor's row of toggles in the top trailing corner of the canvas:
// add ties (offered at the regular weight only), snapping and tie numbers
// (at the three master weights). Each toggle is bound to a switch of the
// editor; the toolbar keeps no state of its own.
#pragma once

#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/views/Binding.h"

#include <QWidget>

class QToolButton;

namespace TessaryShared {

class RailRoadTieEditorToolbar final : public QWidget {
public:
    // The inset from the editor's edges and the room between toggles.
    static double spacing();
    static constexpr int imageSide = 18;

    struct Configuration {
        bool allowTieCreation = false;   // the add toggle is offered
        bool disableTieCreation = false; // the add toggle is shown but cannot be switched
        HaldenWeight weight = HaldenWeight::regular;
    };

    RailRoadTieEditorToolbar(Binding<bool> tieBinding, Binding<bool> snapBinding, Binding<bool> identifyBinding,
                             QWidget *parent = nullptr);
    ~RailRoadTieEditorToolbar() override;

    void setConfiguration(Configuration configuration);
    const Configuration &configuration() const { return configuration_; }

    QToolButton *addTiesToggle() const { return addTies_; }
    QToolButton *snapToggle() const { return snap_; }
    QToolButton *tieNumbersToggle() const { return numbers_; }

    // Places the toolbar in the top trailing corner of its parent's rectangle.
    void placeIn(const QRect &area);

    // Re-reads the bindings now (the editor calls it after its own writes).
    void reread();

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateIcons();

    Configuration configuration_;
    QToolButton *addTies_;
    QToolButton *snap_;
    QToolButton *numbers_;
    Binding<bool> tieBinding_;
    Binding<bool> snapBinding_;
    Binding<bool> identifyBinding_;
};

} // namespace TessaryShared
