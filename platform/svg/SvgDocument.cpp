/*
 * Builds, reads, edits, measures and writes a tree of SVG elements. A document comes from create
 * or parse; each node owns its children and points back to its parent, and write turns the tree
 * into XML again. Two caches follow the edits: setAttribute and removeAttribute drop a node's
 * outline, while changes of text or children count up a revision at the top of the tree, by which
 * namedStyle sees that its rules are stale. Walks down the tree use a stack of their own instead
 * of recursion, so depth costs heap and not call stack.
 */
#include "platform/svg/SvgDocument.h"
#include "platform/svg/SvgScanner.h"
#include "platform/support/Numbers.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace Platform {

// ---- Atoms

namespace {

// One stored string for each distinct name, never removed. names is a deque because adding at its
// end moves no existing string: the atoms hold pointers to these strings and the keys of index are
// views of them.
struct AtomTable {
    std::mutex mutex;
    std::deque<std::string> names;
    std::unordered_map<std::string_view, const std::string *> index;
};

AtomTable &atomTable()
{
    static AtomTable table;
    return table;
}

} // namespace

SvgAtom SvgAtom::intern(std::string_view name)
{
    AtomTable &t = atomTable();
    std::lock_guard lock(t.mutex);
    auto it = t.index.find(name);
    if (it != t.index.end())
        return SvgAtom(it->second);
    const std::string *stored = &t.names.emplace_back(name);
    // The key must view the stored copy; a view of the caller's name could outlive its text.
    t.index.emplace(*stored, stored);
    return SvgAtom(stored);
}

// Here and in the next five, the name is interned at the first call only, so later calls do not
// take the table's lock.
SvgAtom SvgAtom::classAttribute() { static const SvgAtom a = intern("class"); return a; }
SvgAtom SvgAtom::identifier() { static const SvgAtom a = intern("id"); return a; }
SvgAtom SvgAtom::style() { static const SvgAtom a = intern("style"); return a; }
SvgAtom SvgAtom::opacity() { static const SvgAtom a = intern("opacity"); return a; }
SvgAtom SvgAtom::fill() { static const SvgAtom a = intern("fill"); return a; }
SvgAtom SvgAtom::transform() { static const SvgAtom a = intern("transform"); return a; }

// ---- Attributes

SvgAttribute SvgAttribute::transform(const GkAffineTransform &t)
{
    return SvgAttribute(SvgAtom::transform(), svgTransformText(t));
}

// All or nothing: "0 0 200 x" gives nullopt, not three numbers, and so does a text without
// numbers. pointsPath differs and keeps what came before the bad item.
std::optional<std::vector<double>> SvgAttribute::numbers() const
{
    SvgScanner s(text_);
    std::vector<double> values;
    s.skipSpace();
    while (!s.atEnd()) {
        auto v = s.number();
        if (!v)
            return std::nullopt;
        values.push_back(*v);
        s.skipSeparator();
    }
    if (values.empty())
        return std::nullopt;
    return values;
}

std::optional<GkAffineTransform> SvgAttribute::transformValue() const
{
    return parseSvgTransform(text_);
}

// The result points into items_, so it should be used before the next set or remove.
const SvgAttribute *SvgAttributeMap::find(std::string_view name) const
{
    for (const SvgAttribute &a : items_)
        if (a.name() == name)
            return &a;
    return nullptr;
}

std::optional<std::string_view> SvgAttributeMap::text(SvgAtom name) const
{
    if (const SvgAttribute *a = find(name))
        return std::string_view(a->text());
    return std::nullopt;
}

// An existing attribute is replaced where it stands, which keeps the order in which write puts
// them out. Names stay unique, so of two equal names the later value wins.
void SvgAttributeMap::set(SvgAttribute attribute)
{
    for (SvgAttribute &a : items_) {
        if (a.name() == attribute.name()) {
            a = std::move(attribute);
            return;
        }
    }
    items_.push_back(std::move(attribute));
}

bool SvgAttributeMap::remove(SvgAtom name)
{
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->hasName(name)) {
            items_.erase(it);
            return true;
        }
    }
    return false;
}

// ---- Shape geometry

namespace {

// A length in user units: a number, optionally in px. Other units and percentages are unreadable.
std::optional<double> length(const SvgAttributeMap &map, std::string_view name)
{
    const SvgAttribute *a = map.find(name);
    if (!a)
        return std::nullopt;
    std::string_view t = a->text();
    while (!t.empty() && SvgScanner::isSpace(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && SvgScanner::isSpace(t.back()))
        t.remove_suffix(1);
    // "10px" becomes "10". The size test keeps a bare "px" from being cut to an empty text, and
    // the comparison takes lower case only.
    if (t.size() > 2 && t.substr(t.size() - 2) == "px")
        t.remove_suffix(2);
    SvgScanner s(t);
    auto v = s.number();
    // Whatever is left after the number makes the length unreadable: "50%" stops at the percent
    // sign and gives nullopt, which most callers here turn into 0.
    if (!v || !s.atEnd())
        return std::nullopt;
    return v;
}

// Control-point distance for a quarter ellipse.
constexpr double kappa = 0.5522847498307936;

// Four cubic curves, starting at the right-hand point and going through cy + ry first. With rx =
// 10 each horizontal handle is about 5.52 long. The last curve ends on the starting point, so
// close adds no visible edge.
void addEllipse(GkMutablePathPtr &p, double cx, double cy, double rx, double ry)
{
    const double kx = kappa * rx, ky = kappa * ry;
    p.moveTo(cx + rx, cy);
    p.cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    p.cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    p.cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    p.cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    p.close();
}

GkPathPtr rectPath(const SvgAttributeMap &m)
{
    const double x = length(m, "x").value_or(0), y = length(m, "y").value_or(0);
    const double w = length(m, "width").value_or(0), h = length(m, "height").value_or(0);
    // Written as a negated test so that a NaN size also gives no path.
    if (!(w > 0 && h > 0))
        return {};
    auto rxGiven = length(m, "rx"), ryGiven = length(m, "ry");
    // A negative radius counts as not given, so the other radius can stand in for it.
    if (rxGiven && *rxGiven < 0) rxGiven.reset();
    if (ryGiven && *ryGiven < 0) ryGiven.reset();
    double rx = rxGiven ? *rxGiven : (ryGiven ? *ryGiven : 0);
    // ry takes the radius as given, before rx is limited below. For a 10 by 40 rectangle with only
    // rx="8", rx becomes 5 but ry stays 8; limiting rx first would make both 5.
    double ry = ryGiven ? *ryGiven : rx;
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    GkMutablePathPtr p;
    // One zero radius is enough for square corners, even when the other is positive.
    if (rx <= 0 || ry <= 0) {
        p.moveTo(x, y);
        p.lineTo(x + w, y);
        p.lineTo(x + w, y + h);
        p.lineTo(x, y + h);
        p.close();
        return p.snapshot();
    }
    // Distance from the end of each straight edge to the control point of the corner curve next to
    // it. When rx is half the width, the top and bottom edges shrink to nothing and the curves
    // meet.
    const double kx = kappa * rx, ky = kappa * ry;
    p.moveTo(x + rx, y);
    p.lineTo(x + w - rx, y);
    p.cubicTo(x + w - rx + kx, y, x + w, y + ry - ky, x + w, y + ry);
    p.lineTo(x + w, y + h - ry);
    p.cubicTo(x + w, y + h - ry + ky, x + w - rx + kx, y + h, x + w - rx, y + h);
    p.lineTo(x + rx, y + h);
    p.cubicTo(x + rx - kx, y + h, x, y + h - ry + ky, x, y + h - ry);
    p.lineTo(x, y + ry);
    p.cubicTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
    p.close();
    return p.snapshot();
}

GkPathPtr pointsPath(const SvgAttributeMap &m, bool close)
{
    const SvgAttribute *a = m.find("points");
    if (!a)
        return {};
    // An odd trailing number is dropped, as is everything after an unreadable item.
    SvgScanner s(a->text());
    std::vector<double> v;
    s.skipSpace();
    while (!s.atEnd()) {
        auto n = s.number();
        if (!n)
            break;
        v.push_back(*n);
        s.skipSeparator();
    }
    if (v.size() < 2)
        return {};
    GkMutablePathPtr p;
    p.moveTo(v[0], v[1]);
    // Stepping by pairs while i + 1 is in range drops the odd number: "0,0 10,0 10,10 5" holds
    // seven, so i takes 2 and 4 and the last point is (10, 10).
    for (size_t i = 2; i + 1 < v.size(); i += 2)
        p.lineTo(v[i], v[i + 1]);
    if (close)
        p.close();
    return p.snapshot();
}

// An empty result means that nothing is to be drawn: a missing or unusable size, no points, no
// path data, or a kind without an outline here. Missing positions count as 0.
GkPathPtr computeShapePath(SvgShapePrimitive primitive, const SvgAttributeMap &m)
{
    switch (primitive) {
    case SvgShapePrimitive::rect:
        return rectPath(m);
    case SvgShapePrimitive::circle: {
        const double r = length(m, "r").value_or(0);
        if (!(r > 0))
            return {};
        GkMutablePathPtr p;
        addEllipse(p, length(m, "cx").value_or(0), length(m, "cy").value_or(0), r, r);
        return p.snapshot();
    }
    case SvgShapePrimitive::ellipse: {
        const double rx = length(m, "rx").value_or(0), ry = length(m, "ry").value_or(0);
        // Both radii are needed; unlike a rectangle's corners, one does not stand in for the
        // other.
        if (!(rx > 0 && ry > 0))
            return {};
        GkMutablePathPtr p;
        addEllipse(p, length(m, "cx").value_or(0), length(m, "cy").value_or(0), rx, ry);
        return p.snapshot();
    }
    case SvgShapePrimitive::line: {
        GkMutablePathPtr p;
        p.moveTo(length(m, "x1").value_or(0), length(m, "y1").value_or(0));
        p.lineTo(length(m, "x2").value_or(0), length(m, "y2").value_or(0));
        return p.snapshot();
    }
    case SvgShapePrimitive::polyline:
        return pointsPath(m, false);
    case SvgShapePrimitive::polygon:
        return pointsPath(m, true);
    case SvgShapePrimitive::path: {
        const SvgAttribute *d = m.find("d");
        if (!d)
            return {};
        // Only the path of the parse result is used, so whatever path the parser hands back is
        // drawn.
        GkPathPtr p = parseSvgPathData(d->text()).path;
        if (!p || GkPathIsEmpty(p.get()))
            return {};
        return p;
    }
    // Text lands here: it is classed as a shape but has no outline in this code.
    default:
        return {};
    }
}

struct ElementClass {
    SvgNodeKind kind;
    SvgShapePrimitive primitive;
};

// Names are compared exactly, with case, and without a prefix; parse strips "svg:" before a node
// is made. An unknown element becomes other: it is kept and written back, but compoundPath passes
// over it and its children.
ElementClass classify(std::string_view name)
{
    if (name == "g" || name == "svg" || name == "a" || name == "switch")
        return {SvgNodeKind::group, SvgShapePrimitive::none};
    static const std::pair<std::string_view, SvgShapePrimitive> shapes[] = {
        {"rect", SvgShapePrimitive::rect},         {"circle", SvgShapePrimitive::circle},
        {"ellipse", SvgShapePrimitive::ellipse},   {"line", SvgShapePrimitive::line},
        {"polyline", SvgShapePrimitive::polyline}, {"polygon", SvgShapePrimitive::polygon},
        {"path", SvgShapePrimitive::path},         {"text", SvgShapePrimitive::text},
        {"tspan", SvgShapePrimitive::text},        {"textPath", SvgShapePrimitive::text},
    };
    for (const auto &[n, p] : shapes)
        if (n == name)
            return {SvgNodeKind::shape, p};
    return {SvgNodeKind::other, SvgShapePrimitive::none};
}

bool finitePoint(const GkPoint &p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Negative zero equals 0, so it is replaced by plain zero and its sign never reaches the file.
std::string number(double v) { return formatDouble(v == 0 ? 0.0 : v); }

} // namespace

// ---- Nodes

SvgNode::SvgNode(std::string name) : name_(std::move(name))
{
    ElementClass c = classify(name_);
    kind_ = c.kind;
    primitive_ = c.primitive;
}

SvgNode::~SvgNode()
{
    // Tear down iteratively: deep trees must not exhaust the stack.
    std::vector<std::unique_ptr<SvgNode>> pending = std::move(children_);
    while (!pending.empty()) {
        std::unique_ptr<SvgNode> node = std::move(pending.back());
        pending.pop_back();
        // The children move to pending before node is destroyed, so its own destructor finds an
        // empty list and the nesting of destructor calls does not grow with the tree.
        for (auto &c : node->children_)
            pending.push_back(std::move(c));
        node->children_.clear();
    }
}

std::unique_ptr<SvgNode> SvgNode::makeElement(std::string_view name)
{
    return std::unique_ptr<SvgNode>(new SvgNode(std::string(name)));
}

std::unique_ptr<SvgNode> SvgNode::makeGroup() { return makeElement("g"); }

std::unique_ptr<SvgNode> SvgNode::makeRect(GkRect rect, double rx, double ry)
{
    auto n = makeElement("rect");
    n->setAttribute("x", number(rect.origin.x));
    n->setAttribute("y", number(rect.origin.y));
    n->setAttribute("width", number(rect.size.width));
    n->setAttribute("height", number(rect.size.height));
    if (rx != 0 || ry != 0) {
        n->setAttribute("rx", number(rx));
        n->setAttribute("ry", number(ry));
    }
    return n;
}

std::unique_ptr<SvgNode> SvgNode::makeLine(GkPoint from, GkPoint to)
{
    auto n = makeElement("line");
    n->setAttribute("x1", number(from.x));
    n->setAttribute("y1", number(from.y));
    n->setAttribute("x2", number(to.x));
    n->setAttribute("y2", number(to.y));
    return n;
}

std::unique_ptr<SvgNode> SvgNode::makeCircle(GkPoint centre, double radius)
{
    auto n = makeElement("circle");
    n->setAttribute("cx", number(centre.x));
    n->setAttribute("cy", number(centre.y));
    n->setAttribute("r", number(radius));
    return n;
}

// Gives nullptr when a coordinate is infinite or NaN, since such a number has no place in path
// data. appendChild accepts that nullptr and passes it on, so the two calls can be chained with
// one check at the end.
std::unique_ptr<SvgNode> SvgNode::makePath(GkPathRef path)
{
    bool finite = true;
    forEachElement(path, [&](const GkPathElement &e) {
        for (int i = 0; i < pointCount(e.type); ++i)
            finite = finite && finitePoint(e.points[i]);
    });
    if (!finite)
        return nullptr;
    auto n = makeElement("path");
    n->setAttribute("d", svgPathData(path));
    return n;
}

// Takes ownership and returns a plain pointer, which stays good when children_ grows because the
// nodes themselves do not move. A null child changes nothing and does not raise the revision.
SvgNode *SvgNode::appendChild(std::unique_ptr<SvgNode> child)
{
    if (!child)
        return nullptr;
    child->parent_ = this;
    children_.push_back(std::move(child));
    touchTree();
    return children_.back().get();
}

// Hands the subtree back to the caller as a tree of its own. The parent link must be cleared, or
// the detached nodes would go on applying the old ancestors' transforms and raising the old top's
// revision. An index out of range gives nullptr.
std::unique_ptr<SvgNode> SvgNode::removeChild(size_t index)
{
    if (index >= children_.size())
        return nullptr;
    std::unique_ptr<SvgNode> child = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    touchTree();
    return child;
}

bool SvgNode::removeChild(const SvgNode &child)
{
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == &child) {
            removeChild(i);
            return true;
        }
    }
    return false;
}

void SvgNode::setText(std::string text)
{
    text_ = std::move(text);
    touchTree();
}

// Only the topmost node's counter is raised, as that is the one namedStyle compares. Attribute
// changes do not come through here: the style rules depend on structure and text alone.
void SvgNode::touchTree()
{
    SvgNode *top = this;
    while (top->parent_)
        top = top->parent_;
    ++top->treeRevision_;
}

void SvgNode::setIdentifier(std::string_view id)
{
    setAttribute(SvgAttribute(SvgAtom::identifier(), std::string(id)));
}

// Searches the descendants, not the node itself, and returns the first match in document order.
// Pushing children in reverse makes the first child come off the stack first, before its later
// siblings.
SvgNode *SvgNode::findIdentifier(std::string_view id) const
{
    std::vector<const SvgNode *> stack;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const SvgNode *n = stack.back();
        stack.pop_back();
        if (auto own = n->identifier(); own && *own == id)
            return const_cast<SvgNode *>(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

// Numbers the nodes once so that find can search below a node without walking. The index holds
// plain pointers and describes the tree as it was when built; it does not follow later edits.
SvgIdentifierIndex::SvgIdentifierIndex(const SvgNode &top) : top_(top)
{
    // Document order, as findIdentifier walks: a node, then its children's subtrees in turn.
    struct Frame {
        const SvgNode *node;
        size_t next;
    };
    size_t place = 0;
    std::vector<Frame> stack{{&top, 0}};
    // The top gets a place but no identifier entry, because a search never returns the node it
    // starts from.
    spans_.emplace(&top, Span{place++, 0});
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (f.next == f.node->childCount()) {
            // All descendants are numbered by now, so end is one past the last of them. If a has
            // place 1, its only child b place 2 and a's sibling c place 3, the span of a is 1 to
            // 3.
            spans_[f.node].end = place;
            stack.pop_back();
            continue;
        }
        // next is advanced before the push below, which may move the frames and leave f dangling.
        const SvgNode *c = f.node->child(f.next++);
        // Places only grow, so each identifier's entries are already sorted for the binary search
        // in find.
        if (auto own = c->identifier())
            byIdentifier_[*own].push_back({place, const_cast<SvgNode *>(c)});
        spans_.emplace(c, Span{place++, 0});
        stack.push_back({c, 0});
    }
}

SvgNode *SvgIdentifierIndex::find(std::string_view id) const { return find(top_, id); }

SvgNode *SvgIdentifierIndex::find(const SvgNode &node, std::string_view id) const
{
    const auto span = spans_.find(&node);
    // A node that was not indexed is searched by walking, with the same result rules.
    if (span == spans_.end())
        return node.findIdentifier(id);
    const auto found = byIdentifier_.find(id);
    if (found == byIdentifier_.end())
        return nullptr;
    const std::vector<Entry> &entries = found->second;
    // The first entry after the node's own place is the candidate, and it counts only if it lies
    // before the end of the span. For a span of 1 to 3 and entries at 1, 2 and 5 it is the one at
    // 2; with entries at 1 and 5 only, the answer is nullptr.
    const auto first = std::upper_bound(entries.begin(), entries.end(), span->second.place,
                                        [](size_t place, const Entry &e) { return place < e.place; });
    return first != entries.end() && first->place < span->second.end ? first->node : nullptr;
}

// Any attribute may shape the outline, so the cache is dropped without looking at the name. Code
// that changes attributes_ directly has to do the same.
void SvgNode::setAttribute(SvgAttribute attribute)
{
    attributes_.set(std::move(attribute));
    invalidateGeometry();
}

bool SvgNode::removeAttribute(SvgAtom name)
{
    invalidateGeometry();
    return attributes_.remove(name);
}

void SvgNode::invalidateGeometry() const { shapeCache_.reset(); }

// A missing and an unreadable transform both count as identity, so a bad text leaves the node in
// place instead of hiding it.
GkAffineTransform SvgNode::transform() const
{
    if (const SvgAttribute *a = attributes_.find(SvgAtom::transform()))
        if (auto t = a->transformValue())
            return *t;
    return GkAffineTransformIdentity;
}

void SvgNode::setTransform(const GkAffineTransform &t)
{
    setAttribute(SvgAttribute::transform(t));
}

// Starts with the node's own transform and joins each ancestor's on the right, from the nearest
// outward. The order matters because the product of transforms does not commute.
GkAffineTransform SvgNode::documentTransform() const
{
    GkAffineTransform t = transform();
    for (const SvgNode *p = parent_; p; p = p->parent_)
        t = GkAffineTransformConcat(t, p->transform());
    return t;
}

// Calls the visitor on entering and on leaving each node, this one included; children come between
// the two calls. Setting stop ends the walk at once, without leave calls for the nodes still open.
void SvgNode::walk(const std::function<void(SvgNode &, SvgWalkEvent, bool &)> &visitor)
{
    struct Frame {
        SvgNode *node;
        size_t next;
    };
    bool stop = false;
    std::vector<Frame> stack;
    visitor(*this, SvgWalkEvent::enter, stop);
    if (stop)
        return;
    stack.push_back({this, 0});
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (f.next < f.node->children_.size()) {
            // Children are reached by index and the count is read afresh each time, so one
            // appended to an open node during the walk is visited too. The visitor must not
            // destroy a node it is just entering, since the walk goes on into it.
            SvgNode *c = f.node->children_[f.next++].get();
            visitor(*c, SvgWalkEvent::enter, stop);
            if (stop)
                return;
            stack.push_back({c, 0});
        } else {
            // Copied out because pop_back ends the frame that f refers to.
            SvgNode *n = f.node;
            stack.pop_back();
            visitor(*n, SvgWalkEvent::leave, stop);
            if (stop)
                return;
        }
    }
}

GkPathPtr SvgNode::shapePath() const
{
    if (kind_ != SvgNodeKind::shape)
        return {};
    // The optional tells "not computed yet" from "computed and empty", so a shape without an
    // outline is not worked out again at each call. Though the method is const, its first call
    // writes this cache.
    if (!shapeCache_)
        shapeCache_ = computeShapePath(primitive_, attributes_);
    return *shapeCache_;
}

// Joins the outlines of this subtree in document order, each under its own transform, then those
// of its groups, then t. Children of a shape are not entered. Gives an empty pointer when nothing
// has an outline.
GkPathPtr SvgNode::compoundPath(const GkAffineTransform &t) const
{
    GkMutablePathPtr out;
    bool any = false;
    std::vector<std::pair<const SvgNode *, GkAffineTransform>> stack;
    stack.emplace_back(this, GkAffineTransformConcat(transform(), t));
    while (!stack.empty()) {
        // Copies, not references: the entry is gone after the pop.
        auto [n, m] = stack.back();
        stack.pop_back();
        if (n->kind_ == SvgNodeKind::shape) {
            if (GkPathPtr p = n->shapePath()) {
                GkPathAddPath(out.get(), &m, p.get());
                any = true;
            }
        } else if (n->kind_ == SvgNodeKind::group) {
            for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
                stack.emplace_back(it->get(), GkAffineTransformConcat((*it)->transform(), m));
        }
        // Other elements (definitions, styles, metadata) are not drawn.
    }
    if (!any || GkPathIsEmpty(out))
        return {};
    return out.snapshot();
}

GkRect SvgNode::boundingBox() const
{
    // Gathers the ancestors only. compoundPath applies the node's own transform, so starting from
    // this node would apply it twice.
    GkAffineTransform above = GkAffineTransformIdentity;
    for (const SvgNode *p = parent_; p; p = p->parent_)
        above = GkAffineTransformConcat(above, p->transform());
    GkPathPtr p = compoundPath(above);
    // The null rectangle says that nothing is drawn, which a zero-sized box at the origin would
    // not.
    if (!p)
        return GkRectNull;
    return GkPathGetBoundingBox(p.get());
}

// ---- Documents

struct SvgDocument::StyleCache {
    std::mutex mutex;
    // Empty until the first fill, so the rules are read even if the tree's revision is still 0.
    std::optional<unsigned long> revision;
    std::unordered_map<std::string, SvgAttributeMap> rules;
};

// Defined here because destroying styleCache_ needs the complete StyleCache, which only this file
// defines.
SvgDocument::~SvgDocument() = default;

// The viewBox repeats the size, so one user unit is one unit of width and height: a canvas of 200
// by 100 gets "0 0 200 100".
std::unique_ptr<SvgDocument> SvgDocument::create(GkSize canvas)
{
    std::unique_ptr<SvgDocument> doc(new SvgDocument());
    doc->root_ = SvgNode::makeElement("svg");
    SvgNode &r = *doc->root_;
    r.setAttribute("xmlns", "http://www.w3.org/2000/svg");
    r.setAttribute("width", number(canvas.width));
    r.setAttribute("height", number(canvas.height));
    r.setAttribute("viewBox", "0 0 " + number(canvas.width) + " " + number(canvas.height));
    // The root lies at the bottom of the stack, so drawing calls have a group to add to from the
    // start.
    doc->canvasStack_.push_back(doc->root_.get());
    doc->styleCache_ = std::make_unique<StyleCache>();
    return doc;
}

namespace {

// The prefix goes only when the rest can start a name of its own: "svg:-"
// stays whole, since "-" alone would be written back as a document that does not read.
std::string_view localName(std::string_view name)
{
    // "svg:rect" becomes "rect", while "svg:1a" and a bare "svg:" stay whole. Setting bit 0x20
    // folds upper case onto lower, and bytes from 0x80 belong to non-ASCII letters in UTF-8.
    if (name.size() > 4 && name.substr(0, 4) == "svg:") {
        const auto first = static_cast<unsigned char>(name[4]);
        if (((first | 0x20) >= 'a' && (first | 0x20) <= 'z') || first == '_' || first >= 0x80)
            name.remove_prefix(4);
    }
    return name;
}

// Joins the text directly inside the element; text of nested elements goes to their own nodes.
// Where a child stood between two pieces is not kept: a, child, b gives "ab".
std::string elementText(const pugi::xml_node &element)
{
    std::string text;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            text += c.value();
    return text;
}

} // namespace

// Gives a complete document or nullptr, with the reason in error if the caller passed one. A
// refusal halfway frees the nodes made so far along with doc.
std::unique_ptr<SvgDocument> SvgDocument::parse(std::string_view data, SvgParseError *error)
{
    auto refuse = [&](std::string message) -> std::unique_ptr<SvgDocument> {
        if (error)
            error->message = std::move(message);
        return nullptr;
    };
    // Without parse_doctype the document type declaration, with any entity
    // declarations, is skipped; only the predefined XML entities and character
    // references are ever expanded.
    pugi::xml_document xml;
    // These options also leave out comments and text made of blanks alone, so neither reaches the
    // tree.
    pugi::xml_parse_result parsed = xml.load_buffer(data.data(), data.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed)
        return refuse(std::string("SVG is not well-formed XML: ") + parsed.description() + " at offset "
                      + std::to_string(parsed.offset));
    pugi::xml_node top = xml.document_element();
    if (!top || localName(top.name()) != "svg")
        return refuse("Not an SVG document: the top element is not svg");

    std::unique_ptr<SvgDocument> doc(new SvgDocument());
    doc->styleCache_ = std::make_unique<StyleCache>();
    // Copies one element without its children. Only the element name loses its prefix; attribute
    // names stay as written. The members are set directly, as a new node has no cached outline to
    // drop.
    auto convert = [](const pugi::xml_node &e) {
        auto n = SvgNode::makeElement(localName(e.name()));
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
            n->attributes_.set(SvgAttribute(std::string(a.name()), std::string(a.value())));
        n->text_ = elementText(e);
        return n;
    };
    doc->root_ = convert(top);
    struct Frame {
        pugi::xml_node source;
        SvgNode *target;
        int depth;
    };
    std::vector<Frame> stack{{top, doc->root_.get(), 1}};
    while (!stack.empty()) {
        Frame f = stack.back();
        stack.pop_back();
        for (pugi::xml_node c = f.source.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            // The top counts as level 1, so an element exactly at the maximum is still accepted.
            // The check comes before the node is made.
            if (f.depth + 1 > maximumNestingDepth)
                return refuse("SVG elements are nested deeper than " + std::to_string(maximumNestingDepth) + " levels");
            SvgNode *child = f.target->appendChild(convert(c));
            // Elements are taken up last first, yet the order of the tree is right: each element's
            // children are all appended in this loop, in source order, before any of them is
            // opened.
            stack.push_back({c, child, f.depth + 1});
        }
    }
    doc->canvasStack_.push_back(doc->root_.get());
    return doc;
}

// Emits each node's comment ahead of its element, then its attributes, its text and its children.
// Text therefore always precedes the child elements, wherever it stood in a source.
std::string SvgDocument::write() const
{
    pugi::xml_document xml;
    std::vector<std::pair<const SvgNode *, pugi::xml_node>> stack{{root_.get(), xml}};
    while (!stack.empty()) {
        auto [n, parent] = stack.back();
        stack.pop_back();
        if (!n->comment_.empty())
            parent.append_child(pugi::node_comment).set_value(n->comment_.c_str());
        pugi::xml_node e = parent.append_child(n->name_.c_str());
        for (const SvgAttribute &a : n->attributes_)
            e.append_attribute(a.name().c_str()).set_value(a.text().c_str());
        if (!n->text_.empty())
            e.append_child(pugi::node_pcdata).set_value(n->text_.c_str());
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            stack.emplace_back(it->get(), pugi::xml_node());
        // Children are appended in order: reverse push, then fix their parent.
        for (size_t i = 0; i < n->children_.size(); ++i)
            stack[stack.size() - 1 - i].second = e;
    }
    std::ostringstream out;
    xml.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

// Width and height count only when both are readable. With width="100%" and a viewBox of "0 0 200
// 100" the answer is 200 by 100, and without a usable viewBox 0 by 0.
GkSize SvgDocument::canvasSize() const
{
    if (!root_)
        return {0, 0};
    auto w = length(root_->attributes(), "width");
    auto h = length(root_->attributes(), "height");
    if (w && h)
        return {*w, *h};
    if (const SvgAttribute *vb = root_->attributes().find("viewBox"))
        if (auto v = vb->numbers(); v && v->size() == 4)
            return {(*v)[2], (*v)[3]};
    return {0, 0};
}

// Collects the text of all style elements and keeps the parsed rules until the tree's revision
// changes. The lock covers the refill and the lookup, and the caller gets a copy, so a later
// refill cannot touch it.
std::optional<SvgAttributeMap> SvgDocument::namedStyle(std::string_view selector) const
{
    if (!root_)
        return std::nullopt;
    StyleCache &cache = *styleCache_;
    std::lock_guard lock(cache.mutex);
    const unsigned long now = root_->treeRevision_;
    if (cache.revision != now) {
        cache.rules.clear();
        std::string css;
        root_->walk([&](SvgNode &n, SvgWalkEvent event, bool &) {
            if (event == SvgWalkEvent::enter && n.elementName() == "style") {
                css += n.text();
                // Keeps the end of one style element from running into the start of the next.
                css += '\n';
            }
        });
        for (auto &[sel, decls] : parseSvgStyleSheet(css)) {
            // Rules with the same selector are merged in the parser's order: "fill:red" followed
            // by "fill:blue;opacity:1" leaves blue and 1.
            SvgAttributeMap &merged = cache.rules[sel];
            for (const SvgAttribute &a : decls)
                merged.set(a);
        }
        // Set last, so a refill that throws is repeated at the next call.
        cache.revision = now;
    }
    auto it = cache.rules.find(std::string(selector));
    if (it == cache.rules.end())
        return std::nullopt;
    return it->second;
}

// Later additions go into the new group until popGroup. The stack holds plain pointers, so an open
// group must stay in the tree.
SvgNode &SvgDocument::pushGroup()
{
    SvgNode *g = currentGroup().appendChild(SvgNode::makeGroup());
    canvasStack_.push_back(g);
    return *g;
}

void SvgDocument::popGroup()
{
    // The root is never popped; surplus calls do nothing.
    if (canvasStack_.size() > 1)
        canvasStack_.pop_back();
}

SvgNode *SvgDocument::addLine(GkPoint from, GkPoint to)
{
    // An infinite or NaN end point is refused before the tree changes, so nullptr means that
    // nothing was added.
    if (!finitePoint(from) || !finitePoint(to))
        return nullptr;
    return currentGroup().appendChild(SvgNode::makeLine(from, to));
}

} // namespace Platform
