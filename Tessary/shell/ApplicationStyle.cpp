/*
 * Builds on Fusion and paints just one control itself, the radio button on a dark palette.
 * drawPrimitive hands everything else to the base style, so light palettes keep Fusion's look.
 * radioRingColor supplies the ring's resting colour, which drawPrimitive then replaces for
 * keyboard focus and fades for a disabled button.
 */
#include "Tessary/shell/ApplicationStyle.h"

#include "Tessary/views/SymbolImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace Tessary {

namespace {

// Moves each channel linearly between the colours: 0.4 of the way from 0.2 to 0.7 gives 0.4. Alpha
// is not carried over, so the result is opaque.
QColor mixed(const QColor &from, const QColor &to, double amount)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * amount),
                            float(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            float(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

} // namespace

ApplicationStyle::ApplicationStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QColor ApplicationStyle::radioRingColor(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Window);
    if (!isDarkPalette(palette))
        return window.darker(150);
    // As far from the window as Fusion's ring is on a light one.
    return mixed(window, palette.color(QPalette::WindowText), 0.4);
}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    if (element != PE_IndicatorRadioButton || !isDarkPalette(option->palette)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion's radio button, with a ring that stands out from a dark window.
    const QPalette &palette = option->palette;
    const QRect rect = option->rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPointF center = QRectF(rect).center() + QPointF(0.5, 0.5);
    // The remainder term makes an even width odd. A width of 13 stays 13 and gives radius 5.5;
    // with the centre at 7, the 1-pixel pen covers exactly 1 to 13.
    const qreal radius = (rect.width() + (rect.width() + 1) % 2) / 2.0 - 1;
    const QColor base = palette.color(QPalette::Base);
    painter->setBrush((option->state & State_Sunken) ? mixed(base, palette.color(QPalette::WindowText), 0.15) : base);
    QColor ring = radioRingColor(palette);
    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        ring = palette.color(QPalette::Highlight);
    // Comes after the focus colour because it fades whichever ring was chosen: a resting ring, 0.4
    // of the way to the text colour, ends at 0.2.
    if (!(option->state & State_Enabled))
        ring = mixed(palette.color(QPalette::Window), ring, 0.5);
    painter->setPen(QPen(ring, 1));
    painter->drawEllipse(center, radius, radius);
    if (option->state & State_On) {
        const qreal dot = radius / 2.32;
        QColor mark = palette.color(QPalette::Text);
        if (!(option->state & State_Enabled))
            mark = palette.color(QPalette::Disabled, QPalette::Text);
        painter->setPen(Qt::NoPen);
        painter->setBrush(mark);
        painter->drawEllipse(center, dot, dot);
    }
    painter->restore();
}

} // namespace Tessary
