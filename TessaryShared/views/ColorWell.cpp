/*
 * Edits a colour through a swatch button and a non-modal dialog shared by the wells of a window.
 * Activating a well finds or creates the window's panel and registers the well there; the panel
 * then sends picks to colorPicked, which writes the binding. The panel's pointer decides who
 * receives picks, and the well's own flag mirrors it for painting and the click toggle, so both
 * must change together. A well lets go through release, while the dialog's own ending goes through
 * finish.
 */
#include "TessaryShared/views/ColorWell.h"

#include "TessaryShared/rendering/SystemColors.h"
#include "TessaryShared/views/LocalizedText.h"
#include "TessaryShared/views/PercentageEditor.h"

#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include <cmath>

namespace TessaryShared {

const Platform::Subject<> &defaultColorWellDeactivation()
{
    static const Platform::Subject<> subject;
    return subject;
}

// --- ColorPanel ----------------------------------------------------------

ColorPanel &ColorPanel::of(QWidget &widget)
{
    QWidget *window = widget.window();
    for (QObject *child : window->children()) {
        if (auto *panel = dynamic_cast<ColorPanel *>(child))
            return *panel;
    }
    // The window becomes the parent, so the next search finds this panel and the window deletes
    // it.
    return *new ColorPanel(window);
}

ColorPanel::ColorPanel(QWidget *window) : QColorDialog(window)
{
    setOption(QColorDialog::ShowAlphaChannel);
    setOption(QColorDialog::DontUseNativeDialog);
    // The window stays usable while the panel is open, so another well can be clicked to take it
    // over.
    setModal(false);
    setWindowTitle(frameworkText("Colors", "title of the colour panel"));
    connect(this, &QColorDialog::currentColorChanged, this, [this](const QColor &color) { picked(color); });
    connect(this, &QDialog::finished, this, [this](int result) { finish(result); });
}

void ColorPanel::activate(LegacyColorWell &well)
{
    if (active_ && active_ != &well)
        active_->setActiveMark(false);
    active_ = &well;
    // Kept as the binding has it, so that a cancel writes back exactly that.
    colorAtActivation_ = well.selection().get();
    picked_ = false;
    {
        // Showing the well's colour is no pick.
        const QSignalBlocker blocker(this);
        // This may be the black shown for a colour without an sRGB form, which is why the cancel
        // colour is read from the binding instead.
        setCurrentColor(well.shownColor());
    }
    well.setActiveMark(true);
    show();
    raise();
}

void ColorPanel::release(LegacyColorWell &well)
{
    // A well that has lost the panel to another one must not close it.
    if (active_ != &well)
        return;
    // Cleared before hiding, so nothing on this path can reach finish's write-back and the picks
    // stay.
    active_ = nullptr;
    well.setActiveMark(false);
    hide();
}

void ColorPanel::picked(const QColor &color)
{
    if (!active_)
        return;
    picked_ = true;
    active_->colorPicked(GkColor::fromQColor(color));
}

void ColorPanel::finish(int result)
{
    const QPointer<LegacyColorWell> well = active_;
    // Cleared before the write-back, so a deactivation caused by that write finds no active well
    // and returns early from release.
    active_ = nullptr;
    if (!well)
        return;
    // Picks are already in the binding, so accepting writes nothing. Starting from red and picking
    // blue then green, a rejection writes red once; without a pick the binding is left untouched.
    if (result == QDialog::Rejected && picked_)
        well->colorPicked(colorAtActivation_);
    well->setActiveMark(false);
}

// --- LegacyColorWell -----------------------------------------------------

LegacyColorWell::LegacyColorWell(Binding<GkColor> selection, QWidget *parent)
    : QAbstractButton(parent), selection_(std::move(selection)), watcher_([this] { update(); })
{
    installAccessibleValues();
    setFixedSize(colorWellWidth, colorWellHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(frameworkText("Color", "accessibility label of a colour well"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (active_)
            deactivate();
        else
            activate();
    });
    watcher_.watch(selection_);
    setDeactivationPublisher(nullptr);
}

LegacyColorWell::~LegacyColorWell()
{
    // A well never stays active after it is gone.
    deactivate();
}

void LegacyColorWell::setDeactivationPublisher(const Platform::Subject<> *publisher)
{
    const Platform::Subject<> &subject = publisher ? *publisher : defaultColorWellDeactivation();
    // Assigning the new subscription drops the old one. The guarded pointer makes a value that
    // arrives after the well is gone do nothing.
    deactivateSink_ = subject.sink([well = QPointer<LegacyColorWell>(this)] {
        if (well)
            well->deactivate();
    });
}

void LegacyColorWell::activate()
{
    // Looked up at each activation, since the well may have moved to another window.
    panel_ = &ColorPanel::of(*this);
    panel_->activate(*this);
}

void LegacyColorWell::deactivate()
{
    if (panel_)
        panel_->release(*this);
    // Needed when the panel was destroyed first; otherwise release has cleared the mark and this
    // does nothing.
    setActiveMark(false);
}

QColor LegacyColorWell::shownColor() const
{
    const GkColor color = selection_.get();
    // An infinite or NaN alpha is treated like a missing sRGB form.
    if (!color.convertedToSRGB() || !std::isfinite(color.alpha))
        return QColor(Qt::black);
    return color.qColor();
}

void LegacyColorWell::colorPicked(const GkColor &color)
{
    selection_.set(color);
    // The binding may store something other than what was picked, such as a colour without its
    // alpha, so the value is read again.
    watcher_.setNeedsReread();
}

void LegacyColorWell::setActiveMark(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    update();
}

QSize LegacyColorWell::sizeHint() const
{
    return {colorWellWidth, colorWellHeight};
}

QString LegacyColorWell::accessibleValue() const
{
    const QColor color = shownColor();
    // The hex form leaves out alpha, so a percentage follows for translucent colours. An alpha of
    // 0.999 rounds to 255 and counts as opaque.
    QString value = color.name(QColor::HexRgb).toUpper();
    if (color.alpha() < 255)
        value += QStringLiteral(", ") + PercentageFormat::string(color.alphaF());
    return value;
}

void LegacyColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset centres a one-point outline on whole points, so its edges stay sharp.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor accent = PaletteAppearance::accentColor(palette());

    QPainterPath outline;
    outline.addRoundedRect(frame, 4, 4);
    painter.fillPath(outline, palette().color(QPalette::Button));
    painter.setPen(QPen(active_ ? accent : palette().color(QPalette::Mid), active_ ? 2 : 1));
    painter.drawPath(outline);

    // The colour over a checkerboard, so that a translucent colour shows as such.
    const QRectF inner = frame.adjusted(3.5, 3.5, -3.5, -3.5);
    QPainterPath swatch;
    swatch.addRoundedRect(inner, 2, 2);
    painter.save();
    painter.setClipPath(swatch);
    const QColor color = shownColor();
    if (color.alpha() < 255) {
        painter.fillRect(inner, Qt::white);
        constexpr double square = 4;
        // At 60 by 20 the inner area is 52 by 12, giving 13 columns and 3 rows. Squares whose
        // column plus row is odd turn grey, so the top left one stays white; the clip trims
        // partial squares.
        for (double y = inner.top(); y < inner.bottom(); y += square)
            for (double x = inner.left(); x < inner.right(); x += square)
                if (static_cast<int>((x - inner.left()) / square + (y - inner.top()) / square) % 2 == 1)
                    painter.fillRect(QRectF(x, y, square, square), QColor(0xCC, 0xCC, 0xCC));
    }
    painter.fillRect(inner, color);
    // Lifts the clip, which would otherwise hide the focus ring outside the swatch.
    painter.restore();

    if (hasFocus()) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        QColor focus = accent;
        focus.setAlphaF(0.6f);
        painter.setPen(QPen(focus, 2));
        painter.drawPath(ring);
    }
}

} // namespace TessaryShared
