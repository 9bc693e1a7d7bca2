/*
 * Reads collections and symbols out of a drag, writes the text of a drag of collections, and
 * decides whether a proposed drop is refused, copied or moved. The decision goes by the row, the
 * child index, the formats offered and any SVG files, so a drop can be accepted whose contents
 * later read as an empty list. Readers skip entries they can't parse instead of failing the whole
 * drag.
 */
#include "Tessary/shell/sidebar/SidebarItem.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/views/Pasteboard.h"
#include "platform/support/JsonNesting.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <system_error>
#include <unordered_set>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// Drags larger than this are outside input nobody made by hand: not read.
constexpr qsizetype maximumPasteboardBytes = 16 * 1024 * 1024;

// Nothing comes back when the format is absent or holds more than 16 MiB; exactly 16 MiB still
// reads. An empty payload is an empty array, not nothing.
std::optional<QByteArray> readable(const QMimeData &data, const TessaryShared::ContentType &type)
{
    const QString mime = type.mimeType();
    if (!data.hasFormat(mime))
        return std::nullopt;
    QByteArray bytes = data.data(mime);
    if (bytes.size() > maximumPasteboardBytes)
        return std::nullopt;
    return bytes;
}

// Reads no bytes, so a malformed or oversized payload still counts as carried.
bool carries(const QMimeData &data, const TessaryShared::ContentType &type)
{
    return data.hasFormat(type.mimeType());
}

} // namespace

const TessaryShared::ContentType &collectionUUIDPasteboardType()
{
    static const TessaryShared::ContentType type{std::string(applicationIdentifier) + ".usersymbolcollectionuuid",
                                                 {"public.utf8-plain-text"}};
    return type;
}

void writeCollectionUUIDs(QMimeData &data, const std::vector<Platform::Uuid> &uuids)
{
    std::string text;
    for (const Platform::Uuid &uuid : uuids)
        text += uuid.uuidString() + "\n";
    data.setData(collectionUUIDPasteboardType().mimeType(), QByteArray::fromStdString(text));
}

std::vector<Platform::Uuid> collectionUUIDs(const QMimeData &data)
{
    std::vector<Platform::Uuid> uuids;
    const auto bytes = readable(data, collectionUUIDPasteboardType());
    if (!bytes)
        return uuids;
    std::unordered_set<Platform::Uuid> seen;
    // The writer ends each UUID with a newline, so "A\nB\n" splits into three pieces, and the
    // empty last one is skipped as no UUID. Trimming also takes off a carriage return.
    for (const QByteArray &line : bytes->split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (const auto uuid = Platform::Uuid::fromString(std::string_view(trimmed.constData(), trimmed.size())))
            if (seen.insert(*uuid).second)
                uuids.push_back(*uuid);
    }
    return uuids;
}

std::vector<TskSymbol::Identifier> symbolIdentifiers(const QMimeData &data)
{
    std::vector<TskSymbol::Identifier> identifiers;
    auto add = [&identifiers](const nlohmann::json &element) {
        if (!element.is_string())
            return;
        if (auto identifier = TskSymbol::Identifier::fromString(element.get_ref<const std::string &>()))
            identifiers.push_back(std::move(*identifier));
    };
    // A discarded parse result is neither an array nor a string, so it falls through to add, which
    // ignores it.
    auto read = [&add](const QByteArray &bytes) {
        const nlohmann::json json =
            Platform::parseJsonOrDiscarded(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (json.is_array())
            for (const nlohmann::json &element : json)
                add(element);
        else
            add(json);
    };
    // A drag of several symbols carries one item each: the plain type holds
    // the first item's identifier only, the list type every item's.
    qsizetype total = 0;
    for (const QByteArray &bytes : pasteboardItemData(data, symbolIdentifierPasteboardType().mimeType())) {
        total += bytes.size();
        // The limit holds for the sum of the items and is tested before parsing: of items of 10
        // and 7 MiB the first is read and the second ends the loop. Identifiers already read are
        // kept.
        if (total > maximumPasteboardBytes)
            break;
        read(bytes);
    }
    return identifiers;
}

SidebarDropValidation validateSidebarDrop(const QMimeData &data, const SidebarDropTarget &proposal)
{
    using Operation = SidebarDragOperation;
    if (!proposal.item)
        return {};
    const SidebarItem &item = *proposal.item;
    const bool library = item.isHeader(SidebarItem::Header::library);
    const bool collection = item.collectionUUID().has_value();
    const bool symbols = carries(data, symbolIdentifierPasteboardType());

    if (item.isAllCustomSymbols() && proposal.childIndex == -1) {
        if (!svgFiles(data).empty() || symbols)
            return {Operation::copy, proposal};
    }
    if (carries(data, collectionUUIDPasteboardType())) {
        // "Custom Symbols" stays child 0, so a proposal at 0 becomes 1, before the first
        // collection, while 3 stays 3. A drop onto the heading itself (-1) isn't taken here.
        if (library && proposal.childIndex != -1)
            return {Operation::move, {item, std::max(proposal.childIndex, 1)}};
        if (collection)
            return {Operation::move, proposal};
    }
    // Symbols have no place among a collection's children, so a proposal at child 2 becomes -1,
    // the collection itself.
    if (symbols && collection)
        return {Operation::copy, {item, -1}};
    // Unlike collections, symbols proposed at index 0 are refused, not shifted to 1.
    if (symbols && library && proposal.childIndex > 0)
        return {Operation::copy, proposal};
    return {};
}

} // namespace Tessary
