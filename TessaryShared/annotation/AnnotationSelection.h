// What the annotation editor selects (groups, layers, shape groups, single
// subpaths of layers), its JSON form, and how a selection travels on the
// pasteboard and in drag and drop, tagged with the editing session it came
// from so that it is never dropped onto another symbol.
#pragma once

#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

class QMimeData;

namespace TessaryShared {

// Reading a selection or a transferable selection failed.
class AnnotationSelectionDecodingError : public TessaryShared::Error {
public:
    enum class Case { typeMismatch, keyNotFound };
    AnnotationSelectionDecodingError(Case c, const std::string &description);
    Case errorCase() const { return case_; }

private:
    Case case_;
};

class AnnotationSelection {
public:
    enum class Case { group, layer, shapeGroup, subpath };

    static AnnotationSelection group(std::string id);
    static AnnotationSelection layer(std::string id);
    static AnnotationSelection shapeGroup(std::string id);
    static AnnotationSelection subpath(std::string layerID, SubpathIndex index);

    Case kind() const { return case_; }
    // The node's own identifier, or the layer's for a subpath.
    const std::string &layerID() const { return id_; }
    std::optional<SubpathIndex> subpathIndex() const;

    // {"layer": {"_0": id}}, {"subpath": {"_0": id, "_1": index}}, ...
    nlohmann::ordered_json encode() const;
    // Keys other than the four case names are ignored; exactly one case name
    // must be there. Throws AnnotationSelectionDecodingError.
    static AnnotationSelection decode(const nlohmann::json &json);

    friend bool operator==(const AnnotationSelection &a, const AnnotationSelection &b)
    {
        return a.case_ == b.case_ && a.id_ == b.id_ && (a.case_ != Case::subpath || a.index_ == b.index_);
    }

private:
    AnnotationSelection(Case c, std::string id, SubpathIndex index);
    Case case_;
    std::string id_;
    SubpathIndex index_;
};

struct AnnotationSelectionHash {
    std::size_t operator()(const AnnotationSelection &selection) const noexcept;
};

using AnnotationSelectionSet = std::unordered_set<AnnotationSelection, AnnotationSelectionHash>;

// A selection with the editing session that wrote it.
struct TransferableAnnotationSelection {
    std::string sessionID;
    AnnotationSelectionSet selection;

    TransferableAnnotationSelection(std::string sessionID, const std::vector<AnnotationSelection> &selection);
    TransferableAnnotationSelection(std::string sessionID, AnnotationSelectionSet selection);

    // {"sessionID": "...", "selection": [...]}
    nlohmann::ordered_json encode() const;
    // Throws AnnotationSelectionDecodingError.
    static TransferableAnnotationSelection decode(const nlohmann::json &json);

    // The transfer representation: JSON data out, JSON data in. Exporting
    // throws nlohmann::json::exception when an identifier is not UTF-8;
    // importing throws AnnotationSelectionDecodingError.
    QByteArray exportedData() const;
    static TransferableAnnotationSelection imported(const QByteArray &data);
};

// An exported content type: its reverse-domain identifier, the types it
// conforms to, and the MIME type it travels under in Qt's pasteboard.
struct ContentType {
    std::string identifier;
    std::vector<std::string> conformsTo;

    QString mimeType() const;

    // "com.orthane.tessary.annotation-selection", conforming to "public.data".
    // Made once, on first use.
    static const ContentType &annotationSelection();
};

// A new pasteboard item holding the selection with the session identifier;
// null when the selection cannot be encoded.
std::unique_ptr<QMimeData> pasteboardItem(const std::vector<AnnotationSelection> &selection,
                                          const std::string &sessionID);
// The selection on the pasteboard when it was written by the given session;
// none when there is none, it does not read, or another session wrote it.
std::optional<AnnotationSelectionSet> readSelection(const QMimeData *pasteboard, const std::string &sessionID);

// The tree of a new annotation: one default layer over all the subpaths.
LayerTree<UnifiedLayerInfo> defaultLayerTree(const std::set<SubpathIndex> &allSubpathIndices);

// Removes a selection from a layer tree: subpaths first, then layers, then
// groups and shape groups. Removed nodes are detached, not erased; unknown
// identifiers and the root are skipped. The case is not checked against the
// node's kind.
template <typename Info>
void deleteSelection(LayerTree<Info> &tree, const AnnotationSelectionSet &selection)
{
    for (const AnnotationSelection &item : selection) {
        if (item.kind() != AnnotationSelection::Case::subpath)
            continue;
        tree.setSubpathIndex(*item.subpathIndex(), false, item.layerID());
    }
    for (const AnnotationSelection &item : selection)
        if (item.kind() == AnnotationSelection::Case::layer)
            tree.tree.removeIDFromParent(item.layerID());
    for (const AnnotationSelection &item : selection)
        if (item.kind() == AnnotationSelection::Case::group || item.kind() == AnnotationSelection::Case::shapeGroup)
            tree.tree.removeIDFromParent(item.layerID());
}

} // namespace TessaryShared
