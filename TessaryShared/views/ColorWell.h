// The colour well: a small swatch button that edits a colour through the
// window's colour panel. Clicking a well makes it the window's active well and
// opens the panel on its colour; every colour picked there is written to the
// well's binding at once. A window has one panel and one active well:
// activating a well deactivates the one before it. Cancelling the panel
// writes back the colour the well had when it was activated; closing it, or
// clicking the active well again, keeps what was picked.
//
// An owner of many wells (rows that are reused) hands them a deactivation
// publisher and sends on it to let go of the panel; a well also lets go when
// it is destroyed.
#pragma once

#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/views/AccessibleValue.h"
#include "TessaryShared/views/Binding.h"

#include <QAbstractButton>
#include <QColor>
#include <QColorDialog>
#include <QPointer>

namespace TessaryShared {

// The well's height, in points (the width is 60).
inline constexpr int colorWellHeight = 20;
inline constexpr int colorWellWidth = 60;

// Never sent to: the deactivation publisher of wells whose owner has none.
const Platform::Subject<> &defaultColorWellDeactivation();

class LegacyColorWell;

// The colour panel of one window.
class ColorPanel final : public QColorDialog {
public:
    // The panel of a widget's window, made on first use.
    static ColorPanel &of(QWidget &widget);

    LegacyColorWell *activeWell() const { return active_; }

private:
    friend class LegacyColorWell;
    explicit ColorPanel(QWidget *window);

    void activate(LegacyColorWell &well);
    void release(LegacyColorWell &well);
    void picked(const QColor &color);
    void finish(int result);

    QPointer<LegacyColorWell> active_;
    GkColor colorAtActivation_;
    bool picked_ = false;
};

class LegacyColorWell final : public QAbstractButton, public AccessibleValueSource {
public:
    explicit LegacyColorWell(Binding<GkColor> selection, QWidget *parent = nullptr);
    ~LegacyColorWell() override;

    const Binding<GkColor> &selection() const { return selection_; }

    // Subscribes to `publisher` (the default one when null), ending the
    // subscription before; each value sent deactivates the well.
    void setDeactivationPublisher(const Platform::Subject<> *publisher);

    bool isActive() const { return active_; }
    void activate();
    void deactivate();

    // The colour shown: the binding's, black when it has no sRGB form.
    QColor shownColor() const;

    QSize sizeHint() const override;
    QString accessibleValue() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class ColorPanel;
    void colorPicked(const GkColor &color);
    void setActiveMark(bool active);

    Binding<GkColor> selection_;
    ModelWatcher watcher_;
    Platform::Cancellable deactivateSink_;
    QPointer<ColorPanel> panel_;
    bool active_ = false;
};

} // namespace TessaryShared
