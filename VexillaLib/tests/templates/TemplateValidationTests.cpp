// Checks of templates: defective documents give the expected findings, and
// nothing that could not be read passes.
#include "TemplateFixtures.h"

#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace TemplateFixtures;
using Status = TemplateValidationResult::ReturnStatus;
using E = TemplateValidationError;
using W = TemplateValidationWarning;

namespace {

// Used for the row with two empty groups, where the document writes Black-L first and the warning
// is still expected to list regularL before blackL. The reader test at the end also looks up
// regularL.
const Config regularL{Symbol::Scale::large, Symbol::Weight::regular};
const Config blackL{Symbol::Scale::large, Symbol::Weight::black};

// Regular-M with margins: a template that passes every check.
std::string goodBody() { return squareGroup("Regular-M", 1126) + marginLines("-Regular-M", 1126); }

// One row of the table below. Both lists are compared as whole vectors, so a row has to name every
// finding in the expected order, and an empty list means that none may appear.
struct Case {
    const char *name;
    std::string data;
    Status status;
    std::vector<E> errors;
    std::vector<W> warnings;
};

// The good template with guide lines replaced (each up to its newline).
std::string replacingGuides(std::initializer_list<std::pair<std::string, std::string>> replacements)
{
    // The replacements run one after another on the same text, and each search starts again at the
    // top, so a later id is looked up in text that already holds the earlier replacements.
    std::string s = handMade("Template v.7.0", goodBody());
    for (const auto &[id, by] : replacements) {
        // The id has to exist as a line element. If it does not, find gives npos and the replace
        // below throws std::out_of_range, so a misspelt id stops the test instead of testing the
        // unchanged template.
        const size_t at = s.find("<line id=\"" + id + "\"");
        // The length runs up to the newline without taking it, so the following elements stay on
        // their own lines and can still be found by a later replacement.
        s.replace(at, s.find('\n', at) - at, by);
    }
    return s;
}

// Hands extra to the Regular-M group and keeps its margins, so a finding in these rows comes from
// the added element and not from a missing margin.
std::string withRegularM(const std::string &extra)
{
    return handMade("Template v.7.0", squareGroup("Regular-M", 1126, extra) + marginLines("-Regular-M", 1126));
}

TEST(TemplateValidation, DefectiveTemplates)
{
    const std::string noCaplineL = replacingGuides({{"Capline-L", ""}});
    // A guide of the wrong kind ends the guide check: the missing Capline-L goes unlisted.
    const std::string groupedBaselineM = replacingGuides(
        {{"Baseline-M", "<g id=\"Baseline-M\"><line x1=\"0\" y1=\"1126\" x2=\"3300\" y2=\"1126\"/></g>"},
         {"Capline-L", ""}});
    // Version text fails in three ways: none at all, text that is not a number (a blank after
    // "v."), and a number that is no known version (2.5). The same old margin names give a warning
    // in 4.0 and nothing in 2.0. The missing-master rows leave out just what is named: the 3.0 row
    // has Ultralight-S and Black-S, so regularS alone is listed.
    const Case cases[] = {
        {"good", handMade("Template v.7.0", goodBody()), Status::pass, {}, {}},
        {"no svg", "not a template", Status::fail, {E::errorInvalidSVG()}, {}},
        {"no version", handMade("", goodBody()), Status::fail, {E::errorMissingTemplateVersion()}, {}},
        {"blank after point", handMade("Template v. 7.0", goodBody()), Status::fail,
         {E::errorTemplateVersionNotANumber()}, {}},
        {"unknown version", handMade("Template v.2.5", goodBody()), Status::fail, {E::errorInvalidTemplateVersion()},
         {}},
        // Findings of the node checks are listed without changing the status...
        {"missing guide", noCaplineL, Status::pass, {E::errorMissingGuideNode("Capline-L")}, {}},
        {"guide in a group", groupedBaselineM, Status::pass, {E::errorUnsupportedGuideNodeType("Baseline-M")}, {}},
        {"title in symbol", withRegularM("<title>Bolt</title>"), Status::pass,
         {E::errorUnsupportedSymbolNodeType(regularM)}, {}},
        {"symbol node is a shape",
         handMade("Template v.7.0", "<rect id=\"Regular-M\" x=\"100\" y=\"1086\" width=\"40\" height=\"40\"/>" +
                                        marginLines("-Regular-M", 1126)),
         Status::pass, {E::errorUnsupportedSymbolNodeType(regularM)}, {}},
        // ...except where drawn content is left out of the glyph: never a clean pass.
        {"text in symbol", withRegularM("<text>A</text>"), Status::warn, {E::errorUnsupportedTextNode(regularM)}, {}},
        {"nested text", withRegularM("<g><g><text>A</text></g></g>"), Status::warn,
         {E::errorUnsupportedTextNode(regularM)}, {}},
        {"picture in symbol", withRegularM("<image href=\"bolt.png\" width=\"9\" height=\"9\"/>"), Status::warn,
         {E::errorUnsupportedSymbolNodeType(regularM)}, {}},
        {"reference in symbol", withRegularM("<use href=\"#Capline-M\"/>"), Status::warn,
         {E::errorUnsupportedSymbolNodeType(regularM)}, {}},
        {"legacy margin names", handMade("Template v.4.0", squareGroup("Regular-M", 1126) + marginLines("", 1126)),
         Status::warn, {}, {W::warningLegacyMarginNamesPresent()}},
        {"legacy margin names in 2.0", handMade("Template v.2.0", squareGroup("Regular-M", 1126) + marginLines("", 1126)),
         Status::pass, {}, {}},
        {"empty groups", handMade("Template v.7.0", goodBody() + "<g id=\"Black-L\"/><g id=\"Regular-L\"/>"),
         Status::warn, {}, {W::warningEmptyConfigurations({regularL, blackL})}},
        {"2.0 without Regular-M", handMade("Template v.2.0", squareGroup("Regular-S", 696)), Status::fail,
         {E::errorMissingRegularMediumSymbol()}, {}},
        {"3.0 without Regular-S", handMade("Template v.3.0", squareGroup("Ultralight-S", 696) + squareGroup("Black-S", 696)),
         Status::fail, {E::errorMissingSmallInterpolatableSources({regularS})}, {}},
        {"3.0 without margins", handMade("Template v.3.0", squareGroup("Regular-M", 1126)), Status::fail,
         {E::errorMissingMargins()}, {}},
    };
    for (const Case &c : cases) {
        // Validation reports defects in its result and does not throw, even for text that is no
        // SVG, so all rows can share this one loop.
        const TemplateValidationResult r = SymbolTemplate::validate(c.data);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name
        // tells which row it was.
        EXPECT_EQ(r.returnStatus, c.status) << c.name;
        EXPECT_EQ(r.errors, c.errors) << c.name;
        EXPECT_EQ(r.warnings, c.warnings) << c.name;
    }
}

// Small masters that cannot be mixed: the refusal names the masters that
// differ from the two alike ones (all three when none are), what each has,
// and what the others have.
TEST(TemplateValidation, MastersThatCannotBeMixedAreNamedWithWhatDiffers)
{
    // A closed box of 40 by 40: x from 100 to 140, y from 656 to 696. H, V and H count as its
    // three segments; the expected texts below do not count the closing Z.
    const std::string square = "<path d=\"M100 656 H140 V696 H100 Z\"/>";
    // differing and theirs are parallel: theirs[i] is what the master differing[i] has. Both
    // therefore need the same length, and differing follows the order Ultralight-S, Regular-S,
    // Black-S.
    struct Case {
        const char *name;
        std::string ultralight, regular, black;
        std::vector<Config> differing;
        std::vector<std::string> theirs;
        std::string difference;
    };
    // The comparison goes from coarse to fine: number of subpaths, then segments in a subpath,
    // then the kind of each segment. The extra H120 on Black-S makes 4 segments against 3. The
    // curve row has 3 segments in each master, so just the kind of the first one differs. Subpaths
    // and segments are counted from 1 in these texts. With 1, 2 and 3 subpaths no two masters
    // agree, so all three are named.
    const Case cases[] = {
        {"a shape more on Regular-S", square, square + "<path d=\"M200 656 H240 V696 H200 Z\"/>", square,
         {regularS}, {"2 subpaths"}, "Regular-S: 2 subpaths; Ultralight-S, Black-S: 1 subpath"},
        {"a shape less on Ultralight-S", square, square + square, square + square, {ultralightS}, {"1 subpath"},
         "Ultralight-S: 1 subpath; Regular-S, Black-S: 2 subpaths"},
        {"a point more on Black-S", square, square, "<path d=\"M100 656 H120 H140 V696 H100 Z\"/>", {blackS},
         {"4 segments in subpath 1"}, "Black-S: 4 segments in subpath 1; Ultralight-S, Regular-S: 3 segments in subpath 1"},
        {"a curve for a line on Ultralight-S", "<path d=\"M100 656 C110 650 130 650 140 656 V696 H100 Z\"/>",
         square, square, {ultralightS}, {"a curve as segment 1 of subpath 1"},
         "Ultralight-S: a curve as segment 1 of subpath 1; Regular-S, Black-S: a line as segment 1 of subpath 1"},
        {"every master its own count", square, square + square, square + square + square,
         {ultralightS, regularS, blackS}, {"1 subpath", "2 subpaths", "3 subpaths"},
         "Ultralight-S: 1 subpath; Regular-S: 2 subpaths; Black-S: 3 subpaths"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        // Pointers to the row's strings avoid copying the shapes. Every master also gets margins
        // with its own suffix, so the mismatch of outlines stays the single finding that is
        // checked below.
        for (const auto &[id, shapes] : {std::pair{"Ultralight-S", &c.ultralight}, {"Regular-S", &c.regular},
                                         {"Black-S", &c.black}})
            body += "<g id=\"" + std::string(id) + "\">" + *shapes + "</g>\n" + marginLines("-" + std::string(id), 696);
        // Version 7.0 is used with all three small masters present, so the document gets past the
        // check for missing sources and reaches the comparison of outlines.
        const TemplateValidationResult r = SymbolTemplate::validate(handMade("Template v.7.0", body));
        EXPECT_EQ(r.returnStatus, Status::fail);
        // This has to be an ASSERT, because front() on an empty vector is undefined. A failure
        // here ends the whole test, not just this row.
        ASSERT_EQ(r.errors.size(), 1u);
        const E &error = r.errors.front();
        EXPECT_EQ(error.kind(), E::Case::errorSmallSourcesNotInterpolatable);
        EXPECT_EQ(error.configurations(), c.differing);
        for (std::size_t i = 0; i < c.differing.size(); ++i)
            EXPECT_EQ(error.differenceOf(c.differing[i]), c.theirs[i]) << c.differing[i].description();
        // Masters that agree with the majority must carry no difference of their own. In the last
        // row all three are listed as differing, so this loop then checks nothing.
        for (const Config &master : {ultralightS, regularS, blackS})
            if (std::find(c.differing.begin(), c.differing.end(), master) == c.differing.end())
                EXPECT_EQ(error.differenceOf(master), std::nullopt) << master.description();
        EXPECT_EQ(error.difference(), c.difference);
        // The text for the user is a fixed sentence followed by the same difference string, so the
        // two must change together.
        EXPECT_EQ(error.localizedDescription(), "The provided variants are not interpolatable. " + c.difference);
    }
}

// Coordinates no drawing has, and guides or margins without a size, would be
// read and drawn distorted: the template is refused as unreadable.
TEST(TemplateValidation, GeometryWithoutSizeOrBeyondAnyCanvasIsRefused)
{
    const std::string margins = marginLines("-Regular-M", 1126);
    // Puts the outline into Regular-M and leaves guides and margins intact, so a refusal can be
    // traced to the outline. The lambda holds margins by reference and must not outlive it.
    const auto withOutline = [&](const std::string &outline) {
        return handMade("Template v.7.0", "<g id=\"Regular-M\">" + outline + "</g>\n" + margins);
    };
    const auto withGuide = [](const std::string &baselineM) { return replacingGuides({{"Baseline-M", baselineM}}); };
    const auto withLeftMargin = [](const std::string &margin) {
        std::string s = handMade("Template v.7.0", goodBody());
        const size_t at = s.find("<line id=\"left-margin-Regular-M\"");
        // The cut ends with the element's own "/>"; the + 2 takes in these two characters.
        // Whatever follows on the same line is kept, and the right margin is untouched.
        s.replace(at, s.find("/>", at) + 2 - at, margin);
        return s;
    };
    // The document's own size.
    const auto withSize = [](const std::string &size) {
        std::string s = handMade("Template v.7.0", goodBody());
        const std::string written = "width=\"3300\" height=\"2200\"";
        // The search needs the size attributes written exactly as in the string above. If the
        // fixture wrote them otherwise, find would give npos and replace would throw. The new text
        // may also carry a viewBox, since it simply takes the place of both attributes.
        s.replace(s.find(written), written.size(), size);
        return s;
    };
    // In the second outline both ends are finite, but the width would be 2e308, above the largest
    // double of about 1.8e308, so a check of single coordinates would not be enough for such a
    // box. The scaled row has harmless numbers that become 1e302 through the transform. NaN
    // compares false with everything, so a plain test for "not above zero" does not catch it.
    // Infinity is refused in several spellings: other letter case, blanks around it, or a unit
    // behind it.
    const struct {
        const char *name;
        std::string data;
    } refused[] = {
        {"outline to +1e308", withOutline("<path d=\"M100 1086 L1e308 1086 L1e308 1126 Z\"/>")},
        {"outline from -1e308 to +1e308", withOutline("<path d=\"M-1e308 1086 L1e308 1086 L1e308 1126 Z\"/>")},
        {"outline scaled beyond any canvas",
         withOutline("<g transform=\"scale(1e300)\"><rect x=\"100\" y=\"1086\" width=\"40\" height=\"40\"/></g>")},
        {"guide of zero height", withGuide("<rect id=\"Baseline-M\" x=\"0\" y=\"1126\" width=\"3300\" height=\"0\"/>")},
        {"guide of negative width",
         withGuide("<rect id=\"Baseline-M\" x=\"0\" y=\"1126\" width=\"-3300\" height=\"1\"/>")},
        {"guide whose width is no number",
         withGuide("<rect id=\"Baseline-M\" x=\"0\" y=\"1126\" width=\"NaN\" height=\"1\"/>")},
        {"guide of infinite width",
         withGuide("<rect id=\"Baseline-M\" x=\"0\" y=\"1126\" width=\"inf\" height=\"1\"/>")},
        {"guide at 1e308", withGuide("<line id=\"Baseline-M\" x1=\"0\" y1=\"1e308\" x2=\"3300\" y2=\"1e308\"/>")},
        {"margin of zero width",
         withLeftMargin("<rect id=\"left-margin-Regular-M\" x=\"90\" y=\"1046\" width=\"0\" height=\"80\"/>")},
        {"margin at -1e308",
         withLeftMargin("<line id=\"left-margin-Regular-M\" x1=\"-1e308\" y1=\"1046\" x2=\"-1e308\" y2=\"1126\"/>")},
        {"document whose width is no number", withSize("width=\"NaN\" height=\"2200\"")},
        {"document of infinite height", withSize("width=\"3300\" height=\"inf\"")},
        {"document of infinite width in points", withSize("width=\"Infinitypt\" height=\"2200\"")},
        {"document of negative infinite height", withSize("width=\"3300\" height=\" -INF \"")},
        {"document higher than a double holds", withSize("width=\"3300\" height=\"1e999px\"")},
        {"view box whose width is no number", withSize("width=\"3300\" height=\"2200\" viewBox=\"0 0 nan 2200\"")},
        {"view box of infinite height", withSize("viewBox=\"0,0,3300,inf\"")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        // Each document goes through both entry points: validate has to report the refusal, and
        // fromData has to throw for the same text.
        const TemplateValidationResult r = SymbolTemplate::validate(c.data);
        EXPECT_EQ(r.returnStatus, Status::fail);
        // Searches for the finding instead of comparing the list, so further findings beside it do
        // not fail the row.
        EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), E::errorInvalidSVG()), r.errors.end());
        try {
            SymbolTemplate::fromData(c.data);
            // Reached when fromData did not throw. ADD_FAILURE records this and lets the loop go
            // on with the next document, where FAIL would leave the test.
            ADD_FAILURE() << "read";
        } catch (const Template::Error &e) {
            EXPECT_EQ(e.kind(), Template::Error::Case::couldNotDecode);
        }
    }
    // Large but drawable stays readable, and so do the sizes a drawing
    // program writes, which the reader does not use.
    EXPECT_NO_THROW(SymbolTemplate::fromData(withOutline("<rect x=\"-3000\" y=\"-2000\" width=\"9000\" height=\"6000\"/>")));
    // Units, percentages and an ordinary view box pass. 1e-999 is too small for a double, yet it
    // is accepted, while 1e999 in the table above is refused: the limit concerns sizes that are
    // not finite.
    for (const char *size : {"width=\"297mm\" height=\"210mm\"", "width=\"100%\" height=\"100%\"",
                             "width=\"3300\" height=\"2200\" viewBox=\"0 0 3300 2200\"", "width=\"1e-999\" height=\"2200\"", ""}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(SymbolTemplate::validate(withSize(size)).returnStatus, Status::pass);
    }
}

TEST(TemplateValidation, FilesThatCannotBeReadFail)
{
    const TemplateValidationResult missing = SymbolTemplate::validateFile("/nonexistent/bolt.svg");
    // An unreadable file gives a bare fail with no findings at all, unlike readable text that is
    // no SVG, which lists errorInvalidSVG.
    EXPECT_EQ(missing, (TemplateValidationResult{Status::fail, {}, {}, {}}));
    try {
        // The same path that gives a plain result above throws here, and the exception carries a
        // failing result, so a caller can treat both ways alike.
        SymbolTemplate::fromFile("/nonexistent/bolt.svg");
        FAIL();
    } catch (const Template::Error &e) {
        EXPECT_EQ(e.kind(), Template::Error::Case::couldNotDecode);
        // The result is optional and is read on the next line, so it is asserted first.
        ASSERT_TRUE(e.result());
        EXPECT_EQ(e.result()->returnStatus, Status::fail);
    }
}

TEST(TemplateValidation, SymbolChecksOnMadeTemplates)
{
    // Made from a symbol: no reader, so only margins of interpolating symbols count.
    EXPECT_EQ(SymbolTemplate::fromSymbol(Symbol(barsSymbol())).validationResults()->returnStatus, Status::pass);

    SimpleSymbol noMargins("plain");
    // Gives every master configuration an outline but neither margin, so the sources are complete
    // and the margins are the sole thing to complain about.
    for (const Config &c : SimpleSymbol::masterConfigurations) {
        // Glyph::make takes a span, which does not own its paths, so the vector needs a name and
        // must live until the call returns.
        std::vector<Path> contours{rect(0, 0, 10, 10)};
        noMargins.setRepresentation(
            *Glyph::make(std::span<const Path>(contours), std::nullopt, std::nullopt, CompositionAnchorStore::empty, 100),
            c);
    }
    try {
        SymbolTemplate::fromSymbol(Symbol(noMargins));
        FAIL();
    } catch (const Template::Error &e) {
        // A symbol refused on the way in has its own kind, invalidSymbol; couldNotDecode is for
        // data that was read from text or a file.
        EXPECT_EQ(e.kind(), Template::Error::Case::invalidSymbol);
        ASSERT_TRUE(e.result());
        EXPECT_EQ(e.result()->errors, std::vector<E>{E::errorMissingMargins()});
    }
}

TEST(TemplateReader, VersionsPointSizeAndNames)
{
    // A bare "7" counts as 7.0, so neither the "Template v." prefix nor the decimal part is
    // required.
    const std::pair<const char *, Template::Version> versions[] = {
        {"Template v.7.0", Template::Version::version_7_0},
        {"7", Template::Version::version_7_0},
        {"Template v.2.1", Template::Version::version_2_1},
    };
    for (auto [text, version] : versions)
        EXPECT_EQ(SVGTemplateReader::fromData(handMade(text, goodBody())).version(), version) << text;

    const SVGTemplateReader reader = SVGTemplateReader::fromData(handMade("Template v.7.0", goodBody()));
    EXPECT_EQ(reader.pointSize(), 100); // 70.5 apart lies within the snap
    EXPECT_EQ(reader.descriptiveName(), "untitled");
    const std::optional<Glyph> g = reader.glyph(regularM);
    ASSERT_TRUE(g);
    // Both margins are optional and are dereferenced next, so the test stops here if either is
    // absent.
    ASSERT_TRUE(g->leftMargin() && g->rightMargin());
    EXPECT_NEAR(*g->leftMargin(), 10, 1e-9);
    EXPECT_NEAR(*g->rightMargin(), 10, 1e-9);

    // A flat line gives no glyph.
    const std::string line = "<g id=\"Regular-L\"><line x1=\"0\" y1=\"1500\" x2=\"50\" y2=\"1500\"/></g>";
    // The group exists, but its line keeps to y 1500 from x 0 to 50 and so has no height. Reading
    // still succeeds and the lookup alone comes back empty, whereas a guide of zero height makes
    // the whole document unreadable.
    EXPECT_FALSE(SVGTemplateReader::fromData(handMade("Template v.7.0", goodBody() + line)).glyph(regularL));
}

TEST(TemplateReader, LegacyClassesPerShape)
{
    // Two shapes of 2 and 3 subpaths; template-N is the older monochrome form;
    // the marker sets clear-behind on that shape's multicolour layer only.
    const std::string style = "<style>.template-1 {-tessary-clipstroke-indices:4 5 6;}\n"
                              ".multicolor-0:systemRedColor {opacity:0.5;}</style>";
    // Each path is a row of closed boxes of 10 by 10. Subpaths are numbered through the whole
    // group, so this path holds 0 and 1 and the next one 2, 3 and 4.
    const std::string twoSubpaths = "M100 1100h10v10h-10zM120 1100h10v10h-10z";
    const std::string threeSubpaths = "M140 1100h10v10h-10zM160 1100h10v10h-10zM180 1100h10v10h-10z";
    const std::string group = "<g id=\"Regular-M\"><path class=\"monochrome-0 multicolor-0:systemRedColor clearBehindLayer\" d=\"" +
                              twoSubpaths + "\"/><path class=\"template-1\" d=\"" + threeSubpaths + "\"/></g>";
    // The document has no margins. The reader takes it all the same, since it decodes and leaves
    // that check to validation.
    const SVGTemplateReader reader = SVGTemplateReader::fromData(handMade("Template v.4.0", style + group));
    const std::optional<LayerSetsContainer> sets = reader.legacyAnnotation();
    ASSERT_TRUE(sets && sets->monochrome && sets->multicolor);
    // No shape carries a hierarchical class, so that set stays absent rather than being present
    // and empty.
    EXPECT_FALSE(sets->hierarchical);
    ASSERT_EQ(sets->monochrome->layers.size(), 2u);
    EXPECT_EQ(sets->monochrome->layers[0].subpaths, (std::set<SubpathInfo>{SubpathInfo(0, 0), SubpathInfo(1, 0)}));
    // The style's indices 4 5 6 are dealt out in order to the subpaths of the shape with that
    // class: 2 gets 4, 3 gets 5 and 4 gets 6. The first shape has no such style, and its subpaths
    // carry 0.
    EXPECT_EQ(sets->monochrome->layers[1].subpaths,
              (std::set<SubpathInfo>{SubpathInfo(2, 4), SubpathInfo(3, 5), SubpathInfo(4, 6)}));
    EXPECT_FALSE(sets->monochrome->layers[0].info.clearBehind());
    ASSERT_EQ(sets->multicolor->layers.size(), 1u);
    EXPECT_TRUE(sets->multicolor->layers[0].info.clearBehind);
    // The style gives opacity as a fraction and the layer holds whole percent: 0.5 becomes 50.
    EXPECT_EQ(sets->multicolor->layers[0].info.opacity, 50);

    // The old classes must also come out through the general annotation call, in its unified form,
    // so callers need not ask for the legacy sets themselves.
    std::optional<Template::Annotation> annotation = reader.annotation();
    ASSERT_TRUE(annotation && annotation->unifiedValue());
}

} // namespace
