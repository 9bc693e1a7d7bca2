// The record of an interrupted deletion (".PendingDeletion.json" beside the
// custom symbols' packages) as the next start finds it: read at every start,
// and what it names is removed. Whatever the record holds, the start removes
// only packages of symbols among the custom symbols, never what a link in a
// package's place points to nor anything beside the packages, and leaves no
// record behind.
#include "Tessary/library/CustomSymbolInfoSyncHandler.h"
#include "Tessary/library/PendingDeletion.h"
#include "fuzz/support/FuzzSupport.h"

#include <array>
#include <cstdlib>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The symbols the seeds name, two packages and a link in a third's place.
const std::array<const char *, 3> symbols = {"6F9619FF-8B86-4011-B42D-00C04FC964FF",
                                             "0E984725-C51C-4BF4-9960-E1C80E27ABA0",
                                             "B4F6F8D1-77A2-4C31-9C0B-3D2A9F8E1C55"};

bool present(const fs::path &path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fs::path library = Fuzz::scratchFolder();
    const fs::path folder = library / "Custom Symbols";
    const Tessary::CustomSymbolInfoSyncHandler handler;
    const auto packageOf = [&](const Platform::Uuid &uuid) { return handler.fileURL(uuid, folder); };
    std::array<fs::path, symbols.size()> packages;
    for (std::size_t i = 0; i < symbols.size(); ++i)
        packages[i] = packageOf(*Platform::Uuid::fromString(symbols[i]));
    Fuzz::writeFile(packages[0] / "CustomSymbol.json", "{}");
    Fuzz::writeFile(packages[1] / "DerivedSymbol.json", "{}");
    const fs::path elsewhere = Fuzz::writeFile(library / "Elsewhere" / "kept.txt", "kept");
    fs::create_directory_symlink(elsewhere.parent_path(), packages[2]);
    const fs::path beside = Fuzz::writeFile(folder / "Not a package" / "kept.txt", "kept");
    const fs::path record = Fuzz::writeFile(folder / std::string(Tessary::pendingDeletionFileName), Fuzz::text(data, size));

    const std::vector<Platform::Uuid> removed = Tessary::finishPendingDeletion(folder, packageOf);

    if (present(record))
        std::abort();
    if (!present(elsewhere) || !present(beside))
        std::abort();
    std::size_t gone = 0;
    for (const fs::path &package : packages)
        gone += present(package) ? 0 : 1;
    if (gone != removed.size())
        std::abort();
    for (const Platform::Uuid &uuid : removed)
        if (present(packageOf(uuid)))
            std::abort();
    return 0;
}
