// Number formats of the inspector fields: angles in degrees and durations in
// seconds, as UTS #35 decimal patterns in the user's locale.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace TessaryShared {

// A decimal pattern formatter with default settings (half-even rounding, no
// grouping unless the pattern has it). Formatting is const and may be shared.
class NumberFormatter {
public:
    // `localeName` as ICU spells it ("en_US", "de_DE"); empty for the user's
    // current locale. An unusable pattern falls back to "#0.###".
    explicit NumberFormatter(std::string_view pattern, std::string_view localeName = {});
    ~NumberFormatter();
    NumberFormatter(const NumberFormatter &) = delete;
    NumberFormatter &operator=(const NumberFormatter &) = delete;

    // UTF-8 text of the value.
    std::string string(double value) const;
    // The number of typed text; the unit suffix may be left out. Nullopt when
    // the text is not a number.
    std::optional<double> number(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

inline constexpr std::string_view degreesPattern = "#0'°'";
inline constexpr std::string_view secondsPattern = "#0.#' s'";

// Made on first use, in the user's locale, and never changed.
const NumberFormatter &degreesFormatter();
const NumberFormatter &secondsFormatter();

} // namespace TessaryShared
