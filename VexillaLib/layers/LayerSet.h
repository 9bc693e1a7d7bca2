// The older annotation form: one independent ordered list of layers per
// rendering mode. A layer's position in its list is the number of its style
// class and the number draw attachments of that mode refer to it by.
#pragma once

#include "VexillaLib/layers/CSSClassType.h"
#include "VexillaLib/layers/LayerClass.h"
#include "VexillaLib/layers/LayerInfo.h"
#include "VexillaLib/layers/LayerJSON.h"
#include "VexillaLib/paths/SubpathInfo.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace VexillaLib {

class LayerTree;

namespace LayerSubpathCoding {
// "subpaths" holds the indices, "clipStrokeIndices" (only when one is not 0)
// the clip-stroke indices in the same order.
void encode(LayerJson &object, const std::vector<SubpathInfo> &subpaths);
// Fails with "Container has no subpaths" when "subpaths" is absent or null; a
// shorter "clipStrokeIndices" cuts the list, a missing one means all 0.
std::vector<SubpathInfo> decode(const LayerJson &object);
} // namespace LayerSubpathCoding

template <class Info>
struct SimpleLayer {
    std::set<SubpathInfo> subpaths;
    Info info;
    std::set<std::string> tags;

    SimpleLayer() = default;
    SimpleLayer(std::set<SubpathInfo> subpaths, Info info, std::set<std::string> tags = {})
        : subpaths(std::move(subpaths)), info(std::move(info)), tags(std::move(tags))
    {
    }
    // Each number with clip-stroke index 0.
    SimpleLayer(std::initializer_list<intptr_t> indices, Info info, std::set<std::string> tags = {})
        : info(std::move(info)), tags(std::move(tags))
    {
        for (intptr_t i : indices)
            subpaths.insert(SubpathInfo(i, 0));
    }

    bool containsSubpath(intptr_t index) const
    {
        auto it = subpaths.lower_bound(SubpathInfo(index, std::numeric_limits<intptr_t>::min()));
        return it != subpaths.end() && it->index == index;
    }

    LayerJson toJSON() const
    {
        LayerJson json = LayerJson::object();
        LayerSubpathCoding::encode(json, std::vector<SubpathInfo>(subpaths.begin(), subpaths.end()));
        json["info"] = info.toJSON();
        if (!tags.empty())
            json["tags"] = LayerJSON::sortedArray(tags);
        return json;
    }

    static SimpleLayer fromJSON(const LayerJson &json)
    {
        LayerJSON::requireObject(json, "layer");
        SimpleLayer layer;
        for (const SubpathInfo &s : LayerSubpathCoding::decode(json))
            layer.subpaths.insert(s);
        layer.info = Info::fromJSON(LayerJSON::required(json, "info"));
        layer.tags = LayerJSON::optionalStringSet(json, "tags").value_or(std::set<std::string>{});
        return layer;
    }

    friend bool operator==(const SimpleLayer &, const SimpleLayer &) = default;
};

template <class Info>
struct LayerSet {
    using SimpleLayer = VexillaLib::SimpleLayer<Info>;

    std::vector<SimpleLayer> layers;

    LayerSet() = default;
    explicit LayerSet(std::vector<SimpleLayer> layers) : layers(std::move(layers)) {}
    LayerSet(std::initializer_list<SimpleLayer> layers) : layers(layers) {}

    auto begin() const { return layers.begin(); }
    auto end() const { return layers.end(); }

    // The classes of the layers containing the subpath, numbered by position;
    // motion groups are left out when every layer shares one.
    std::vector<LayerClass> layerClasses(intptr_t subpath) const
    {
        bool motion = hasMotionGroups();
        std::vector<LayerClass> result;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const SimpleLayer &layer = layers[i];
            if (!layer.containsSubpath(subpath))
                continue;
            LayerClass c = layer.info.cssClass(static_cast<int>(i), {},
                                               std::vector<std::string>(layer.tags.begin(), layer.tags.end()));
            if (!motion)
                c.motionGroup.reset();
            result.push_back(std::move(c));
        }
        return result;
    }

    bool hasVariableThresholds() const
    {
        return std::any_of(layers.begin(), layers.end(),
                           [](const SimpleLayer &l) { return l.info.baseInfo.variableThreshold.has_value(); });
    }
    bool hasEraseLayers() const
    {
        return std::any_of(layers.begin(), layers.end(), [](const SimpleLayer &l) { return l.info.isErase(); });
    }
    // More than one motion group among the layers.
    bool hasMotionGroups() const
    {
        std::set<int> groups;
        for (const SimpleLayer &l : layers)
            groups.insert(l.info.baseInfo.motionGroup);
        return groups.size() > 1;
    }
    std::set<intptr_t> subpathSet() const
    {
        std::set<intptr_t> result;
        for (const SimpleLayer &l : layers)
            for (const SubpathInfo &s : l.subpaths)
                result.insert(s.index);
        return result;
    }

    // Motion group 0 and no pulse.
    LayerSet removingV5Attributes() const
    {
        LayerSet copy = *this;
        for (SimpleLayer &l : copy.layers) {
            l.info.baseInfo.motionGroup = 0;
            l.info.baseInfo.canPulse = false;
        }
        return copy;
    }
    // As removingV5Attributes, and no variable thresholds.
    LayerSet removingV4Attributes() const
    {
        LayerSet copy = removingV5Attributes();
        for (SimpleLayer &l : copy.layers)
            l.info.baseInfo.variableThreshold.reset();
        return copy;
    }

    // An array of simple layers; null elements are skipped when reading.
    LayerJson toJSON() const
    {
        LayerJson json = LayerJson::array();
        for (const SimpleLayer &l : layers)
            json.push_back(l.toJSON());
        return json;
    }
    static LayerSet fromJSON(const LayerJson &json)
    {
        LayerJSON::requireArray(json, "layer set");
        LayerSet set;
        for (const LayerJson &element : json)
            if (!element.is_null())
                set.layers.push_back(SimpleLayer::fromJSON(element));
        return set;
    }

    friend bool operator==(const LayerSet &, const LayerSet &) = default;
};

// A view of one set of any info type.
class AnyLayerSet {
public:
    template <class Info>
    static std::optional<AnyLayerSet> make(const std::optional<LayerSet<Info>> &set)
    {
        if (!set)
            return std::nullopt;
        AnyLayerSet any;
        auto shared = std::make_shared<const LayerSet<Info>>(*set);
        any._layerClasses = [shared](intptr_t s) { return shared->layerClasses(s); };
        any._hasVariableThresholds = [shared] { return shared->hasVariableThresholds(); };
        any._hasEraseLayers = [shared] { return shared->hasEraseLayers(); };
        any._subpathSet = [shared] { return shared->subpathSet(); };
        return any;
    }

    std::vector<LayerClass> layerClasses(intptr_t subpath) const { return _layerClasses(subpath); }
    bool hasVariableThresholds() const { return _hasVariableThresholds(); }
    bool hasEraseLayers() const { return _hasEraseLayers(); }
    std::set<intptr_t> subpathSet() const { return _subpathSet(); }

private:
    AnyLayerSet() = default;
    std::function<std::vector<LayerClass>(intptr_t)> _layerClasses;
    std::function<bool()> _hasVariableThresholds;
    std::function<bool()> _hasEraseLayers;
    std::function<std::set<intptr_t>()> _subpathSet;
};

struct LayerSetsContainer {
    std::optional<LayerSet<MonochromeInfo>> monochrome;
    std::optional<LayerSet<MulticolorInfo>> multicolor;
    std::optional<LayerSet<HierarchicalInfo>> hierarchical;

    LayerSetsContainer() = default;
    LayerSetsContainer(std::optional<LayerSet<MonochromeInfo>> monochrome,
                       std::optional<LayerSet<MulticolorInfo>> multicolor = std::nullopt,
                       std::optional<LayerSet<HierarchicalInfo>> hierarchical = std::nullopt)
        : monochrome(std::move(monochrome)), multicolor(std::move(multicolor)), hierarchical(std::move(hierarchical))
    {
    }
    // Splits a tree: each layer with an info for a mode becomes a layer of that
    // mode's set; draw attachments move from flat positions to set positions.
    explicit LayerSetsContainer(const LayerTree &tree);

    static const LayerSetsContainer &empty();

    std::optional<AnyLayerSet> layerset(SVGRenderingMode mode) const;
    // None when the mode's set is absent.
    std::optional<std::vector<LayerClass>> layerClasses(intptr_t subpath, SVGRenderingMode mode) const;
    // All three absent; a present set without layers counts.
    bool isEmpty() const { return !monochrome && !multicolor && !hierarchical; }
    std::unordered_set<LayerClass> allLayerClasses(intptr_t subpath) const;
    void removeEraseLayers(SVGRenderingMode mode);

    friend bool operator==(const LayerSetsContainer &, const LayerSetsContainer &) = default;
};

} // namespace VexillaLib
