// The main window's commands, on a window built on the sample catalogue when
// the build has one ($TESSARY_BENCH_CATALOGUE, else the build tree's
// "Tessary.app/Contents/Resources"), else on the fixture catalogue:
// - validation of the window's menu items over no selection and over one of
//   6,632 symbols (the catalogue's symbols, repeated when it has fewer),
//   system symbols and custom ones (which walk every rule to the end); goal
//   <= 5 ms per menu;
// - an image copy of 100 symbols at 64 points and pixel scale 2 (rendering,
//   encoding, the folder of files and the clipboard); goal <= 1 s;
// - the import of 100 SVG templates (checks, reading and parsing); goal <= 3 s.
#include "Tessary/shell/WindowController.h"
#include "Tessary/shell/clipboard/ClipboardArea.h"
#include "Tessary/shell/import/TemplateImport.h"
#include "Tessary/tests/support/FakeLibrary.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace Tessary;
namespace fs = std::filesystem;

namespace {

// Times menu validation, image copies and template imports through the application's own entry
// points. The menu and copy benchmarks share one real window, made on first use by window() and
// kept until exit, so what one of them sets on it is still there for the next. Its constructor
// loads the catalogue that resources() picks and lists the system symbols, which repeated()
// stretches to the size a benchmark asks for. The import needs no window and writes to a library
// that discards everything.
constexpr std::size_t selectionSize = 6632;

fs::path buildTree()
{
    char buffer[4096];
    // readlink adds no terminator, hence the byte held back and the zero written below. On failure
    // the path is empty, and the sample folder is then looked for relative to the current
    // directory.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    buffer[length > 0 ? length : 0] = '\0';
    // Drops the program's name and its folder: /build/bench/program gives /build.
    return fs::path(buffer).parent_path().parent_path();
}

fs::path resources()
{
    // A variable set to nothing counts as unset. A named folder is taken as it is, with no check
    // for a manifest.
    if (const char *named = std::getenv("TESSARY_BENCH_CATALOGUE"); named && *named)
        return named;
    const fs::path sample = buildTree() / "Tessary.app/Contents/Resources";
    // Tests for the manifest and not just the folder, so a bundle without a catalogue falls
    // through to the fixtures.
    if (fs::exists(sample / "Fonts/manifest.json"))
        return sample;
    return fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources";
}

struct Window {
    Window()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Points the home and XDG folders at the temporary directory before any application object
        // exists, so that settings and caches looked up through them stay out of the user's own.
        for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(name, home.path().toUtf8());
        static int argc = 1;
        static char name[] = "bench_app_commands";
        static char *argv[] = {name, nullptr};
        // Made here and not as a plain member, because members are built before the constructor's
        // body and the environment has to be set first.
        application = std::make_unique<QApplication>(argc, argv);
        defaults = std::make_unique<Platform::UserDefaults>();
        controller = std::make_unique<WindowController>(std::make_unique<WindowModels>(resources(), *defaults), *defaults);
        controller->awake();
        controller->area<ClipboardArea>().setTemporaryFolder(home.path().toStdString());
        NavigationModel &navigation = *controller->windowModels().navigationModel;
        navigation.setSidebarSelection(SidebarSelection::allSystemSymbols());
        // Lets the updates queued by the sidebar selection run before the filtered keys are read.
        QCoreApplication::processEvents();
        for (std::size_t index = 0; index < navigation.filteredKeys().size(); ++index)
            symbols.push_back(navigation.symbol(static_cast<std::ptrdiff_t>(index)));
    }

    // The catalogue's symbols, repeated up to the count.
    std::vector<TskSymbolPtr> repeated(std::size_t count) const
    {
        std::vector<TskSymbolPtr> selection;
        // The test for an empty catalogue also keeps the modulo from dividing by zero; the result
        // is then empty. With 30 symbols, entry 31 is symbol 1 again.
        for (std::size_t i = 0; i < count && !symbols.empty(); ++i)
            selection.push_back(symbols[i % symbols.size()]);
        return selection;
    }

    // The order of these members matters: they are destroyed from the last up, so the controller
    // goes before the defaults and the application, and the folder is removed at the end.
    QTemporaryDir home;
    std::unique_ptr<QApplication> application;
    std::unique_ptr<Platform::UserDefaults> defaults;
    std::unique_ptr<WindowController> controller;
    std::vector<TskSymbolPtr> symbols;
};

// Takes templates and keeps nothing: the import alone is measured.
class NullLibrary final : public CustomSymbolManager {
public:
    TskSymbolPtr symbol(const Platform::Uuid &) override { return nullptr; }
    std::vector<TskSymbolPtr> allSymbols() override { return {}; }
    const std::unordered_set<Platform::Uuid> &knownUUIDs() const override { return known_; }
    using CustomSymbolManager::scheduleWrite;
    // Drops the package, so no disk write is timed. The using line above keeps the base's other
    // overloads visible, which this override would hide.
    void scheduleWrite(const Platform::Uuid &, CustomSymbolPackage) override {}
    void flushQueuedWrites() override {}
    void waitForPendingWrites() override {}
    Platform::Uuid makeNewDrawnSymbol(const std::string &, const std::optional<UnifiedSymbolAnnotation> &,
                                      const std::string &, bool, const std::optional<std::string> &) override
    {
        return Platform::Uuid::random();
    }
    Platform::Uuid makeNewDerivedSymbol(const Platform::Uuid &, const DerivedSymbolTreatmentKey &) override
    {
        return Platform::Uuid::random();
    }

private:
    std::unordered_set<Platform::Uuid> known_;
};

// The first call pays for loading the catalogue and opening the window, so benchmarks call this
// before their timed loop.
Window &window()
{
    static Window made;
    return made;
}

// One iteration of a menu benchmark validates all 20 of these, so its time is for the whole set
// and not for one item.
const char *const menuActions[] = {"delete:", "focusSelectedSymbol:", "showAllSymbols:",
    "removeSymbolsFromCollectionMenuAction:", "deleteSymbolsMenuAction:", "exportEditableTemplates:",
    "exportDeliverableTemplates:", "copy:", "copyAsText:", "copyName:", "copyImage:", "copyImageAs:",
    "createCustomSymbols:", "createDerivedSymbols:", "addSymbolsTo:", "toggleCategoriesSidebar:",
    "toggleInspectorSidebar:", "chooseDisplayModeMenuItem:", "chooseSidebarTabMode:", "importCustomSymbol:"};

void validateMenu(benchmark::State &state, std::vector<TskSymbolPtr> selection)
{
    const CommandRegistry &commands = window().controller->context().commands();
    // Taken once, outside the loop, with the selection replaced by the caller's: only the rules
    // are timed, not the gathering of the state.
    ValidationState validation = window().controller->context().validationState();
    validation.selection = std::move(selection);
    for (auto _ : state)
        for (const char *action : menuActions) {
            ValidatedItem item;
            item.action = action;
            benchmark::DoNotOptimize(commands.validate(item, validation));
        }
    // Counts from the state, since the parameter has been moved from.
    state.counters["symbols"] = static_cast<double>(validation.selection.size());
}

void BM_ValidateMenu_NoSelection(benchmark::State &state) { validateMenu(state, {}); }
BENCHMARK(BM_ValidateMenu_NoSelection)->Unit(benchmark::kMillisecond);

void BM_ValidateMenu_SystemSymbols(benchmark::State &state) { validateMenu(state, window().repeated(selectionSize)); }
BENCHMARK(BM_ValidateMenu_SystemSymbols)->Unit(benchmark::kMillisecond);

// The whole path of a menu opening: the window's selection of every shown
// symbol read from the navigation model, then every item.
void BM_ValidateMenu_WindowSelection(benchmark::State &state)
{
    WindowContext &context = window().controller->context();
    NavigationModel &navigation = context.navigationModel();
    // Stays selected on the shared window afterwards. validateMenu is not affected, as it puts its
    // own selection in the state.
    navigation.setSelectedKeys(SymbolKeySet(navigation.filteredKeys().begin(), navigation.filteredKeys().end()));
    std::size_t count = 0;
    for (auto _ : state) {
        // Inside the loop, unlike in validateMenu, so that reading the selection from the model is
        // part of the figure.
        const ValidationState validation = context.validationState();
        count = validation.selection.size();
        for (const char *action : menuActions) {
            ValidatedItem item;
            item.action = action;
            benchmark::DoNotOptimize(context.commands().validate(item, validation));
        }
    }
    state.counters["symbols"] = static_cast<double>(count);
}
BENCHMARK(BM_ValidateMenu_WindowSelection)->Unit(benchmark::kMillisecond);

void BM_ValidateMenu_CustomSymbols(benchmark::State &state)
{
    std::vector<TskSymbolPtr> custom;
    // Separate objects with names of their own, "custom 0" to "custom 6631", and not a few
    // repeated; they are built before the timing starts.
    for (std::size_t i = 0; i < selectionSize; ++i)
        custom.push_back(AppTestSupport::FakeCustomSymbol::make("custom " + std::to_string(i)));
    validateMenu(state, custom);
}
BENCHMARK(BM_ValidateMenu_CustomSymbols)->Unit(benchmark::kMillisecond);

void BM_CopyImages_100At64x2(benchmark::State &state)
{
    ClipboardArea &clipboard = window().controller->area<ClipboardArea>();
    clipboard.copyImageOptionsModel().setFileFormat(CopyImageOptionsModel::FileFormat::png);
    clipboard.copyImageOptionsModel().setPointSize(64);
    clipboard.copyImageOptionsModel().setPixelScale(2);
    const std::vector<TskSymbolPtr> symbols = window().repeated(100);
    for (auto _ : state)
        clipboard.copyImages(symbols);
}
BENCHMARK(BM_CopyImages_100At64x2)->Unit(benchmark::kMillisecond);

void BM_ImportTemplates_100(benchmark::State &state)
{
    const fs::path good = fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-import/templates/good.svg";
    const std::vector<fs::path> files(100, good);
    // Can serve every iteration because it keeps nothing: each batch meets the same empty library.
    NullLibrary library;
    for (auto _ : state) {
        const ImportBatchResult result = importTemplates(files, library);
        // An alert means that the batch did not go through cleanly, so the run is reported as an
        // error with that message and not as a time.
        if (result.alert)
            state.SkipWithError(result.alert->message.c_str());
    }
}
BENCHMARK(BM_ImportTemplates_100)->Unit(benchmark::kMillisecond);

} // namespace
