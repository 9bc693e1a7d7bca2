/*
 * Turns the outcomes of template checks into readable messages and merges the results of several
 * checks into one. A static factory picks a case and its data, the constructor stores them and
 * builds the message at once, and what() later hands out that stored text. Building goes through
 * localizedDescription(), which chooses the argument, message(), which gives the wording, and
 * format(), which looks the wording up in the translations and fills the placeholder. Results are
 * combined with += or +, which keep the highest status, append warnings and errors in order and
 * list each found symbol once.
 */
#include "VexillaLib/templates/TemplateValidationResult.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace VexillaLib {

namespace {

// Both pointers refer to string literals, so a Message can be returned and copied freely without
// owning anything.
struct Message {
    const char *text;
    const char *comment;
};

// The wording and localizedDescription() have to agree: a text holds "%@" exactly for those cases
// where localizedDescription() supplies an argument. A "%@" without an argument would be shown to
// the user as it stands.
Message message(TemplateValidationWarning::Case c)
{
    using C = TemplateValidationWarning::Case;
    // There is no default label, so a compiler with switch warnings on can point out a new case
    // that has no text yet.
    switch (c) {
    case C::warningZeroSizeConfigurations:
        return {"Symbol has a width or height of zero for the following configurations: %@",
                "Warning validating or importing symbol: zero width/height in symbol"};
    case C::warningEmptyConfigurations:
        return {"Symbol does not contain any elements for the following configurations: %@",
                "Warning validating or importing symbol: no SVG elements for some symbol configurations"};
    case C::warningLegacyMarginNamesPresent:
        return {"Symbol has margins using legacy identifiers.",
                "Warning validating or importing symbol: legacy-style margins are present"};
    case C::warningMissingMargins:
        return {"Margin guides could not be found. Default values will be applied.",
                "Warning validating or importing symbols: validating margins"};
    }
    return {"", ""};
}

// Chosen over the other overload by the enum type alone. Four cases carry "%@": the two
// unsupported symbol content cases take a configuration, the two guide cases take the guide's
// name.
Message message(TemplateValidationError::Case c)
{
    using C = TemplateValidationError::Case;
    switch (c) {
    case C::errorUnsupportedSymbolNodeType:
        return {"Symbol is not an SVG group element or contains an unsupported element: \u201C%@\u201D",
                "Error validating or importing symbols: SVG element(s) invalid"};
    case C::errorUnsupportedGuideNodeType:
        return {"Unsupported node type for alignment guide \u201C%@\u201D. Expected a line element.",
                "Error validating or importing symbols: unsupported SVG node type for guide element"};
    case C::errorUnsupportedTextNode:
        return {"Symbol \u201C%@\u201D contains an SVG text element, which is not supported.",
                "Error validating or importing symbols: SVG element not supported"};
    case C::errorMissingGuideNode:
        return {"Missing alignment guide \u201C%@\u201D",
                "Error validating or importing symbols: missing SVG node for guide element"};
    case C::errorMissingSmallInterpolatableSources:
        return {"Symbol variants for Ultralight-S, Regular-S, and Black-S could not be found.",
                "Error validating or importing symbols: missing required variants"};
    case C::errorInvalidSVG:
        return {"SVG file could not be read.", "Error validating or importing symbols: SVG file cannot be read"};
    case C::errorMissingMargins:
        return {"Margin guides could not be found.", "Error validating or importing symbols: validating margins"};
    case C::errorMissingRegularMediumSymbol:
        return {"Required symbol variant (Regular weight, Medium scale) could not be found.",
                "Error validating or importing symbols: symbol variant missing"};
    case C::errorSmallSourcesNotInterpolatable:
        return {"The provided variants are not interpolatable.",
                "Error validating or importing symbols: non-interpolatable source variants."};
    case C::errorMissingTemplateVersion:
        return {"The template version number must be present in the SVG file.",
                "Error validating or importing symbols: missing version SVG node"};
    case C::errorTemplateVersionNotANumber:
        return {"The template version is not a number. Make sure that the version number text has not been "
                "converted to outlines.",
                "Error validating or importing symbols: unreadable data on the version SVG node."};
    case C::errorInvalidTemplateVersion:
        return {"This template version is not supported.",
                "Error validating or importing symbols: invalid version number"};
    }
    return {"", ""};
}

// The looked-up text with its one "%@" replaced by the argument.
std::string format(const Message &m, const std::optional<std::string> &argument)
{
    // The lookup comes before the replacement because the translation key is the English text with
    // "%@" still in it; a filled-in text would match no entry.
    std::string text = localizedTemplateMessage(m.text, m.comment);
    if (argument) {
        // A translation that lacks "%@" is kept whole and the argument is dropped. Only the first
        // placeholder is replaced, so a "%@" inside the argument itself stays as plain text. With
        // the argument "X", the missing guide text ends in “X”.
        size_t at = text.find("%@");
        if (at != std::string::npos)
            text.replace(at, 2, *argument);
    }
    return text;
}

} // namespace

std::string localizedTemplateMessage(const char *english, const char *comment)
{
    // "VexillaLib" is the translation context, the English text the key and the comment its
    // disambiguation, so editing any of them can detach existing translations. Qt returns the
    // English text when it finds no translation. It reads the source text as UTF-8, which matters
    // for the curly quotes in some messages.
    return QCoreApplication::translate("VexillaLib", english, comment).toStdString();
}

std::string localizedConfigurationList(const std::vector<Symbol::Configuration> &configurations)
{
    QStringList names;
    for (const Symbol::Configuration &c : configurations)
        names << QString::fromStdString(c.description());
    // The default locale decides the separators and the final "and", so three names may read "A,
    // B, and C" in English. One name comes back unchanged and an empty list gives an empty string.
    return QLocale().createSeparatedList(names).toStdString();
}

// ---- Warnings

TemplateValidationWarning::TemplateValidationWarning(Case c, std::vector<Symbol::Configuration> configs)
    : VexillaLib::Error("template validation warning"), case_(c), configurations_(std::move(configs))
{
    // Done in the body, after the initializer list has set the case and configurations that the
    // description reads. The text is fixed here: a translator installed later changes what
    // localizedDescription() returns, but not what().
    english_ = localizedDescription();
}

TemplateValidationWarning TemplateValidationWarning::warningZeroSizeConfigurations(std::vector<Symbol::Configuration> c)
{
    return {Case::warningZeroSizeConfigurations, std::move(c)};
}
TemplateValidationWarning TemplateValidationWarning::warningEmptyConfigurations(std::vector<Symbol::Configuration> c)
{
    return {Case::warningEmptyConfigurations, std::move(c)};
}
TemplateValidationWarning TemplateValidationWarning::warningLegacyMarginNamesPresent()
{
    return {Case::warningLegacyMarginNamesPresent, {}};
}
TemplateValidationWarning TemplateValidationWarning::warningMissingMargins() { return {Case::warningMissingMargins, {}}; }

std::string TemplateValidationWarning::localizedDescription() const
{
    std::optional<std::string> argument;
    // Only these two wordings have a place for the list; for the other cases the argument stays
    // unset and format() leaves the text alone.
    if (case_ == Case::warningZeroSizeConfigurations || case_ == Case::warningEmptyConfigurations)
        argument = localizedConfigurationList(configurations_);
    return format(message(case_), argument);
}

// Returns the text built in the constructor, as a noexcept function must not risk the allocations
// of a lookup. The pointer is valid only as long as this object lives and is not assigned to.
const char *TemplateValidationWarning::what() const noexcept { return english_.c_str(); }

// ---- Errors

TemplateValidationError::TemplateValidationError(Case c, std::vector<Symbol::Configuration> configs, std::string text,
                                                 std::vector<std::string> details)
    : VexillaLib::Error("template validation error"), case_(c), configurations_(std::move(configs)),
      text_(std::move(text)), details_(std::move(details))
{
    // Needs the case, configurations and text already in place, hence the body rather than the
    // initializer list.
    english_ = localizedDescription();
}

TemplateValidationError TemplateValidationError::errorUnsupportedSymbolNodeType(Symbol::Configuration c)
{
    // The single configuration becomes a one-element list, which localizedDescription() reads back
    // through front().
    return {Case::errorUnsupportedSymbolNodeType, {c}, {}};
}
TemplateValidationError TemplateValidationError::errorUnsupportedGuideNodeType(std::string guide)
{
    return {Case::errorUnsupportedGuideNodeType, {}, std::move(guide)};
}
TemplateValidationError TemplateValidationError::errorUnsupportedTextNode(Symbol::Configuration c)
{
    return {Case::errorUnsupportedTextNode, {c}, {}};
}
TemplateValidationError TemplateValidationError::errorMissingGuideNode(std::string guide)
{
    return {Case::errorMissingGuideNode, {}, std::move(guide)};
}
TemplateValidationError TemplateValidationError::errorMissingSmallInterpolatableSources(std::vector<Symbol::Configuration> c)
{
    return {Case::errorMissingSmallInterpolatableSources, std::move(c), {}};
}
TemplateValidationError TemplateValidationError::errorInvalidSVG() { return {Case::errorInvalidSVG, {}, {}}; }
TemplateValidationError TemplateValidationError::errorMissingMargins() { return {Case::errorMissingMargins, {}, {}}; }
TemplateValidationError TemplateValidationError::errorMissingRegularMediumSymbol()
{
    return {Case::errorMissingRegularMediumSymbol, {}, {}};
}
TemplateValidationError TemplateValidationError::errorSmallSourcesNotInterpolatable(
    std::vector<Symbol::Configuration> differing, std::vector<std::string> theirs, std::string difference)
{
    // The last two arguments swap places here: the factory takes the details before the overall
    // difference, the constructor takes the text before the details. Entry i of the details
    // belongs to entry i of the configurations, and differenceOf() relies on that pairing.
    return {Case::errorSmallSourcesNotInterpolatable, std::move(differing), std::move(difference), std::move(theirs)};
}

std::optional<std::string> TemplateValidationError::differenceOf(const Symbol::Configuration &master) const
{
    if (case_ != Case::errorSmallSourcesNotInterpolatable)
        return std::nullopt;
    // Stops at the end of the shorter list, so a configuration without a matching detail gives
    // none instead of reading out of range. If a configuration is listed twice, the first entry
    // wins.
    for (std::size_t i = 0; i < configurations_.size() && i < details_.size(); ++i)
        if (configurations_[i] == master)
            return details_[i];
    return std::nullopt;
}
TemplateValidationError TemplateValidationError::errorMissingTemplateVersion()
{
    return {Case::errorMissingTemplateVersion, {}, {}};
}
TemplateValidationError TemplateValidationError::errorTemplateVersionNotANumber()
{
    return {Case::errorTemplateVersionNotANumber, {}, {}};
}
TemplateValidationError TemplateValidationError::errorInvalidTemplateVersion()
{
    return {Case::errorInvalidTemplateVersion, {}, {}};
}

std::string TemplateValidationError::localizedDescription() const
{
    std::optional<std::string> argument;
    switch (case_) {
    case Case::errorUnsupportedSymbolNodeType:
    case Case::errorUnsupportedTextNode:
        // An empty list still gives an argument, an empty one, so "%@" disappears from the message
        // rather than being shown.
        argument = configurations_.empty() ? std::string() : configurations_.front().description();
        break;
    case Case::errorUnsupportedGuideNodeType:
    case Case::errorMissingGuideNode:
        argument = text_;
        break;
    case Case::errorSmallSourcesNotInterpolatable: {
        // The message, then what differs.
        std::string text = format(message(case_), std::nullopt);
        // The difference is appended as it was passed in, without a translation lookup; without
        // one, the general sentence stands alone with no trailing space.
        return text_.empty() ? text : text + " " + text_;
    }
    default:
        break; // the missing-sources message names the three masters itself
    }
    return format(message(case_), argument);
}

const char *TemplateValidationError::what() const noexcept { return english_.c_str(); }

// ---- Results

std::optional<TemplateValidationResult::ReturnStatus> TemplateValidationResult::returnStatusFromRawValue(int rawValue)
{
    // Guards the cast below: 0, 1 and 2 are accepted, while -1 or 3 gives none. A further status
    // would need this bound raised.
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return static_cast<ReturnStatus>(rawValue);
}

TemplateValidationResult operator+(const TemplateValidationResult &a, const TemplateValidationResult &b)
{
    // Working on a copy leaves both operands untouched, and r is a separate object even for a + a.
    TemplateValidationResult r = a;
    r += b;
    return r;
}

TemplateValidationResult &TemplateValidationResult::operator+=(const TemplateValidationResult &otherIn)
{
    // Adding a result to itself needs a snapshot, because inserting a vector's own range into
    // itself is undefined once it grows or shifts. In the ordinary case the copy is just an empty
    // result and other refers straight to the argument.
    const TemplateValidationResult copy = &otherIn == this ? otherIn : TemplateValidationResult{};
    const TemplateValidationResult &other = &otherIn == this ? copy : otherIn;
    // Relies on the enumerators being ordered so that the status that should prevail has the
    // higher value.
    returnStatus = std::max(returnStatus, other.returnStatus);
    warnings.insert(warnings.end(), other.warnings.begin(), other.warnings.end());
    errors.insert(errors.end(), other.errors.begin(), other.errors.end());
    // Unlike warnings and errors, found symbols are deduplicated, also within one list, and keep
    // the order of first appearance: [A, B] plus [B, C] gives [A, B, C].
    std::vector<Symbol::Configuration> merged;
    for (const std::vector<Symbol::Configuration> *list : {&std::as_const(foundSymbols), &other.foundSymbols})
        for (const Symbol::Configuration &c : *list)
            if (std::find(merged.begin(), merged.end(), c) == merged.end())
                merged.push_back(c);
    // Assigned only after the loop, which still reads the old list through a pointer.
    foundSymbols = std::move(merged);
    return *this;
}

} // namespace VexillaLib
