/*
 * Edits the layer tree of a finished annotation in place. One function gathers the top-level
 * content into a single animating group. The badge modifier works in two passes: it finds the
 * badge group by name and tags the layers below it while noting their ids, then walks down from
 * the root's children and tags whatever was not noted. The apply functions run a modifier either
 * on the annotation itself or on a copy.
 */
#include "TessaryShared/generators/AnnotationModifier.h"

#include <optional>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;
using Node = LayerTree<Info>::Node;

constexpr const char *badgeTag = "_badge";

} // namespace

void becomeSingleMotionGroup(UnifiedSymbolAnnotation &annotation)
{
    auto &tree = annotation.layerTree.tree;
    const std::string &root = annotation.layerTree.rootID();
    const std::vector<std::string> *children = tree.findChildren(root);
    if (!children || children->empty())
        return;
    if (children->size() == 1) {
        const std::string only = children->front();
        if (std::optional<LayerGroup> group = annotation.layerTree.group(only); group && !group->animateTogether) {
            group->animateTogether = true;
            tree.setContent(Node(std::move(*group)), only);
        }
        return;
    }
    // Copied before the root's list is replaced below. A root holding a and b ends up holding only
    // the new group, which holds a and b in the same order.
    std::vector<std::string> moved = *children;
    const std::string id = LayerTree<Info>::newID();
    tree.setContent(Node(LayerGroup{"nested", true}), id);
    tree.setChildren({id}, root);
    tree.setChildren(std::move(moved), id);
}

void applyModifier(UnifiedSymbolAnnotation &annotation, const AnnotationModifier &modifier)
{
    modifier.modifyAnnotation(annotation);
}

UnifiedSymbolAnnotation applyingModifier(const UnifiedSymbolAnnotation &annotation, const AnnotationModifier &modifier)
{
    UnifiedSymbolAnnotation copy = annotation;
    modifier.modifyAnnotation(copy);
    return copy;
}

const char *BadgeTagsAnnotationModifier::BadgeTagError::what() const noexcept
{
    // Both names are string literals, so the returned pointer stays valid after the error object
    // is gone.
    return case_ == Case::noRootGroups ? "noRootGroups" : "noBadgeGroup";
}

void BadgeTagsAnnotationModifier::modifyAnnotation(UnifiedSymbolAnnotation &annotation) const
{
    auto &layerTree = annotation.layerTree;
    const std::vector<std::string> *rootChildren = layerTree.tree.findChildren(layerTree.rootID());
    if (!rootChildren || rootChildren->size() < 2)
        throw BadgeTagError(BadgeTagError::Case::noRootGroups);
    // "plus" leads to a search for "badge.plus", the group name that Badge::makeComponent takes
    // from the key; "badge" is searched for as it stands.
    const std::string expected =
        badgeName == "badge" || badgeName == "trianglebadge.exclamationmark" ? badgeName : "badge." + badgeName;
    const std::optional<std::string> badgeGroup = layerTree.tree.idWhere([&](const Node &node) {
        const auto *group = std::get_if<LayerGroup>(&node);
        return group && group->name == expected;
    });
    if (!badgeGroup)
        throw BadgeTagError(BadgeTagError::Case::noBadgeGroup);

    // The second pass reaches the badge's layers again through the root. Without these ids they
    // would receive the base symbol's tag as well.
    std::unordered_set<std::string> badgeNodes;
    layerTree.modifyInfoOfDescendantsOf(*badgeGroup, [&](const std::string &id, const Info &info) {
        badgeNodes.insert(id);
        Info tagged = info;
        tagged.tags.push_back(badgeTag);
        tagged.tags.push_back(badgeName);
        return tagged;
    });
    const std::vector<std::string> topLevel = *rootChildren;
    for (const std::string &child : topLevel)
        layerTree.modifyInfoOfDescendantsOf(child, [&](const std::string &id, const Info &info) {
            if (badgeNodes.contains(id))
                return info;
            Info tagged = info;
            tagged.tags.push_back(baseSymbolTag);
            return tagged;
        });
}

} // namespace TessaryShared
