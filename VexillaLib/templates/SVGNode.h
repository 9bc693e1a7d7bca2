// One outline node of a written template with the style classes assigned to
// it, and the style sheet made from the classes of a whole template. The node
// is header-only so that the glyph model can build nodes without the template code.
#pragma once

#include "VexillaLib/paths/Path.h"
#include "VexillaLib/templates/CSSClasses.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VexillaLib {

using LayerAssignments = std::map<CSSClassType, std::vector<CSSClassRepresentable>>;

struct SVGNode {
    SVGNode() = default;
    SVGNode(Path path, LayerAssignments assignments) : _path(std::move(path)), layerAssignments(std::move(assignments)) {}

    std::optional<Path> _path;
    LayerAssignments layerAssignments;

    const std::optional<Path> &path() const { return _path; }
    // Appends an outline in place (its keyframes shifted along).
    void appendPath(const Path &other)
    {
        if (_path)
            _path->append(other);
        else
            _path = other;
    }

    // Class names by class type, in type order; none when no class is assigned.
    std::optional<std::string> classAttribute() const
    {
        std::string out;
        bool any = false;
        for (CSSClassType type : CSSClassTypes::allCases) {
            auto it = layerAssignments.find(type);
            if (it == layerAssignments.end())
                continue;
            for (const CSSClassRepresentable &c : it->second) {
                if (any)
                    out += ' ';
                out += c.name();
                any = true;
            }
        }
        if (!any)
            return std::nullopt;
        return out;
    }

    // The layer classes of every type but preview, each list sorted by index
    // (stable), equal in number and field by field.
    bool hasSameLayerClasses(const LayerAssignments &other) const
    {
        for (CSSClassType type : CSSClassTypes::allCases) {
            if (type == CSSClassType::preview)
                continue;
            auto mine = sortedLayerClasses(layerAssignments, type);
            auto theirs = sortedLayerClasses(other, type);
            if (mine.size() != theirs.size())
                return false;
            for (size_t i = 0; i < mine.size(); ++i)
                if (!(*mine[i] == *theirs[i]))
                    return false;
        }
        return true;
    }
    bool hasLayerAssignments(const LayerAssignments &equalTo) const { return hasSameLayerClasses(equalTo); }

private:
    static std::vector<const LayerClass *> sortedLayerClasses(const LayerAssignments &map, CSSClassType type)
    {
        std::vector<const LayerClass *> list;
        auto it = map.find(type);
        if (it != map.end())
            for (const CSSClassRepresentable &c : it->second)
                if (const LayerClass *l = c.layerClass())
                    list.push_back(l);
        std::stable_sort(list.begin(), list.end(), [](const LayerClass *a, const LayerClass *b) { return a->index < b->index; });
        return list;
    }
};

// Receives the name of a class declared twice with different properties.
using DuplicateStyleClassHandler = std::function<void(const std::string &name)>;

// The style element's text for the classes of a whole template, in collection
// order: ".defaults" first, then monochrome, multicolor, hierarchical, shape,
// group, anchor, component and preview sections, parted by one empty line.
// Names declared with different properties are reported to the handler, or
// logged at error level when none is given.
std::string styleSheetText(const std::vector<CSSClassRepresentable> &classes,
                           const DuplicateStyleClassHandler &onDuplicate = {});

} // namespace VexillaLib
