// The style the application draws its controls in: Fusion, with the ring of
// a radio button drawn from the palette's text colour on a dark window,
// where Fusion's own ring (the window colour darkened) is all but invisible.
#pragma once

#include <QProxyStyle>

namespace Tessary {

class ApplicationStyle final : public QProxyStyle {
public:
    ApplicationStyle();

    // The colour of an unselected radio button's ring in a palette.
    static QColor radioRingColor(const QPalette &palette);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace Tessary
