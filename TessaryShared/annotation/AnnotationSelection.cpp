/*
 * Turns annotation selections into JSON and back, and carries a set of them, tagged with a session
 * identifier, through Qt's QMimeData. On the way out, pasteboardItem builds a transferable
 * selection, encodes it and stores the bytes under the MIME type. On the way in, readSelection
 * checks the format, then parses, decodes item by item and compares sessions. Both directions
 * share one table of case names and one content type, so what is written can be read again.
 * Decoding reports bad input by throwing, and readSelection turns that into an empty optional.
 */
#include "TessaryShared/annotation/AnnotationSelection.h"

#include "platform/support/JsonNesting.h"

#include <QMimeData>

#include <array>
#include <limits>
#include <mutex>
#include <string_view>
#include <utility>

namespace TessaryShared {

namespace {

// Both encode and decode go through this table. A case without a row here would be written under
// an empty key and never recognised on reading.
constexpr std::array<std::pair<AnnotationSelection::Case, std::string_view>, 4> caseNames{{
    {AnnotationSelection::Case::group, "group"},
    {AnnotationSelection::Case::layer, "layer"},
    {AnnotationSelection::Case::shapeGroup, "shapeGroup"},
    {AnnotationSelection::Case::subpath, "subpath"},
}};

std::string_view caseName(AnnotationSelection::Case c)
{
    for (const auto &[value, name] : caseNames)
        if (value == c)
            return name;
    return {};
}

using DecodingError = AnnotationSelectionDecodingError;

// The reference points into the given object, so it is valid only as long as that object is. The
// location text is used for the error message alone.
const nlohmann::json &requiredKey(const nlohmann::json &object, const char *key, const std::string &where)
{
    auto it = object.find(key);
    if (it == object.end())
        throw DecodingError(DecodingError::Case::keyNotFound, "No value associated with key \"" + std::string(key) + "\" in " + where + ".");
    return *it;
}

const std::string &stringValue(const nlohmann::json &value, const std::string &where)
{
    if (!value.is_string())
        throw DecodingError(DecodingError::Case::typeMismatch, "Expected a string for " + where + ".");
    return value.get_ref<const std::string &>();
}

// The parser stores 3 as unsigned and -3 as signed, so each kind is compared with the range of the
// raw type in its own signedness before narrowing. A number out of range, or a floating-point one
// such as 3.0, falls through to the throw.
SubpathIndex subpathIndexValue(const nlohmann::json &value, const std::string &where)
{
    using Raw = decltype(SubpathIndex{}.rawValue);
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<Raw>::max()))
            return SubpathIndex{static_cast<Raw>(n)};
    } else if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n >= static_cast<std::int64_t>(std::numeric_limits<Raw>::min())
            && n <= static_cast<std::int64_t>(std::numeric_limits<Raw>::max()))
            return SubpathIndex{static_cast<Raw>(n)};
    }
    throw DecodingError(DecodingError::Case::typeMismatch, "Expected a subpath index for " + where + ".");
}

} // namespace

AnnotationSelectionDecodingError::AnnotationSelectionDecodingError(Case c, const std::string &description)
    : TessaryShared::Error(description), case_(c)
{
}

AnnotationSelection::AnnotationSelection(Case c, std::string id, SubpathIndex index)
    : case_(c), id_(std::move(id)), index_(index)
{
}

AnnotationSelection AnnotationSelection::group(std::string id) { return {Case::group, std::move(id), SubpathIndex{}}; }
AnnotationSelection AnnotationSelection::layer(std::string id) { return {Case::layer, std::move(id), SubpathIndex{}}; }
AnnotationSelection AnnotationSelection::shapeGroup(std::string id)
{
    return {Case::shapeGroup, std::move(id), SubpathIndex{}};
}
AnnotationSelection AnnotationSelection::subpath(std::string layerID, SubpathIndex index)
{
    return {Case::subpath, std::move(layerID), index};
}

// The other cases carry a default index as filler; returning none keeps it from being taken for a
// real subpath.
std::optional<SubpathIndex> AnnotationSelection::subpathIndex() const
{
    if (case_ == Case::subpath)
        return index_;
    return std::nullopt;
}

nlohmann::ordered_json AnnotationSelection::encode() const
{
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["_0"] = id_;
    if (case_ == Case::subpath)
        payload["_1"] = index_.rawValue;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object[std::string(caseName(case_))] = std::move(payload);
    return object;
}

AnnotationSelection AnnotationSelection::decode(const nlohmann::json &json)
{
    if (!json.is_object())
        throw DecodingError(DecodingError::Case::typeMismatch, "Expected an object for a selection.");
    // All four names are tried instead of stopping at the first hit, so that {"layer": ...,
    // "group": ...} counts 2 and is refused, just as {} is with 0. Past the check, the optional is
    // known to hold a value.
    std::optional<Case> found;
    int count = 0;
    for (const auto &[value, name] : caseNames)
        if (json.contains(name)) {
            found = value;
            ++count;
        }
    if (count != 1)
        throw DecodingError(DecodingError::Case::typeMismatch, "Invalid number of keys found, expected one.");
    const std::string name(caseName(*found));
    const nlohmann::json &payload = json.at(name);
    if (!payload.is_object())
        throw DecodingError(DecodingError::Case::typeMismatch, "Expected an object for \"" + name + "\".");
    std::string id = stringValue(requiredKey(payload, "_0", name), name + "._0");
    if (*found == Case::subpath)
        return subpath(std::move(id), subpathIndexValue(requiredKey(payload, "_1", name), name + "._1"));
    // A "_1" under any case but subpath is not read.
    return {*found, std::move(id), SubpathIndex{}};
}

// Mixes in the index only for subpaths, exactly where equality compares it; equal selections must
// hash alike for the unordered set to find them.
std::size_t AnnotationSelectionHash::operator()(const AnnotationSelection &selection) const noexcept
{
    std::size_t seed = std::hash<int>{}(static_cast<int>(selection.kind()));
    auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); };
    mix(std::hash<std::string>{}(selection.layerID()));
    if (auto index = selection.subpathIndex())
        mix(std::hash<long long>{}(static_cast<long long>(index->rawValue)));
    return seed;
}

// Duplicates in the vector collapse here, since the selection is kept as a set.
TransferableAnnotationSelection::TransferableAnnotationSelection(std::string id,
                                                                 const std::vector<AnnotationSelection> &items)
    : sessionID(std::move(id)), selection(items.begin(), items.end())
{
}

TransferableAnnotationSelection::TransferableAnnotationSelection(std::string id, AnnotationSelectionSet items)
    : sessionID(std::move(id)), selection(std::move(items))
{
}

nlohmann::ordered_json TransferableAnnotationSelection::encode() const
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["sessionID"] = sessionID;
    // The set has no fixed order, so equal selections may be written with their items in different
    // orders.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const AnnotationSelection &item : selection)
        items.push_back(item.encode());
    object["selection"] = std::move(items);
    return object;
}

TransferableAnnotationSelection TransferableAnnotationSelection::decode(const nlohmann::json &json)
{
    if (!json.is_object())
        throw DecodingError(DecodingError::Case::typeMismatch, "Expected an object for a transferable selection.");
    std::string session = stringValue(requiredKey(json, "sessionID", "the transferable selection"), "sessionID");
    const nlohmann::json &items = requiredKey(json, "selection", "the transferable selection");
    if (!items.is_array())
        throw DecodingError(DecodingError::Case::typeMismatch, "Expected an array for \"selection\".");
    // A repeated item is merged silently, while a single unreadable item makes the whole selection
    // fail.
    AnnotationSelectionSet set;
    for (const nlohmann::json &item : items)
        set.insert(AnnotationSelection::decode(item));
    return {std::move(session), std::move(set)};
}

QByteArray TransferableAnnotationSelection::exportedData() const
{
    const std::string text = encode().dump();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The nesting check looks at the raw text before the parser builds anything from it. Parsing runs
// with exceptions turned off and yields a discarded value on failure, so malformed text is
// reported as a decoding error like every other problem.
TransferableAnnotationSelection TransferableAnnotationSelection::imported(const QByteArray &data)
{
    const std::string_view text(data.constData(), std::size_t(data.size()));
    if (Platform::jsonNestingExcess(text))
        throw DecodingError(DecodingError::Case::typeMismatch, "The data is not readable: its " + Platform::jsonNestingMessage() + ".");
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        throw DecodingError(DecodingError::Case::typeMismatch, "The data is not valid JSON.");
    return decode(json);
}

// Writer and reader both take the name from here: the identifier is appended to "application/x-",
// giving "application/x-com.orthane.tessary.annotation-selection" for the selection type.
QString ContentType::mimeType() const { return QStringLiteral("application/x-") + QString::fromStdString(identifier); }

const ContentType &ContentType::annotationSelection()
{
    static const ContentType type{"com.orthane.tessary.annotation-selection", {"public.data"}};
    return type;
}

std::unique_ptr<QMimeData> pasteboardItem(const std::vector<AnnotationSelection> &selection,
                                          const std::string &sessionID)
{
    // Encoding comes before the item is created, so an identifier that is not UTF-8 ends in null
    // and not in an item without data.
    QByteArray data;
    try {
        data = TransferableAnnotationSelection(sessionID, selection).exportedData();
    } catch (const nlohmann::json::exception &) {
        return nullptr;
    }
    auto item = std::make_unique<QMimeData>();
    item->setData(ContentType::annotationSelection().mimeType(), data);
    return item;
}

// A null pasteboard is accepted and gives none. An empty selection written by the same session
// gives an empty set, which is not the same as none.
std::optional<AnnotationSelectionSet> readSelection(const QMimeData *pasteboard, const std::string &sessionID)
{
    const QString type = ContentType::annotationSelection().mimeType();
    if (!pasteboard || !pasteboard->hasFormat(type))
        return std::nullopt;
    try {
        TransferableAnnotationSelection transferable = TransferableAnnotationSelection::imported(pasteboard->data(type));
        if (transferable.sessionID != sessionID)
            return std::nullopt;
        // The explicit move is needed because a member of a local is not moved by a plain return.
        return std::move(transferable.selection);
    } catch (const AnnotationSelectionDecodingError &) {
        return std::nullopt;
    }
}

LayerTree<UnifiedLayerInfo> defaultLayerTree(const std::set<SubpathIndex> &allSubpathIndices)
{
    LayerSet<UnifiedLayerInfo> set;
    set.layers.push_back(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), allSubpathIndices));
    return LayerTree<UnifiedLayerInfo>(set);
}

} // namespace TessaryShared
