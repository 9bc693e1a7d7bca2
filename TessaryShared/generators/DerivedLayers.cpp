/*
 * Rewrites layers in place for symbols built from other symbols. The tree-wide helpers hand the
 * tree a function that copies a node or layer info, changes the copy and returns it, while
 * refineAsDerivedBase edits a single info that the caller passes in.
 */
#include "TessaryShared/generators/DerivedLayers.h"

#include <variant>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;
using Node = LayerTree<Info>::Node;

} // namespace

void offsetSubpathIndices(UnifiedSymbolAnnotation &annotation, const std::string &fromID, std::int64_t offset)
{
    annotation.layerTree.tree.modifyContentOfDescendantsOfID(fromID, [&](const std::string &, const Node &node) {
        Node changed = node;
        // Only layers hold subpath indices; other kinds of node are returned unchanged.
        if (auto *layer = std::get_if<Layer<Info>>(&changed)) {
            // A fresh set keeps raised indices out of the loop that is still reading the old ones.
            // Since the offset is the same for all, distinct indices stay distinct.
            SubpathIndexSet raised;
            for (SubpathIndex index : layer->subpathIndices) {
                std::int64_t sum;
                if (!__builtin_add_overflow(index.rawValue, offset, &sum))
                    raised.insert(SubpathIndex(sum));
            }
            layer->subpathIndices = std::move(raised);
        }
        return changed;
    });
}

void refineAsDerivedBase(UnifiedLayerInfo &info, const ColorName &multicolor)
{
    // This test comes first because the next branch dereferences the optional. The monochrome mode
    // itself decides the case and is left as it is.
    if (!info.monochrome) {
        info.multicolor.reset();
        info.hierarchical.reset();
    } else if (*info.monochrome == Info::MonochromeMode::erase) {
        info.multicolor = Info::MulticolorInfo(ColorName::unifiedErase, Percentage::oneHundred);
        info.hierarchical = Info::UnifiedHierarchyLevel::erase;
    } else {
        info.multicolor = Info::MulticolorInfo(multicolor, Percentage::oneHundred);
        info.hierarchical = Info::UnifiedHierarchyLevel::secondary;
    }
    info.canPulse = false;
}

const UnifiedLayerInfo &baseSymbolLayerInfo()
{
    // A function-local static is initialised on the first call, even with several threads, and the
    // returned reference stays valid after the call.
    static const Info info =
        Info::defaultValue().modifying([](Info &i) { i.hierarchical = Info::UnifiedHierarchyLevel::secondary; });
    return info;
}

void appendTag(UnifiedSymbolAnnotation &annotation, const std::string &id, const std::string &tag)
{
    annotation.layerTree.modifyInfoOfDescendantsOf(id, [&](const std::string &, const Info &info) {
        Info tagged = info;
        tagged.tags.push_back(tag);
        return tagged;
    });
}

} // namespace TessaryShared
