// The library storage: opening a library of many collections, and flushing
// many queued package writes to disk.
#include "Tessary/library/FileSystemSync.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/library/LibraryUserSymbolCollectionsManager.h"
#include "platform/app/MainLoop.h"
#include "platform/app/UndoManager.h"
#include "platform/app/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Owns a directory from construction to destruction, when it is removed with everything in it.
// Anything that works inside the directory has to be declared after this object, so that it is
// destroyed first.
struct TemporaryFolder {
    TemporaryFolder()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a mutable
        // string that outlives the call.
        std::string pattern = (fs::temp_directory_path() / "library_bench.XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder()
    {
        // The overload taking an error code reports a failed removal without throwing; an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// A library with collections records and the folders file listing them.
void makeCollections(const fs::path &library, int count)
{
    // The uuid string that names a record's file is also its key under the root folder, so the
    // folders file and the records on disk agree.
    const fs::path folder = library / "Collections";
    fs::create_directories(folder);
    Tessary::FolderOrganizer organizer;
    for (int index = 0; index < count; ++index) {
        const Platform::Uuid uuid = Platform::Uuid::random();
        Tessary::UserSymbolCollection collection("Collection " + std::to_string(index));
        // The collections share the same 20 identifiers, symbol.0 to symbol.19, and differ in name
        // and uuid.
        for (int symbol = 0; symbol < 20; ++symbol)
            collection.symbolIDs.insert(Tessary::TskSymbol::Identifier::systemName("symbol." + std::to_string(symbol)));
        // The stream is a temporary, so the file is flushed and closed by the end of the
        // statement.
        std::ofstream(folder / (uuid.uuidString() + ".json")) << collection.toJSON().dump();
        organizer.folders.at(Tessary::FolderOrganizer::FolderKey::root())
            .children.emplace_back(Tessary::FolderOrganizer::ItemKey{uuid.uuidString()});
    }
    // Written after the loop, once the organizer holds the keys of all the collections.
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
        // Timed are the construction and the root query. Pending writes are waited for and the
        // manager is dropped off the clock, before the next round opens the same folder.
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
    // The child is dereferenced unchecked, so a package has to contain template.svg, as those from
    // encode do.
    std::string decode(const Tessary::FileWrapper &wrapper) const { return wrapper.child("template.svg")->contents(); }
    // Ignores the earlier wrapper and builds the whole package anew. With the 6,000 characters of
    // the flush benchmark that is 6,800 bytes of content in two files.
    Tessary::FileWrapper encode(const std::string &svg, const std::optional<Tessary::FileWrapper> &) const
    {
        return Tessary::FileWrapper::directory({{"CustomSymbol.json", Tessary::FileWrapper::file(std::string(800, 'j'))},
                                                {"template.svg", Tessary::FileWrapper::file(svg)}});
    }
};

// Goal: 200 queued packages on disk within 1 s.
void BM_Flush200Packages(benchmark::State &state)
{
    // Declared before the store, so the store is destroyed while its folder still exists.
    TemporaryFolder folder;
    Tessary::FileSystemSync<PackageHandler> store(PackageHandler{}, folder.path);
    int round = 0;
    for (auto _ : state) {
        // The round picks the fill letter: round 1 writes 'b', round 25 'z' and round 26 'a'. A
        // package's content therefore differs from that of the round before.
        ++round;
        for (int index = 0; index < 200; ++index)
            store.write(std::string(6000, static_cast<char>('a' + round % 26)), index);
        // Inside the timing, so that the figure covers the packages reaching the disk and not just
        // their queueing.
        store.waitForPendingWrites();
    }
}
// Measured in wall time, because the CPU time of the main thread would leave out what it spends
// blocked in the wait.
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

// Sets a builder for drawn packages and leaves the derived one unset; a library that also holds
// derived packages needs it added, as OpenedForDeletion does.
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
    // Members are initialised before the constructor body runs, so the folder already exists when
    // the packages are written.
    PackageLibrary() { makePackages(folder.path, 2000); }
    TemporaryFolder folder;
};

// Built at the first call and kept until the program ends. The benchmarks that share it must leave
// the packages as they are, or the later one measures a different library.
const PackageLibrary &packageLibrary()
{
    static const PackageLibrary library;
    return library;
}

// Goal: 2,000 packages listed (none read) well within 150 ms.
void BM_OpenLibraryWith2000Packages(benchmark::State &state)
{
    // Fetched before the loop, so writing the 2,000 packages stays out of the timing.
    const fs::path library = packageLibrary().folder.path;
    for (auto _ : state) {
        // No symbol builders are passed, since just the uuids are asked for. The manager goes out
        // of scope in the loop, so its destruction is timed too.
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
        // A first call needs a manager that has not been asked before, so each round makes a new
        // one, with making and dropping it off the clock.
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
    // Puts the packages of the 100 new symbols on disk now, so that the first round does not pay
    // for them.
    manager->waitForPendingWrites();
    int round = 0;
    std::size_t queued = 0;
    for (auto _ : state) {
        ++round;
        for (int edit = 0; edit < 1000; ++edit) {
            Tessary::DrawnSymbolInfo info = Tessary::DrawnSymbolInfo::defaultInfo("Symbol");
            info.template_ = "customsymbol.svg";
            // Edits 7, 107 and so on to 907 go to the same symbol, ten per symbol and round. The
            // text is unique across rounds, such as "2345" for edit 345 of round 2, so no edit
            // repeats earlier content.
            manager->scheduleWrite(uuids[edit % 100],
                                   Tessary::CustomSymbolPackage::drawn(info, std::to_string(round * 1000 + edit)));
        }
        // Read before the flush, which takes the packages off the queue.
        queued = manager->queuedWriteCount(); // one package per symbol
        manager->flushQueuedWrites();
        manager->waitForPendingWrites();
    }
    // Reports the count of the last round, neither a sum nor an average.
    state.counters["packages written per round"] = static_cast<double>(queued);
}
BENCHMARK(BM_ThousandEditsOverHundredSymbols)->Unit(benchmark::kMillisecond)->UseRealTime();

// A library of 2,000 custom symbols, every tenth drawn one with a derived
// symbol: copied afresh for each deletion.
struct DeletionLibrary {
    DeletionLibrary()
    {
        const fs::path folder = source.path / "Custom Symbols";
        fs::create_directories(folder);
        const Tessary::CustomSymbolInfoSyncHandler handler;
        // Written plainly: the copy for each round is what takes time.
        const auto place = [&](const Platform::Uuid &uuid, const Tessary::CustomSymbolPackage &package) {
            const fs::path item = handler.fileURL(uuid, folder);
            fs::create_directories(item);
            const Tessary::FileWrapper wrapper = handler.encode(package, std::nullopt);
            for (const auto &[name, file] : wrapper.children())
                std::ofstream(item / name) << file.contents();
        };
        // Drawn and derived packages both count towards 2,000. Ten indices give eleven packages,
        // so index 1809 ends at 1,991; index 1810 adds two and 1811 to 1817 one each. That makes
        // 1,818 drawn and 182 derived, exactly 2,000.
        for (int index = 0; drawn.size() + derived < 2000; ++index) {
            Tessary::DrawnSymbolInfo info = Tessary::DrawnSymbolInfo::defaultInfo("Symbol " + std::to_string(index));
            info.template_ = "customsymbol.svg";
            const Platform::Uuid base = Platform::Uuid::random();
            place(base, Tessary::CustomSymbolPackage::drawn(info, std::string(4000, 's')));
            drawn.push_back(base);
            if (index % 10 == 0) {
                Tessary::DerivedSymbolInfo derivedInfo;
                // This uuid ties the derived symbol to its base, and is what makes it go when the
                // base is deleted.
                derivedInfo.baseSymbol = base;
                derivedInfo.treatment = "slash";
                const Platform::Uuid uuid = Platform::Uuid::random();
                place(uuid, Tessary::CustomSymbolPackage::derived(derivedInfo));
                ++derived;
            }
        }
    }
    TemporaryFolder source;
    std::vector<Platform::Uuid> drawn;
    std::size_t derived = 0;
};

struct OpenedForDeletion {
    explicit OpenedForDeletion(const DeletionLibrary &library)
    {
        // Deleting changes the library on disk, so each round works on its own copy and the source
        // stays whole for the next.
        fs::copy(library.source.path, folder.path, fs::copy_options::recursive);
        manager = Tessary::LibraryCustomSymbolManager::make(folder.path, builders());
        // The key is the treatment named in the derived packages, and it is entered before
        // allSymbols builds the symbols. The derived builder here makes no use of the treatment
        // itself.
        manager->derivedSymbolTreatments()["slash"] = nullptr;
        manager->setUndoManager(&undo);
        benchmark::DoNotOptimize(manager->allSymbols().size()); // as the window has them at start
    }
    // Adds the derived builder to the named ones: a base called "Symbol 10" gives "Symbol
    // 10.slash".
    static Tessary::LibraryCustomSymbolManager::SymbolBuilders builders()
    {
        auto builders = namedBuilders();
        builders.derived = [](const Platform::Uuid &uuid, const Tessary::TskSymbolPtr &base,
                              const Tessary::DerivedSymbolInfo &, const std::shared_ptr<Tessary::CustomSymbolManager> &manager) {
            return std::make_shared<NamedSymbol>(uuid, base->name() + ".slash", manager);
        };
        return builders;
    }
    // The order of these members matters: they are destroyed in reverse, so the manager goes
    // before the undo manager it was given and before the folder it works in.
    TemporaryFolder folder;
    Platform::UndoManager undo;
    std::shared_ptr<Tessary::LibraryCustomSymbolManager> manager;
};

const DeletionLibrary &deletionLibrary()
{
    static const DeletionLibrary library;
    return library;
}

// Goal: deleting 2,000 custom symbols (the count for the confirmation, then
// the deletion until it has finished) within 1 s, the main thread held only
// for the part counted as "main thread ms".
void BM_Delete2000Symbols(benchmark::State &state)
{
    const DeletionLibrary &library = deletionLibrary();
    double mainThread = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be destroyed while the timing is paused, not at the end
        // of the scope.
        auto opened = std::make_unique<OpenedForDeletion>(library);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(opened->manager->symbolsWithDependents(library.drawn).size());
        const std::shared_ptr<Tessary::SymbolDeletion> deletion = opened->manager->deleteSymbolsAndDependents(library.drawn);
        // The clock stops as soon as the deletion has been started; the turns run below belong to
        // the round's time but not to this sum.
        mainThread += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        while (!deletion->isFinished())
            Platform::MainLoop::runPending(); // the main loop's turns while the work runs
        // The call names the 1,818 drawn symbols, so a count of 2,000 shows that the 182 derived
        // ones went with them.
        if (deletion->outcome()->deleted.size() != 2000)
            state.SkipWithError("not every symbol was deleted");
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    // The sum over the rounds is divided by their number: five rounds adding up to 200 ms are
    // reported as 40.
    state.counters["main thread ms"] = benchmark::Counter(mainThread, benchmark::Counter::kAvgIterations);
}
// The rounds are fixed at five because each one copies the whole library off the clock, a cost
// that a count chosen from the timed part would not reflect.
BENCHMARK(BM_Delete2000Symbols)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same symbols one at a time, as a caller that asks about and deletes
// each symbol on its own would: for comparison.
void BM_Delete2000SymbolsOneByOne(benchmark::State &state)
{
    const DeletionLibrary &library = deletionLibrary();
    for (auto _ : state) {
        state.PauseTiming();
        auto opened = std::make_unique<OpenedForDeletion>(library);
        state.ResumeTiming();
        std::size_t withDependants = 0;
        // All the questions are asked before the first deletion, while the library is complete, so
        // 182 symbols are counted.
        for (const Platform::Uuid &uuid : library.drawn)
            withDependants += opened->manager->dependents(uuid).empty() ? 0 : 1;
        benchmark::DoNotOptimize(withDependants);
        // Just the drawn symbols are named; a derived one is deleted along with its base.
        for (const Platform::Uuid &uuid : library.drawn)
            opened->manager->deleteSymbolAndDependents(uuid);
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Delete2000SymbolsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
