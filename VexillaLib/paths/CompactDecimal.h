// Short number text for template attributes. A value within 2^-23 (float) or
// 2^-52 (double) of its nearest integer is written as that integer ("2", "0");
// any other as the shortest decimal that reads back as the same value ("0.5",
// "1e-05"). Independent of the locale: read back with a "C" locale conversion.
#pragma once

#include <string>

namespace VexillaLib {

std::string compactDecimalString(float value);
std::string compactDecimalString(double value);

} // namespace VexillaLib
