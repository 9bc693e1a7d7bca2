// The inspector's lower pane and the preview in the whole window: a drawn
// symbol's animation defaults open from its layer list's More button, are
// saved and read back after a restart, and a lowered compatibility version of
// a duplicated system symbol offers its plain twin; the inspector's preview
// stops on a new selection and plays on the selected cells only; every
// control of the inspector, of the gallery's editing canvas, its control
// strip and the tie editor's toolbar does something, a popover only when it
// opens whole on the screen and a control in it changes something.
#include "Tessary/library/CustomSymbolCreation.h"
#include "Tessary/library/ReplacementOffer.h"
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowAppTest.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/tests/support/WindowBrowsers.h"
#include "TessaryShared/annotation/AnnotationToCore.h"
#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/editor/ToggleBar.h"
#include "TessaryShared/inspector/AnimatingInspector.h"
#include "TessaryShared/inspector/AnimationOptionsPopover.h"
#include "TessaryShared/tests/views/WidgetDriving.h"
#include "TessaryShared/views/AnimationClock.h"

#include "Tessary/shell/componenteditor/DerivedSymbolEditor.h"
#include "Tessary/shell/gallery/CanvasWrapper.h"
#include "TessaryShared/editor/EditingCanvas.h"
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorToolbar.h"
#include "TessaryShared/overlays/RotationAnchorView.h"
#include "TessaryShared/overlays/SymbolOverlayMenuView.h"
#include "TessaryShared/overlays/SymbolOverlayView.h"
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QListView>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;
using AppTestSupport::WindowInput;
using TessaryShared::AnimationOptionsPopover;
using TessaryShared::UnifiedSymbolAnnotation;

class InspectorPanesWindowTest : public WindowAppTest {
protected:
    void selectCustom(const TskSymbolPtr &symbol) { selectCustomSymbol(symbol); }

    RightSidebarView &sidebar() { return harness->window->area<InspectorArea>().sidebar(); }
    TessaryShared::AnnotationList *layerList()
    {
        auto *pane = dynamic_cast<AnnotationPane *>(sidebar().lowerPane());
        return pane ? pane->list() : nullptr;
    }
    // Clicks the layer list's More button; the animation defaults it opened.
    AnimationOptionsPopover *openMore()
    {
        TessaryShared::AnnotationList *list = layerList();
        if (!list || !list->moreButton()->isEnabled())
            return nullptr;
        QTest::mouseClick(list->moreButton(), Qt::LeftButton);
        pumpEvents();
        QWidget *popover = list->morePopover();
        return popover ? popover->findChild<AnimationOptionsPopover *>() : nullptr;
    }
    TessaryShared::LayerOutlineCell *firstLayerRow()
    {
        TessaryShared::AnnotationList *list = layerList();
        if (!list || list->outline()->topLevelItemCount() == 0)
            return nullptr;
        TessaryShared::AnnotationOutlineViewController &outline = *list->outline();
        return dynamic_cast<TessaryShared::LayerOutlineCell *>(outline.rowFor(outline.topLevelItem(0)));
    }

};

// Every control of the popover, as a designer uses it: the choice, and what
// the symbol holds afterwards.
struct DefaultsChoice {
    const char *control;
    std::function<QComboBox *(AnimationOptionsPopover &)> picker;
    const char *item;
    std::function<bool(const UnifiedSymbolAnnotation &)> holds;
};

std::vector<DefaultsChoice> defaultsChoices()
{
    using TessaryShared::RotationDirection;
    using TessaryShared::VariableMode;
    using TessaryShared::WiggleDirection;
    using Order = UnifiedSymbolAnnotation::VariableColorOrder;
    return {
        {"wiggle", [](AnimationOptionsPopover &p) { return p.wiggleEditor()->picker(); }, "Left",
         [](const UnifiedSymbolAnnotation &a) { return a.preferredWiggleDirection == WiggleDirection::left; }},
        {"rotate", [](AnimationOptionsPopover &p) { return p.rotationEditor()->picker(); }, "Counterclockwise",
         [](const UnifiedSymbolAnnotation &a) {
             return a.preferredRotationDirection == RotationDirection::counterclockwise;
         }},
        {"order", [](AnimationOptionsPopover &p) { return p.orderPicker(); }, "Front to Back",
         [](const UnifiedSymbolAnnotation &a) { return a.variableColorOrder == Order::frontToBack; }},
        {"style", [](AnimationOptionsPopover &p) { return p.defaultStylePicker(); }, "Draw",
         [](const UnifiedSymbolAnnotation &a) { return a.defaultVariableRendering == VariableMode::draw; }},
        {"layout", [](AnimationOptionsPopover &p) { return p.layoutPicker(); }, "Closed Loop",
         [](const UnifiedSymbolAnnotation &a) { return a.variableColorGaplessLooping == true; }},
        {"version", [](AnimationOptionsPopover &p) { return p.versionPicker(); }, "Tessary 5",
         [](const UnifiedSymbolAnnotation &a) { return a.compatibilityVersion == 5; }},
    };
}

TEST_F(InspectorPanesWindowTest, TheAnimationDefaultsOpenFromTheLayerListAndAreThereAfterARestart)
{
    open();
    const std::shared_ptr<DrawnSymbol> symbol = makeDrawn("ring");
    ASSERT_TRUE(symbol);
    const Platform::Uuid uuid = symbol->uuid();
    selectCustom(symbol);
    ASSERT_NE(layerList(), nullptr) << "a drawn symbol's lower pane is its layer list";

    AnimationOptionsPopover *popover = openMore();
    ASSERT_NE(popover, nullptr) << "More opens the animation defaults";
    EXPECT_TRUE(popover->isVisible());
    for (const DefaultsChoice &choice : defaultsChoices()) {
        ASSERT_FALSE(choice.holds(symbol->unifiedAnnotation())) << choice.control << " starts elsewhere";
        QComboBox *picker = choice.picker(*popover);
        ASSERT_NE(picker, nullptr) << choice.control;
        WidgetTesting::chooseItem(*picker, QString::fromLatin1(choice.item));
        pumpEvents();
        EXPECT_TRUE(choice.holds(symbol->unifiedAnnotation())) << choice.control;
    }

    // "Variable Rendering" lets the symbol's layers show their variable
    // colour bars in the list.
    ASSERT_NE(firstLayerRow(), nullptr);
    ASSERT_EQ(firstLayerRow()->form()->variableBar(), nullptr);
    ASSERT_FALSE(symbol->allowsVariableColor());
    QTest::mouseClick(popover->variableRenderingSwitch(), Qt::LeftButton);
    pumpEvents();
    EXPECT_TRUE(symbol->allowsVariableColor());
    ASSERT_NE(firstLayerRow(), nullptr);
    TessaryShared::ToggleBar *bar = firstLayerRow()->form()->variableBar();
    ASSERT_NE(bar, nullptr) << "the rows show the variable colour bar";
    EXPECT_TRUE(popover->isVisible()) << "the popover stays open while the list follows";
    // The switch itself is not stored: a layer that uses variable colour
    // brings it back when the library is read again.
    popover->parentWidget()->close();
    QTest::mouseClick(bar->buttons().front(), Qt::LeftButton);
    pumpEvents();
    ASSERT_TRUE(symbol->unifiedAnnotation().layerTree.layerSet().layers.front().info.useAutovariable);

    // Undo, from the window's Edit menu command, takes the changes back in turn.
    const CommandRegistry &commands = harness->window->context().commands();
    ASSERT_TRUE(commands.perform("undo:"));
    pumpEvents();
    // The bar was the first edit of the layers: it wrote the shown default
    // layer with it, and its undo takes both.
    EXPECT_TRUE(symbol->unifiedAnnotation().layerTree.layerSet().layers.empty());
    ASSERT_NE(firstLayerRow(), nullptr) << "the default layer is shown again";
    ASSERT_TRUE(commands.perform("undo:"));
    pumpEvents();
    EXPECT_FALSE(symbol->allowsVariableColor());
    ASSERT_TRUE(commands.perform("redo:"));
    ASSERT_TRUE(commands.perform("redo:"));
    pumpEvents();

    close();
    open();
    const std::shared_ptr<DrawnSymbol> reopened = drawn(uuid);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->allowsVariableColor()) << "saved";
    for (const DefaultsChoice &choice : defaultsChoices())
        EXPECT_TRUE(choice.holds(reopened->unifiedAnnotation())) << choice.control << " was saved";
    selectCustom(reopened);
    AnimationOptionsPopover *shown = openMore();
    ASSERT_NE(shown, nullptr);
    for (const DefaultsChoice &choice : defaultsChoices())
        EXPECT_EQ(choice.picker(*shown)->currentText().toStdString(), choice.item) << choice.control << " is shown";
    EXPECT_TRUE(shown->variableRenderingSwitch()->isChecked());
}

TEST_F(InspectorPanesWindowTest, ASymbolThatCannotBeAnnotatedShowsWhyAndKeepsItsControlsDisabled)
{
    open();
    // The black master lacks the dot: the variants do not match.
    std::string svg = CustomSymbolFixture::ringAndDotTemplate();
    const std::string dot = "<rect x=\"129\" y=\"655\" width=\"12\" height=\"12\"/>";
    svg.erase(svg.rfind(dot), dot.size());
    const std::shared_ptr<DrawnSymbol> symbol =
        drawn(library().makeNewDrawnSymbol("odd", std::nullopt, svg, true, std::nullopt));
    ASSERT_TRUE(symbol);
    selectCustom(symbol);
    TessaryShared::AnnotationList *list = layerList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->errorPanel(), nullptr);
    EXPECT_EQ(list->errorDescription()->text(), "Incompatible Variants");
    EXPECT_FALSE(list->moreButton()->isEnabled());
    EXPECT_EQ(openMore(), nullptr);
}

QMessageBox *shownAlert(QWidget &window, const char *name)
{
    for (QMessageBox *box : window.findChildren<QMessageBox *>(QString::fromLatin1(name)))
        if (box->isVisible())
            return box;
    return nullptr;
}

// The version chosen in the animation defaults reaches the window, which
// looks the duplicated symbol's plain twin up in its fallback font. The sample
// catalogue's only symbol drawn for motion, "badge.plus", has no annotation of
// its own, and "circle" has no composite twin: neither is offered (the offer
// itself, for a twin that qualifies, is the template sheets' test).
TEST_F(InspectorPanesWindowTest, ADuplicatesLoweredCompatibilityIsKeptAndOffersNoTwinThatCannotServe)
{
    open();
    for (const char *name : {"badge.plus", "circle"}) {
        TskSymbolPtr system;
        for (const auto &[key, symbol] : harness->navigation().symbolsByKey())
            if (symbol->name() == name)
                system = symbol;
        ASSERT_TRUE(system) << name;
        const DuplicationResult made = duplicateAsCustomSymbols(library(), {system});
        ASSERT_EQ(made.created.size(), 1u) << name;
        const auto duplicate = std::dynamic_pointer_cast<DrawnSymbol>(made.created.front());
        ASSERT_TRUE(duplicate && duplicate->systemSourceName()) << name;
        const std::string drawing = duplicate->templateSVG();
        selectCustom(duplicate);
        AnimationOptionsPopover *popover = openMore();
        ASSERT_NE(popover, nullptr) << name;
        WidgetTesting::chooseItem(*popover->versionPicker(), QStringLiteral("Tessary 3"));
        pumpEvents();
        EXPECT_EQ(duplicate->unifiedAnnotation().compatibilityVersion, 3) << name;
        EXPECT_EQ(shownAlert(*harness->window, "replacementOfferAlert"), nullptr) << name;
        EXPECT_EQ(duplicate->templateSVG(), drawing) << name;
        EXPECT_EQ(duplicate->systemSourceName(), system->name()) << name;
    }
}

// The window's frame clock, stepped by hand.
struct SteppedClock {
    explicit SteppedClock(WindowHarness &harness)
    {
        harness.window->context().animationClock().setTimeSource([now = now] { return *now; });
    }
    std::shared_ptr<double> now = std::make_shared<double>(1000);
};

void play(RightSidebarModel &inspector, TessaryShared::AnimatingModel::Preset preset)
{
    TessaryShared::AnimatingModel model = inspector.animatingModel();
    model.setPreset(preset);
    model.setRepeatSetting(TessaryShared::AnimatingModel::RepeatSetting::continuous);
    model.commit();
    inspector.setAnimatingModel(model);
    pumpEvents();
}

QRect cellRect(QListView &grid, int row) { return grid.visualRect(grid.model()->index(row, 0)); }

TEST_F(InspectorPanesWindowTest, ANewSelectionStopsThePreviewThatPlays)
{
    open();
    SteppedClock clock(*harness);
    QListView &grid = *AppTestSupport::gridBrowser(*harness->window)->collectionView();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellRect(grid, 0).center());
    pumpEvents();
    ASSERT_EQ(harness->navigation().selectedKeys().size(), 1u);
    RightSidebarModel &inspector = *harness->models().rightSidebarModel;
    QTest::mouseClick(&sidebar().tabButton(RightSidebarTabMode::animation), Qt::LeftButton);
    pumpEvents();
    // The animation tab's play button starts the preview.
    QTest::mouseClick(sidebar().animatingInspector().playButton(), Qt::LeftButton);
    pumpEvents();
    const TessaryShared::SymbolAnimationRequest playing = inspector.animatingModel().request();
    ASSERT_FALSE(playing.action.isStop()) << "the preview plays";

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellRect(grid, 1).center());
    pumpEvents();
    ASSERT_EQ(harness->navigation().selectedSymbols(),
              std::vector<TskSymbolPtr>{harness->navigation().symbol(1)});
    const TessaryShared::SymbolAnimationRequest &after = inspector.animatingModel().request();
    EXPECT_TRUE(after.action.isStop()) << "the new selection stopped the preview";
    EXPECT_NE(after.id, playing.id) << "with a request of its own";
    EXPECT_FALSE(AppTestSupport::gridBrowser(*harness->window)->cellAnimation().holdsFrameSubscription());
}

// The symbol part of a cell as drawn at a time of the stepped clock.
QImage cellDrawing(QListView &grid, int row, SteppedClock &clock, double at)
{
    *clock.now = at;
    const QRect item = cellRect(grid, row);
    const QRect tile(QPoint(item.left() + (item.width() - 100) / 2, item.top()), QSize(100, 80));
    return grid.viewport()->grab(tile.adjusted(6, 6, -6, -6)).toImage();
}

TEST_F(InspectorPanesWindowTest, TheInspectorsAnimationPlaysOnTheSelectedCellsOnly)
{
    open();
    harness->window->resize(1800, 1400);
    pumpEvents();
    // Forty custom symbols, all on screen.
    for (int made = 0; made < 40; ++made)
        ASSERT_TRUE(makeDrawn("ring " + std::to_string(made)));
    harness->navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    pumpEvents();
    SteppedClock clock(*harness);
    QListView &grid = *AppTestSupport::gridBrowser(*harness->window)->collectionView();
    std::vector<int> shown;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        if (grid.viewport()->rect().contains(cellRect(grid, row)))
            shown.push_back(row);
    ASSERT_EQ(shown.size(), 40u) << "a grid of 40 cells on screen";

    // Two cells, picked as a designer does: a click and a Ctrl-click.
    const int first = shown[3], second = shown[17];
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellRect(grid, first).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, cellRect(grid, second).center());
    pumpEvents();
    ASSERT_EQ(harness->navigation().selectedKeys().size(), 2u);

    std::vector<QImage> before;
    for (int row : shown)
        before.push_back(cellDrawing(grid, row, clock, 1000));
    play(*harness->models().rightSidebarModel, TessaryShared::AnimatingModel::Preset::bounce);
    // Each cell is painted at the start, then a quarter second in.
    for (int row : shown)
        cellDrawing(grid, row, clock, 1000);
    std::vector<int> changed;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (cellDrawing(grid, shown[i], clock, 1000.25) != before[i])
            changed.push_back(shown[i]);
    EXPECT_EQ(changed, (std::vector<int>{first, second})) << "only the selected cells move";
}

// What a control is bound to besides the window's models: the announcements
// of an editor's own model, and a reading of switches no model announces.
struct Watched {
    std::vector<const Platform::Subject<> *> announcers;
    std::function<std::string()> state;
};

// What using a control changed: the window's models, the symbol or what
// the control is bound to announcing a change, the switches read otherwise,
// the clipboard written.
class Changes {
public:
    Changes(WindowHarness &harness, const TskSymbolPtr &symbol, const Watched &watched)
        : clipboard_(QApplication::clipboard(), &QClipboard::dataChanged), state_(watched.state)
    {
        const auto count = [this] { ++announcements_; };
        WindowModels &models = harness.models();
        std::vector<const Platform::Subject<> *> announcers = watched.announcers;
        announcers.insert(announcers.end(), {&models.rightSidebarModel->objectWillChange(),
                                             &models.navigationModel->objectWillChange(),
                                             &models.fontPickerModel->objectWillChange()});
        if (symbol)
            announcers.push_back(&symbol->objectWillChange());
        for (const Platform::Subject<> *announcer : announcers)
            sinks_.push_back(announcer->sink(count));
        if (state_)
            before_ = state_();
    }
    bool any() const { return announcements_ > 0 || clipboard_.count() > 0 || (state_ && state_() != before_); }

private:
    int announcements_ = 0;
    std::vector<Platform::Cancellable> sinks_;
    QSignalSpy clipboard_;
    std::function<std::string()> state_;
    std::string before_;
};

std::set<QWidget *> shownWindows()
{
    std::set<QWidget *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.insert(widget);
    return shown;
}

// A panel that opens beside a control and closes on a click elsewhere; the
// toolkit's own menus and pop-up lists are not.
bool isPopover(const QWidget &window)
{
    return window.windowType() == Qt::Popup && !qobject_cast<const QMenu *>(&window) &&
           !window.inherits("QComboBoxPrivateContainer");
}

// The controls a designer uses in the widget: buttons, pop-ups, sliders
// (scroll bars move the view, not the symbol) and, with `fields`, text
// fields; those inside a pop-up are its own business.
std::vector<QPointer<QWidget>> controlsIn(QWidget &root, bool fields)
{
    std::vector<QPointer<QWidget>> controls;
    for (QWidget *widget : root.findChildren<QWidget *>())
        if ((qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget) ||
             (qobject_cast<QAbstractSlider *>(widget) && !qobject_cast<QScrollBar *>(widget)) ||
             (fields && qobject_cast<QLineEdit *>(widget) && !dynamic_cast<QComboBox *>(widget->parentWidget()))) &&
            widget->isVisibleTo(root.window()) && widget->isEnabled() &&
            !dynamic_cast<QComboBox *>(widget->parentWidget()))
            controls.emplace_back(widget);
    return controls;
}

// A button's menu (not opened here: it would wait for a choice); null for none.
QMenu *menuOf(QWidget &control)
{
    auto *tool = qobject_cast<QToolButton *>(&control);
    return tool ? tool->menu() : nullptr;
}

bool offersAnItem(const QMenu &menu)
{
    for (QAction *action : menu.actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator())
            return true;
    return false;
}

// Where a person clicks a button: a check box or a radio button on its
// box, which is all of it that takes a click when it is wider than its title.
QPoint clickPoint(const QAbstractButton &button)
{
    const auto element = qobject_cast<const QCheckBox *>(&button)      ? QStyle::SE_CheckBoxClickRect
                         : qobject_cast<const QRadioButton *>(&button) ? QStyle::SE_RadioButtonClickRect
                                                                      : QStyle::SE_CustomBase;
    if (element == QStyle::SE_CustomBase)
        return button.rect().center();
    QStyleOptionButton option;
    option.initFrom(&button);
    return button.style()->subElementRect(element, &option, &button).center();
}

// Uses one control as a designer does: a click, another item of a pop-up, a
// step of a slider, another number typed and Return, a double click on the
// rotation anchor; false when there is nothing else to choose.
bool use(WindowHarness &harness, QWidget &control)
{
    if (auto *anchor = dynamic_cast<TessaryShared::AnchorCircleView *>(&control)) {
        WindowInput{*harness.window}.doubleClick(*anchor, anchor->rect().center());
        return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(&control)) {
        QTest::mouseClick(button, Qt::LeftButton, {}, clickPoint(*button));
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(&control)) {
        for (int index = 0; index < combo->count(); ++index)
            if (index != combo->currentIndex() && (combo->model()->flags(combo->model()->index(index, 0)) & Qt::ItemIsEnabled)) {
                combo->setCurrentIndex(index);
                emit combo->activated(index);
                return true;
            }
        return false;
    }
    if (auto *slider = qobject_cast<QAbstractSlider *>(&control)) {
        slider->triggerAction(slider->value() < slider->maximum() ? QAbstractSlider::SliderPageStepAdd
                                                                   : QAbstractSlider::SliderPageStepSub);
        return true;
    }
    if (auto *field = qobject_cast<QLineEdit *>(&control)) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, field->text() == QLatin1String("12") ? "21" : "12");
        QTest::keyClick(field, Qt::Key_Return);
        return true;
    }
    return true;
}

std::string describe(const QWidget &control)
{
    std::string text = control.metaObject()->className();
    if (!control.objectName().isEmpty())
        text += " " + control.objectName().toStdString();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        text += " \"" + (button->text().isEmpty() ? button->toolTip() : button->text()).toStdString() + "\"";
    if (!control.accessibleName().isEmpty())
        text += " (" + control.accessibleName().toStdString() + ")";
    return text;
}

std::string describe(const QRect &rect)
{
    return std::to_string(rect.width()) + "×" + std::to_string(rect.height()) + " at " + std::to_string(rect.x()) +
           ", " + std::to_string(rect.y());
}

// A popover a control opened counts when it lies whole on the screen that
// holds the control and one of its own controls changes something: empty
// then, otherwise why not.
std::string popoverFault(WindowHarness &harness, QWidget &popover, const QWidget &control, const TskSymbolPtr &symbol,
                         const Watched &watched)
{
    QScreen *screen = QGuiApplication::screenAt(control.mapToGlobal(control.rect().center()));
    const QRect available = (screen ? screen : control.screen())->availableGeometry();
    if (!available.contains(popover.frameGeometry()))
        return "opens a popover of " + describe(popover.frameGeometry()) + " that leaves the screen's " +
               describe(available);
    const QPointer<QWidget> open(&popover);
    for (const QPointer<QWidget> &inner : controlsIn(popover, true)) {
        if (!open || !open->isVisible())
            break;
        if (!inner || !inner->isVisibleTo(open) || !inner->isEnabled())
            continue;
        Changes changes(harness, symbol, watched);
        const bool used = use(harness, *inner);
        pumpEvents();
        if (used && changes.any())
            return {};
    }
    return "opens a popover in which nothing changes anything";
}

// Uses the control: it must change something or bring up a window (a
// popover only as popoverFault says); empty when it does, otherwise why
// not. Whatever came up is closed again.
std::string faultOf(WindowHarness &harness, QWidget &control, const TskSymbolPtr &symbol, const Watched &watched)
{
    const std::set<QWidget *> before = shownWindows();
    Changes changes(harness, symbol, watched);
    const bool used = use(harness, control);
    pumpEvents();
    if (!used)
        return "has nothing else to choose";
    const bool changed = changes.any();
    std::vector<QPointer<QWidget>> opened;
    for (QWidget *window : shownWindows())
        if (!before.contains(window))
            opened.emplace_back(window);
    std::string fault;
    for (const QPointer<QWidget> &window : opened)
        if (window && isPopover(*window) && fault.empty())
            fault = popoverFault(harness, *window, control, symbol, watched);
    for (const QPointer<QWidget> &window : opened)
        if (window)
            window->close();
    pumpEvents();
    if (!fault.empty() || changed || !opened.empty())
        return fault;
    return "opens nothing and changes nothing";
}

// Every control the widget shows: each must open something or change something.
void walkControls(WindowHarness &harness, QWidget &root, const TskSymbolPtr &symbol, const Watched &watched,
                  const std::string &where)
{
    const std::vector<QPointer<QWidget>> controls = controlsIn(root, false);
    ASSERT_FALSE(controls.empty()) << where;
    for (const QPointer<QWidget> &control : controls) {
        // Controls an earlier one removed or hid are not shown any more.
        if (!control || !control->isVisibleTo(root.window()) || !control->isEnabled())
            continue;
        const std::string name = describe(*control);
        if (QMenu *menu = menuOf(*control)) {
            emit menu->aboutToShow(); // as its menu opens, it settles its items
            EXPECT_TRUE(offersAnItem(*menu)) << where << ": " << name << " offers nothing";
            continue;
        }
        const std::string fault = faultOf(harness, *control, symbol, watched);
        EXPECT_EQ(fault, "") << where << ": " << name;
    }
}

// Every control the inspector column shows for the selected symbol, each tab
// in turn with the lower pane.
void walkInspector(WindowHarness &harness, RightSidebarView &sidebar, const TskSymbolPtr &symbol, const char *kind)
{
    for (const RightSidebarTabMode tab : {RightSidebarTabMode::info, RightSidebarTabMode::color,
                                          RightSidebarTabMode::animation}) {
        QTest::mouseClick(&sidebar.tabButton(tab), Qt::LeftButton);
        pumpEvents();
        walkControls(harness, sidebar, symbol, {}, std::string(kind) + ", tab " + std::to_string(int(tab)));
    }
}

// The canvas's own model, and the tie editor's switches.
Watched canvasBindings(CanvasWrapper &editor)
{
    TessaryShared::RailRoadTieEditor *ties = &editor.tieEditor();
    return {{&editor.overlayModel()->objectWillChange()}, [ties] {
                return std::to_string(ties->isAddingTies()) + std::to_string(ties->shouldSnap()) +
                       std::to_string(ties->showTieIdentifiers());
            }};
}

// Every control the gallery's editing canvas shows for a drawn symbol, as a
// designer brings each up: under Rotate the control strip and the rotation
// anchor (off its centre, so that the reset has something to do), under
// Draw On with the bar picked the tie editor's toolbar.
void walkEditingCanvas(WindowHarness &harness, RightSidebarView &sidebar, const std::shared_ptr<DrawnSymbol> &bar)
{
    NavigationModel &navigation = harness.navigation();
    navigation.setDisplayMode(DisplayMode::gallery);
    pumpEvents();
    navigation.setSelectedSymbols({bar});
    pumpEvents();
    CanvasWrapper *editor = AppTestSupport::shownEditingCanvas(*harness.window);
    ASSERT_NE(editor, nullptr);
    const WindowInput input{*harness.window};
    QTest::mouseClick(&sidebar.tabButton(RightSidebarTabMode::animation), Qt::LeftButton);
    pumpEvents();
    const auto choose = [&](const char *preset) {
        WidgetTesting::chooseItem(*sidebar.animatingInspector().presetMenu(), QString::fromLatin1(preset));
        pumpEvents();
        // The canvas takes no edits while the preview it started plays.
        ASSERT_TRUE(AppTestSupport::waitUntil([&] { return editor->overlayModel()->isAnimating.get() != true; }));
    };

    ASSERT_NO_FATAL_FAILURE(choose("Rotate"));
    TessaryShared::SymbolOverlayMenuView &strip = editor->overlayMenu();
    ASSERT_TRUE(strip.isVisible()) << "the control strip";
    QToolButton &anchorToggle = *strip.rotationAnchorToggle();
    input.click(anchorToggle, anchorToggle.rect().center());
    TessaryShared::RotationPointView &point = *editor->overlay().rotationPointView();
    ASSERT_TRUE(point.showsAnchor() && point.anchorCircle());
    const QPointF centre = point.anchorCircle()->rect().center();
    input.drag(*point.anchorCircle(), centre, centre + QPointF(30, 20));
    walkControls(harness, *editor, bar, canvasBindings(*editor), "the canvas under Rotate");
    if (!point.showsAnchor())
        input.click(anchorToggle, anchorToggle.rect().center());
    ASSERT_TRUE(point.anchorCircle() && point.anchorCircle()->isVisible());
    EXPECT_EQ(faultOf(harness, *point.anchorCircle(), bar, canvasBindings(*editor)), "") << "the rotation anchor";

    ASSERT_NO_FATAL_FAILURE(choose("Draw On"));
    TessaryShared::AnnotationCanvas &subpaths = *editor->editingCanvas().annotationCanvas();
    ASSERT_EQ(subpaths.subpaths().size(), 1u);
    input.click(subpaths, subpaths.subpaths().front().bounds.center());
    ASSERT_TRUE(editor->tieEditor().isVisible()) << "the tie editor";
    ASSERT_TRUE(editor->tieEditor().toolbar()->isVisible()) << "the tie editor's toolbar";
    walkControls(harness, *editor, bar, canvasBindings(*editor), "the canvas under Draw On");
}

TEST_F(InspectorPanesWindowTest, EveryControlShownForADrawnADerivedAndASystemSymbolDoesSomething)
{
    open();
    const std::shared_ptr<DrawnSymbol> drawnSymbol = makeDrawn("ring");
    ASSERT_TRUE(drawnSymbol);
    // A derived symbol whose treatment names a multicolour colour.
    TskSymbolPtr derived;
    for (const auto &[key, treatment] : library().derivedSymbolTreatments()) {
        if (!treatment->localizedControlLabels().contains(DerivedSymbolControlsKey::multicolorColor))
            continue;
        derived = library().symbol(library().makeNewDerivedSymbol(drawnSymbol->uuid(), key));
        break;
    }
    ASSERT_TRUE(derived) << "a treatment with a multicolour colour";

    selectCustom(drawnSymbol);
    ASSERT_NE(layerList(), nullptr);
    walkInspector(*harness, sidebar(), drawnSymbol, "drawn");

    selectCustom(derived);
    auto *editor = dynamic_cast<DerivedSymbolEditor *>(sidebar().lowerPane());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->multicolorPicker(), nullptr) << "the component's colour is shown";
    walkInspector(*harness, sidebar(), derived, "derived");

    const std::shared_ptr<DrawnSymbol> bar = drawn(
        library().makeNewDrawnSymbol("bar", std::nullopt, CustomSymbolFixture::barTemplate(), true, std::nullopt));
    ASSERT_TRUE(bar);
    walkEditingCanvas(*harness, sidebar(), bar);
    harness->navigation().setDisplayMode(DisplayMode::grid);
    pumpEvents();

    NavigationModel &navigation = harness->navigation();
    navigation.setSidebarSelection(SidebarSelection::allSystemSymbols());
    pumpEvents();
    navigation.setSelectedSymbols({navigation.symbol(0)});
    pumpEvents();
    EXPECT_EQ(sidebar().lowerPane(), nullptr);
    walkInspector(*harness, sidebar(), nullptr, "system");
}

// The multicolour colour of a derived symbol's component, chosen in the
// component editor: saved with the symbol and undone by the window's Undo.
TEST_F(InspectorPanesWindowTest, TheComponentsMulticolourColourIsSavedAndUndoable)
{
    open();
    const std::shared_ptr<DrawnSymbol> base = makeDrawn("ring");
    ASSERT_TRUE(base);
    std::shared_ptr<DerivedSymbol> derived;
    for (const auto &[key, treatment] : library().derivedSymbolTreatments())
        if (treatment->localizedControlLabels().contains(DerivedSymbolControlsKey::multicolorColor)) {
            derived = std::dynamic_pointer_cast<DerivedSymbol>(
                library().symbol(library().makeNewDerivedSymbol(base->uuid(), key)));
            break;
        }
    ASSERT_TRUE(derived);
    const Platform::Uuid uuid = derived->uuid();
    Platform::UndoManager &undo = harness->window->context().undoManager();
    pumpEvents();
    undo.removeAllActions();
    selectCustom(derived);
    auto *editor = dynamic_cast<DerivedSymbolEditor *>(sidebar().lowerPane());
    ASSERT_TRUE(editor && editor->multicolorPicker());
    const TessaryShared::ColorName before = derived->multicolorColorName();
    const std::vector<TessaryShared::ColorName> &offered = DerivedSymbolEditor::multicolorColorNames();
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.back(), TessaryShared::ColorName::tintColor) << "the tint colour comes last";
    const auto other = std::find_if(offered.begin(), offered.end(),
                                    [&](const TessaryShared::ColorName &name) { return name != before; });
    ASSERT_NE(other, offered.end());
    QComboBox &popUp = editor->multicolorPicker()->popUp();
    const int index = popUp.findText(TessaryShared::colorNamePickerTitle(TessaryShared::ColorNamePickerSelection::system(*other)));
    ASSERT_GE(index, 0);
    WidgetTesting::chooseItem(popUp, index);
    pumpEvents();
    EXPECT_EQ(derived->multicolorColorName(), *other);
    ASSERT_TRUE(harness->window->context().commands().perform("undo:"));
    pumpEvents();
    EXPECT_EQ(derived->multicolorColorName(), before);
    ASSERT_TRUE(harness->window->context().commands().perform("redo:"));
    close();
    open();
    const auto reopened = std::dynamic_pointer_cast<DerivedSymbol>(library().symbol(uuid));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->multicolorColorName(), *other) << "saved";
}

} // namespace
