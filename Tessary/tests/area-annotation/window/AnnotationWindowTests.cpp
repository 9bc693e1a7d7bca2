// The layers of a drawn symbol in the whole window: the inspector's lower
// pane shows the layer list of the one selected drawn symbol; an edit made in
// its rows is undone and redone by the window's commands, saved by the
// library and there again when the window opens anew on the same library; a
// symbol without layers is shown a default layer that only the user's first
// edit writes.
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/shell/SymbolBrowserViewController.h"
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/import/ImportArea.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowAppTest.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/tests/views/WidgetDriving.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QMenu>
#include <QTreeWidgetItem>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <algorithm>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;
using Mono = TessaryShared::UnifiedLayerInfo::MonochromeMode;

class AnnotationWindowTest : public WindowAppTest {
protected:
    void select(const TskSymbolPtr &symbol) { selectCustomSymbol(symbol); }

    RightSidebarView &sidebar() { return harness->window->area<InspectorArea>().sidebar(); }
    AnnotationPane *pane() { return dynamic_cast<AnnotationPane *>(sidebar().lowerPane()); }

    // The monochrome pop-up of the outline's first layer row.
    QComboBox *firstLayerPicker()
    {
        AnnotationPane *shown = pane();
        if (!shown || !shown->list())
            return nullptr;
        TessaryShared::AnnotationOutlineViewController &outline = *shown->list()->outline();
        if (outline.topLevelItemCount() == 0)
            return nullptr;
        auto *row = dynamic_cast<TessaryShared::LayerOutlineCell *>(outline.rowFor(outline.topLevelItem(0)));
        return row && row->form() ? row->form()->modePicker() : nullptr;
    }

    static std::optional<Mono> firstLayerMode(const UnifiedSymbolAnnotation &annotation)
    {
        const auto layers = annotation.layerTree.layerSet().layers;
        if (layers.empty())
            return std::nullopt;
        return layers.front().info.monochrome;
    }
    // As the symbol holds it.
    std::optional<Mono> firstLayerMode(const DrawnSymbol &symbol) { return firstLayerMode(symbol.unifiedAnnotation()); }
    // As the window shows and edits it (a symbol without layers shows a default).
    std::optional<Mono> shownFirstLayerMode()
    {
        const auto &model = harness->navigation().annotationModel();
        return model ? firstLayerMode(model->editedAnnotation()) : std::nullopt;
    }

};

TEST_F(AnnotationWindowTest, AnEditInTheLayerListIsUndoneRedoneAndSavedAcrossARestart)
{
    open();
    const std::shared_ptr<DrawnSymbol> symbol = makeDrawn("ring");
    ASSERT_TRUE(symbol);
    const Platform::Uuid uuid = symbol->uuid();
    Platform::UndoManager &undo = harness->window->context().undoManager();
    pumpEvents();
    undo.removeAllActions(); // the creation is a step of its own
    select(symbol);
    ASSERT_NE(pane(), nullptr) << "a drawn symbol shows its layers";
    EXPECT_EQ(pane()->title().text(), "Layers");
    EXPECT_EQ(firstLayerMode(*symbol), std::nullopt) << "the default layer is shown, not written";
    EXPECT_FALSE(undo.canUndo()) << "the default layer is no edit of the user's";

    QComboBox *picker = firstLayerPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText(), "Fill");
    WidgetTesting::chooseItem(*picker, picker->findText("Erase"));
    pumpEvents();
    EXPECT_EQ(firstLayerMode(*symbol), Mono::erase);

    // The window's undo and redo, as Edit ▸ Undo and Redo send them.
    const CommandRegistry &commands = harness->window->context().commands();
    ASSERT_TRUE(commands.perform("undo:"));
    pumpEvents();
    EXPECT_EQ(firstLayerMode(*symbol), std::nullopt) << "the first edit wrote the default layer with it, in one step";
    EXPECT_FALSE(undo.canUndo());
    ASSERT_NE(firstLayerPicker(), nullptr);
    EXPECT_EQ(firstLayerPicker()->currentText(), "Fill") << "the row follows the undo";
    ASSERT_TRUE(commands.perform("redo:"));
    pumpEvents();
    EXPECT_EQ(firstLayerMode(*symbol), Mono::erase);
    EXPECT_EQ(firstLayerPicker()->currentText(), "Erase");

    close();
    open();
    const std::shared_ptr<DrawnSymbol> reopened = drawn(uuid);
    ASSERT_TRUE(reopened) << "the symbol is in the library";
    EXPECT_EQ(firstLayerMode(*reopened), Mono::erase) << "the edit was saved";
    select(reopened);
    ASSERT_NE(firstLayerPicker(), nullptr);
    EXPECT_EQ(firstLayerPicker()->currentText(), "Erase");
}

TEST_F(AnnotationWindowTest, TheLayerListFollowsTheSelection)
{
    open();
    NavigationModel &navigation = harness->navigation();
    const std::shared_ptr<DrawnSymbol> first = makeDrawn("first");
    const std::shared_ptr<DrawnSymbol> second = makeDrawn("second");
    ASSERT_TRUE(first && second);

    select(first);
    const std::shared_ptr<AnnotationModel> firstModel = navigation.annotationModel();
    ASSERT_TRUE(firstModel);
    EXPECT_EQ(firstModel->customSymbol(), first);
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane()->model(), firstModel);

    select(second);
    ASSERT_TRUE(navigation.annotationModel());
    EXPECT_NE(navigation.annotationModel(), firstModel) << "another symbol, another model";
    EXPECT_EQ(navigation.annotationModel()->customSymbol(), second);
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane()->model(), navigation.annotationModel()) << "the list edits the new model";

    // The same selection set again keeps the model and the list made for it.
    const std::shared_ptr<AnnotationModel> secondModel = navigation.annotationModel();
    AnnotationPane *secondPane = pane();
    TessaryShared::AnnotationList *secondList = secondPane ? secondPane->list() : nullptr;
    navigation.setSelectedSymbols({second});
    pumpEvents();
    EXPECT_EQ(navigation.annotationModel(), secondModel);
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane(), secondPane);
    EXPECT_EQ(pane()->list(), secondList);
    EXPECT_EQ(pane()->model(), navigation.annotationModel());

    // The first symbol again: a fresh model, with nothing selected in it.
    select(first);
    ASSERT_TRUE(navigation.annotationModel());
    EXPECT_NE(navigation.annotationModel(), firstModel);
    EXPECT_EQ(navigation.annotationModel()->customSymbol(), first);
    EXPECT_TRUE(navigation.annotationModel()->unifiedSelection().empty());

    // A system symbol, and two drawn symbols, have no layer list.
    struct Case {
        const char *label;
        std::vector<TskSymbolPtr> selection;
    };
    for (const Case &test : {Case{"system", {WindowModels::symbol("trash", navigation)}},
                             Case{"two drawn", {first, second}}}) {
        SCOPED_TRACE(test.label);
        ASSERT_TRUE(test.selection.front());
        if (test.selection.size() == 1)
            navigation.setSidebarSelection(SidebarSelection::allSystemSymbols());
        pumpEvents();
        navigation.setSelectedSymbols(test.selection);
        pumpEvents();
        EXPECT_FALSE(navigation.annotationModel());
        EXPECT_EQ(sidebar().lowerPane(), nullptr);
        navigation.setSidebarSelection(SidebarSelection::allCustomSymbols());
    }
}

// The layer rows of the outline, at any depth.
std::vector<QTreeWidgetItem *> layerItems(TessaryShared::AnnotationOutlineViewController &outline)
{
    std::vector<QTreeWidgetItem *> found;
    std::vector<QTreeWidgetItem *> next;
    for (int index = 0; index < outline.topLevelItemCount(); ++index)
        next.push_back(outline.topLevelItem(index));
    while (!next.empty()) {
        QTreeWidgetItem *item = next.back();
        next.pop_back();
        if (dynamic_cast<TessaryShared::LayerOutlineCell *>(outline.rowFor(item)))
            found.push_back(item);
        for (int index = 0; index < item->childCount(); ++index)
            next.push_back(item->child(index));
    }
    return found;
}

// A drawn symbol with a named group holding a layer, and a layer beside it:
// the user deletes both layers in the list, keeping the group, then selects
// another symbol and this one again. The list then shows a default layer to
// start from, but the symbol, its record and the undo steps are the user's.
TEST_F(AnnotationWindowTest, ASymbolWhoseLayersWereAllDeletedKeepsItsGroupsWhenSelectedAgain)
{
    open();
    UnifiedSymbolAnnotation annotation;
    auto &tree = annotation.layerTree;
    tree.tree.setContent(TessaryShared::LayerGroup{"Wheels", false}, "wheels");
    tree.setLayer("rim", TessaryShared::Layer<TessaryShared::UnifiedLayerInfo>(TessaryShared::UnifiedLayerInfo()));
    tree.setLayer("body", TessaryShared::Layer<TessaryShared::UnifiedLayerInfo>(TessaryShared::UnifiedLayerInfo()));
    tree.tree.setChildren({"wheels", "body"}, tree.rootID());
    tree.tree.setChildren({"rim"}, "wheels");
    CustomSymbolManager &library = *harness->models().customSymbolManager;
    const Platform::Uuid uuid = library.makeNewDrawnSymbol("car", annotation, CustomSymbolFixture::ringAndDotTemplate(),
                                                           true, std::nullopt);
    const std::shared_ptr<DrawnSymbol> car = drawn(uuid);
    const std::shared_ptr<DrawnSymbol> other = makeDrawn("other");
    ASSERT_TRUE(car && other);
    Platform::UndoManager &undo = harness->window->context().undoManager();
    pumpEvents();
    undo.removeAllActions();

    select(car);
    ASSERT_NE(pane(), nullptr);
    TessaryShared::AnnotationOutlineViewController *outline = pane()->list()->outline();
    for (std::vector<QTreeWidgetItem *> layers = layerItems(*outline); !layers.empty(); layers = layerItems(*outline)) {
        QAction *remove = nullptr;
        for (QAction *action : outline->contextMenuFor(layers.front())->actions())
            if (action->text() == "Delete Layer")
                remove = action;
        ASSERT_NE(remove, nullptr);
        remove->trigger();
        pumpEvents();
        outline = pane()->list()->outline();
    }
    const UnifiedSymbolAnnotation deleted = car->unifiedAnnotation();
    ASSERT_TRUE(deleted.layerTree.layerSet().layers.empty());
    ASSERT_TRUE(deleted.layerTree.group("wheels"));
    EXPECT_EQ(deleted.layerTree.group("wheels")->name, "Group 1");

    select(other);
    select(car);
    library.flushQueuedWrites();
    library.waitForPendingWrites();
    EXPECT_EQ(car->unifiedAnnotation(), deleted) << "selecting a symbol changes nothing";
    const std::filesystem::path record = dynamic_cast<LibraryCustomSymbolManager &>(library).customSymbolsURL() /
                                         (uuid.uuidString() + ".customsymbol") / "CustomSymbol.json";
    std::ifstream file(record);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const DrawnSymbolInfo stored = DrawnSymbolInfo::decoded(text);
    ASSERT_TRUE(stored.annotations.unifiedTree);
    EXPECT_TRUE(stored.annotations.unifiedTree->layerTree.layerSet().layers.empty());
    EXPECT_NE(text.find("\"Group 1\""), std::string::npos) << "the group and its name are on disk: " << text;

    // The list starts the user off with one layer over all the paths, beside the group.
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(layerItems(*pane()->list()->outline()).size(), 1u);
    EXPECT_EQ(pane()->list()->outline()->topLevelItemCount(), 2);

    // The last step to undo is still the user's last deletion.
    ASSERT_TRUE(harness->window->context().commands().perform("undo:"));
    pumpEvents();
    EXPECT_EQ(car->unifiedAnnotation().layerTree.layerSet().layers.size(), 1u);
}

// A symbol just imported has an empty annotation: the window selects it and
// the layer list shows it a default layer, yet its record on disk stays byte
// for byte as the import wrote it and no undo step is added, also when it is
// selected again. The user's first edit writes the default with the edit, one
// undo step, whose undo brings the record back.
TEST_F(AnnotationWindowTest, SelectingAJustImportedSymbolWritesNothingUntilTheFirstEdit)
{
    open();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "tyre.svg";
    {
        std::ofstream out(file, std::ios::binary);
        out << CustomSymbolFixture::ringAndDotTemplate();
    }
    const std::shared_ptr<DrawnSymbol> other = makeDrawn("other");
    ASSERT_TRUE(other);
    ImportArea &importer = harness->window->area<ImportArea>();
    importer.importCustomSymbols({file}, false);
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !importer.isImporting(); }));
    pumpEvents();
    std::shared_ptr<DrawnSymbol> tyre;
    for (const TskSymbolPtr &symbol : library().allSymbols())
        if (symbol->name() == "tyre")
            tyre = std::dynamic_pointer_cast<DrawnSymbol>(symbol);
    ASSERT_TRUE(tyre) << "the template was imported";
    ASSERT_TRUE(tyre->unifiedAnnotation().layerTree.layerSet().layers.empty());
    const auto record = [&] {
        library().flushQueuedWrites();
        library().waitForPendingWrites();
        const std::filesystem::path path = dynamic_cast<LibraryCustomSymbolManager &>(library()).customSymbolsURL() /
                                           (tyre->uuid().uuidString() + ".customsymbol") / "CustomSymbol.json";
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string imported = record();
    ASSERT_FALSE(imported.empty());
    Platform::UndoManager &undo = harness->window->context().undoManager();
    const std::string lastStep = undo.undoActionName();
    const bool couldUndo = undo.canUndo();
    int undoChanges = 0;
    const Platform::Cancellable counting = undo.didChange().sink([&] { ++undoChanges; });

    for (const TskSymbolPtr &selected : std::vector<TskSymbolPtr>{tyre, other, tyre}) {
        select(selected);
        EXPECT_EQ(record(), imported) << "selecting " << selected->name() << " leaves the record as it was";
    }
    EXPECT_EQ(undoChanges, 0) << "selecting adds no undo step";
    EXPECT_EQ(undo.canUndo(), couldUndo);
    EXPECT_EQ(undo.undoActionName(), lastStep);
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(layerItems(*pane()->list()->outline()).size(), 1u) << "the default layer is shown";
    EXPECT_TRUE(tyre->unifiedAnnotation().layerTree.layerSet().layers.empty());

    // The first edit: the default layer with the edit, as one step.
    QComboBox *picker = firstLayerPicker();
    ASSERT_NE(picker, nullptr);
    WidgetTesting::chooseItem(*picker, picker->findText("Erase"));
    pumpEvents();
    EXPECT_EQ(firstLayerMode(*tyre), Mono::erase);
    EXPECT_NE(record(), imported) << "the edit is saved";
    ASSERT_TRUE(harness->window->context().commands().perform("undo:"));
    pumpEvents();
    EXPECT_TRUE(tyre->unifiedAnnotation().layerTree.layerSet().layers.empty()) << "one undo takes both back";
    EXPECT_EQ(undo.canUndo(), couldUndo);
    EXPECT_EQ(undo.undoActionName(), lastStep);
    const DrawnSymbolInfo undone = DrawnSymbolInfo::decoded(record());
    ASSERT_TRUE(undone.annotations.unifiedTree);
    EXPECT_TRUE(undone.annotations.unifiedTree->layerTree.layerSet().layers.empty());
}

// The ink of a symbol's cell in a browser of the window: how many pixels
// inside its tile's border (the part above the name), as the browser paints
// it now, are dark as the symbol is drawn in the light appearance.
int cellInk(GlyphGridViewController &browser, const TskSymbolPtr &symbol)
{
    const auto &keys = browser.navigationModel().filteredKeys();
    const auto found = std::find(keys.begin(), keys.end(), symbol->symbolKey());
    if (found == keys.end())
        return -1;
    KeyedCollectionView &view = *browser.collectionView();
    const QRect cell = view.visualRect(view.model()->index(int(found - keys.begin()), 0));
    const QRect tile(cell.topLeft(), GlyphGridViewController::symbolArea.toSize());
    const QImage image = view.viewport()->grab(tile.adjusted(6, 6, -6, -6)).toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).lightness() < 80;
    return ink;
}

TEST_F(AnnotationWindowTest, TheBrowsersRedrawASymbolsCellAfterAnEditOfItsLayers)
{
    open();
    const std::shared_ptr<DrawnSymbol> symbol = makeDrawn("ring");
    ASSERT_TRUE(symbol);
    SymbolBrowserViewController &browsers = *harness->window->browserContainer();
    struct Case {
        const char *name;
        DisplayMode mode;
        GlyphGridViewController *browser;
    };
    for (const Case &c : {Case{"the gallery's strip", DisplayMode::gallery, browsers.stripViewController()},
                          Case{"the grid", DisplayMode::grid, browsers.gridViewController()}}) {
        harness->navigation().setDisplayMode(c.mode);
        select(symbol);
        ASSERT_NE(c.browser, nullptr) << c.name;
        ASSERT_TRUE(c.browser->isVisible()) << c.name;
        const int drawn = cellInk(*c.browser, symbol);
        EXPECT_GT(drawn, 100) << c.name << ": the ring and the dot are drawn";

        // The layer of all the paths erases: nothing is left to draw.
        QComboBox *picker = firstLayerPicker();
        ASSERT_NE(picker, nullptr) << c.name;
        WidgetTesting::chooseItem(*picker, picker->findText("Erase"));
        pumpEvents();
        ASSERT_EQ(firstLayerMode(*symbol), Mono::erase) << c.name;
        EXPECT_LT(cellInk(*c.browser, symbol), drawn / 10) << c.name << ": the cell shows the erasing layer";

        // Undone from the window's command: the cell shows the symbol again.
        ASSERT_TRUE(harness->window->context().commands().perform("undo:")) << c.name;
        pumpEvents();
        ASSERT_EQ(shownFirstLayerMode(), Mono::draw) << c.name;
        EXPECT_EQ(cellInk(*c.browser, symbol), drawn) << c.name << ": the cell as it was";
    }
}

TEST_F(AnnotationWindowTest, TheUndoKeysActRightAfterAChoiceInALayerPopUp)
{
    harness.emplace();
    harness->showWithMenus();
    const std::shared_ptr<DrawnSymbol> symbol = makeDrawn("ring");
    ASSERT_TRUE(symbol);
    pumpEvents();
    harness->window->context().undoManager().removeAllActions();
    select(symbol);
    QComboBox *picker = firstLayerPicker();
    ASSERT_NE(picker, nullptr);
    // Chosen from the opened pop-up with the keyboard, as a person does.
    picker->setFocus();
    picker->showPopup();
    pumpEvents();
    QAbstractItemView *menu = picker->view();
    menu->setCurrentIndex(picker->model()->index(picker->findText("Erase"), picker->modelColumn()));
    QTest::keyClick(menu, Qt::Key_Return);
    pumpEvents();
    ASSERT_EQ(firstLayerMode(*symbol), Mono::erase);

    struct Step {
        const char *keys;
        Qt::KeyboardModifiers modifiers;
        Mono mode;
    };
    for (const Step &step : {Step{"Ctrl+Z", Qt::ControlModifier, Mono::draw},
                             Step{"Ctrl+Shift+Z", Qt::ControlModifier | Qt::ShiftModifier, Mono::erase},
                             Step{"Ctrl+Z again", Qt::ControlModifier, Mono::draw},
                             Step{"Ctrl+Shift+Z again", Qt::ControlModifier | Qt::ShiftModifier, Mono::erase}}) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << step.keys;
        QTest::keyClick(focused, Qt::Key_Z, step.modifiers);
        pumpEvents();
        EXPECT_EQ(shownFirstLayerMode(), step.mode) << step.keys << " in " << focused->metaObject()->className();
    }
}

// The heart's template names its groups "Group 1" and "Group 2". Their rows
// show the names the symbol holds; Escape in a name's field drops what was
// typed and puts the name back, Return keeps it.
TEST_F(AnnotationWindowTest, EscapeInAGroupsNameFieldPutsItsNameBack)
{
    harness.emplace();
    harness->showWithMenus();
    ImportArea &importer = harness->window->area<ImportArea>();
    importer.importCustomSymbols(
        {std::filesystem::path(TESSARY_SOURCE_DIR) / "VexillaLib/tests/templates/fixtures/inkscape/heart-exported.svg"},
        false);
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !importer.isImporting(); }));
    pumpEvents();
    ASSERT_EQ(library().allSymbols().size(), 1u);
    const auto heart = std::dynamic_pointer_cast<DrawnSymbol>(library().allSymbols().front());
    ASSERT_TRUE(heart);
    select(heart);
    ASSERT_TRUE(pane() && pane()->list());
    TessaryShared::AnnotationOutlineViewController &outline = *pane()->list()->outline();
    ASSERT_GT(outline.topLevelItemCount(), 0);
    QTreeWidgetItem *item = outline.topLevelItem(0);
    const std::string id = item->data(0, TessaryShared::AnnotationOutlineViewController::idRole).toString().toStdString();
    const auto stored = [&] { return heart->unifiedAnnotation().layerTree.group(id).value_or(TessaryShared::LayerGroup{}).name; };
    auto *row = dynamic_cast<TessaryShared::GroupRow *>(outline.rowFor(item));
    ASSERT_TRUE(row);
    QLineEdit &field = *row->nameField();
    const std::string name = stored();
    ASSERT_TRUE(name == "Group 1" || name == "Group 2") << name;
    EXPECT_EQ(field.text().toStdString(), name) << "the row shows the stored name";

    const AppTestSupport::WindowInput input{*harness->window};
    const auto retype = [&](const char *typed) {
        input.click(field, field.rect().center());
        ASSERT_TRUE(field.hasFocus());
        field.selectAll();
        QTest::keyClicks(&field, typed);
        pumpEvents();
    };
    retype("Lobes");
    input.key(Qt::Key_Escape);
    EXPECT_FALSE(field.hasFocus()) << "Escape ends the edit";
    EXPECT_EQ(field.text().toStdString(), name) << "the field shows the name again";
    EXPECT_EQ(stored(), name) << "the edit is dropped";

    retype("Lobes");
    input.key(Qt::Key_Return);
    EXPECT_EQ(stored(), "Lobes") << "Return keeps the edit";
    EXPECT_EQ(field.text(), QStringLiteral("Lobes"));
}

} // namespace
