/*
 * Checks the wording of validation warnings and errors, and the way two validation results
 * combine. The message test pins the default locale through its fixture, builds each message from
 * a factory and compares its text with a literal; the merge test needs no locale, since it
 * compares values only. The merge steps share one accumulating result, so their order matters:
 * each expectation relies on the merges before it.
 */
#include "VexillaLib/templates/TemplateValidationResult.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace VexillaLib;
using Config = Symbol::Configuration;
using W = Symbol::Weight;
using S = Symbol::Scale;
using Status = TemplateValidationResult::ReturnStatus;

namespace {
// TEST_F takes its suite name from the fixture type, so the alias below makes these tests report
// as ValidationMessages while the fixture keeps a name that tells what it sets up.
struct EnglishLocale : ::testing::Test {
    // The default locale is process-wide and there is no TearDown, so it stays in force for tests
    // that run later in the same process. The expected texts use US English forms: curly quotes
    // and a comma before the final "and".
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};
} // namespace

using ValidationMessages = EnglishLocale;

TEST_F(ValidationMessages, EveryCaseHasItsEnglishText)
{
    // The constructor takes scale first, then weight, while the text shows weight first: medium
    // and regular read as "Regular-M".
    const Config regularM(S::medium, W::regular);
    const std::vector<Config> large = {Config(S::large, W::regular), Config(S::large, W::black)};
    // Lists of two and of three are both covered because they join differently: "Regular-L and
    // Black-L", but "Black-S, Black-M, and Black-L". The small-sources error is given Regular-S
    // alone, yet its text names all three sources.
    const std::pair<std::string, std::string> cases[] = {
        {TemplateValidationWarning::warningZeroSizeConfigurations(large).localizedDescription(),
         "Symbol has a width or height of zero for the following configurations: Regular-L and Black-L"},
        {TemplateValidationWarning::warningEmptyConfigurations({Config(S::small, W::black), Config(S::medium, W::black), Config(S::large, W::black)}).localizedDescription(),
         "Symbol does not contain any elements for the following configurations: Black-S, Black-M, and Black-L"},
        {TemplateValidationWarning::warningLegacyMarginNamesPresent().localizedDescription(),
         "Symbol has margins using legacy identifiers."},
        {TemplateValidationWarning::warningMissingMargins().localizedDescription(),
         "Margin guides could not be found. Default values will be applied."},
        {TemplateValidationError::errorUnsupportedSymbolNodeType(regularM).localizedDescription(),
         "Symbol is not an SVG group element or contains an unsupported element: \u201CRegular-M\u201D"},
        {TemplateValidationError::errorUnsupportedGuideNodeType("Baseline-M").localizedDescription(),
         "Unsupported node type for alignment guide \u201C" "Baseline-M\u201D. Expected a line element."},
        {TemplateValidationError::errorUnsupportedTextNode(regularM).localizedDescription(),
         "Symbol \u201CRegular-M\u201D contains an SVG text element, which is not supported."},
        {TemplateValidationError::errorMissingGuideNode("Capline-L").localizedDescription(),
         "Missing alignment guide \u201C" "Capline-L\u201D"},
        {TemplateValidationError::errorMissingSmallInterpolatableSources({Config(S::small, W::regular)}).localizedDescription(),
         "Symbol variants for Ultralight-S, Regular-S, and Black-S could not be found."},
        {TemplateValidationError::errorInvalidSVG().localizedDescription(), "SVG file could not be read."},
        {TemplateValidationError::errorMissingMargins().localizedDescription(), "Margin guides could not be found."},
        {TemplateValidationError::errorMissingRegularMediumSymbol().localizedDescription(),
         "Required symbol variant (Regular weight, Medium scale) could not be found."},
        {TemplateValidationError::errorSmallSourcesNotInterpolatable().localizedDescription(),
         "The provided variants are not interpolatable."},
        {TemplateValidationError::errorMissingTemplateVersion().localizedDescription(),
         "The template version number must be present in the SVG file."},
        {TemplateValidationError::errorTemplateVersionNotANumber().localizedDescription(),
         "The template version is not a number. Make sure that the version number text has not been converted to outlines."},
        {TemplateValidationError::errorInvalidTemplateVersion().localizedDescription(),
         "This template version is not supported."},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong text.
    for (const auto &[got, expected] : cases)
        EXPECT_EQ(got, expected);

    // Thrown as errors, they say the same.
    try {
        throw TemplateValidationError::errorInvalidSVG();
    } catch (const std::exception &e) {
        // what() returns a C string, so STREQ is needed to compare characters rather than
        // pointers.
        EXPECT_STREQ(e.what(), "SVG file could not be read.");
    }
}

TEST(ValidationResults, MergeKeepsOrderAndWorstStatus)
{
    const Config regularM(S::medium, W::regular), blackS(S::small, W::black);
    const auto a = TemplateValidationWarning::warningLegacyMarginNamesPresent();
    const auto e = TemplateValidationError::errorMissingMargins();
    TemplateValidationResult left{Status::warn, {a}, {}, {regularM}};
    TemplateValidationResult right{Status::pass, {}, {e}, {regularM, blackS}};
    // The worse status wins even when it is on the left, and regularM, found on both sides, is
    // kept once at its first position.
    EXPECT_EQ(left + right, (TemplateValidationResult{Status::warn, {a}, {e}, {regularM, blackS}}));

    // blackS is repeated within this operand and already missing from left, since operator+ left
    // that unchanged; it must still be added just once.
    TemplateValidationResult failing{Status::fail, {}, {e}, {blackS, blackS}};
    left += failing;
    EXPECT_EQ(left.returnStatus, Status::fail);
    EXPECT_EQ(left.foundSymbols, (std::vector<Config>{regularM, blackS}));
    // Merging a result into itself must read its lists correctly while they grow. Messages are not
    // deduplicated as symbols are: one error and one warning become two of each.
    left += left;
    EXPECT_EQ(left.errors.size(), 2u);
    EXPECT_EQ(left.warnings.size(), 2u);

    EXPECT_EQ(TemplateValidationResult{} + TemplateValidationResult{}, TemplateValidationResult{});
    // Equality covers both the payload and the kind: first the same kind with different guide
    // names, then the same configuration under different kinds.
    EXPECT_NE(TemplateValidationError::errorMissingGuideNode("Capline-L"), TemplateValidationError::errorMissingGuideNode("Capline-M"));
    EXPECT_NE(TemplateValidationError::errorUnsupportedTextNode(regularM), TemplateValidationError::errorUnsupportedSymbolNodeType(regularM));

    EXPECT_EQ(TemplateValidationResult::returnStatusFromRawValue(1), Status::warn);
    // Raw values just outside the range, above and below, must yield no status.
    EXPECT_FALSE(TemplateValidationResult::returnStatusFromRawValue(3));
    EXPECT_FALSE(TemplateValidationResult::returnStatusFromRawValue(-1));
}
