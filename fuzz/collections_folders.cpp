// The folders file of the user's collections ("Collections/Folders.json") as a
// start finds it, beside three collection records (one nested in another):
// another program or machine may have written it. Whatever it holds, the
// start shows every record, reached from the top level, and the folders file
// it leaves reads at the next start, with the same collections in the same
// order.
#include "Tessary/library/SymbolCollectionManager.h"
#include "fuzz/support/FuzzSupport.h"

#include <array>
#include <cstdlib>
#include <deque>
#include <set>

namespace {

namespace fs = std::filesystem;
using Platform::Uuid;

const Uuid arrows = *Uuid::fromString("3F2504E0-4F89-41D3-9A0C-0305E82C3301");
const Uuid favourites = *Uuid::fromString("9B2C8A52-7E0B-4C8D-8F7A-6E1D5C4B3A29");
const Uuid nested = *Uuid::fromString("C7D1E2F3-0A4B-4C5D-9E6F-7A8B9C0D1E2F");

// The records as the application writes them.
void writeRecords(const fs::path &collections)
{
    Tessary::UserSymbolCollection top("Arrows");
    top.symbolIDs.insert(Tessary::TskSymbol::Identifier::systemName("arrow.up"));
    Tessary::UserSymbolCollection parent("Favourites");
    parent.childCollectionUUIDs.push_back(nested);
    const Tessary::UserSymbolCollection child("Nested");
    const Tessary::CollectionSyncHandler handler;
    for (const auto &[uuid, record] : {std::pair{arrows, top}, std::pair{favourites, parent}, std::pair{nested, child}})
        Fuzz::writeFile(handler.fileURL(uuid, collections), handler.encode(record, std::nullopt).contents());
}

// The records the start reaches: the top level, and through each record the
// collections nested in it.
std::set<Uuid> reached(Tessary::SymbolCollectionManager &manager, const std::vector<Uuid> &top)
{
    std::set<Uuid> seen;
    std::deque<Uuid> next(top.begin(), top.end());
    for (; !next.empty(); next.pop_front()) {
        if (!seen.insert(next.front()).second)
            continue;
        if (const auto record = manager.collection(next.front()))
            next.insert(next.end(), record->childCollectionUUIDs.begin(), record->childCollectionUUIDs.end());
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fs::path library = Fuzz::scratchFolder();
    const fs::path collections = library / "Collections";
    writeRecords(collections);
    Fuzz::writeFile(collections / "Folders.json", Fuzz::text(data, size));

    std::vector<Uuid> first;
    {
        Tessary::SymbolCollectionManager manager(library);
        first = manager.collectionUUIDs();
        const std::set<Uuid> shown = reached(manager, first);
        for (const Uuid &uuid : {arrows, favourites, nested})
            if (!shown.contains(uuid))
                std::abort();
        manager.flushAndWait();
    }
    // A listed record that is missing is named at every start; the folders
    // file itself reads.
    Tessary::SymbolCollectionManager again(library);
    for (const Tessary::DamagedItem &item : again.damagedItems().items())
        if (item.path.filename() == "Folders.json")
            std::abort();
    if (again.collectionUUIDs() != first)
        std::abort();
    return 0;
}
