/*
 * Turns a symbol and its layer annotation into the text of an SVG template. Writer::assemble()
 * checks the version and fonts, lets prepare() reduce the symbol and annotation to what the target
 * version can hold, then writes the notes, the XML comment and either the glyph grid or the
 * compound description into one SvgDocument. While the groups are written, the style classes they
 * need pile up in classes_, and the style sheet is filled in last from that list.
 * SVGTemplateWriter's functions are thin entries to this one-shot Writer, and the grid functions
 * give the column and row positions that the glyphs use. Failures before or during writing surface
 * as exceptions.
 */
#include "VexillaLib/templates/TemplateWriter.h"

#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/symbols/FontGroup.h"
#include "VexillaLib/templates/CSSClasses.h"
#include "VexillaLib/templates/LayerTreeTemplateGroup.h"
#include "VexillaLib/templates/SVGNode.h"
#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateAnnotation.h"
#include "VexillaLib/templates/WindingCorrection.h"
#include "platform/support/Numbers.h"
#include "platform/svg/SvgDocument.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace VexillaLib {

namespace {

using Platform::SvgDocument;
using Platform::SvgNode;

// Layout is in SVG user units with y growing downwards. Many positions below are literal numbers
// chosen to fit this canvas and grid, so changing one of these constants alone moves the rules and
// columns away from the texts and rows.
constexpr double canvasWidth = 3300;
constexpr double canvasHeight = 2200;
constexpr double gridLeft = 263;
constexpr double gridWidth = 2773;
constexpr double lineStep = 18;
constexpr const char *writerVersion = "138.0.0";

namespace Style {
// These are set as inline style attributes rather than through classes_, so notes and guides keep
// their look in versions that get no style sheet.
constexpr const char *artboard = "fill:white;opacity:1";
constexpr const char *rule = "fill:none;stroke:black;opacity:1;stroke-width:0.5;";
constexpr const char *title = "stroke:none;fill:black;font-family:sans-serif;font-size:13;font-weight:bold;";
constexpr const char *body = "stroke:none;fill:black;font-family:sans-serif;font-size:13;";
constexpr const char *centred = "stroke:none;fill:black;font-family:sans-serif;font-size:13;text-anchor:middle;";
constexpr const char *rightAligned = "stroke:none;fill:black;font-family:sans-serif;font-size:13;text-anchor:end;";
constexpr const char *marginBlue = "fill:none;stroke:#00AEEF;stroke-width:0.5;opacity:1.0;";
constexpr const char *marginRed = "fill:none;stroke:#FF3B30;stroke-width:0.5;opacity:1.0;";
constexpr const char *guideGlyph = "fill:#27AAE1;stroke:none;";
constexpr const char *guideLine = "fill:none;stroke:#27AAE1;opacity:1;stroke-width:0.5;";
constexpr const char *slash = "fill:none;stroke:#FFCC00;stroke-width:0.5; opacity:1.0;";
constexpr const char *anchor = "fill:#FFCC00; opacity:1.0;";
} // namespace Style

// One line of a notes block; the identifier, when set, becomes the id of its text element.
struct TextLine {
    std::string text;
    std::optional<std::string> identifier;
};

// The order matters: writeGuides() steps down one row per entry and writeNotes() sets its sample
// glyphs left to right in this order.
const std::vector<Symbol::Scale> &publicScales()
{
    static const std::vector<Symbol::Scale> scales{Symbol::Scale::small, Symbol::Scale::medium, Symbol::Scale::large};
    return scales;
}

// Measures the outline's bounding box, not its advance; a path without bounds counts as 0 wide.
double widthOf(const Path &path)
{
    auto b = Glyph::boundsOf(path.path());
    return b ? b->width() : 0;
}

// A missing margin counts as 0. Margins of 10 and 12 around an outline 80 wide give 102; with no
// margins set the result is 80.
double advanceOf(const Glyph &glyph)
{
    return glyph.leftMargin().value_or(0) + widthOf(glyph.path()) + glyph.rightMargin().value_or(0);
}

// The glyph of a font's glyph number: its outline and advance.
std::optional<Glyph> fontGlyph(const Font &font, Font::GlyphID gid)
{
    // Glyph number 0 is the font's "not defined" glyph, so it is treated as a missing glyph
    // instead of drawing its box.
    if (gid == 0)
        return std::nullopt;
    // Glyphs that exist but have nothing to draw, as a space does, also give no result, so callers
    // need just one test.
    auto outline = font.outline(gid);
    if (!outline || GkPathIsEmpty(outline->get()))
        return std::nullopt;
    return Glyph::make(outline->get(), font.advances(gid).width, std::nullopt, font.pointSize());
}

// Holds the state of a single run. The steps overwrite the symbol, annotation and setup in place,
// so an instance is meant for one assemble() call.
class Writer {
public:
    // Members are initialised in the order of their declaration, not of this list. annotation_
    // therefore reads the parameter before options_ moves from it, and pointSize_ can read
    // options_ because it is declared later. Keep that order when adding fields. The provider is
    // held by reference and must outlive the writer.
    Writer(Symbol symbol, Template::WritingOptions options, const SymbolProvider &provider)
        : symbol_(std::move(symbol)), annotation_(Template::Annotation::tree(options.annotation)), provider_(provider),
          options_(std::move(options)), doc_(SvgDocument::create(GkSize{canvasWidth, canvasHeight})),
          pointSize_(options_.pointSize.value_or(Template::pointSize))
    {
    }

    std::string assemble()
    {
        // Version and fonts are checked before anything is built, so an unsupported request throws
        // without doing any work.
        const Template::Version v = options_.version;
        if (!v.canBeWritten())
            throw std::invalid_argument("Writing version " + v.description() + " not supported anymore");
        if (!options_.fontGroup || options_.fontGroup->fonts.empty())
            throw Template::Error::fontNotFound();
        // writeNotes() and writeComment() use this pointer without testing it, so the run must
        // stop here when the regular medium font is missing.
        regularM_ = options_.fontGroup->font({Symbol::Scale::medium, Symbol::Weight::regular});
        if (!regularM_)
            throw Template::Error::fontNotFound();

        // Must come before any output: it decides whether simple_ or compound_ is filled, and the
        // rest of this method branches on that.
        prepare();

        SvgNode *root = doc_->root();
        // The style element is added first so that it stands ahead of the groups, but stays empty
        // for now, because its classes are known only once the groups are written.
        SvgNode *style = root->appendChild(SvgNode::makeElement("style"));

        SvgNode &notes = doc_->pushGroup();
        notes.setIdentifier("Notes");
        writeNotes();
        doc_->popGroup();

        writeComment();

        // Defaults are taken from whichever form prepare() chose. Their class is added before the
        // others, so it leads the list given to the style sheet.
        const SymbolDefaults &defaults = simple_ ? simple_->defaults : compound_->defaults;
        if (!defaults.isEmpty())
            classes_.push_back(DefaultsClass{CSSClassType::defaults, defaults.defaultsClassEntries()});

        if (compound_)
            writeCompound();
        else
            writeSimple();

        // An annotation that prepare() turned into the unified form has no tree and gets no such
        // group. Neither does a tree that is flat and without shapes. A compound symbol keeps its
        // original tree and can still get one.
        if (const LayerTree *tree = annotation_.treeValue(); tree && !LayerTree::isFlatAndShapeless(tree->layers)) {
            SvgNode &group = doc_->pushGroup();
            group.setIdentifier("LayerTree");
            for (LayerClass &c : templateGroupNodes(*tree, group))
                classes_.push_back(std::move(c));
            doc_->popGroup();
        }

        // Templates before 3.0 carry no style sheet: for 2.1 the collected classes are dropped
        // here and the empty element is removed below.
        if (v >= Template::Version::version_3_0) {
            std::string text = styleSheetText(classes_);
            if (!text.empty())
                style->setText(std::move(text));
        }
        if (style->text().empty())
            root->removeChild(*style);
        return doc_->write();
    }

private:
    // The lower of the written and the compatibility version. Writing 6.0 with compatibility 4.0
    // gives 4.0, so the content is limited to what 4.0 can show while the file still says 6.0.
    Template::Version effectiveVersion() const
    {
        return std::min<Template::Version::Case>(options_.version, options_.compatibilityVersion);
    }

    // Settles what is drawn. Two versions are at work: v, the written one, decides which layer
    // information may stay, while e, the effective one, decides how far the outlines and the
    // annotation are simplified.
    void prepare()
    {
        const Template::Version v = options_.version;
        const Template::Version e = effectiveVersion();
        // The constructor always stores a tree, so this is valid as long as nothing has replaced
        // annotation_ yet. The changes below go to this copy first and are stored once they are
        // complete.
        LayerTree tree = *annotation_.treeValue();

        // A multicolor layer coloured "hidden" is refused for simple and compound symbols alike,
        // since this runs before they part ways.
        for (const LayerTree::Layer &layer : tree.flatLayers())
            if (layer.multicolor && layer.multicolor->color.rawValue() == "hidden")
                throw Template::Error::hiddenMulticolorLayer();

        // From effective version 6.0 a compound symbol is kept as a description of its parts. The
        // early return leaves simple_ empty and the annotation as given, so the steps below
        // concern simple symbols only. For lower versions it is decomposed, with the provider at
        // hand, and then treated like a simple one.
        if (const CompoundSymbol *c = symbol_.compound()) {
            if (e >= Template::Version::version_6_0) {
                compound_ = *c;
                return;
            }
            simple_ = c->decomposed(provider_);
        } else {
            simple_ = *symbol_.simple();
        }

        if (v <= Template::Version::version_2_1) {
            tree.removeLayerInfo(SVGRenderingMode::multicolor);
            tree.removeLayerInfo(SVGRenderingMode::hierarchical);
        }
        // Symbol and tree have to be replaced together, because the tree refers to subpaths by
        // index and the indices change with the outlines.
        if (e <= Template::Version::version_3_0) {
            auto [s, t] = applyingSubpathOrder(*simple_, tree);
            simple_ = std::move(s);
            tree = std::move(t);
        }
        // Stores the edited tree. Up to effective version 4.0 the unified form replaces it, after
        // which treeValue() no longer yields a tree.
        annotation_ = Template::Annotation::tree(tree);
        if (e <= Template::Version::version_4_0)
            annotation_ = Template::Annotation::unified(LayerSetsContainer(tree));
        if (options_.allowPathClipping)
            clipPaths(tree, e);
        // Comes last, so that it works on the annotation as clipping left it, and uses the written
        // version rather than the effective one.
        annotation_.adapt(v);
    }

    // Versions without shapes or erase layers: the outlines themselves must
    // show what the layers show.
    void clipPaths(const LayerTree &tree, Template::Version e)
    {
        // First pass: up to 4.0, layers with shapes are worked into the outlines. Symbol and
        // annotation come back as a pair and must be stored as one. The setup is forced to
        // flattened, which chooseSetup() reads later.
        if (e <= Template::Version::version_4_0 && !tree.isEmpty() && LayerTree::containsShapes(tree.layers)) {
            FlattenedTemplateSymbol flat = flattenShapeLayers(*simple_, tree.layers);
            simple_ = std::move(flat.symbol);
            annotation_ = std::move(flat.annotation);
            options_.setup = Template::Setup::flattened();
        }
        // Second pass, judged on the result of the first. It reads annotation_ and not the tree
        // parameter, which may be out of date by now.
        if (needsWindingCorrection(*simple_, annotation_, e)) {
            // The flattening step is handed layer sets, so an annotation that is still a tree, as
            // it can be above 4.0, is converted first.
            if (const LayerTree *t = annotation_.treeValue())
                annotation_ = Template::Annotation::unified(LayerSetsContainer(*t));
            FlattenedTemplateSymbol flat = flattenedForLegacyVersions(*simple_, annotation_);
            simple_ = std::move(flat.symbol);
            annotation_ = std::move(flat.annotation);
            options_.setup = Template::Setup::flattened();
        }
    }

    // MARK: Notes area

    SvgNode *text(const std::string &content, const char *style, double x, double y,
                  const std::optional<std::string> &identifier = std::nullopt)
    {
        // The position is set as a translation, with y at the text's baseline. The element goes
        // into the document's current group, so the caller must have pushed the right one; the
        // returned pointer does not own it.
        auto node = SvgNode::makeElement("text");
        node->setAttribute(Platform::SvgAttribute(Platform::SvgAtom::style(), style));
        node->setTransform(GkAffineTransformMakeTranslation(x, y));
        if (identifier)
            node->setIdentifier(*identifier);
        node->setText(content);
        return doc_->currentGroup().appendChild(std::move(node));
    }

    // On the canvas, or appended to parent when given.
    SvgNode *line(GkPoint from, GkPoint to, const char *style, SvgNode *parent = nullptr)
    {
        // Stays null when no line could be made, which is why callers that set an identifier test
        // the result first.
        SvgNode *node = nullptr;
        if (parent) {
            if (auto made = SvgNode::makeLine(from, to))
                node = parent->appendChild(std::move(made));
        } else {
            node = doc_->addLine(from, to);
        }
        if (node)
            node->setAttribute(Platform::SvgAttribute(Platform::SvgAtom::style(), style));
        return node;
    }

    // Returns the y just below the last line. With a title and three lines from y = 1953 the title
    // sits at 1953, the lines at 1971, 1989 and 2007, and the result is 2025. Without a title the
    // first line takes the starting y itself.
    double block(const std::optional<std::string> &title, const std::vector<TextLine> &lines, const char *style,
                 double x, double y)
    {
        if (title) {
            text(*title, Style::title, x, y);
            y += lineStep;
        }
        for (const TextLine &l : lines) {
            text(l.text, style, x, y, l.identifier);
            y += lineStep;
        }
        return y;
    }

    // A path element for an outline; none when its data cannot be made.
    static std::unique_ptr<SvgNode> pathElement(const Path &path, bool minified)
    {
        auto data = path.svgPath(minified);
        if (!data)
            return nullptr;
        auto node = SvgNode::makeElement("path");
        node->setAttribute("d", data->string());
        // Keyframes of clip strokes travel in a data attribute, which SVG viewers ignore when
        // drawing.
        if (auto keyframes = path.clipStrokeKeyframes().attributeString())
            node->setAttribute("data-clipstroke-keyframes", *keyframes);
        return node;
    }

    // Scale that brings a glyph to the template's point size: a glyph made at 100 in a template of
    // 50 points gives 0.5. The test is written as !(x > 0) so that it also catches NaN.
    double pointSizeFactor(double glyphPointSize) const
    {
        // A glyph without a usable point size is drawn as it is.
        if (!(glyphPointSize > 0) || !std::isfinite(glyphPointSize))
            return 1;
        // At the default point size a glyph whose size is off by, say, 0.05 is drawn unscaled. For
        // other sizes the tolerance is the machine epsilon, so practically only an equal size
        // counts as the same.
        const double tolerance = Template::isDefaultPointSize(pointSize_) ? 0.09 : 2.220446049250313e-16;
        if (std::abs(pointSize_ - glyphPointSize) < tolerance)
            return 1;
        return pointSize_ / glyphPointSize;
    }

    // Draws a sample glyph at the footer size and returns its scaled advance, so the caller can
    // place the next item to its right. Returns 0 and draws nothing when the font lacks the glyph.
    double referenceGlyph(const Font &font, std::string_view name, double x, double y)
    {
        std::optional<Glyph> glyph = fontGlyph(font, font.gkSymbolGlyph(name));
        if (!glyph || glyph->path().isEmpty())
            return 0;
        // Unusable or already matching sizes keep the scale at exactly 1.
        const double s = !(glyph->pointSize() > 0) || std::abs(glyph->pointSize() - Template::footerFontSize) < 2.220446049250313e-16
                             ? 1
                             : Template::footerFontSize / glyph->pointSize();
        SvgNode &group = doc_->pushGroup();
        const GkAffineTransform t = GkAffineTransformMake(s, 0, 0, s, x, y);
        if (!GkAffineTransformIsIdentity(t))
            group.setTransform(t);
        if (auto element = pathElement(glyph->path(), true))
            group.appendChild(std::move(element));
        doc_->popGroup();
        return s * advanceOf(*glyph);
    }

    void writeNotes()
    {
        const double c = TemplateGrid::columnWidth();
        auto rect = SvgNode::makeRect(GkRect{{0, 0}, {canvasWidth, canvasHeight}}, 0, 0);
        rect->setIdentifier("artboard");
        rect->setAttribute(Platform::SvgAttribute(Platform::SvgAtom::style(), Style::artboard));
        doc_->currentGroup().appendChild(std::move(rect));

        line({gridLeft, 292}, {gridLeft + gridWidth, 292}, Style::rule);
        text("Weight/Scale Variations", Style::title, gridLeft, 322);
        const auto &names = Template::knownFontStyleNames();
        // Counting starts at 1 because column 0 at the left edge holds the row labels. This
        // matches the + 1 in TemplateGrid::columnCentre(), and the headers stay above their glyphs
        // only while both agree.
        for (size_t k = 1; k <= names.size(); ++k)
            text(names[k - 1], Style::centred, gridLeft + double(k) * c, 322);

        line({gridLeft, 1903}, {gridLeft + gridWidth, 1903}, Style::rule);

        double x = gridLeft;
        // Each sample moves x on by its own width, so the scales stand side by side; a scale
        // without a font or glyph takes no room.
        for (Symbol::Scale scale : publicScales())
            if (const Font *font = options_.fontGroup->font({scale, Symbol::Weight::regular}))
                x += referenceGlyph(*font, "10004C", x, 1933);

        block("Design Variations",
              {{"Symbols are supported in up to nine weights and three scales.", {}},
               {"For optimal layout with text and other symbols, vertically align", {}},
               {"symbols with the adjacent text.", {}}},
              Style::body, gridLeft, 1953);

        line({776, 1919}, {776, 1933}, Style::marginBlue);
        // The second guide line stands at the sample's advance, so the pair frames the glyph
        // together with its margins.
        const double x1 = 776 + referenceGlyph(*regularM_, "10014F", 776, 1933);
        line({x1, 1919}, {x1, 1933}, Style::marginBlue);
        block("Margins",
              {{"Leading and trailing margins on the left and right side of each symbol", {}},
               {"can be adjusted by modifying the x-location of the margin guidelines.", {}},
               {"Modifications are automatically applied proportionally to all", {}},
               {"scales and weights.", {}}},
              Style::body, 776, 1953);

        referenceGlyph(*regularM_, "100644", 1289, 1933);
        block("Exporting",
              {{"Symbols should be outlined when exporting to ensure the", {}},
               {"design is preserved when submitting to Forgebench.", {}}},
              Style::body, 1289, 1953);

        const Template::Version v = options_.version;
        // The two identifiers let these lines be found by id in the finished file. The point size
        // is rounded here, while writeComment() gives it in full.
        block(std::nullopt,
              {{"Template v." + v.description(), "template-version"},
               {"Requires Forgebench " + std::to_string(v.forgebenchVersion()) + " or greater", {}},
               {"Generated from " + symbol_.name(), "descriptive-name"},
               {"Typeset at " + templateDecimalText(std::round(pointSize_)) + " points", {}}},
              Style::rightAligned, gridLeft + gridWidth, 1933);

        // Each label sits 30 units below the baseline of its row: 696, 1126 and 1556. Move them
        // together with TemplateGrid::rowBaseline().
        text("Small", Style::body, gridLeft, 726);
        text("Medium", Style::body, gridLeft, 1156);
        text("Large", Style::body, gridLeft, 1586);
    }

    void writeComment()
    {
        std::string comment = "symbol: \"" + symbol_.name() + "\", point size: " + templateDecimalText(pointSize_);
        // The font version is left out only when the variable is exactly "YES"; an unset variable
        // or "yes" keeps it.
        const char *internal = std::getenv("VEXILLA_INTERNAL");
        if (!(internal && std::string_view(internal) == "YES"))
            comment += ", font version: \"" + regularM_->version() + "\"";
        comment += ", template writer version: \"" + std::string(writerVersion) + "\"";
        // The comment is attached to the root's first child, so at least one element has to exist
        // before this is called.
        SvgNode *root = doc_->root();
        if (!root || root->childCount() == 0)
            throw Template::Error::nodeNotFound();
        root->child(0)->setComment(std::move(comment));
    }

    // MARK: Guides

    void writeGuides()
    {
        // Starts at the baseline of the small row. The 430 added at the end of each round leads to
        // 1126 and 1556, the same rows that rowBaseline() gives.
        double x = gridLeft, y = 696;
        for (Symbol::Scale scale : publicScales()) {
            // A missing ultralight font ends the whole loop, so the scales after it get no guides
            // either.
            const Font *font = options_.fontGroup->font({scale, Symbol::Weight::ultralight});
            if (!font)
                return;
            // Cap height at the template's point size: a font of 100 points with a cap height of
            // 70 gives 35 in a template of 50 points.
            const double offset = pointSize_ / font->pointSize() * font->capHeight();
            // The reference letter is set 76 units in from the left edge. The shift is taken back
            // below, so the guide lines start at the edge again.
            x += 76;
            if (std::optional<Glyph> glyph = fontGlyph(*font, font->gkGlyph("A")); glyph && !glyph->path().isEmpty()) {
                const double f = pointSizeFactor(glyph->pointSize());
                SvgNode &group = doc_->pushGroup();
                group.setIdentifier("H-reference");
                group.setAttribute(Platform::SvgAttribute(Platform::SvgAtom::style(), Style::guideGlyph));
                const GkAffineTransform t = options_.includeTransforms ? GkAffineTransformMake(f, 0, 0, f, x, y)
                                                                       : GkAffineTransformMake(f, 0, 0, f, 0, 0);
                if (!GkAffineTransformIsIdentity(t))
                    group.setTransform(t);
                if (auto element = pathElement(glyph->path(), options_.minified))
                    group.appendChild(std::move(element));
                doc_->popGroup();
            }
            x -= 76;
            // The last character of the description is the scale's letter: "Regular-S" gives "S",
            // hence "Baseline-S" and "Capline-S".
            const std::string letter = Symbol::Configuration(scale, Symbol::Weight::regular).description().substr(
                Symbol::Configuration(scale, Symbol::Weight::regular).description().size() - 1);
            SvgNode *baseline, *capline;
            // Without transforms the glyphs stay at their own origin, so the baseline is at 0 and
            // the cap line above it is negative. The rows then lie on top of each other.
            if (options_.includeTransforms) {
                baseline = line({x, y}, {x + gridWidth, y}, Style::guideLine);
                capline = line({x, y - offset}, {x + gridWidth, y - offset}, Style::guideLine);
            } else {
                baseline = line({0, 0}, {canvasWidth, 0}, Style::guideLine);
                capline = line({0, -offset}, {canvasWidth, -offset}, Style::guideLine);
            }
            if (baseline)
                baseline->setIdentifier("Baseline-" + letter);
            if (capline)
                capline->setIdentifier("Capline-" + letter);
            y += 430;
        }
    }

    // Adds the two vertical margin lines of one glyph to the given group. When centred, x is the
    // middle: a scaled advance of 100 around 560 puts them at 510 and 610. Otherwise x is the left
    // line.
    void writeMarginGuides(SvgNode &guides, const Glyph &glyph, const Symbol::Configuration &configuration,
                           bool centre, double x, double y)
    {
        const double f = pointSizeFactor(glyph.pointSize());
        const double by = glyph.descender() * f;
        const double bw = advanceOf(glyph) * f;
        const double bh = (glyph.ascender() + std::abs(glyph.descender())) * f;
        y -= bh;
        if (centre)
            x -= bw / 2;
        // Up to effective version 2.1 the regular medium guides have the plain names "left-margin"
        // and "right-margin". In other cases the configuration is added, as in
        // "left-margin-Regular-S".
        const bool plain = configuration == Symbol::Configuration(Symbol::Scale::medium, Symbol::Weight::regular) &&
                           effectiveVersion() <= Template::Version::version_2_1;
        const std::string suffix = plain ? "" : "-" + configuration.description();
        // A margin above 0 is drawn in blue; a missing, zero or negative one in red. The group is
        // passed in because it is no longer the document's current group when this runs.
        SvgNode *right = line({x + bw, by + y}, {x + bw, by + y + bh},
                              glyph.rightMargin().value_or(0) > 0 ? Style::marginBlue : Style::marginRed, &guides);
        SvgNode *left = line({x, by + y}, {x, by + y + bh},
                             glyph.leftMargin().value_or(0) > 0 ? Style::marginBlue : Style::marginRed, &guides);
        if (right)
            right->setIdentifier("right-margin" + suffix);
        if (left)
            left->setIdentifier("left-margin" + suffix);
    }

    // MARK: Symbols

    Template::Setup chooseSetup() const
    {
        // Decides which configurations get outlines and margins. The version rules come first and
        // override any requested setup, even one set by clipPaths(). After them,
        // enforceMinimumSetup takes the requested setup as it is, while otherwise the request is
        // applied to the symbol's own setup. Reads simple_, so it does not suit compound symbols.
        const Template::Version v = options_.version, c = options_.compatibilityVersion;
        if (v <= Template::Version::version_2_1)
            return Template::Setup::staticSetup();
        if (c <= Template::Version::version_2_1)
            return Template::Setup::flattened();
        const Template::Setup own = Template::Setup::fromSymbol(*simple_);
        if (options_.enforceMinimumSetup)
            return options_.setup ? *options_.setup : own;
        if (options_.setup)
            return own.applying(*options_.setup, false);
        return own;
    }

    // Draws the grid of glyphs with their margins, anchors and attachment data. Needs simple_, and
    // expects prepare() to have finished with the annotation and the setup.
    void writeSimple()
    {
        SvgNode &guides = doc_->pushGroup();
        guides.setIdentifier("Guides");
        writeGuides();
        doc_->popGroup();

        const Template::Setup setup = chooseSetup();
        SvgNode *root = doc_->root();
        // The three groups are created up front so their order in the file is fixed, whichever
        // glyph first has something to add. Anchors and Data are removed at the end if they stayed
        // empty.
        SvgNode *symbols = root->appendChild(SvgNode::makeGroup());
        symbols->setIdentifier("Symbols");
        SvgNode *anchors = root->appendChild(SvgNode::makeGroup());
        anchors->setIdentifier("Anchors");
        SvgNode *data = root->appendChild(SvgNode::makeGroup());
        data->setIdentifier("Data");

        const Template::Version v = options_.version;
        const auto &weights = Symbol::Weight::allCases();
        // Both loops run backwards, so the large scale and the last weight are written first.
        for (auto s = publicScales().rbegin(); s != publicScales().rend(); ++s) {
            for (auto w = weights.rbegin(); w != weights.rend(); ++w) {
                const Symbol::Configuration configuration(*s, *w);
                const double x = TemplateGrid::columnCentre(*w);
                const double y = TemplateGrid::rowBaseline(*s);
                const Symbol::ContinuousConfiguration cc = configuration.continuous();
                // A configuration for which no glyph can be interpolated is left out without an
                // error.
                std::optional<Glyph> glyph = simple_->interpolatedGlyph(cc.scale.rawValue, cc.weight.rawValue, 0, 0);
                if (!glyph)
                    continue;
                // Rounding comes before everything that reads the glyph, so margins, outlines and
                // anchors are all based on the same shape.
                if (options_.rounded)
                    glyph = glyph->rounded();
                if (!setup.outlineConfigurations.contains(configuration))
                    continue;
                // Reached only for configurations that also have an outline; one listed for
                // margins alone gets no guides.
                if (setup.marginConfigurations.contains(configuration)) {
                    if (options_.includeTransforms)
                        writeMarginGuides(guides, *glyph, configuration, true, x, y);
                    else
                        writeMarginGuides(guides, *glyph, configuration, false, 0, 0);
                }

                auto group = SvgNode::makeGroup();
                group->setIdentifier(configuration.description());
                std::vector<SVGNode> nodes = annotation_.nodes(*glyph, configuration, options_.includePreviewData,
                                                                options_.verboseNodes, v);
                // Classes are collected from every node, including nodes that draw no element
                // below, and the same class can be added again by another configuration.
                for (const SVGNode &n : nodes)
                    for (const auto &[type, list] : n.layerAssignments)
                        for (const CSSClassRepresentable &c : list)
                            classes_.push_back(c);

                const double f = pointSizeFactor(glyph->pointSize());
                // Centres the advance, not the outline, on the column: x = 1000, a factor of 0.5
                // and an advance of 200 give 950. This is also where the left margin guide stands,
                // so the two formulas must stay in step.
                const double tx = options_.includeTransforms ? x - f * advanceOf(*glyph) / 2 : 0;
                const double ty = options_.includeTransforms ? y : 0;
                const GkAffineTransform t = GkAffineTransformMake(f, 0, 0, f, tx, ty);
                if (!GkAffineTransformIsIdentity(t))
                    group->setTransform(t);
                for (const SVGNode &n : nodes) {
                    if (!n.path())
                        continue;
                    auto element = pathElement(*n.path(), options_.minified);
                    if (!element)
                        continue;
                    if (auto cls = n.classAttribute())
                        element->setAttribute(Platform::SvgAttribute(Platform::SvgAtom::classAttribute(), *cls));
                    group->appendChild(std::move(element));
                }
                if (v >= Template::Version::version_6_0 && glyph->slash()) {
                    const SlashGuide &sg = *glyph->slash();
                    // Glyph coordinates grow upwards and SVG ones downwards, hence the negated y.
                    // The line goes into the glyph's group and so shares its transform.
                    auto l = SvgNode::makeLine({sg.p0.x, -sg.p0.y}, {sg.p1.x, -sg.p1.y});
                    if (l) {
                        l->setIdentifier(configuration.description() + "-slash");
                        l->setAttribute(Platform::SvgAttribute(Platform::SvgAtom::style(), Style::slash));
                        group->appendChild(std::move(l));
                    }
                }
                symbols->appendChild(std::move(group));

                // Anchors and attachment data live outside the glyph's group, so its scale and
                // offset are applied here by hand. With tx = 950, f = 0.5 and y = 696, the point
                // (40, 100) lands at (970, 646).
                auto map = [&](Gk::Point p) -> GkPoint {
                    if (options_.includeTransforms)
                        return {tx + f * p.x, y - f * p.y};
                    return {p.x, -p.y};
                };
                if (const auto &anchor = glyph->rotateAnchor()) {
                    auto circle = SvgNode::makeCircle(map(anchor->point), 1);
                    circle->setIdentifier(configuration.description() + "-rotate-anchor");
                    circle->setAttribute(Platform::SvgAttribute(Platform::SvgAtom::style(), Style::anchor));
                    anchors->appendChild(std::move(circle));
                }
                if (!glyph->drawAttachmentData().empty()) {
                    // The points are mapped in a copy, so the glyph keeps its own coordinates.
                    std::vector<AttachmentMetadata> mapped = glyph->drawAttachmentData();
                    for (AttachmentMetadata &m : mapped) {
                        const GkPoint p = map(m.anchor.point);
                        m.anchor.point = {p.x, p.y};
                    }
                    auto g = SvgNode::makeGroup();
                    g->setIdentifier(configuration.description() + "-draw-attachment-data");
                    g->setAttribute("data-d", AttachmentMetadata::svgStrings(mapped));
                    data->appendChild(std::move(g));
                }
            }
        }
        if (anchors->childCount() == 0)
            root->removeChild(*anchors);
        if (data->childCount() == 0)
            root->removeChild(*data);
    }

    // Writes no outlines: each component becomes an empty group whose class number leads to a
    // ComponentClass with its name and transform. Without a base only the empty outer group is
    // written.
    void writeCompound()
    {
        const CompoundSymbol &c = *compound_;
        SvgNode *root = doc_->root();
        SvgNode *compound = root->appendChild(SvgNode::makeGroup());
        compound->setIdentifier("CompoundSymbol");
        if (!c.base)
            return;
        SvgNode *base = compound->appendChild(SvgNode::makeGroup());
        base->setIdentifier("Base");
        // The base is always component 0, and this text has to agree with the class added on the
        // next line. Children are numbered from 1 in the order they are stored.
        base->setAttribute(Platform::SvgAttribute(Platform::SvgAtom::classAttribute(), "component-0"));
        classes_.push_back(ComponentClass{0, *c.base, std::nullopt});
        if (c.children.empty())
            return;
        SvgNode *children = compound->appendChild(SvgNode::makeGroup());
        children->setIdentifier("Children");
        int number = 1;
        for (const CompoundSymbol::Component &component : c.children) {
            ComponentClass cls{number, "", std::nullopt};
            if (auto *g = std::get_if<CompoundSymbol::Component::Generic>(&component.value)) {
                cls.componentName = g->name;
                cls.transform = g->transform;
            } else if (auto *e = std::get_if<CompoundSymbol::Component::Enclosed>(&component.value)) {
                cls.componentName = e->name;
                cls.transform = e->transform;
            } else if (auto *b = std::get_if<CompoundSymbol::Component::Badge>(&component.value)) {
                // The stored name gets a prefix, so a badge "plus" becomes "_badge.plus", but the
                // provider is asked for the plain name. The transform is computed from both
                // symbols and stays unset if either is not found.
                cls.componentName = "_badge." + b->name;
                auto baseSymbol = provider_.getSymbol(*c.base);
                auto badgeSymbol = provider_.getSymbol(b->name);
                if (baseSymbol && badgeSymbol)
                    cls.transform = CompoundSymbol::anchoredComponentTransform(*baseSymbol, *badgeSymbol, provider_);
            } else {
                // Whatever is not generic, enclosed or a badge ends up here, so a new kind of
                // component would be written as a slash unless it gets its own branch.
                cls.componentName = "_slash";
            }
            SvgNode *group = children->appendChild(SvgNode::makeGroup());
            // The class name has to be read before cls is moved into the list below.
            group->setAttribute(Platform::SvgAttribute(Platform::SvgAtom::classAttribute(), cls.name()));
            classes_.push_back(std::move(cls));
            ++number;
        }
    }

    Symbol symbol_;
    // Starts as a layer tree; prepare() may replace it with the unified form or with a flattened
    // result.
    Template::Annotation annotation_;
    const SymbolProvider &provider_;
    // Not constant: clipPaths() overwrites the setup in here.
    Template::WritingOptions options_;
    std::unique_ptr<SvgDocument> doc_;
    double pointSize_;
    const Font *regularM_ = nullptr;
    // assemble() and the writers pick their path by whether compound_ is set; it stays empty when
    // a compound symbol was decomposed into simple_.
    std::optional<SimpleSymbol> simple_;
    std::optional<CompoundSymbol> compound_;
    std::vector<CSSClassRepresentable> classes_;
};

} // namespace

// MARK: - Grid

double TemplateGrid::columnWidth()
{
    // Computed once and kept. With nine style names it is 2773 / 9 - 11.4, about 296.7.
    static const double width = gridWidth / double(Template::knownFontStyleNames().size()) - 11.4;
    return width;
}

// A weight with raw value 0 is centred one column to the right of the grid's left edge, about
// 559.7 with nine columns.
double TemplateGrid::columnCentre(Symbol::Weight weight)
{
    return gridLeft + double(weight.rawValue() + 1) * columnWidth();
}

// Rows are 430 units apart. The default branch serves the medium scale and any scale not named
// here.
double TemplateGrid::rowBaseline(Symbol::Scale scale)
{
    switch (scale) {
    case Symbol::Scale::small:
        return 696;
    case Symbol::Scale::large:
        return 1556;
    default:
        return 1126;
    }
}

// Makes sure a whole number still reads as a decimal: "100" becomes "100.0". Text with a point or
// an exponent is left alone, and the "n" in the search set does the same for "nan" and "inf".
std::string templateDecimalText(double value)
{
    std::string text = Platform::formatDouble(value);
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

// MARK: - Providers

std::optional<Symbol> SVGTemplateWriter::EmptyProvider::getSymbol(const std::string &name) const
{
    // Finds only what is in backing_; an unknown name gives no symbol rather than an error.
    auto it = backing_.find(name);
    if (it == backing_.end())
        return std::nullopt;
    return it->second;
}

// Tells whether a symbol can be built down to its simple parts. A simple symbol must be able to
// interpolate; a compound needs a base, and the base and each named component must resolve in
// turn. Components without a name are not checked.
bool SVGTemplateWriter::EmptyProvider::resolves(const std::string &name, int depth) const
{
    // A cycle of compound symbols never resolves.
    if (depth > 64)
        return false;
    auto it = backing_.find(name);
    if (it == backing_.end())
        return false;
    if (const SimpleSymbol *s = it->second.simple())
        return s->canInterpolate();
    const CompoundSymbol &c = *it->second.compound();
    if (!c.base || !resolves(*c.base, depth + 1))
        return false;
    for (const CompoundSymbol::Component &component : c.children)
        if (const std::string *n = component.name(); n && !resolves(*n, depth + 1))
            return false;
    return true;
}

std::string SVGTemplateWriter::data(const Symbol &symbol, const Template::WritingOptions &options,
                                    const SymbolProvider *provider)
{
    // Declared before the writer because the writer keeps a reference to it; as a local it lives
    // until assemble() has returned.
    const EmptyProvider empty;
    Writer writer(symbol, options, provider ? *provider : empty);
    return writer.assemble();
}

std::string SVGTemplateWriter::encode(const SymbolTemplate &symbolTemplate, const Template::WritingOptions &options,
                                      const SymbolProvider *provider)
{
    return data(symbolTemplate.symbol(), options, provider);
}

bool SVGTemplateWriter::write(const SymbolTemplate &symbolTemplate, const std::string &path,
                              const Template::WritingOptions &options, const SymbolProvider *provider)
{
    // The text is complete before the file function is called, so an exception from encoding
    // leaves an existing file untouched. The returned bool therefore speaks for the file step
    // alone.
    return writeFileAtomically(path, encode(symbolTemplate, options, provider));
}

// MARK: - Subpath order

std::pair<SimpleSymbol, LayerTree> applyingSubpathOrder(const SimpleSymbol &symbol, const LayerTree &tree)
{
    // Without monochrome layers, or for a symbol that cannot be annotated, both are returned
    // unchanged. Dropping contours in that case would leave nothing to go by.
    if (!symbol.canAnnotate || !LayerTree::containsLayers(SVGRenderingMode::monochrome, tree.layers))
        return {symbol, tree};
    // The contours that the layers refer to. Contours outside this set are removed from each
    // master below.
    const std::set<intptr_t> used = LayerTree::annotatedSubpathIndices(tree.layers);
    const std::set<std::int64_t> keep(used.begin(), used.end());
    SimpleSymbol result = symbol;
    // Overwritten for each master, so the tree is remapped with the last one. This relies on the
    // masters having matching contours, which the same keep set then renumbers alike.
    std::map<std::int64_t, std::int64_t> mapping;
    for (const Symbol::Configuration &configuration : Symbol::Configuration::publicConfigurations()) {
        const Glyph *stored = symbol.storedRepresentation(configuration);
        if (!stored)
            continue;
        Glyph glyph = *stored;
        mapping = glyph.keepContours(keep);
        result.setRepresentation(glyph, configuration);
    }
    // Runs once, after all masters are replaced, so that it sees the complete new set rather than
    // a mix of old and new outlines.
    result.updateMutator();
    std::map<intptr_t, intptr_t> remap(mapping.begin(), mapping.end());
    return {std::move(result), LayerTree::remappingSubpaths(remap, tree.layers)};
}

} // namespace VexillaLib
