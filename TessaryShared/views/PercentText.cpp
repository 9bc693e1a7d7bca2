/*
 * Converts between fractions and percent text, giving an empty text for a fraction that is not
 * finite.
 */
#include "TessaryShared/views/PercentText.h"

#include <QLocale>

#include <cmath>

namespace TessaryShared {

QString wholePercentText(double fraction)
{
    if (!std::isfinite(fraction))
        return QString();
    return QLocale().toString(std::round(fraction * 100), 'f', 0) + QStringLiteral(" %");
}

std::optional<double> percentFraction(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    text = text.trimmed();
    bool ok = false;
    double percent = QLocale().toDouble(text, &ok);
    // Tried second, so the user's own reading of a separator wins.
    if (!ok)
        percent = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return percent / 100;
}

} // namespace TessaryShared
