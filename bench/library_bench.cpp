// The library storage: opening a library of many collections, and flushing
// many queued package writes to disk.
#include "Tessary/library/FileSystemSync.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/library/LibraryUserSymbolCollectionsManager.h"
#include "platform/app/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TemporaryFolder {
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "library_bench.XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// A library with collections records and the folders file listing them.
void makeCollections(const fs::path &library, int count)
{
    const fs::path folder = library / "Collections";
    fs::create_directories(folder);
    Tessary::FolderOrganizer organizer;
    for (int index = 0; index < count; ++index) {
        const Platform::Uuid uuid = Platform::Uuid::random();
        Tessary::UserSymbolCollection collection("Collection " + std::to_string(index));
        for (int symbol = 0; symbol < 20; ++symbol)
            collection.symbolIDs.insert(Tessary::TskSymbol::Identifier::systemName("symbol." + std::to_string(symbol)));
        std::ofstream(folder / (uuid.uuidString() + ".json")) << collection.toJSON().dump();
        organizer.folders.at(Tessary::FolderOrganizer::FolderKey::root())
            .children.emplace_back(Tessary::FolderOrganizer::ItemKey{uuid.uuidString()});
    }
    std::ofstream(folder / "Folders.json") << organizer.toJSON().dump();
}

// Goal: 500 collections open (listed, not read) well within 150 ms.
void BM_OpenLibraryWith500Collections(benchmark::State &state)
{
    TemporaryFolder library, settings;
    makeCollections(library.path, 500);
    Platform::UserDefaults defaults(settings.path, "Prefs");
    for (auto _ : state) {
        auto manager = std::make_shared<Tessary::LibraryUserSymbolCollectionsManager>(library.path, defaults);
        benchmark::DoNotOptimize(manager->rootCollectionIDs().size());
        state.PauseTiming();
        manager->waitForPendingWrites();
        manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLibraryWith500Collections)->Unit(benchmark::kMillisecond);

// Package folders of a record and a template, as custom symbols are stored.
struct PackageHandler {
    using Identifier = int;
    using FileContent = std::string;
    fs::path fileURL(int index, const fs::path &base) const { return base / (std::to_string(index) + ".customsymbol"); }
    std::string decode(const Tessary::FileWrapper &wrapper) const { return wrapper.child("template.svg")->contents(); }
    Tessary::FileWrapper encode(const std::string &svg, const std::optional<Tessary::FileWrapper> &) const
    {
        return Tessary::FileWrapper::directory({{"CustomSymbol.json", Tessary::FileWrapper::file(std::string(800, 'j'))},
                                                {"template.svg", Tessary::FileWrapper::file(svg)}});
    }
};

// Goal: 200 queued packages on disk within 1 s.
void BM_Flush200Packages(benchmark::State &state)
{
    TemporaryFolder folder;
    Tessary::FileSystemSync<PackageHandler> store(PackageHandler{}, folder.path);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int index = 0; index < 200; ++index)
            store.write(std::string(6000, static_cast<char>('a' + round % 26)), index);
        store.waitForPendingWrites();
    }
}
BENCHMARK(BM_Flush200Packages)->Unit(benchmark::kMillisecond)->UseRealTime();

// A library of drawn packages, written the way the manager writes them.
void makePackages(const fs::path &library, int count)
{
    const fs::path folder = library / "Custom Symbols";
    fs::create_directories(folder);
    const Tessary::CustomSymbolInfoSyncHandler handler;
    for (int index = 0; index < count; ++index) {
        Tessary::DrawnSymbolInfo info = Tessary::DrawnSymbolInfo::defaultInfo("Symbol " + std::to_string(index));
        info.template_ = "customsymbol.svg";
        Tessary::writeFileWrapperAtomically(
            handler.fileURL(Platform::Uuid::random(), folder),
            handler.encode(Tessary::CustomSymbolPackage::drawn(info, std::string(4000, 's')), std::nullopt));
    }
}

// Symbols that are only their names: what building costs beyond reading
// and decoding the packages is the symbol model's.
class NamedSymbol final : public Tessary::TskCustomSymbol {
public:
    NamedSymbol(const Platform::Uuid &uuid, std::string name, const std::shared_ptr<Tessary::CustomSymbolManager> &manager)
        : TskCustomSymbol(uuid, std::move(name), manager)
    {
    }
};

Tessary::LibraryCustomSymbolManager::SymbolBuilders namedBuilders()
{
    Tessary::LibraryCustomSymbolManager::SymbolBuilders builders;
    builders.drawn = [](const Platform::Uuid &uuid, const Tessary::CustomSymbolPackage::Drawn &drawn,
                        const std::shared_ptr<Tessary::CustomSymbolManager> &manager) {
        return std::make_shared<NamedSymbol>(uuid, drawn.info.displayName, manager);
    };
    return builders;
}

struct PackageLibrary {
    PackageLibrary() { makePackages(folder.path, 2000); }
    TemporaryFolder folder;
};

const PackageLibrary &packageLibrary()
{
    static const PackageLibrary library;
    return library;
}

// Goal: 2,000 packages listed (none read) well within 150 ms.
void BM_OpenLibraryWith2000Packages(benchmark::State &state)
{
    const fs::path library = packageLibrary().folder.path;
    for (auto _ : state) {
        auto manager = Tessary::LibraryCustomSymbolManager::make(library);
        benchmark::DoNotOptimize(manager->knownUUIDs().size());
    }
}
BENCHMARK(BM_OpenLibraryWith2000Packages)->Unit(benchmark::kMillisecond);

// The first allSymbols of 2,000 drawn symbols: every package read and decoded.
void BM_FirstAllSymbolsOf2000(benchmark::State &state)
{
    const fs::path library = packageLibrary().folder.path;
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = Tessary::LibraryCustomSymbolManager::make(library, namedBuilders());
        state.ResumeTiming();
        benchmark::DoNotOptimize(manager->allSymbols().size());
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstAllSymbolsOf2000)->Unit(benchmark::kMillisecond);

// 1,000 edits spread over 100 symbols, then the flush: 100 package writes.
void BM_ThousandEditsOverHundredSymbols(benchmark::State &state)
{
    TemporaryFolder library;
    auto manager = Tessary::LibraryCustomSymbolManager::make(library.path, namedBuilders());
    std::vector<Platform::Uuid> uuids;
    for (int index = 0; index < 100; ++index)
        uuids.push_back(manager->makeNewDrawnSymbol("Symbol", std::nullopt, "<svg/>", false, std::nullopt));
    manager->waitForPendingWrites();
    int round = 0;
    std::size_t queued = 0;
    for (auto _ : state) {
        ++round;
        for (int edit = 0; edit < 1000; ++edit) {
            Tessary::DrawnSymbolInfo info = Tessary::DrawnSymbolInfo::defaultInfo("Symbol");
            info.template_ = "customsymbol.svg";
            manager->scheduleWrite(uuids[edit % 100],
                                   Tessary::CustomSymbolPackage::drawn(info, std::to_string(round * 1000 + edit)));
        }
        queued = manager->queuedWriteCount(); // one package per symbol
        manager->flushQueuedWrites();
        manager->waitForPendingWrites();
    }
    state.counters["packages written per round"] = static_cast<double>(queued);
}
BENCHMARK(BM_ThousandEditsOverHundredSymbols)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
