// Everything known about one symbol beyond its outlines (AnnotationEntry), and
// a table of such annotations keyed by symbol name (AnnotationStore), coded as
// one JSON object whose member names are the symbol names.
#pragma once

#include "VexillaLib/layers/LayerJSON.h"
#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/layers/SymbolDefaults.h"
#include "VexillaLib/paths/Anchor.h"
#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/paths/KeyframeSource.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VexillaLib {

struct AnnotationEntry {
    LayerTree tree;
    std::optional<AnchorSource> rotationAnchor;
    SymbolDefaults defaults;
    std::vector<AttachmentMetadataSource> drawAttachmentData;
    ClipStrokeKeyframeSource clipStrokeKeyframes;

    AnnotationEntry() = default;
    AnnotationEntry(LayerTree tree, std::optional<AnchorSource> rotationAnchor,
                    std::vector<AttachmentMetadataSource> drawAttachmentData,
                    ClipStrokeKeyframeSource clipStrokeKeyframes, SymbolDefaults defaults)
        : tree(std::move(tree)), rotationAnchor(std::move(rotationAnchor)), defaults(std::move(defaults)),
          drawAttachmentData(std::move(drawAttachmentData)), clipStrokeKeyframes(std::move(clipStrokeKeyframes))
    {
    }

    // What a lookup of an unknown symbol hands out: nothing at all, unless a
    // program replaced it. Reading and replacing are safe from any thread.
    static AnnotationEntry empty();
    static void setEmpty(AnnotationEntry entry);

    const LayerTree &asTree() const { return tree; }

    // Members are written only when they hold something: "layerTree" (with at
    // least one node), "rotationAnchor", "drawAttachmentData",
    // "clipStrokeKeyframes", "defaults". Every member is optional when reading;
    // null counts as missing. Malformed members throw LayerDecodingError.
    LayerJson toJSON() const;
    static AnnotationEntry fromJSON(const LayerJson &json);

    friend bool operator==(const AnnotationEntry &, const AnnotationEntry &) = default;
};

// What a store can hold: full entries or bare layer trees.
template <class Annotation>
struct AnnotationRepresentable;

template <>
struct AnnotationRepresentable<AnnotationEntry> {
    static AnnotationEntry empty() { return AnnotationEntry::empty(); }
    static AnnotationEntry entry(const AnnotationEntry &a) { return a; }
    static LayerJson toJSON(const AnnotationEntry &a) { return a.toJSON(); }
    static AnnotationEntry fromJSON(const LayerJson &json) { return AnnotationEntry::fromJSON(json); }
};

template <>
struct AnnotationRepresentable<LayerTree> {
    static LayerTree empty() { return LayerTree::empty(); }
    // The tree, with no anchor, data, keyframes or defaults.
    static AnnotationEntry entry(const LayerTree &tree)
    {
        return AnnotationEntry(tree, std::nullopt, {}, ClipStrokeKeyframeSource::empty(), SymbolDefaults());
    }
    static LayerJson toJSON(const LayerTree &tree) { return tree.toJSON(); }
    static LayerTree fromJSON(const LayerJson &json) { return LayerTree::fromJSON(json); }
};

// Hands out the annotation of a symbol by name; never fails.
class AnnotationProvider {
public:
    virtual ~AnnotationProvider() = default;
    virtual AnnotationEntry entry(std::string_view symbolName) const = 0;
};

template <class Annotation>
class AnnotationStore : public AnnotationProvider {
public:
    using Traits = AnnotationRepresentable<Annotation>;

    std::map<std::string, Annotation, std::less<>> mapping;

    AnnotationStore() = default;
    // A name given twice keeps the later annotation.
    AnnotationStore(std::initializer_list<std::pair<std::string, Annotation>> pairs)
    {
        for (const auto &[name, annotation] : pairs)
            mapping.insert_or_assign(name, annotation);
    }

    // The stored annotation, or the annotation type's empty value.
    Annotation annotation(std::string_view symbolName) const
    {
        auto it = mapping.find(symbolName);
        return it == mapping.end() ? Traits::empty() : it->second;
    }

    AnnotationEntry entry(std::string_view symbolName) const override
    {
        auto it = mapping.find(symbolName);
        return it == mapping.end() ? AnnotationEntry::empty() : Traits::entry(it->second);
    }

    LayerJson toJSON() const
    {
        LayerJson json = LayerJson::object();
        for (const auto &[name, annotation] : mapping)
            json[name] = Traits::toJSON(annotation);
        return json;
    }

    // One malformed annotation fails the whole store.
    static AnnotationStore fromJSON(const LayerJson &json)
    {
        LayerJSON::requireObject(json, "annotation store");
        AnnotationStore store;
        for (auto it = json.begin(); it != json.end(); ++it)
            store.mapping.insert_or_assign(it.key(), Traits::fromJSON(it.value()));
        return store;
    }
};

} // namespace VexillaLib
