/*
 * Turns the core validator's answers into records for display and counts them.
 * TemplateValidationSummary::validate() sends each path through
 * TemplateValidationResult::validate(), which reads the file, runs the validator and lets make()
 * build the record; a standard exception on the way becomes a failed record, so one bad file does
 * not stop the others. The summary's constructor then sorts the records' positions by readiness,
 * and its line texts are the sizes of those lists.
 */
#include "Tessary/shell/templatesheets/TemplateValidation.h"

#include "Tessary/library/TemplateFiles.h"
#include "Tessary/symbols/LocalizedText.h"
#include "VexillaLib/templates/SymbolTemplate.h"

#include <array>

namespace Tessary {

namespace fs = std::filesystem;
using Status = VexillaLib::TemplateValidationResult::ReturnStatus;

namespace {

// Indexed by the numeric value of Scale, so the order must match the enum: Scale::medium is 1 and
// gives "Medium". scaleFromRawValue() casts the index back the same way.
constexpr std::array<std::string_view, 3> scaleRawValues{"Small", "Medium", "Large"};

// The form of a counting text for the count: singular for 1, else plural.
std::string counted(std::size_t count, const char *singular, const char *plural)
{
    // Zero takes the plural form, as in "0 problems found". The cast matches the %lu in the texts.
    return localizedCount(count == 1 ? singular : plural, "template validation count",
                          static_cast<unsigned long>(count));
}

template <class Messages>
std::vector<std::string> descriptions(const Messages &messages, const char *generic)
{
    // Each message gives exactly one line, in the given order; one with an empty description gets
    // the generic text instead of being dropped.
    std::vector<std::string> lines;
    for (const auto &message : messages) {
        std::string text = message.localizedDescription();
        lines.push_back(text.empty() ? localized(generic, "template validation line") : std::move(text));
    }
    return lines;
}

} // namespace

std::string_view TemplateValidationResult::rawValue(Scale scale) { return scaleRawValues[static_cast<std::size_t>(scale)]; }

std::optional<TemplateValidationResult::Scale> TemplateValidationResult::scaleFromRawValue(std::string_view text)
{
    // The comparison is exact, so "medium" in lower case finds nothing.
    for (std::size_t index = 0; index < scaleRawValues.size(); ++index)
        if (scaleRawValues[index] == text)
            return static_cast<Scale>(index);
    return std::nullopt;
}

std::string TemplateValidationResult::FoundSymbol::line() const
{
    // Only the weight's name is translated.
    std::string line = weight.displayName() + " weight, " + std::string(rawValue(scale)) + " scale";
    return problem ? line + ": " + *problem : line;
}

TemplateValidationResult TemplateValidationResult::make(std::string filename,
                                                        const VexillaLib::TemplateValidationResult &result)
{
    TemplateValidationResult record;
    record.filename = std::move(filename);
    for (const VexillaLib::Symbol::Configuration &configuration : result.foundSymbols) {
        const std::optional<TessaryShared::HaldenScale> scale = TessaryShared::tssScale(configuration.scale);
        if (!scale)
            continue; // mini has no row of its own
        // The scale's number is carried over unchanged, so the values of HaldenScale that arrive
        // here must be numbered like those of Scale.
        FoundSymbol found{TessaryShared::tssWeight(configuration.weight), static_cast<Scale>(static_cast<int>(*scale))};
        // The first error that knows a difference for this variant supplies the problem; later
        // errors are no longer asked.
        for (const VexillaLib::TemplateValidationError &error : result.errors)
            if (!found.problem)
                found.problem = error.differenceOf(configuration);
        record.foundSymbols.push_back(std::move(found));
    }
    record.errorStrings = descriptions(result.errors, "The validator reported an error without a description.");
    record.warningStrings =
        descriptions(result.warnings, "The validator reported a warning without a description.");

    // Errors outweigh warnings, and the lists count as much as the status: a passing status with
    // one error in the list is still a fail, and a passing status with one warning is a warn. With
    // neither, the record keeps its default, pass.
    if (result.returnStatus == Status::fail || !result.errors.empty())
        record.readiness = Readiness::fail;
    else if (result.returnStatus == Status::warn || !result.warnings.empty())
        record.readiness = Readiness::warn;
    // A verdict without the message behind it still shows a line.
    if (record.readiness == Readiness::fail && record.errorStrings.empty())
        record.errorStrings.push_back(
            localized("The file could not be read as a symbol template.", "template validation line"));
    if (record.readiness == Readiness::warn && record.warningStrings.empty())
        record.warningStrings.push_back(
            localized("The validator reported a warning without a description.", "template validation line"));
    return record;
}

TemplateValidationResult TemplateValidationResult::validate(const fs::path &file)
{
    std::string filename = file.filename().string();
    try {
        // The validator gets a view into these bytes, not a copy, so they must stay in place until
        // it has returned.
        const QByteArray data = readTemplateFile(file);
        // The name is passed as a copy and not moved, because the catch branch still needs it if
        // the validator or make() throws.
        return make(filename,
                    VexillaLib::SymbolTemplate::validate(std::string_view(data.constData(), std::size_t(data.size()))));
    } catch (const std::exception &error) {
        // Such a record lists no variants; its single error line is the text of the exception.
        TemplateValidationResult refused;
        refused.filename = std::move(filename);
        refused.errorStrings.push_back(error.what());
        refused.readiness = Readiness::fail;
        return refused;
    }
}

TemplateValidationSummary::TemplateValidationSummary(std::vector<TemplateValidationResult> results)
    : results(std::move(results))
{
    // The parameter has the member's name and has already been moved from, so the records must be
    // reached through this->.
    for (std::size_t index = 0; index < this->results.size(); ++index) {
        switch (this->results[index].readiness) {
        case TemplateValidationResult::Readiness::pass: passes.push_back(index); break;
        case TemplateValidationResult::Readiness::warn: warns.push_back(index); break;
        case TemplateValidationResult::Readiness::fail: fails.push_back(index); break;
        }
    }
}

TemplateValidationSummary TemplateValidationSummary::validate(const std::vector<fs::path> &files)
{
    std::vector<TemplateValidationResult> results;
    results.reserve(files.size());
    for (const fs::path &file : files)
        results.push_back(TemplateValidationResult::validate(file));
    return TemplateValidationSummary(std::move(results));
}

std::string TemplateValidationSummary::topLine() const
{
    // Counts files, not messages: two files with warnings and one with errors give "3 problems
    // found", however many messages each has.
    return counted(warns.size() + fails.size(), "%lu problem found", "%lu problems found");
}

std::string TemplateValidationSummary::passLine() const
{
    return counted(passes.size(), "%lu symbol ready", "%lu symbols ready");
}

std::string TemplateValidationSummary::warnLine() const
{
    return counted(warns.size(), "%lu minor problem found", "%lu minor problems found");
}

std::string TemplateValidationSummary::failLine() const
{
    return counted(fails.size(), "%lu major problem found", "%lu major problems found");
}

std::string variantCountText(std::size_t count) { return counted(count, "%lu variant", "%lu variants"); }

} // namespace Tessary
