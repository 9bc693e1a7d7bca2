// One outline node of a written template with the style classes assigned to
// it, and the style sheet made from the classes of a whole template.
#pragma once

#include "VexillaLib/paths/Path.h"
#include "VexillaLib/templates/CSSClasses.h"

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
    void appendPath(const Path &other);

    // Class names by class type, in type order; none when no class is assigned.
    std::optional<std::string> classAttribute() const;
    // The layer classes of every type but preview, each list sorted by index
    // (stable), equal in number and field by field.
    bool hasSameLayerClasses(const LayerAssignments &other) const;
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
