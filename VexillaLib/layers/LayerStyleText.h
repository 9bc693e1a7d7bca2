// Readers of the texts of the layer properties in template style sheets. None
// fails: unreadable text gives no value (or the empty list).
#pragma once

#include "VexillaLib/layers/BaseInfo.h"
#include "VexillaLib/layers/GradientType.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib::LayerStyleText {

// "1", "true" or "yes" in any letter case.
bool isTrue(std::string_view text);
// Base 10, optional sign, nothing else; overflow gives none.
std::optional<long long> integer(std::string_view text);
// One finite number in the C locale, the whole text, no leading blank.
std::optional<double> number(std::string_view text);
// Numbers separated by blanks and/or commas; none when any item is no number.
std::optional<std::vector<double>> numbers(std::string_view text);
// x * 100 to the nearest integer, halves away from zero.
int percentage(double fraction);
// Parts split at blanks, empty parts dropped.
std::vector<std::string_view> blankSeparated(std::string_view text);

// A number in 0...1 as a percentage.
std::optional<int> variableThreshold(std::string_view text);
// Exactly two numbers in 0...1.
std::optional<VariableDrawRange> variableDrawRange(std::string_view text);
// Attachments separated by ","; unreadable ones are skipped.
std::vector<ClipStrokeAttachment> clipStrokeAttachments(std::string_view text);
// "1 flags layer attaching metadata subpath...".
std::optional<ClipStrokeAttachment> clipStrokeAttachment(std::string_view text);
// Exactly "none" or "auto".
std::optional<GradientType> gradientType(std::string_view text);

} // namespace VexillaLib::LayerStyleText
