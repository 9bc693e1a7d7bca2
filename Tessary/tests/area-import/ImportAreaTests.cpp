// Imports as an area of a window, without the rest of the window: templates
// become custom symbols that the window reveals, or, dropped on a
// collection's symbols, join that collection where they are.
#include "Tessary/library/PanelFolders.h"
#include "Tessary/shell/import/ImportArea.h"
#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/tests/support/FakeLibrary.h"
#include "Tessary/tests/support/FilePanels.h"

#include <QMimeData>
#include <QUrl>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;

// Imports a template through the area's direct call, its open panel and a file drop, with an
// in-memory library in place of stored custom symbols. An import may finish after the call that
// starts it, so the tests wait until the area is no longer importing before they read the library,
// the selection or the settings. What the sidebar shows matters for a drop: a collection takes the
// new symbol and stays selected, while the system symbols refuse the file.
fs::path good() { return fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-import/templates/good.svg"; }

class ImportAreaTest : public AppTestSupport::AreaTest<ImportArea> {
protected:
    // The models are made around the fixture's own library, so what an import draws can be counted
    // there directly.
    WindowModels::Makers makers() override { return AppTestSupport::inMemoryMakers(library); }

    std::shared_ptr<AppTestSupport::FakeCustomSymbolManager> library =
        std::make_shared<AppTestSupport::FakeCustomSymbolManager>();
};

TEST_F(ImportAreaTest, ImportedSymbolsAreRevealedAmongTheCustomSymbols)
{
    EXPECT_EQ(harness->context->importer(), &*area);
    NavigationModel &navigation = harness->navigation();
    ASSERT_TRUE(harness->context->commands().command("importCustomSymbol:"));
    // The same file is given twice on purpose: it must become two symbols with keys of their own,
    // not be dropped as a duplicate.
    area->importCustomSymbols({good(), good()}, false);
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !area->isImporting(); }));
    ASSERT_EQ(library->drawn.size(), 2u);
    const std::vector<TskSymbolPtr> made = navigation.selectedSymbols();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(navigation.sidebarSelection(), SidebarSelection::allCustomSymbols());
    ASSERT_TRUE(navigation.lastUserRequest());
    EXPECT_EQ(navigation.lastUserRequest()->kind, NavigationModel::UserRequest::Case::navigateToSymbols)
        << "the browser is asked to scroll them into view";
    EXPECT_EQ(navigation.lastUserRequest()->keys, (SymbolKeySet{made[0]->symbolKey(), made[1]->symbolKey()}));
}

// The import's open panel starts where the last import came from, which the
// settings keep; at first, and once that folder is gone, in the home folder.
TEST_F(ImportAreaTest, TheImportPanelStartsInTheFolderTheLastImportCameFrom)
{
    // The template is copied under the home folder so that the last step can delete its folder and
    // leave the original alone.
    const fs::path folder = home() / "designs" / "batch";
    fs::create_directories(folder);
    fs::copy_file(good(), folder / "good.svg");
    // The steps run in order and build on each other. Only the first chooses a file; the other two
    // choose nothing and just look at where the panel opens. The imported count is a running
    // total, so it stays at 1.
    const struct {
        const char *step;
        std::function<void()> before;
        std::optional<fs::path> choose;
        fs::path startsIn;
        std::size_t imported;
    } steps[] = {
        {"first", [] {}, folder / "good.svg", home(), 1},
        {"again", [] {}, std::nullopt, folder, 1},
        {"folder gone", [&] { fs::remove_all(folder); }, std::nullopt, home(), 1},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.before();
        // The answer has to be in place before the panel is asked for, and it also records the
        // folder the panel opened in.
        AppTestSupport::FilePanelAnswer answer(step.choose);
        area->showImportPanel();
        ASSERT_TRUE(answer.openedIn());
        EXPECT_EQ(answer.openedIn()->lexically_normal(), step.startsIn.lexically_normal());
        ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !area->isImporting(); }));
        EXPECT_EQ(library->drawn.size(), step.imported);
    }
    // The setting still names the deleted folder: starting in the home folder is a fallback for
    // that one opening and does not overwrite what was kept.
    EXPECT_EQ(harness->context->userDefaults().string(panelFolderKey(PanelFolderKind::openedTemplates)),
              folder.lexically_normal().string())
        << "kept in the settings";
}

TEST_F(ImportAreaTest, FilesDroppedOnACollectionsSymbolsJoinItWhereTheyAre)
{
    NavigationModel &navigation = harness->navigation();
    UserSymbolCollectionsManager &collections = harness->context->collections();
    const Platform::Uuid collection = collections.makeCollection();
    navigation.setSidebarSelection(SidebarSelection::collection(collection));
    // Read after the sidebar selection is set, so that a change seen later can come only from the
    // import. Joining a collection must select the symbol without making a new navigation request.
    const Platform::Uuid request = navigation.lastUserRequestUUID();

    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(good().string()))});
    ASSERT_TRUE(harness->context->dragAndDrop().acceptSymbolFileDrop(drop, nullptr));
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !area->isImporting(); }));
    ASSERT_EQ(library->drawn.size(), 1u);
    const TskSymbolPtr made = library->allSymbols().front();
    EXPECT_EQ(collections.collection(collection)->symbolIDs, std::unordered_set<TskSymbol::Identifier>{made->id()});
    EXPECT_EQ(navigation.sidebarSelection(), SidebarSelection::collection(collection)) << "the sidebar stays";
    EXPECT_EQ(navigation.lastUserRequestUUID(), request);
    EXPECT_EQ(navigation.selectedSymbols(), std::vector<TskSymbolPtr>{made});

    // The same drop was accepted a moment ago, so the refusal comes from the new sidebar selection
    // and not from the file.
    navigation.setSidebarSelection(SidebarSelection::allSystemSymbols());
    EXPECT_FALSE(harness->context->dragAndDrop().canAcceptSymbolFileDrop(drop, nullptr))
        << "system symbols take no files";
}

} // namespace
