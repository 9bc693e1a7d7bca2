/*
 * Reads an SVG template into glyphs, margins, anchors, style defaults and layer annotations, and
 * validates it. The makers parse the document, index its identifiers and settle version and point
 * size before a reader exists, so the other methods can rely on all of these. Content is then
 * found by identifier: symbol() asks glyph() for each public configuration, and glyph() combines
 * path() and margins(). annotation() takes layers from the layer-tree group or rebuilds them from
 * class names, depending on the version. outline() and box() measure a node once and keep the
 * result under a lock, for the margins as well as for the checks behind validate().
 */
#include "VexillaLib/templates/TemplateReader.h"

#include "VexillaLib/templates/CSSClasses.h"
#include "VexillaLib/templates/LayerTreeTemplateGroup.h"
#include "VexillaLib/templates/SVGAttributeReader.h"
#include "platform/support/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace VexillaLib {

namespace {

using Platform::SvgDocument;
using Platform::SvgNode;

// The part of the point size that lies between baseline and capline. pointSizeOf() divides by it,
// so a distance of about 70.46 reads as size 100.
constexpr double pointSizeRatio = 1443.0 / 2048.0;

const std::vector<Symbol::Scale> &publicScales()
{
    static const std::vector<Symbol::Scale> scales{Symbol::Scale::small, Symbol::Scale::medium, Symbol::Scale::large};
    return scales;
}

// Relies on a configuration's description ending in a single letter for its scale; that letter
// completes identifiers such as Baseline-M.
std::string scaleLetter(Symbol::Scale scale)
{
    const std::string d = Symbol::Configuration(scale, Symbol::Weight::regular).description();
    return d.substr(d.size() - 1);
}

// Turns the null rect into an absent value, so that callers can't compute a middle from it by
// mistake.
std::optional<GkRect> boxOf(const SvgNode &node)
{
    const GkRect r = node.boundingBox();
    if (GkRectIsNull(r))
        return std::nullopt;
    return r;
}

// Elements that draw but give the reader no outline (text, and the graphics
// elements that place a reference or a picture): a glyph leaves them out.
bool drawsWithoutOutline(const SvgNode &node)
{
    return node.primitive() == Platform::SvgShapePrimitive::text || node.elementName() == "use" ||
        node.elementName() == "image";
}

double midX(const GkRect &r) { return r.origin.x + r.size.width / 2; }
double midY(const GkRect &r) { return r.origin.y + r.size.height / 2; }

const Symbol::Configuration regularM{Symbol::Scale::medium, Symbol::Weight::regular};

// Whole text as one 32-bit float, C locale, no leading blank, finite.
std::optional<float> wholeFloat(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "3.0x" would otherwise read as 3. from_chars also
    // accepts "inf" and "nan", hence the test for a finite value.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Empty parts are kept, so n separators give n + 1 parts and the result has at least one.
// "monochrome-3" split at "-" gives "monochrome" and "3"; a caller that wants the second part has
// to check the size first.
std::vector<std::string> splitAny(const std::string &text, std::string_view separators)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (separators.find(c) != std::string_view::npos) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// Each subpath begins with a move, so the count of moves is the count of contour indices the path
// takes up.
size_t subpathStarts(GkPathRef path)
{
    size_t n = 0;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        if (e.type == kGkPathElementMoveToPoint)
            ++n;
    });
    return n;
}

// The layers of one mode while a symbol node is read.
template <class Info>
using LayerMap = std::map<long long, SimpleLayer<Info>>;

template <class Info>
std::optional<LayerSet<Info>> toSet(LayerMap<Info> &map)
{
    // A mode without layers must be absent rather than an empty set.
    if (map.empty())
        return std::nullopt;
    LayerSet<Info> set;
    // The map is sorted, so layers come out by ascending number whatever order the classes
    // appeared in. Gaps close up: layers 0, 2 and 5 land at positions 0, 1 and 2. The layers are
    // moved out, so the map is spent afterwards.
    for (auto &[index, layer] : map)
        set.layers.push_back(std::move(layer));
    return set;
}

} // namespace

// MARK: - Making

struct SVGTemplateReader::Shapes {
    // One lock guards both maps. The keys are node addresses, which stay valid because the reader
    // shares ownership of the document.
    std::mutex mutex;
    std::unordered_map<const SvgNode *, Platform::GkPathPtr> outlines;
    std::unordered_map<const SvgNode *, std::optional<GkRect>> boxes;
};

// Copies of a reader share the shape cache along with the document, so a node measured through one
// copy is known to the others.
SVGTemplateReader::SVGTemplateReader(std::shared_ptr<const SvgDocument> doc,
                                     std::shared_ptr<const Platform::SvgIdentifierIndex> index,
                                     Template::Version version, double pointSize)
    : doc_(std::move(doc)), index_(std::move(index)), shapes_(std::make_shared<Shapes>()), version_(version),
      pointSize_(pointSize)
{
}

Platform::GkPathPtr SVGTemplateReader::outline(const SvgNode &node) const
{
    // The lock is held while the path is built, so a second thread asking for the same node waits
    // instead of building it again.
    std::lock_guard lock(shapes_->mutex);
    auto [at, made] = shapes_->outlines.try_emplace(&node);
    // The presence of the entry, not its value, says that a node was measured. A node without an
    // outline is therefore remembered as null and not tried again.
    if (made)
        at->second = node.compoundPath(GkAffineTransformIdentity);
    return at->second;
}

std::optional<GkRect> SVGTemplateReader::box(const SvgNode &node) const
{
    std::lock_guard lock(shapes_->mutex);
    // Same scheme as in outline(): an entry holding no value means the node was measured and has
    // no box.
    auto [at, made] = shapes_->boxes.try_emplace(&node);
    if (made)
        at->second = boxOf(node);
    return at->second;
}

SVGTemplateReader SVGTemplateReader::fromData(std::string_view data)
{
    // A null document needs no check here, since fromDocument() turns it into errorInvalidSVG.
    return fromDocument(SvgDocument::parse(data));
}

SVGTemplateReader SVGTemplateReader::fromDocument(std::shared_ptr<const SvgDocument> doc)
{
    if (!doc || !doc->root())
        throw TemplateValidationError::errorInvalidSVG();
    auto index = std::make_shared<const Platform::SvgIdentifierIndex>(*doc->root());
    // versionOf() throws by itself when the node is missing or its text is no number. An absent
    // result means a number that is not a known version, which gets its own error below.
    std::optional<Template::Version> version = versionOf(index->find("template-version"));
    if (!version)
        throw TemplateValidationError::errorInvalidTemplateVersion();
    // Missing guides don't stop the reader from being made: pointSizeOf() falls back to the
    // default size, and validateGuides() reports them later.
    const double size = pointSizeOf(index->find("Baseline-M"), index->find("Capline-M"));
    return SVGTemplateReader(std::move(doc), std::move(index), *version, size);
}

SVGTemplateReader SVGTemplateReader::fromFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TemplateValidationError::errorInvalidSVG();
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw TemplateValidationError::errorInvalidSVG();
    SVGTemplateReader reader = fromData(data);
    // Reduces the path to a bare name: "icons/star.fill.svg" becomes "star.fill", as only the last
    // extension goes. With dot > 0 a name such as ".svg" is kept whole instead of becoming empty.
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    // Set only for readers made from a file; descriptiveName() prefers it to the text in the
    // document.
    reader.fileName_ = name;
    return reader;
}

std::optional<Template::Version> SVGTemplateReader::templateVersion(const SvgDocument &document)
{
    const SvgNode *root = document.root();
    // A document without a root passes null on, so it ends in the same exception as a missing
    // version node.
    return versionOf(root ? root->findIdentifier("template-version") : nullptr);
}

std::optional<Template::Version> SVGTemplateReader::versionOf(SvgNode *node)
{
    if (!node)
        throw TemplateValidationError::errorMissingTemplateVersion();
    std::string text;
    int left = 0;
    node->walk([&](SvgNode &n, Platform::SvgWalkEvent event, bool &stop) {
        // Text is taken on leaving a node, so the text of nested nodes comes before that of the
        // node around them.
        if (event != Platform::SvgWalkEvent::leave)
            return;
        text += n.text();
        // At most ten nodes add text, which bounds the work when the identifier sits on a large
        // group.
        if (++left >= 10)
            stop = true;
    });
    if (text.empty())
        throw TemplateValidationError::errorTemplateVersionNotANumber();
    const std::string prefix = "Template v.";
    // Removes each occurrence of the prefix, so "Template v.3.0" leaves "3.0". The loop ends
    // because every pass shortens the text. What remains must be the bare number: a blank before
    // it makes wholeFloat() refuse it.
    for (size_t at; (at = text.find(prefix)) != std::string::npos;)
        text.erase(at, prefix.size());
    std::optional<float> number = wholeFloat(text);
    if (!number)
        throw TemplateValidationError::errorTemplateVersionNotANumber();
    return Template::Version::fromRawValue(*number);
}

double SVGTemplateReader::pointSize(const SvgDocument &document)
{
    const SvgNode *root = document.root();
    if (!root)
        return Template::pointSize;
    return pointSizeOf(root->findIdentifier("Baseline-M"), root->findIdentifier("Capline-M"));
}

// Never fails: a missing guide, a guide without a box, or a distance that gives no positive finite
// size all lead to the default.
double SVGTemplateReader::pointSizeOf(const SvgNode *baseline, const SvgNode *capline)
{
    if (!baseline || !capline)
        return Template::pointSize;
    auto b = boxOf(*baseline), c = boxOf(*capline);
    if (!b || !c)
        return Template::pointSize;
    // The absolute value makes it irrelevant which guide has the larger y. Middles at 100 and
    // 170.46 give a size of about 100.
    const double p = std::abs(midY(*b) - midY(*c)) / pointSizeRatio;
    if (!std::isfinite(p) || p <= 0)
        return Template::pointSize;
    // A size accepted as the default is returned as the constant itself, not as the measured
    // value, so rounding in the drawing does not carry on into the glyphs.
    return Template::isDefaultPointSize(p) ? Template::pointSize : p;
}

const SvgNode *SVGTemplateReader::find(std::string_view identifier) const { return index_->find(identifier); }

const SvgNode *SVGTemplateReader::find(const SvgNode &below, std::string_view identifier) const
{
    return index_->find(below, identifier);
}

// MARK: - Symbol

std::string SVGTemplateReader::descriptiveName() const
{
    if (fileName_)
        return *fileName_;
    const SvgNode *node = find("descriptive-name");
    if (!node)
        return "untitled";
    // The writer's line reads "Generated from <name>": the name is what follows.
    const std::string &text = node->text();
    constexpr std::string_view prefix = "Generated from ";
    // Asking for more than the prefix's length means that a line holding nothing but the prefix is
    // returned as it is, not as an empty name.
    if (text.size() > prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix)
        return text.substr(prefix.size());
    return text;
}

std::optional<Path> SVGTemplateReader::path(const SvgNode &node, double baseline)
{
    Path result;
    // SVG y grows downwards, glyph y upwards from the baseline. This maps y to baseline - y: with
    // the baseline at 700, a point at 650 ends up at 50.
    const GkAffineTransform flip = GkAffineTransformMake(1, 0, 0, -1, 0, baseline);
    // The cast is there only because walk() takes a non-const node; the callback reads nodes and
    // changes none.
    const_cast<SvgNode &>(node).walk([&](SvgNode &n, Platform::SvgWalkEvent event, bool &) {
        if (event != Platform::SvgWalkEvent::enter)
            return;
        Platform::GkPathPtr shape = n.shapePath();
        // A node without a shape of its own, such as a group, adds nothing here, but the walk
        // still goes on to its children.
        if (!shape.get())
            return;
        // The order matters: the node's own transform must place the shape in the document before
        // the flip, since the baseline is a document coordinate.
        const GkAffineTransform t = GkAffineTransformConcat(n.documentTransform(), flip);
        Platform::GkPathPtr placed = Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(shape.get(), &t));
        Path::ClipStrokeKeyframeStore keyframes;
        // Keyframes that are missing or don't parse leave an empty store, and the shape is still
        // added.
        if (auto text = n.attribute(SVGAttributeReader::Names::clipStrokeKeyframes()))
            if (auto store = Path::ClipStrokeKeyframeStore::fromAttributeString(*text))
                keyframes = *store;
        result.appendPath(placed.get(), keyframes);
    });
    if (result.isEmpty())
        return std::nullopt;
    const GkRect b = GkPathGetBoundingBox(result.path());
    // An outline without area counts as no glyph, so a group holding just a straight horizontal
    // line gives nothing.
    if (GkRectIsNull(b) || b.size.width <= 0 || b.size.height <= 0)
        return std::nullopt;
    return result;
}

std::optional<SimpleSymbol::MarginPair> SVGTemplateReader::margins(const Symbol::Configuration &configuration) const
{
    const SvgNode *group = find(configuration.description());
    if (!group)
        return std::nullopt;
    // Taken with the identity transform and not flipped, so it shares the document coordinates of
    // the margin boxes. The flip in path() changes y only and would not affect these distances.
    Platform::GkPathPtr groupOutline = outline(*group);
    if (!groupOutline.get())
        return std::nullopt;
    const GkRect bounds = GkPathGetBoundingBox(groupOutline.get());
    if (GkRectIsNull(bounds))
        return std::nullopt;

    const SvgNode *left = nullptr, *right = nullptr;
    // From 3.0 on, each configuration has margins under its own name. Medium regular may use the
    // plain names instead, but only when both of its own are missing; a single one is not paired
    // with a plain one. Before 3.0 medium regular is the only configuration with margins.
    if (version_ >= Template::Version::version_3_0) {
        left = find("left-margin-" + configuration.description());
        right = find("right-margin-" + configuration.description());
        if (configuration == regularM && !left && !right) {
            left = find("left-margin");
            right = find("right-margin");
        }
    } else if (configuration == regularM) {
        left = find("left-margin");
        right = find("right-margin");
    }
    if (!left || !right)
        return std::nullopt;
    auto lb = box(*left), rb = box(*right);
    if (!lb || !rb)
        return std::nullopt;
    // In version 1.0 the width of the margin element is itself the margin.
    if (version_ == Template::Version::version_1_0)
        return SimpleSymbol::MarginPair{lb->size.width, rb->size.width};
    // Later versions measure from the middle of the guide to the edge of the outline. With guides
    // at 100 and 158 and an outline from 110 to 150, the margins are 10 and 8. A guide lying
    // inside the outline gives a negative margin.
    return SimpleSymbol::MarginPair{bounds.origin.x - midX(*lb), midX(*rb) - (bounds.origin.x + bounds.size.width)};
}

std::optional<Glyph> SVGTemplateReader::glyph(const Symbol::Configuration &configuration) const
{
    const SvgNode *group = find(configuration.description());
    const SvgNode *baselineNode = find("Baseline-" + scaleLetter(configuration.scale));
    if (!group || !baselineNode)
        return std::nullopt;
    auto baselineBox = box(*baselineNode);
    if (!baselineBox)
        return std::nullopt;
    const double b = midY(*baselineBox);
    // This local hides the outline() method for the rest of the function. path() is used because
    // the glyph needs the flipped outline, not the cached document one.
    std::optional<Path> outline = path(*group, b);
    if (!outline)
        return std::nullopt;
    std::optional<SimpleSymbol::MarginPair> m = margins(configuration);
    // Absent margins are allowed, non-finite ones are not. margins() fills both sides whenever it
    // returns a pair, which is what the dereferences here and below rely on.
    if (m && (!std::isfinite(*m->left) || !std::isfinite(*m->right)))
        return std::nullopt;
    const std::vector<Path> paths{*outline};
    std::optional<Glyph> glyph = Glyph::make(std::span<const Path>(paths), m ? m->left : std::nullopt,
                                             m ? m->right : std::nullopt, CompositionAnchorStore::empty, pointSize_);
    if (!glyph)
        return std::nullopt;
    const double minX = GkPathGetBoundingBox(outline->path()).origin.x;
    // Document x of the glyph's origin, which lies one left margin before the outline. With the
    // outline starting at 110 and a margin of 10 the offset is 100, so an anchor at x 130 is
    // stored as 30. Without margins the outline's own left edge is the origin.
    const double offset = minX - (m ? *m->left : 0);

    if (const SvgNode *anchors = find("Anchors"))
        if (const SvgNode *anchor = find(*anchors, configuration.description() + "-rotate-anchor"))
            if (auto ab = box(*anchor))
                glyph->setRotateAnchor(Anchor(midX(*ab) - offset, b - midY(*ab)));
    if (const SvgNode *data = find("Data"))
        if (const SvgNode *node = find(*data, configuration.description() + "-draw-attachment-data"))
            if (auto text = node->attribute(SVGAttributeReader::Names::drawData())) {
                // Text that doesn't parse becomes an empty list, which is then stored like any
                // other.
                std::vector<AttachmentMetadata> list = SVGAttributeReader::drawAttachmentData(*text).value_or(
                    std::vector<AttachmentMetadata>{});
                // These points are written in document coordinates and need the same shift and
                // flip as the rotate anchor.
                for (AttachmentMetadata &a : list)
                    a.anchor = Anchor(a.anchor.point.x - offset, b - a.anchor.point.y);
                glyph->setDrawAttachmentData(std::move(list));
            }
    return glyph;
}

SymbolDefaults SVGTemplateReader::defaults(const SvgDocument &document)
{
    if (auto style = document.namedStyle(".defaults"))
        return SymbolDefaults::fromAttributes(SVGAttributeReader::declarations(*style));
    return SymbolDefaults::empty();
}

Symbol SVGTemplateReader::symbol() const
{
    const std::string name = descriptiveName();
    const SvgNode *root = doc_->root();
    SymbolDefaults defaults = SVGTemplateReader::defaults(*doc_);
    // The mere presence of this identifier makes the symbol compound. It then carries name and
    // defaults only, and no glyphs are read.
    if (root && find("CompoundSymbol")) {
        CompoundSymbol compound(name);
        compound.defaults = std::move(defaults);
        return Symbol(std::move(compound));
    }
    SimpleSymbol simple(name);
    if (!root)
        return Symbol(std::move(simple));
    // Stored together: the mutator is made once, from the finished set.
    std::vector<std::pair<Symbol::Configuration, std::optional<Glyph>>> glyphs;
    for (Symbol::Scale scale : publicScales())
        for (Symbol::Weight weight : Symbol::Weight::allCases()) {
            const Symbol::Configuration configuration(scale, weight);
            // A configuration without a glyph still goes in, as an absent value.
            glyphs.emplace_back(configuration, glyph(configuration));
        }
    simple.setRepresentations(std::move(glyphs));
    simple.defaults = std::move(defaults);
    return Symbol(std::move(simple));
}

// MARK: - Annotation

LayerSetsContainer SVGTemplateReader::legacyLayerSets(const SvgNode &symbolNode, const SvgDocument &document)
{
    // Three maps gather the layers by number while the children are visited, since one layer may
    // be spread over several children.
    LayerMap<MonochromeInfo> monochrome;
    LayerMap<MulticolorInfo> multicolor;
    LayerMap<HierarchicalInfo> hierarchical;
    // Numbers the contours across the whole symbol node. Children with 2 and 3 subpaths take the
    // indices 0 to 1 and 2 to 4.
    intptr_t counter = 0;
    const NamedStyleLookup styles = SVGAttributeReader::namedStyleLookup(document);

    auto subpathsFor = [&](const std::string &className, size_t existing, intptr_t start, intptr_t end) {
        std::vector<intptr_t> clips;
        if (auto style = document.namedStyle("." + className))
            clips = SVGAttributeReader::clipStrokeIndices(*style);
        std::vector<SubpathInfo> list;
        for (intptr_t i = 0; i < end - start; ++i) {
            // A class rule lists its clip indices for the whole layer, not per child. If an
            // earlier child gave the layer 2 subpaths, this child's first one reads entry 2. Past
            // the end of the list the value is 0.
            const size_t at = existing + size_t(i);
            list.push_back(SubpathInfo(start + i, at < clips.size() ? clips[at] : 0));
        }
        return list;
    };
    auto tagsFor = [&](const std::string &className) {
        if (auto style = document.namedStyle("." + className))
            return SVGAttributeReader::layerTags(*style);
        return std::set<std::string>{};
    };
    auto addTo = [&](auto &map, long long index, const std::string &className, intptr_t start, intptr_t end,
                     auto makeInfo) {
        auto it = map.find(index);
        // Has to be read before anything is inserted below, as it says where in the clip list this
        // child continues.
        const size_t existing = it == map.end() ? 0 : it->second.subpaths.size();
        const std::vector<SubpathInfo> subpaths = subpathsFor(className, existing, start, end);
        if (it != map.end()) {
            // A layer that is already there only gains subpaths; its info and tags stay those of
            // the class that created it.
            for (const SubpathInfo &s : subpaths)
                it->second.subpaths.insert(s);
            return;
        }
        auto info = makeInfo();
        // A class that yields no info creates no layer. A later child can still create it under
        // the same number, and its clip list then starts at entry 0.
        if (!info)
            return;
        using Layer = typename std::decay_t<decltype(map)>::mapped_type;
        map.emplace(index, Layer(std::set<SubpathInfo>(subpaths.begin(), subpaths.end()), std::move(*info),
                                 tagsFor(className)));
    };

    for (const SvgNode *child : SVGAttributeReader::children(symbolNode)) {
        const std::vector<std::string> names = SVGAttributeReader::classNames(*child);
        Platform::GkPathPtr outline = child->compoundPath(GkAffineTransformIdentity);
        // A child without an outline takes up no contour indices.
        if (!outline.get())
            continue;
        const intptr_t start = counter;
        const intptr_t end = counter + intptr_t(subpathStarts(outline.get()));
        // Moves on before any class is looked at, so a child without layer classes still uses up
        // its indices and those of later children stay in step with the glyph's contours.
        counter = end;
        std::set<long long> multicolorIndices, hierarchicalIndices;
        bool marker = false;
        for (const std::string &name : names) {
            using namespace CSSClassPatterns;
            if (matches(multicolorClassPattern(), name) || matches(hierarchicalClassPattern(), name)) {
                const bool isMulticolor = matches(multicolorClassPattern(), name);
                // Splitting at both characters leaves the layer number alone in the second part,
                // even where a colon follows it directly.
                const std::vector<std::string> parts = splitAny(name, "-:");
                auto index = parts.size() >= 2 ? SVGAttributeReader::integer(parts[1]) : std::nullopt;
                if (!index)
                    continue;
                if (isMulticolor) {
                    multicolorIndices.insert(*index);
                    addTo(multicolor, *index, name, start, end,
                          [&] { return MulticolorInfo::fromClassName(name, styles); });
                } else {
                    hierarchicalIndices.insert(*index);
                    addTo(hierarchical, *index, name, start, end,
                          [&] { return HierarchicalInfo::fromClassName(name, styles); });
                }
            } else if (matches(monochromeClassPattern(), name) || matches(templateClassPattern(), name)) {
                const std::vector<std::string> parts = splitAny(name, "-");
                auto index = parts.size() >= 2 ? SVGAttributeReader::integer(parts[1]) : std::nullopt;
                if (!index)
                    continue;
                // The older template-N form reads its own rule under the monochrome name.
                const std::string asMonochrome = "monochrome-" + parts[1];
                // Stands in for the normal lookup: when ".monochrome-2" is asked for while reading
                // the class "template-2", the rule of ".template-2" is returned. Other selectors
                // pass through unchanged.
                const NamedStyleLookup lookup = [&](std::string_view selector) {
                    return styles(selector == "." + asMonochrome ? "." + name : std::string(selector));
                };
                // The clip indices and tags are looked up under the name as written, so they need
                // no such redirection.
                addTo(monochrome, *index, name, start, end,
                      [&] { return MonochromeInfo::fromClassName(asMonochrome, lookup); });
            } else if (matches(clearBehindLayerClassPattern(), name)) {
                marker = true;
            }
        }
        // Applied after all names are read, because the marker may stand before the layer classes
        // it refers to. It touches just the multicolor and hierarchical layers this child named.
        if (marker) {
            // The lookup can miss: the number was noted even when addTo() made no layer for it.
            for (long long i : multicolorIndices)
                if (auto it = multicolor.find(i); it != multicolor.end())
                    it->second.info.clearBehind = true;
            for (long long i : hierarchicalIndices)
                if (auto it = hierarchical.find(i); it != hierarchical.end())
                    it->second.info.clearBehind = true;
        }
    }
    return LayerSetsContainer(toSet(monochrome), toSet(multicolor), toSet(hierarchical));
}

std::optional<LayerSetsContainer> SVGTemplateReader::legacyAnnotation() const
{
    // The result stands for all configurations at once, so every group present must yield equal
    // sets. Groups that are missing don't count, and the first difference ends the search with no
    // annotation.
    std::optional<LayerSetsContainer> found;
    for (Symbol::Scale scale : publicScales())
        for (Symbol::Weight weight : Symbol::Weight::allCases()) {
            const SvgNode *group = find(Symbol::Configuration(scale, weight).description());
            if (!group)
                continue;
            LayerSetsContainer container = legacyLayerSets(*group, *doc_);
            if (!found)
                found = std::move(container);
            else if (!(*found == container))
                return std::nullopt;
        }
    return found;
}

std::optional<Template::Annotation> SVGTemplateReader::annotation() const
{
    if (version_ >= Template::Version::version_5_0) {
        // The layer-tree group takes precedence. Class names are the fallback and are converted,
        // so from 5.0 on callers get a tree whichever source was used.
        if (std::optional<LayerTree> tree = layerTreeFromTemplateDocument(*doc_))
            return Template::Annotation::tree(std::move(*tree));
        if (std::optional<LayerSetsContainer> legacy = legacyAnnotation())
            return Template::Annotation::tree(LayerTree(*legacy));
        return std::nullopt;
    }
    if (std::optional<LayerSetsContainer> legacy = legacyAnnotation())
        return Template::Annotation::unified(std::move(*legacy));
    return std::nullopt;
}

// MARK: - Node checks

TemplateValidationResult SVGTemplateReader::validateGuides() const
{
    TemplateValidationResult result;
    if (!doc_->root())
        return result;
    for (const char *id : {"Baseline-S", "Baseline-M", "Baseline-L", "Capline-S", "Capline-M", "Capline-L"}) {
        const SvgNode *node = find(id);
        if (!node) {
            result.errors.push_back(TemplateValidationError::errorMissingGuideNode(id));
            // Missing guides are all collected, whereas the first guide of the wrong kind ends the
            // check. Only the error list is filled in; the status keeps its initial value.
            continue;
        }
        if (node->kind() != Platform::SvgNodeKind::shape) {
            result.errors.push_back(TemplateValidationError::errorUnsupportedGuideNodeType(id));
            break;
        }
    }
    return result;
}

TemplateValidationResult SVGTemplateReader::validateLegacyMargins() const
{
    TemplateValidationResult result;
    if (version_ < Template::Version::version_3_0 || !doc_->root())
        return result;
    // The plain names are still read for medium regular when its own are missing, so finding them
    // is a warning and not an error.
    if (find("left-margin") || find("right-margin")) {
        result.returnStatus = TemplateValidationResult::ReturnStatus::warn;
        result.warnings.push_back(TemplateValidationWarning::warningLegacyMarginNamesPresent());
    }
    return result;
}

TemplateValidationResult SVGTemplateReader::validateSymbolNodes() const
{
    TemplateValidationResult result;
    if (!doc_->root())
        return result;
    // Gathered over all configurations, so each problem gives one warning that lists the
    // configurations concerned.
    std::vector<Symbol::Configuration> zeroSize, empty;
    bool leftOut = false;
    auto addOnce = [](std::vector<Symbol::Configuration> &list, const Symbol::Configuration &c) {
        if (std::find(list.begin(), list.end(), c) == list.end())
            list.push_back(c);
    };
    for (const Symbol::Configuration &configuration : Symbol::Configuration::publicConfigurations()) {
        const SvgNode *node = find(configuration.description());
        // A template need not hold every configuration, so an absent one is passed over.
        if (!node)
            continue;
        if (node->kind() != Platform::SvgNodeKind::group) {
            result.errors.push_back(TemplateValidationError::errorUnsupportedSymbolNodeType(configuration));
            leftOut = leftOut || drawsWithoutOutline(*node);
            continue;
        }
        // Tested before the size, so a group without children is reported as empty and not also as
        // zero-sized.
        if (node->childCount() == 0) {
            addOnce(empty, configuration);
            continue;
        }
        Platform::GkPathPtr nodeOutline = outline(*node);
        // Without an outline the node's own box decides.
        const GkRect b = nodeOutline.get() ? GkPathGetBoundingBox(nodeOutline.get()) : node->boundingBox();
        // Written as a negated comparison so that a NaN size is caught too; a test for <= 0 would
        // let it through.
        if (GkRectIsNull(b) || !(b.size.width > 0) || !(b.size.height > 0))
            addOnce(zeroSize, configuration);
        // Descendants in document order: nested groups examined in turn; text
        // and other kinds are errors. The parser caps nesting depth.
        std::function<void(const SvgNode &)> examine = [&](const SvgNode &group) {
            // Held in a std::function because the lambda calls itself for nested groups.
            for (const SvgNode *child : SVGAttributeReader::children(group)) {
                if (child->kind() == Platform::SvgNodeKind::group)
                    examine(*child);
                else if (child->kind() == Platform::SvgNodeKind::shape &&
                         child->primitive() == Platform::SvgShapePrimitive::text)
                    result.errors.push_back(TemplateValidationError::errorUnsupportedTextNode(configuration));
                else if (child->kind() == Platform::SvgNodeKind::other)
                    result.errors.push_back(TemplateValidationError::errorUnsupportedSymbolNodeType(configuration));
                // Once set, this stays set for the whole check, and it turns the status to warn at
                // the end even when there are no warnings.
                leftOut = leftOut || drawsWithoutOutline(*child);
            }
        };
        examine(*node);
    }
    if (!zeroSize.empty())
        result.warnings.push_back(TemplateValidationWarning::warningZeroSizeConfigurations(zeroSize));
    if (!empty.empty())
        result.warnings.push_back(TemplateValidationWarning::warningEmptyConfigurations(empty));
    // The errors leave the status as the warnings made it, except where drawn
    // content is left out of the glyph: that never reads as a clean pass.
    if (!result.warnings.empty() || leftOut)
        result.returnStatus = TemplateValidationResult::ReturnStatus::warn;
    return result;
}

namespace {

// The canvas of a template measures a few thousand points; nothing drawn
// lies a million points away.
constexpr double maximumCoordinate = 1e6;

bool withinRange(const GkRect &r)
{
    // All four edges are tested, since an origin in range says nothing about the far side: x
    // 999990 with width 20 reaches 1000010 and fails. A NaN size shows up in the sums.
    const double edges[] = {r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y + r.size.height};
    return std::all_of(std::begin(edges), std::end(edges),
                       [](double v) { return std::isfinite(v) && std::abs(v) <= maximumCoordinate; }) &&
           r.size.width >= 0 && r.size.height >= 0;
}

// Whether the text of a size, or of one number of the view box, names a
// number that is none or infinite: "NaN", "inf", "Infinity" (in any case,
// signed, with a unit or without), or one beyond what a double holds
// ("1e999"). The other texts a size may hold (a length in another unit, a
// percentage, even one that does not read) are left alone: the document's
// own size plays no part in reading a template.
bool namesNonFiniteNumber(std::string_view text)
{
    text = Platform::trimmed(text, " \t\r\n");
    // from_chars does not accept a leading plus, so the sign is removed first.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    const std::string lowered = Platform::asciiLowercased(text);
    if (lowered.starts_with("nan") || lowered.starts_with("inf"))
        return true;
    // Cuts a unit or percent sign off the end, so "1e999px" is tested as "1e999".
    std::size_t end = text.size();
    while (end > 0 && (std::isalpha(static_cast<unsigned char>(text[end - 1])) || text[end - 1] == '%'))
        --end;
    const std::string_view number = text.substr(0, end);
    double value = 0;
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Only a text that is a number in full and out of range goes on; ordinary numbers and
    // unreadable texts both end here.
    if (error != std::errc::result_out_of_range || stop != number.data() + number.size())
        return false;
    // Out of range either way: too large unless its exponent is negative.
    const std::size_t exponent = number.find_first_of("eE");
    // "1e-999" is also out of range, but merely too small: the character after its "e" is a minus,
    // so it is left alone. Without an exponent the number is taken as too large.
    return exponent == std::string_view::npos || exponent + 1 >= number.size() || number[exponent + 1] != '-';
}

} // namespace

TemplateValidationResult SVGTemplateReader::validateGeometry() const
{
    TemplateValidationResult result;
    if (!doc_->root())
        return result;
    // The document's own size, where it is a number, is a finite one.
    bool broken = false;
    for (const char *name : {"width", "height", "viewBox"}) {
        const Platform::SvgAttribute *attribute = doc_->root()->attributes().find(name);
        if (!attribute)
            continue;
        const std::string_view text = attribute->text();
        // Walks the text piece by piece, so a view box such as "0 0 nan 100" is tested number by
        // number. Separators in a row give empty pieces, which are skipped. At the last piece end
        // is the text's size, and the step past it ends the loop.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find_first_of(" \t\r\n,", at), text.size());
            broken = broken || (end > at && namesNonFiniteNumber(text.substr(at, end - at)));
            at = end + 1;
        }
    }
    // A guide, margin or anchor that is there must have a place: a rect
    // whose width or height is zero, negative or no number draws nothing.
    std::vector<std::string> placed = {"Baseline-S", "Baseline-M", "Baseline-L", "Capline-S",
                                       "Capline-M",  "Capline-L",  "left-margin", "right-margin"};
    for (const Symbol::Configuration &configuration : Symbol::Configuration::publicConfigurations()) {
        placed.push_back("left-margin-" + configuration.description());
        placed.push_back("right-margin-" + configuration.description());
        placed.push_back(configuration.description() + "-rotate-anchor");
    }
    for (const std::string &identifier : placed) {
        const SvgNode *node = find(identifier);
        // An absent node is no fault here, as validateGuides() reports missing guides. Groups and
        // text under these names are passed over.
        if (node && node->kind() == Platform::SvgNodeKind::shape && node->primitive() != Platform::SvgShapePrimitive::text) {
            const std::optional<GkRect> b = box(*node);
            // Unlike for the outlines below, having no box at all is an error here, because these
            // nodes serve to mark a position.
            broken = broken || !b || !withinRange(*b);
        }
    }
    // Outlines: wherever they lie, within range.
    for (const Symbol::Configuration &configuration : Symbol::Configuration::publicConfigurations()) {
        const SvgNode *node = find(configuration.description());
        if (!node || node->kind() != Platform::SvgNodeKind::group)
            continue;
        const Platform::GkPathPtr nodeOutline = outline(*node);
        if (!nodeOutline.get())
            continue;
        const GkRect b = GkPathGetBoundingBox(nodeOutline.get());
        // A null box is let through, since validateSymbolNodes() already lists such a
        // configuration as zero-sized.
        broken = broken || (!GkRectIsNull(b) && !withinRange(b));
    }
    // However many places are broken, one error is reported.
    if (broken) {
        result.returnStatus = TemplateValidationResult::ReturnStatus::fail;
        result.errors.push_back(TemplateValidationError::errorInvalidSVG());
    }
    return result;
}

TemplateValidationResult SVGTemplateReader::validate() const
{
    // C++ does not fix the order in which these calls run, so no check may depend on another
    // having run before it. They share only the cached shapes.
    return validateGuides() + validateLegacyMargins() + validateSymbolNodes() + validateGeometry();
}

} // namespace VexillaLib
