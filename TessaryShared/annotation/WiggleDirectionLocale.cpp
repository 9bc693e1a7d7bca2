// The wiggle directions that follow the writing direction of the user's
// locale, which the window toolkit knows; apart from UnifiedLayerInfo.cpp so
// that what reads annotations without drawing them (the command-line tool's
// search) loads no toolkit for it.
#include "TessaryShared/annotation/UnifiedLayerInfo.h"

#include <QLocale>

namespace TessaryShared::WiggleDirections {

std::optional<double> linearAngle(WiggleDirection direction)
{
    return linearAngle(direction, QLocale().textDirection() == Qt::RightToLeft);
}

} // namespace TessaryShared::WiggleDirections
