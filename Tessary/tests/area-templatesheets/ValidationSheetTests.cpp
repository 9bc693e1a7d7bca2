// Validating template files: the verdict of each file, the counts of the
// summary, the rows of the sheet, and files that are no templates at all.
#include "SheetFixtures.h"

#include "Tessary/shell/templatesheets/TemplateValidationSheet.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Tessary;
using namespace SheetFixtures;
using Readiness = TemplateValidationResult::Readiness;
using Status = VexillaLib::TemplateValidationResult::ReturnStatus;
using VexillaLib::Symbol;

namespace {

using Validation = SheetTest;

// The path comes from the TESSARY_SOURCE_DIR macro, so the source tree must be present when the
// tests run, not only when they are built.
fs::path fixture(const std::string &name)
{
    return fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-templatesheets/validation" / name;
}

// Reads column 0 of the direct children in display order. Deeper rows and column 1, where a file's
// own row keeps its variant count, are left out. A file without child rows gives an empty vector.
std::vector<std::string> lines(const QTreeWidgetItem &file)
{
    std::vector<std::string> texts;
    for (int index = 0; index < file.childCount(); ++index)
        texts.push_back(file.child(index)->text(0).toStdString());
    return texts;
}

TEST_F(Validation, ReadyMinorAndMajor)
{
    TemplateValidationSheet sheet;
    sheet.validateTemplates({fixture("major.svg"), fixture("minor.svg"), fixture("ready.svg")});
    sheet.show();
    const TemplateValidationSummary &summary = sheet.summary();
    ASSERT_EQ(summary.results.size(), 3u);
    EXPECT_EQ(summary.results[0].readiness, Readiness::fail);
    EXPECT_EQ(summary.results[1].readiness, Readiness::warn);
    EXPECT_EQ(summary.results[2].readiness, Readiness::pass);
    // These lists hold positions in results, not the results themselves. Because the files were
    // passed as major, minor, ready, each list ends up with a different single index: 0, 1 and 2.
    EXPECT_EQ(summary.fails, std::vector<std::size_t>{0});
    EXPECT_EQ(summary.warns, std::vector<std::size_t>{1});
    EXPECT_EQ(summary.passes, std::vector<std::size_t>{2});

    // The top line adds minor and major problems, here 1 + 1 = 2, and leaves the ready file out.
    // The noun follows the count: "1 symbol ready" here, "2 symbols ready" in the next test.
    EXPECT_EQ(sheet.topLineLabel()->text(), "2 problems found");
    EXPECT_EQ(sheet.countLabel(Readiness::pass)->text(), "1 symbol ready");
    EXPECT_EQ(sheet.countLabel(Readiness::warn)->text(), "1 minor problem found");
    EXPECT_EQ(sheet.countLabel(Readiness::fail)->text(), "1 major problem found");
    for (Readiness readiness : {Readiness::pass, Readiness::warn, Readiness::fail})
        EXPECT_TRUE(sheet.countView(readiness)->isVisible());

    // One row per file, in the order chosen; errors, then warnings, then variants.
    QTreeWidget &outline = *sheet.outlineView();
    ASSERT_EQ(outline.topLevelItemCount(), 3);
    const QTreeWidgetItem &major = *outline.topLevelItem(0);
    EXPECT_EQ(major.text(0), "major.svg");
    EXPECT_EQ(major.text(1), "1 variant");
    const TemplateValidationResult &result = summary.results[0];
    // Both lists must have entries, or the comparison below would still match while proving
    // nothing about errors coming before warnings.
    ASSERT_FALSE(result.errorStrings.empty());
    ASSERT_FALSE(result.warningStrings.empty());
    // The expected rows are built from the result's own messages, so their wording can change
    // without touching this test. Only the order and the closing variant line are fixed here.
    std::vector<std::string> expected = result.errorStrings;
    expected.insert(expected.end(), result.warningStrings.begin(), result.warningStrings.end());
    expected.push_back("Regular weight, Medium scale");
    EXPECT_EQ(lines(major), expected);
    EXPECT_EQ(lines(*outline.topLevelItem(2)), std::vector<std::string>{"Regular weight, Medium scale"});
    outline.expandItem(outline.topLevelItem(0));
    AppTestSupport::saveScreenshot(sheet, "template-validation-sheet");
}

TEST_F(Validation, AllReadyHidesTheProblemCounters)
{
    TemplateValidationSheet sheet;
    // The same path twice gives two results: files are counted as passed in, not merged, hence "2
    // symbols ready" below.
    sheet.validateTemplates({fixture("ready.svg"), fixture("ready.svg")});
    // The sheet has to be shown before the visibility checks. In Qt a child of a hidden window
    // reports isVisible() as false, so the two EXPECT_FALSE lines would otherwise pass for any
    // sheet.
    sheet.show();
    EXPECT_EQ(sheet.topLineLabel()->text(), "0 problems found");
    EXPECT_EQ(sheet.countLabel(Readiness::pass)->text(), "2 symbols ready");
    EXPECT_TRUE(sheet.countView(Readiness::pass)->isVisible());
    EXPECT_FALSE(sheet.countView(Readiness::warn)->isVisible());
    EXPECT_FALSE(sheet.countView(Readiness::fail)->isVisible());
    QTest::mouseClick(sheet.doneButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(Validation, TheValidatorsStatusCountsEvenWithoutMessages)
{
    // A verdict of failure or warning that lists nothing is no pass.
    const TemplateValidationResult failed =
        TemplateValidationResult::make("a.svg", VexillaLib::TemplateValidationResult{Status::fail, {}, {}, {}});
    EXPECT_EQ(failed.readiness, Readiness::fail);
    // With no errors supplied, make() adds a general message of its own, so a failed file still
    // has a line that explains it.
    EXPECT_EQ(failed.errorStrings, std::vector<std::string>{"The file could not be read as a symbol template."});
    const TemplateValidationResult warned =
        TemplateValidationResult::make("b.svg", VexillaLib::TemplateValidationResult{Status::warn, {}, {}, {}});
    EXPECT_EQ(warned.readiness, Readiness::warn);
    // Only the number of lines is fixed for the warning case: an empty list must come back with
    // one entry.
    EXPECT_EQ(warned.warningStrings.size(), 1u);
    // Errors listed under a passing status still make it a major problem.
    const TemplateValidationResult listed = TemplateValidationResult::make(
        "c.svg", VexillaLib::TemplateValidationResult{
                     Status::pass, {}, {VexillaLib::TemplateValidationError::errorMissingGuideNode("Capline-L")}, {}});
    EXPECT_EQ(listed.readiness, Readiness::fail);
}

TEST_F(Validation, VariantsOfTheThreeScalesButNeverMini)
{
    // The status is left at its default, and the pass expected below relies on that. Four scales
    // times three weights add 12 symbols; the three mini ones are dropped, which leaves 9.
    VexillaLib::TemplateValidationResult verdict;
    for (Symbol::Scale scale : {Symbol::Scale::mini, Symbol::Scale::small, Symbol::Scale::medium, Symbol::Scale::large})
        for (Symbol::Weight weight : {Symbol::Weight::ultralight, Symbol::Weight::regular, Symbol::Weight::black})
            verdict.foundSymbols.emplace_back(scale, weight);
    const TemplateValidationResult result = TemplateValidationResult::make("nine.svg", verdict);
    EXPECT_EQ(result.readiness, Readiness::pass);
    ASSERT_EQ(result.foundSymbols.size(), 9u);
    // The symbols keep the order in which they were added, scale by scale: 0 to 2 are small, 3 to
    // 5 medium, 6 to 8 large. Index 4 is therefore the second medium one, the regular weight.
    EXPECT_EQ(result.foundSymbols[4].line(), "Regular weight, Medium scale");
    EXPECT_EQ(result.foundSymbols.front().line(), "Ultralight weight, Small scale");
    EXPECT_EQ(result.foundSymbols.back().line(), "Black weight, Large scale");
    EXPECT_EQ(TemplateValidationResult::scaleFromRawValue("Large"), TemplateValidationResult::Scale::large);
    // "Mini" has no counterpart among the scales here, and the match is case-sensitive, so "large"
    // finds nothing although "Large" does.
    EXPECT_FALSE(TemplateValidationResult::scaleFromRawValue("Mini"));
    EXPECT_FALSE(TemplateValidationResult::scaleFromRawValue("large"));
}

TEST_F(Validation, FilesThatAreNoTemplatesAreMajorProblems)
{
    const fs::path files = folder("files");
    writeFile(files / "empty.svg", "");
    const std::string ready = readFile(fixture("ready.svg"));
    // Keeping the first half of the bytes cuts the document off before its end, so it starts like
    // the ready file but is never completed.
    writeFile(files / "truncated.svg", ready.substr(0, ready.size() / 2));
    // The length of 11 is passed explicitly because the literal contains zero bytes. Without it
    // the string would end at the first of them and lose the last three bytes.
    writeFile(files / "binary.svg", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
    writeFile(files / "text.svg", "just some words");
    {
        // 50 MB that begin like a template.
        std::ofstream big(files / "huge.svg", std::ios::binary);
        big << "<svg xmlns=\"http://www.w3.org/2000/svg\">";
        // One block is 1 << 20 = 1,048,576 spaces, written 50 times after the opening tag. The
        // enclosing scope closes the stream, so everything is on disk before validate() reads the
        // file.
        const std::string block(1 << 20, ' ');
        for (int megabyte = 0; megabyte < 50; ++megabyte)
            big << block;
    }
    // The checks at the end address results by position, 2 for binary.svg and 4 for huge.svg, so
    // new names belong at the end. Nothing writes missing.svg, which covers a path that does not
    // exist.
    const std::vector<std::string> names{"empty.svg", "truncated.svg", "binary.svg", "text.svg", "huge.svg",
                                         "missing.svg"};
    std::vector<fs::path> paths;
    for (const std::string &name : names)
        paths.push_back(files / name);
    paths.push_back(files); // a folder

    const TemplateValidationSummary summary = TemplateValidationSummary::validate(paths);
    // Seven paths must give seven results. This is an ASSERT because the fixed indexes below would
    // reach past the end of a shorter vector.
    ASSERT_EQ(summary.results.size(), paths.size());
    EXPECT_EQ(summary.fails.size(), paths.size());
    for (const TemplateValidationResult &result : summary.results) {
        SCOPED_TRACE(result.filename);
        EXPECT_EQ(result.readiness, Readiness::fail);
        EXPECT_FALSE(result.errorStrings.empty());
        EXPECT_TRUE(result.foundSymbols.empty());
    }
    EXPECT_EQ(summary.results[4].errorStrings.front(), "The file “huge.svg” is too large to be a symbol template.");
    EXPECT_EQ(summary.results[2].errorStrings.front(), "The file “binary.svg” is not an SVG document.");
}

} // namespace
