// The SVG document service: an in-memory node tree with attribute maps, named
// styles from the document's style sheet, shape geometry as platform paths, a
// drawing canvas and serialisation. XML parsing and writing go through pugixml;
// path data, transform lists and CSS are read and written here.
//
// Coordinates: a shape's path is in its own user space (its transform not
// applied); compoundPath() includes the node's own transform and those of its
// descendants; boundingBox() and documentTransform() include every ancestor.
#pragma once

#include "platform/geometry/GkPath.h"
#include "platform/geometry/GkPathPtr.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

// An interned attribute or property name. Interning happens once per distinct
// text for the life of the process; atoms compare by identity.
class SvgAtom {
public:
    static SvgAtom intern(std::string_view name);

    // Built-in names.
    static SvgAtom classAttribute();
    static SvgAtom identifier();
    static SvgAtom style();
    static SvgAtom opacity();
    static SvgAtom fill();
    static SvgAtom transform();

    std::string_view text() const { return *name_; }
    friend bool operator==(SvgAtom a, SvgAtom b) { return a.name_ == b.name_; }
    friend bool operator!=(SvgAtom a, SvgAtom b) { return a.name_ != b.name_; }

private:
    explicit SvgAtom(const std::string *name) : name_(name) {}
    const std::string *name_;
};

// Names read from documents are kept as text rather than interned, so that
// hostile files cannot grow the process-wide atom table.
class SvgAttribute {
public:
    SvgAttribute(SvgAtom name, std::string text) : name_(name.text()), text_(std::move(text)) {}
    SvgAttribute(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
    // A transform attribute holding the text form of t.
    static SvgAttribute transform(const GkAffineTransform &t);

    const std::string &name() const { return name_; }
    bool hasName(SvgAtom atom) const { return name_ == atom.text(); }
    const std::string &text() const { return text_; }
    // Numbers separated by blanks and/or commas; none when any item is no number
    // (or not finite) or the text holds no number.
    std::optional<std::vector<double>> numbers() const;
    // A transform list; none when the text is not one.
    std::optional<GkAffineTransform> transformValue() const;

private:
    std::string name_;
    std::string text_;
};

// Attributes in the order they were set; setting a name that exists replaces it in place.
class SvgAttributeMap {
public:
    const SvgAttribute *find(SvgAtom name) const { return find(name.text()); }
    const SvgAttribute *find(std::string_view name) const;
    std::optional<std::string_view> text(SvgAtom name) const;
    void set(SvgAttribute attribute);
    bool remove(SvgAtom name);
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    std::vector<SvgAttribute>::const_iterator begin() const { return items_.begin(); }
    std::vector<SvgAttribute>::const_iterator end() const { return items_.end(); }

private:
    std::vector<SvgAttribute> items_;
};

enum class SvgNodeKind { group, shape, other };
// Shapes are the geometry elements and text; text has no outline.
enum class SvgShapePrimitive { none, rect, circle, ellipse, line, polyline, polygon, path, text };
enum class SvgWalkEvent { enter, leave };

class SvgNode {
public:
    // An element of any name; its kind and primitive follow from the name
    // (g, svg, a, switch: group; geometry elements and text/tspan: shape; else other).
    static std::unique_ptr<SvgNode> makeElement(std::string_view name);
    static std::unique_ptr<SvgNode> makeGroup();
    static std::unique_ptr<SvgNode> makeRect(GkRect rect, double rx = 0, double ry = 0);
    static std::unique_ptr<SvgNode> makeLine(GkPoint from, GkPoint to);
    static std::unique_ptr<SvgNode> makeCircle(GkPoint centre, double radius);
    // A path element whose data is the path's text; none when the path holds a non-finite point.
    static std::unique_ptr<SvgNode> makePath(GkPathRef path);

    ~SvgNode();
    SvgNode(const SvgNode &) = delete;
    SvgNode &operator=(const SvgNode &) = delete;

    const std::string &elementName() const { return name_; }
    SvgNodeKind kind() const { return kind_; }
    SvgShapePrimitive primitive() const { return primitive_; }

    // Tree. The returned pointers stay valid while the node is in the tree.
    SvgNode *appendChild(std::unique_ptr<SvgNode> child);
    std::unique_ptr<SvgNode> removeChild(size_t index);
    // Removes a child by identity; false when it is not a child of this node.
    bool removeChild(const SvgNode &child);
    size_t childCount() const { return children_.size(); }
    SvgNode *child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    SvgNode *parent() const { return parent_; }

    // Character data of the element itself (child elements excluded).
    const std::string &text() const { return text_; }
    void setText(std::string text);
    // A comment written just before the element.
    const std::string &comment() const { return comment_; }
    void setComment(std::string comment) { comment_ = std::move(comment); }

    std::optional<std::string_view> identifier() const { return attributes_.text(SvgAtom::identifier()); }
    void setIdentifier(std::string_view id);
    // The first node below this one (all descendants, document order) with the identifier.
    SvgNode *findIdentifier(std::string_view id) const;

    const SvgAttributeMap &attributes() const { return attributes_; }
    void setAttribute(SvgAttribute attribute);
    void setAttribute(std::string_view name, std::string text) { setAttribute(SvgAttribute(std::string(name), std::move(text))); }
    std::optional<std::string_view> attribute(SvgAtom name) const { return attributes_.text(name); }
    bool removeAttribute(SvgAtom name);

    // The own transform attribute; identity when absent or unreadable.
    GkAffineTransform transform() const;
    void setTransform(const GkAffineTransform &t);
    // The own transform followed by every ancestor's: user space to document space.
    GkAffineTransform documentTransform() const;

    // Walks this node's subtree in document order; the visitor may set stop to end the walk.
    void walk(const std::function<void(SvgNode &node, SvgWalkEvent event, bool &stop)> &visitor);

    // The outline of a shape in its own user space; none for groups, other
    // elements, text and shapes without geometry.
    GkPathPtr shapePath() const;
    // The outlines of every shape of the subtree, each under its own and its
    // ancestors' transforms up to and including this node, then under t. None
    // when the subtree holds no outline.
    GkPathPtr compoundPath(const GkAffineTransform &t) const;
    // Tight bounds of the subtree's outlines in document space; GkRectNull when none.
    GkRect boundingBox() const;

private:
    explicit SvgNode(std::string name);
    void invalidateGeometry() const;
    // Counts changes to the tree below its top node, which documents watch for their style sheet.
    void touchTree();

    std::string name_;
    SvgNodeKind kind_ = SvgNodeKind::other;
    SvgShapePrimitive primitive_ = SvgShapePrimitive::none;
    SvgAttributeMap attributes_;
    std::string text_;
    std::string comment_;
    SvgNode *parent_ = nullptr;
    std::vector<std::unique_ptr<SvgNode>> children_;
    mutable std::optional<GkPathPtr> shapeCache_;
    unsigned long treeRevision_ = 0; // kept current on the top node only

    friend class SvgDocument;
};

// The identifiers of one subtree, looked up without walking it. find(id)
// answers what top.findIdentifier(id) answers, and find(node, id) what
// node.findIdentifier(id) answers for any node of the subtree: the first node
// in document order below it with the identifier. It borrows the tree (which
// is to outlive it) and reads it as it was when made: it is to be made again
// after the tree or an identifier changes.
class SvgIdentifierIndex {
public:
    explicit SvgIdentifierIndex(const SvgNode &top);

    SvgNode *find(std::string_view id) const;
    SvgNode *find(const SvgNode &node, std::string_view id) const;

private:
    // Nodes by identifier in document order, each with its place in the walk
    // from top (top is 0); and the places of every node with the end of its subtree.
    struct Entry {
        size_t place;
        SvgNode *node;
    };
    struct Span {
        size_t place, end;
    };
    const SvgNode &top_;
    std::unordered_map<std::string_view, std::vector<Entry>> byIdentifier_;
    std::unordered_map<const SvgNode *, Span> spans_;
};

// Why a document could not be read.
struct SvgParseError {
    std::string message;
};

class SvgDocument {
public:
    // Deeper element nesting is refused when parsing.
    static constexpr int maximumNestingDepth = 256;

    // An empty document: an svg root without children, sized to the canvas.
    static std::unique_ptr<SvgDocument> create(GkSize canvas);
    // None when the data is not an SVG document; error (when given) says why.
    static std::unique_ptr<SvgDocument> parse(std::string_view data, SvgParseError *error = nullptr);

    ~SvgDocument();

    // The whole tree as SVG text, with an XML declaration.
    std::string write() const;

    SvgNode *root() const { return root_.get(); }
    // From the root's width and height, else its view box; (0, 0) when neither is readable.
    GkSize canvasSize() const;

    // The declarations of the style-sheet rule with this selector (".name" for a
    // class), merged over every style element in document order; none when no rule has it.
    std::optional<SvgAttributeMap> namedStyle(std::string_view selector) const;

    // Drawing canvas: groups pushed here are appended to the current group and
    // become current; the root is current at first.
    SvgNode &pushGroup();
    void popGroup();
    SvgNode &currentGroup() const { return *canvasStack_.back(); }
    SvgNode *addLine(GkPoint from, GkPoint to);

private:
    SvgDocument() = default;
    std::unique_ptr<SvgNode> root_;
    std::vector<SvgNode *> canvasStack_;
    struct StyleCache;
    mutable std::unique_ptr<StyleCache> styleCache_;
};

// Path data text <-> platform paths. Reading follows SVG 1.1: every command,
// relative forms, implicit repeats and elliptical arcs (as cubic curves); on an
// error the path holds what was read up to the last complete command.
struct SvgPathDataResult {
    GkPathPtr path;
    bool complete = true;
};
SvgPathDataResult parseSvgPathData(std::string_view data);
std::string svgPathData(GkPathRef path);

// Transform lists (matrix, translate, scale, rotate, skewX, skewY).
std::optional<GkAffineTransform> parseSvgTransform(std::string_view text);
std::string svgTransformText(const GkAffineTransform &t);

// Every rule of a style sheet as (selector, declarations), in order; a rule
// with a selector list yields one entry per selector.
std::vector<std::pair<std::string, SvgAttributeMap>> parseSvgStyleSheet(std::string_view css);

} // namespace Platform
