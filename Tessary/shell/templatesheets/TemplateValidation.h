// The verdicts of the template validation sheet: every chosen file checked
// by the core library's template validator, as one record per file (its
// variants, errors and warnings) judged ready, with minor problems or with
// major problems, and the counts the sheet's summary shows.
//
// A file's readiness follows the validator's own status and its lists of
// errors and warnings: a message without a description still counts, and is
// shown with a generic text. A file that cannot be read as a template (missing,
// not a file, too large, not SVG) is a major problem with the reason.
#pragma once

#include "TessaryShared/geometry/SymbolMetrics.h"
#include "VexillaLib/templates/TemplateValidationResult.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessary {

struct TemplateValidationResult {
    enum class Scale { small, medium, large };
    enum class Readiness { pass, warn, fail };

    struct FoundSymbol {
        TessaryShared::HaldenWeight weight = TessaryShared::HaldenWeight::regular;
        Scale scale = Scale::small;
        // For a master that keeps the masters from being mixed: what it has
        // where it differs from the others ("4 subpaths").
        std::optional<std::string> problem;

        // "<weight's name> weight, <Scale> scale", then ": " and the problem.
        std::string line() const;
        friend bool operator==(const FoundSymbol &, const FoundSymbol &) = default;
    };

    // "Small", "Medium", "Large".
    static std::string_view rawValue(Scale scale);
    static std::optional<Scale> scaleFromRawValue(std::string_view text);

    // The file's last path component.
    std::string filename;
    // In the validator's order; mini-scale variants are left out.
    std::vector<FoundSymbol> foundSymbols;
    std::vector<std::string> errorStrings;
    std::vector<std::string> warningStrings;
    Readiness readiness = Readiness::pass;

    // What the validator's answer says of the file.
    static TemplateValidationResult make(std::string filename, const VexillaLib::TemplateValidationResult &result);
    // Reads and validates the file.
    static TemplateValidationResult validate(const std::filesystem::path &file);
};

struct TemplateValidationSummary {
    // In the order of the files.
    std::vector<TemplateValidationResult> results;
    // The positions in results of each readiness, in the order of the files.
    std::vector<std::size_t> passes, warns, fails;

    explicit TemplateValidationSummary(std::vector<TemplateValidationResult> results = {});

    static TemplateValidationSummary validate(const std::vector<std::filesystem::path> &files);

    // "%lu problems found" with the files that have any.
    std::string topLine() const;
    // "%lu symbols ready", "%lu minor problems found", "%lu major problems found".
    std::string passLine() const;
    std::string warnLine() const;
    std::string failLine() const;
};

// "%lu variant" in its singular or plural form.
std::string variantCountText(std::size_t count);

} // namespace Tessary
