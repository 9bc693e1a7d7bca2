// The window's own clipboard and drag types as another process may put them
// there: symbol identifiers (one JSON string or an array of them), dragged
// collections (UUIDs, one a line) and the list form of several copied items
// (a JSON array of base64 data or null per item). Whatever reads must write
// again and read back the same.
#include "Tessary/views/Pasteboard.h"
#include "Tessary/shell/sidebar/SidebarItem.h"
#include "Tessary/symbols/TskSymbol.h"
#include "fuzz/support/FuzzSupport.h"

#include <QMimeData>

#include <cstdlib>

namespace {

using namespace Tessary;

QByteArray bytes(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

void symbolIdentifierData(const QByteArray &input)
{
    // One identifier as the pasteboard data of a single symbol.
    try {
        const TskSymbol::Identifier identifier = identifierFromPasteboardData(input);
        if (identifierFromPasteboardData(pasteboardData(identifier)) != identifier)
            std::abort();
    } catch (const nlohmann::json::exception &) {
    } catch (const TskSymbol::Identifier::DecodingError &) {
    }

    // The sidebar's reading of a drag of symbols.
    QMimeData data;
    data.setData(symbolIdentifierPasteboardType().mimeType(), input);
    for (const TskSymbol::Identifier &identifier : symbolIdentifiers(data)) {
        QMimeData again;
        if (!addToPasteboardItem(again, identifier))
            continue; // a name that is not UTF-8 cannot be written
        const std::vector<TskSymbol::Identifier> read = symbolIdentifiers(again);
        if (read.size() != 1 || read.front() != identifier)
            std::abort();
    }
}

void collections(const QByteArray &input)
{
    QMimeData data;
    data.setData(collectionUUIDPasteboardType().mimeType(), input);
    const std::vector<Platform::Uuid> uuids = collectionUUIDs(data);
    QMimeData again;
    writeCollectionUUIDs(again, uuids);
    if (collectionUUIDs(again) != uuids)
        std::abort();
}

bool sameItems(const std::vector<PasteboardItem> &a, const std::vector<PasteboardItem> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].types() != b[i].types())
            return false;
        for (const QString &type : a[i].types())
            if (*a[i].data(type) != *b[i].data(type))
                return false;
    }
    return true;
}

void itemLists(const QByteArray &input)
{
    QMimeData data;
    data.setData(itemListType(PasteboardTypes::svg), input);
    data.setData(PasteboardTypes::svg, input.left(64));
    const std::vector<PasteboardItem> items = pasteboardItems(data);
    // Written again they read back as they were, once there are several
    // items and each has data (an item without any is not written).
    if (items.size() < 2)
        return;
    for (const PasteboardItem &item : items)
        if (item.empty())
            return;
    const std::unique_ptr<QMimeData> written = mimeData(items);
    if (!written || !sameItems(pasteboardItems(*written), items))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(Fuzz::text(data, size));
    symbolIdentifierData(input);
    collections(input);
    itemLists(input);
    return 0;
}
