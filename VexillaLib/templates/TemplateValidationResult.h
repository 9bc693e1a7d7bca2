// Findings of template checks: warnings, errors and the merged result.
#pragma once

#include "VexillaLib/paths/VexillaError.h"
#include "VexillaLib/symbols/Symbol.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace VexillaLib {

// Message texts are looked up in the library's translations with the English
// text as key; configuration lists use the current locale's list format.
class TemplateValidationWarning : public VexillaLib::Error {
public:
    enum class Case {
        warningZeroSizeConfigurations,
        warningEmptyConfigurations,
        warningLegacyMarginNamesPresent,
        warningMissingMargins,
    };

    static TemplateValidationWarning warningZeroSizeConfigurations(std::vector<Symbol::Configuration> c);
    static TemplateValidationWarning warningEmptyConfigurations(std::vector<Symbol::Configuration> c);
    static TemplateValidationWarning warningLegacyMarginNamesPresent();
    static TemplateValidationWarning warningMissingMargins();

    Case kind() const { return case_; }
    const std::vector<Symbol::Configuration> &configurations() const { return configurations_; }

    std::string localizedDescription() const;
    const char *what() const noexcept override;

    friend bool operator==(const TemplateValidationWarning &a, const TemplateValidationWarning &b)
    {
        return a.case_ == b.case_ && a.configurations_ == b.configurations_;
    }

private:
    TemplateValidationWarning(Case c, std::vector<Symbol::Configuration> configs);
    Case case_;
    std::vector<Symbol::Configuration> configurations_;
    std::string english_;
};

class TemplateValidationError : public VexillaLib::Error {
public:
    enum class Case {
        errorUnsupportedSymbolNodeType,
        errorUnsupportedGuideNodeType,
        errorUnsupportedTextNode,
        errorMissingGuideNode,
        errorMissingSmallInterpolatableSources,
        errorInvalidSVG,
        errorMissingMargins,
        errorMissingRegularMediumSymbol,
        errorSmallSourcesNotInterpolatable,
        errorMissingTemplateVersion,
        errorTemplateVersionNotANumber,
        errorInvalidTemplateVersion,
    };

    static TemplateValidationError errorUnsupportedSymbolNodeType(Symbol::Configuration c);
    static TemplateValidationError errorUnsupportedGuideNodeType(std::string guideIdentifier);
    static TemplateValidationError errorUnsupportedTextNode(Symbol::Configuration c);
    static TemplateValidationError errorMissingGuideNode(std::string guideIdentifier);
    static TemplateValidationError errorMissingSmallInterpolatableSources(std::vector<Symbol::Configuration> c);
    static TemplateValidationError errorInvalidSVG();
    static TemplateValidationError errorMissingMargins();
    static TemplateValidationError errorMissingRegularMediumSymbol();
    // With, when they are known, the masters that differ from the others,
    // what each of them has ("4 subpaths", in the same order) and what differs
    // ("Regular-S: 4 subpaths; Ultralight-S, Black-S: 3 subpaths").
    static TemplateValidationError errorSmallSourcesNotInterpolatable(std::vector<Symbol::Configuration> differing = {},
                                                                      std::vector<std::string> theirs = {},
                                                                      std::string difference = {});
    static TemplateValidationError errorMissingTemplateVersion();
    static TemplateValidationError errorTemplateVersionNotANumber();
    static TemplateValidationError errorInvalidTemplateVersion();

    Case kind() const { return case_; }
    // The payload: configurations (one for the node-type cases, the differing
    // masters for the interpolation case), or the guide identifier.
    const std::vector<Symbol::Configuration> &configurations() const { return configurations_; }
    const std::string &guideIdentifier() const { return text_; }
    // What differs between the masters that cannot be mixed (empty when unknown).
    const std::string &difference() const { return text_; }
    // What one of the differing masters has; none for the others.
    std::optional<std::string> differenceOf(const Symbol::Configuration &master) const;

    std::string localizedDescription() const;
    const char *what() const noexcept override;

    friend bool operator==(const TemplateValidationError &a, const TemplateValidationError &b)
    {
        return a.case_ == b.case_ && a.configurations_ == b.configurations_ && a.text_ == b.text_ &&
               a.details_ == b.details_;
    }

private:
    TemplateValidationError(Case c, std::vector<Symbol::Configuration> configs, std::string text,
                            std::vector<std::string> details = {});
    Case case_;
    std::vector<Symbol::Configuration> configurations_;
    std::string text_;
    // Per configuration, where the case has a text for each.
    std::vector<std::string> details_;
    std::string english_;
};

struct TemplateValidationResult {
    enum class ReturnStatus { pass = 0, warn = 1, fail = 2 };
    static std::optional<ReturnStatus> returnStatusFromRawValue(int rawValue);

    ReturnStatus returnStatus = ReturnStatus::pass;
    std::vector<TemplateValidationWarning> warnings;
    std::vector<TemplateValidationError> errors;
    std::vector<Symbol::Configuration> foundSymbols;

    // The worse status, warnings and errors left then right, configurations
    // left then right without repeats.
    friend TemplateValidationResult operator+(const TemplateValidationResult &a, const TemplateValidationResult &b);
    TemplateValidationResult &operator+=(const TemplateValidationResult &other);
    friend bool operator==(const TemplateValidationResult &, const TemplateValidationResult &) = default;
};

// The translated text of an English message (the text itself when no translation exists).
std::string localizedTemplateMessage(const char *english, const char *comment);
// "Black-S, Black-M, and Black-L" in English.
std::string localizedConfigurationList(const std::vector<Symbol::Configuration> &configurations);

} // namespace VexillaLib
