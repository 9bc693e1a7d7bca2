/*
 * Turns the style classes collected from a template into the text of its style element. One pass
 * over the classes sorts them into a collection per kind, drops exact repeats and reports a name
 * that comes back with other properties. A second stage writes the collections in a fixed order
 * through one helper that handles the blank lines between them. A clash is reported but does not
 * stop the work, so the caller still gets the text.
 */
#include "VexillaLib/templates/SVGNode.h"

#include "platform/support/Log.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace VexillaLib {

// ---- Style sheet

namespace {

const Platform::Logger &styleLogger()
{
    static const Platform::Logger logger("com.orthane.VexillaLib", "main");
    return logger;
}

// Members of one section in first-seen order, each distinct value once.
template <class T>
struct Section {
    // Searched linearly, so T needs only ==, and the order of arrival is kept for the stable sorts
    // below.
    std::vector<T> members;
    bool contains(const T &value) const { return std::find(members.begin(), members.end(), value) != members.end(); }
    void add(const T &value)
    {
        if (!contains(value))
            members.push_back(value);
    }
};

} // namespace

std::string styleSheetText(const std::vector<CSSClassRepresentable> &classes, const DuplicateStyleClassHandler &onDuplicate)
{
    auto report = [&](const std::string &name) {
        if (onDuplicate)
            onDuplicate(name);
        else
            styleLogger().error("Multiple style classes with the same name bug different properties: %s", name.c_str());
    };

    // Names are shared by all kinds of class, while the test for a known value looks only in the
    // collection of the class's own kind.
    std::unordered_set<std::string> seen;
    // Per layer type: members plus a hash set for the membership test of repeated classes.
    struct LayerSection {
        std::vector<LayerClass> members;
        std::unordered_set<LayerClass> set;
    };
    std::map<CSSClassType, LayerSection> layers;
    Section<LayerPreviewClass> previews;
    Section<ComponentClass> components;
    std::set<std::string> anchors;
    std::optional<DefaultsClass> defaults;

    for (const CSSClassRepresentable &c : classes) {
        const std::string name = c.name();
        // insert().second is false when the name was there already. A repeat with equal properties
        // is silent; a layer, preview or component class that repeats a name with other properties
        // is reported and still added, so both declarations reach the text.
        const bool seenBefore = !seen.insert(name).second;
        switch (c.type()) {
        case CSSClassType::monochrome:
        case CSSClassType::multicolor:
        case CSSClassType::hierarchical:
        case CSSClassType::shape:
        case CSSClassType::group: {
            const LayerClass *l = c.layerClass();
            if (!l)
                break;
            // The first-time test limits this message to at most one per written name.
            if (name != l->name() && !seenBefore)
                styleLogger().error("Colour name cannot be read back from a style class, written as %s", name.c_str());
            LayerSection &section = layers[c.type()];
            const bool known = section.set.count(*l) > 0;
            if (seenBefore && !known)
                report(name);
            if (!known) {
                section.set.insert(*l);
                section.members.push_back(*l);
            }
            break;
        }
        case CSSClassType::preview:
            if (const LayerPreviewClass *p = c.previewClass()) {
                if (seenBefore && !previews.contains(*p))
                    report(name);
                previews.add(*p);
            }
            break;
        case CSSClassType::component:
            if (const ComponentClass *k = c.componentClass()) {
                if (seenBefore && !components.contains(*k))
                    report("component-" + std::to_string(k->index));
                components.add(*k);
            }
            break;
        case CSSClassType::anchor:
            if (const AnchorClass *a = c.anchorClass()) {
                if (seenBefore && !anchors.count(a->anchorName))
                    report("anchor");
                // The set orders anchors by name and merges equal ones, so they need no sorting
                // step later.
                anchors.insert(a->anchorName);
            }
            break;
        case CSSClassType::defaults:
            if (const DefaultsClass *d = c.defaultsClass()) {
                if (seenBefore && !(defaults && *defaults == *d))
                    report("defaults");
                // Only one defaults rule is kept: a later one that differs is reported and then
                // replaces the earlier.
                defaults = *d;
            }
            break;
        }
    }

    std::string text;
    if (defaults)
        text += ".defaults {" + defaults->attributes() + "}\n";
    // Writes one section, one declaration a line. An empty section adds nothing, and the blank
    // line goes in only when text came before, so the sheet does not start with one.
    auto section = [&](const std::vector<std::string> &lines) {
        if (lines.empty())
            return;
        if (!text.empty())
            text += '\n';
        for (const std::string &line : lines)
            text += line + "\n";
    };
    for (CSSClassType type : {CSSClassType::monochrome, CSSClassType::multicolor, CSSClassType::hierarchical,
                              CSSClassType::shape, CSSClassType::group}) {
        std::vector<LayerClass> members = layers[type].members;
        // A stable sort keeps classes that share an index in the order they were collected. With
        // indices 2, 0, 2 the second class moves to the front and the other two keep their order.
        std::stable_sort(members.begin(), members.end(), [](const LayerClass &a, const LayerClass &b) { return a.index < b.index; });
        std::vector<std::string> lines;
        for (const LayerClass &l : members)
            lines.push_back(declaration(l));
        section(lines);
    }
    {
        std::vector<std::string> lines;
        for (const std::string &a : anchors)
            lines.push_back(AnchorClass{a}.declaration());
        section(lines);
    }
    {
        std::vector<ComponentClass> members = components.members;
        std::stable_sort(members.begin(), members.end(), [](const ComponentClass &a, const ComponentClass &b) { return a.index < b.index; });
        std::vector<std::string> lines;
        for (const ComponentClass &k : members)
            lines.push_back(".component-" + std::to_string(k.index) + " {" + k.attributes() + "}");
        section(lines);
    }
    {
        std::vector<LayerPreviewClass> members = previews.members;
        std::stable_sort(members.begin(), members.end(), [](const LayerPreviewClass &a, const LayerPreviewClass &b) { return a.name() < b.name(); });
        std::vector<std::string> lines;
        for (const LayerPreviewClass &p : members)
            lines.push_back(declaration(p));
        section(lines);
    }
    return text;
}

} // namespace VexillaLib
