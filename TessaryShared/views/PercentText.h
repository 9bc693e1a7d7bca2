// Fractions shown and typed as whole percents: 1.5 shows as "150 %", and
// "150 %", "150%" or "150" are read back as 1.5, in the user's locale or the
// C locale.
#pragma once

#include <QString>

#include <optional>

namespace TessaryShared {

QString wholePercentText(double fraction);
// None for text that is no number; a number that is not finite comes back
// as it is, for the caller to judge.
std::optional<double> percentFraction(QString text);

} // namespace TessaryShared
