// The inspector's column as an area of a window, without the rest of the
// window: the sidebar's empty states, tabs and previews, the lower pane that
// other areas fill, the information tab on the fixture catalogue, and the
// command that picks a tab.
#include "Tessary/shell/inspector/InformationInspector.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/tests/support/FakeLibrary.h"
#include "Tessary/views/LocalizedSymbolView.h"
#include "TessaryShared/catalogue/SymbolVariant.h"
#include "TessaryShared/inspector/AnimatingInspector.h"
#include "TessaryShared/inspector/RenderingInspector.h"
#include "TessaryShared/views/RenderingModePreview.h"
#include "TessaryShared/views/SymbolView.h"

#include <QAbstractButton>
#include <QPointer>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <iostream>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::waitUntil;

// Whether the framework's table of scripts is there: it comes with the
// sample catalogue, so a build without it (where npm was missing or could
// not reach its registry) knows the Latin script alone, and "character" has
// no localized forms there.
bool scriptsKnown()
{
    return TessaryShared::SymbolVariant::Script::allCases().size() > 1;
}

class InspectorAreaTest : public AppTestSupport::AreaTest<InspectorArea> {
protected:
    RightSidebarView &sidebar() { return area->sidebar(); }
    // Replaces the whole selection, so an empty list clears it. Events are pumped before it
    // returns, which lets a test read the sidebar straight away. A name the fixture does not know
    // is reported with that name.
    void select(const std::vector<std::string> &names)
    {
        std::vector<TskSymbolPtr> symbols;
        for (const std::string &name : names) {
            symbols.push_back(harness->named(name));
            EXPECT_TRUE(symbols.back()) << name;
        }
        harness->navigation().setSelectedSymbols(symbols);
        pumpEvents();
    }
};

TEST_F(InspectorAreaTest, TheEmptyStateAndThePreviewFollowTheSelectionAndTheTab)
{
    // The slot holds the area's column itself, so what the tests read through `area` is what the
    // window has in its inspector slot.
    EXPECT_EQ(harness->frame.content(WindowSlot::inspector), &area->column());
    struct Case {
        RightSidebarTabMode tab;
        std::vector<std::string> selection;
        QString emptyState; // empty: not shown
        bool preview;
    };
    // The rows run one after another in the same sidebar, so each also tests the change from the
    // row before. The third must take away the preview that the second put up, and the fourth must
    // drop "Multiple Selected" as the tab changes. The empty states belong to the information tab
    // alone.
    const std::vector<Case> cases = {
        {RightSidebarTabMode::info, {}, "No Selection", false},
        {RightSidebarTabMode::info, {"trash"}, "", true},
        {RightSidebarTabMode::info, {"trash", "circle", "trash.fill"}, "Multiple Selected", false},
        {RightSidebarTabMode::color, {}, "", false},
        {RightSidebarTabMode::color, {"trash", "circle", "trash.fill"}, "", false},
        {RightSidebarTabMode::color, {"trash"}, "", true},
        {RightSidebarTabMode::animation, {"trash"}, "", true},
        {RightSidebarTabMode::animation, {}, "", false},
    };
    for (const Case &test : cases) {
        const std::string label = std::to_string(static_cast<int>(test.tab)) + " with " +
                                  std::to_string(test.selection.size());
        // The tab is set first and `select` pumps the events, so both changes are settled together
        // before the checks.
        harness->context->inspectorModel().setSidebarTabMode(test.tab);
        select(test.selection);
        // Visibility is asked relative to the sidebar, so the answer does not depend on whether
        // the window itself is on the screen.
        EXPECT_EQ(sidebar().emptyState().isVisibleTo(&sidebar()), !test.emptyState.isEmpty()) << label;
        if (!test.emptyState.isEmpty()) {
            EXPECT_EQ(sidebar().emptyState().text(), test.emptyState) << label;
        }
        EXPECT_TRUE(sidebar().tabButton(test.tab).isChecked()) << label;
        const bool info = test.tab == RightSidebarTabMode::info;
        // One symbol has two kinds of preview, and exactly one is there at a time. For the row
        // with the color tab and "trash", `preview` is true and `info` false: the strip of modes
        // must exist, while the box and the information view must both be null.
        EXPECT_EQ(sidebar().previewBox() != nullptr, test.preview && info) << label;
        EXPECT_EQ(sidebar().allModesPreview() != nullptr, test.preview && !info) << label;
        EXPECT_EQ(sidebar().informationView() != nullptr, test.preview && info) << label;
        if (test.preview && info) {
            EXPECT_EQ(sidebar().previewName()->text(), "trash");
            EXPECT_EQ(sidebar().previewBox()->height(), RightSidebarView::previewBoxHeight);
        }
    }
}

TEST_F(InspectorAreaTest, TheTabSwitchChoosesTheTabAndTellsWhatEachShows)
{
    select({"trash"});
    // The information tab comes last and has no page to compare, so its row holds null. The check
    // after the loop relies on that order: it looks for the information view while that tab is the
    // open one.
    const std::vector<std::tuple<RightSidebarTabMode, QString, QWidget *>> tabs = {
        {RightSidebarTabMode::color, "Show the Rendering Inspector", &sidebar().renderingInspector()},
        {RightSidebarTabMode::animation, "Show the Animation Inspector", &sidebar().animationTab()},
        {RightSidebarTabMode::info, "Show the Info Inspector", nullptr},
    };
    for (const auto &[mode, tooltip, page] : tabs) {
        QAbstractButton &button = sidebar().tabButton(mode);
        EXPECT_EQ(button.toolTip(), tooltip);
        // The buttons are also named by the tooltip text for assistive tools, so a change to one
        // string has to be made to both.
        EXPECT_EQ(button.accessibleName(), tooltip);
        QTest::mouseClick(&button, Qt::LeftButton);
        pumpEvents();
        EXPECT_EQ(harness->context->inspectorModel().sidebarTabMode(), mode) << tooltip.toStdString();
        if (page) {
            EXPECT_EQ(sidebar().tabContent().currentWidget(), page) << tooltip.toStdString();
        }
    }
    EXPECT_TRUE(sidebar().informationView());
}

TEST_F(InspectorAreaTest, TheRenderingTabAndTheModeStripEditTheWindowsRenderingModel)
{
    select({"trash"});
    RightSidebarModel &model = harness->context->inspectorModel();
    model.setSidebarTabMode(RightSidebarTabMode::color);
    pumpEvents();
    ASSERT_TRUE(sidebar().allModesPreview());
    // A tap on the strip's hierarchical cell, then the picker one step down.
    QTest::mouseClick(&sidebar().allModesPreview()->cell(1), Qt::LeftButton);
    pumpEvents();
    // One tap has to reach three places: the window's model, the picker in the inspector and the
    // strip that was tapped. The model is what joins them, so a view that kept a mode of its own
    // would fall behind here.
    EXPECT_EQ(model.renderingModel().mode, TessaryShared::RenderingModel::Mode::hierarchical);
    EXPECT_EQ(sidebar().renderingInspector().modePicker().currentText(), "Hierarchical");
    EXPECT_EQ(sidebar().allModesPreview()->renderingModel().mode, TessaryShared::RenderingModel::Mode::hierarchical);

    auto &picker = sidebar().renderingInspector().modePicker();
    picker.setFocus();
    QTest::keyClick(&picker, Qt::Key_Down);
    pumpEvents();
    // The expected mode is read from the picker's current entry, so the test does not fix which
    // mode follows hierarchical. The next check is needed beside it: had the key done nothing,
    // picker and model would still agree.
    EXPECT_EQ(model.renderingModel().mode, *picker.tag(picker.currentIndex()));
    EXPECT_NE(model.renderingModel().mode, TessaryShared::RenderingModel::Mode::hierarchical);
    EXPECT_EQ(sidebar().allModesPreview()->renderingModel().mode, model.renderingModel().mode);
}

TEST_F(InspectorAreaTest, AHiddenTabShowsTheModelAsItIsWhenItFirstShows)
{
    select({"trash"});
    RightSidebarModel &model = harness->context->inspectorModel();
    TessaryShared::RenderingModel rendering = model.renderingModel();
    rendering.mode = TessaryShared::RenderingModel::Mode::hierarchical;
    // The mode is written before this test opens either tab, so the inspector cannot count on a
    // change signal to learn it and has to read the model when it first shows.
    model.setRenderingModel(rendering);
    pumpEvents();
    // The numbers are places in the stack: 1 for the rendering inspector and 2 for the animation
    // tab. Opening the second must not move the first, which the check of page 1 after the loop
    // confirms.
    for (const auto &[mode, page] : {std::pair{RightSidebarTabMode::color, 1}, std::pair{RightSidebarTabMode::animation, 2}}) {
        QTest::mouseClick(&sidebar().tabButton(mode), Qt::LeftButton);
        pumpEvents();
        EXPECT_EQ(sidebar().tabContent().currentIndex(), page);
        EXPECT_TRUE(sidebar().tabContent().currentWidget()->isVisibleTo(&sidebar()));
    }
    EXPECT_EQ(sidebar().tabContent().widget(1), &sidebar().renderingInspector()) << "the tabs keep their order";
    EXPECT_EQ(sidebar().renderingInspector().modePicker().currentText(), "Hierarchical");
    EXPECT_EQ(sidebar().animatingInspector().parentWidget(), &sidebar().animationTab());
    // A picker that wrote its first entry back to the model while it was being filled would
    // replace the hierarchical mode, and this line would show it.
    EXPECT_EQ(model.renderingModel().mode, TessaryShared::RenderingModel::Mode::hierarchical)
        << "making the inspector changes nothing";
}

TEST_F(InspectorAreaTest, TheLowerPaneIsWhatAnotherAreaMakesForTheSelection)
{
    int asked = 0;
    // A maker returns a new widget for the lower pane, or null when it has nothing for the
    // selection. It captures `asked` by reference, so the count goes on for as long as the sidebar
    // asks. The symbol is tested before its name is read, because there may be none selected.
    harness->context->addInspectorPaneMaker([&](NavigationModel &navigation) -> QWidget * {
        ++asked;
        const TskSymbolPtr symbol = navigation.selectedSymbol();
        return symbol && symbol->name() == "trash" ? new QLabel(QStringLiteral("layers")) : nullptr;
    });
    // "trash" comes twice, so the pane has to return after it was taken away. With "trash" and
    // "circle" together there is no pane, although one of the two alone would have it.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"trash"}, true}, {{"circle"}, false}, {{"trash", "circle"}, false}, {{"trash"}, true}, {{}, false}};
    for (const auto &[selection, shown] : cases) {
        select(selection);
        EXPECT_EQ(sidebar().lowerPane() != nullptr, shown) << selection.size();
        if (shown) {
            // The splitter becomes the pane's parent, and with that its owner by Qt's rules; the
            // maker keeps no pointer to the widget it returned.
            EXPECT_EQ(sidebar().lowerPane()->parentWidget(), static_cast<QWidget *>(&sidebar().split()));
            EXPECT_GE(sidebar().lowerPane()->minimumHeight(), RightSidebarView::minimumPaneHeight);
        }
    }
    // Only the difference is compared, which leaves open how often the maker is asked for one
    // selection. What counts is that changing the tab alone adds no call.
    const int before = asked;
    harness->context->inspectorModel().setSidebarTabMode(RightSidebarTabMode::color);
    pumpEvents();
    EXPECT_EQ(asked, before) << "the lower pane does not depend on the tab";
}

TEST_F(InspectorAreaTest, TheAnnotationSessionIsTheSymbolsIdInUpperCase)
{
    const auto id = Platform::Uuid::fromString("0a1b2c3d-4e5f-6789-abcd-ef0123456789");
    ASSERT_TRUE(id);
    // The id goes in with lower-case letters and comes out in upper case, but the suffix stays in
    // lower case. Upper-casing the finished string would give "-UNIFIED" and another session.
    EXPECT_EQ(unifiedAnnotationSessionID(*id), "0A1B2C3D-4E5F-6789-ABCD-EF0123456789-unified");
}

TEST_F(InspectorAreaTest, TheInformationTabListsLocalizationsAvailabilityAndOldNames)
{
    select({"trash"});
    InspectorInformationView *information = sidebar().informationView();
    ASSERT_TRUE(information);
    QTreeWidget *list = information->availabilityList();
    ASSERT_TRUE(list);
    // The current name comes first and starts open; the old name follows and starts closed. The
    // tooltip of column 1 is the mark that tells an old name from the current one.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    QTreeWidgetItem *current = list->topLevelItem(0);
    QTreeWidgetItem *old = list->topLevelItem(1);
    EXPECT_EQ(current->text(0), "trash");
    EXPECT_TRUE(current->isExpanded());
    EXPECT_EQ(old->text(0), "bin");
    EXPECT_FALSE(old->isExpanded());
    EXPECT_FALSE(old->toolTip(1).isEmpty()) << "an old name is marked";
    EXPECT_TRUE(current->toolTip(1).isEmpty());
    // Each row: the feature and the application release that has it; a
    // feature is never listed before its name exists.
    const auto rows = [](QTreeWidgetItem *name) {
        // Joins the two columns of each direct child, so "Monochrome" and "3.0" give "Monochrome
        // 3.0". The platform lines lie one level deeper and are left out.
        std::vector<std::string> texts;
        for (int index = 0; index < name->childCount(); ++index)
            texts.push_back((name->child(index)->text(0) + " " + name->child(index)->text(1)).toStdString());
        return texts;
    };
    // The two names share their features but not their age. Monochrome reads 3.0 under "trash" and
    // 1.0 under "bin", since each name brings its own first release. Multicolor came with 4.0,
    // later than both names, so it reads 4.0 under each.
    EXPECT_EQ(rows(current), (std::vector<std::string>{"Monochrome 3.0", "Multicolor 4.0"}));
    EXPECT_EQ(rows(old), (std::vector<std::string>{"Monochrome 1.0", "Multicolor 4.0"}));
    ASSERT_GT(current->child(0)->childCount(), 0);
    EXPECT_EQ(current->child(0)->child(0)->text(0).toStdString().back(), '+') << "one line per platform";

    // What the user opened stays open when the view reads its models again,
    // on the turn after the font picker announces a change.
    old->setExpanded(true);
    FontPickerModel &fonts = harness->context->fontPickerModel();
    const TessaryShared::HaldenWeight weight = fonts.selectedWeight();
    // The count is read before the weight changes, so the wait below has a number to compare with.
    // Read afterwards, it might already include the reload, and the wait would run to its end.
    const std::size_t reloads = information->reloadCount();
    // Picks a weight that differs from the selected one whatever that is: bold turns to regular,
    // and any other turns to bold. Setting the same weight again would not be a change to
    // announce.
    fonts.setSelectedWeight(weight == TessaryShared::HaldenWeight::bold ? TessaryShared::HaldenWeight::regular
                                                                         : TessaryShared::HaldenWeight::bold);
    QTRY_VERIFY_WITH_TIMEOUT(information->reloadCount() > reloads, 60000); // the view filled its sections anew
    // The list is asked for again because a reload may replace the widget and its items; `list`,
    // `current` and `old` from above are not used past this point.
    ASSERT_TRUE(information->availabilityList());
    EXPECT_EQ(information->availabilityList()->topLevelItemCount(), 2);
    EXPECT_TRUE(information->availabilityList()->topLevelItem(1)->isExpanded());
    // Puts the first weight back, so the symbols that follow are read under the same choice as
    // "trash" was.
    fonts.setSelectedWeight(weight);
    pumpEvents();

    select({"magnifyingglass"});
    ASSERT_TRUE(sidebar().informationView() && sidebar().informationView()->availabilityList());
    EXPECT_EQ(rows(sidebar().informationView()->availabilityList()->topLevelItem(0)),
              (std::vector<std::string>{"Monochrome 3.0", "Hierarchical 3.0", "Palette 3.0"}))
        << "an earlier hierarchical release gives way to the name's";
    // Most catalogue rows give the name's release alone: monochrome comes
    // with the name, and the old names are listed as well.
    const struct {
        // `names` holds the top-level entries in their order, the current name first. `rows`
        // belongs to that first name alone; for "trash.fill" the rows under "bin.fill" are not
        // compared.
        std::string symbol;
        std::vector<std::string> names;
        std::vector<std::string> rows;
    } nameOnly[] = {{"circle", {"circle"}, {"Monochrome 1.0"}},
                    {"trash.fill", {"trash.fill", "bin.fill"}, {"Monochrome 3.0"}}};
    for (const auto &c : nameOnly) {
        select({c.symbol});
        ASSERT_TRUE(sidebar().informationView()) << c.symbol;
        QTreeWidget *names = sidebar().informationView()->availabilityList();
        ASSERT_TRUE(names) << c.symbol;
        std::vector<std::string> shown;
        for (int index = 0; index < names->topLevelItemCount(); ++index)
            shown.push_back(names->topLevelItem(index)->text(0).toStdString());
        EXPECT_EQ(shown, c.names) << c.symbol;
        EXPECT_EQ(rows(names->topLevelItem(0)), c.rows) << c.symbol;
    }

    struct Variants {
        std::string name;
        std::vector<std::string> labels;
    };
    for (const Variants &test : std::vector<Variants>{{"bubble.left", {"Left-to-Right", "Right-to-Left"}},
                                                      {"character", {"Latin", "Arabic"}},
                                                      {"trash", {}}}) {
        // Only this symbol is passed over when the script table is missing; the other two are
        // checked in every build.
        if (test.name == "character" && !scriptsKnown()) {
            std::cout << "character: not checked, the build has no sample catalogue and so no script table\n";
            continue;
        }
        select({test.name});
        ASSERT_TRUE(sidebar().informationView()) << test.name;
        QWidget *section = sidebar().informationView()->localizationSection();
        EXPECT_EQ(section != nullptr, !test.labels.empty()) << test.name;
        // With no section this stays empty, which is what "trash" expects. The labels are read
        // from the object names of the section's direct children, so widgets nested inside a row
        // do not count as rows.
        std::vector<std::string> labels;
        if (section)
            for (QWidget *row : section->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                labels.push_back(row->objectName().toStdString());
        EXPECT_EQ(labels, test.labels) << test.name;
    }
}

// What an information view shows, as text: each row of the availability
// list (indented by depth, with its release, tooltip and whether it is
// open), each localized form (label, symbol, mirrored) and the restriction.
std::vector<std::string> shownInformation(InspectorInformationView &view)
{
    // A part the view does not have adds no line, so a symbol with no information gives an empty
    // list. Indentation grows by two spaces a level: none for a name, two for a feature, four for
    // a platform. Only rows with children say whether they are open, so a difference in expansion
    // shows up as a difference in text.
    std::vector<std::string> lines;
    if (QTreeWidget *list = view.availabilityList()) {
        // The lambda calls itself for the children, so it needs a named type that exists before
        // its body; `auto` would not allow that. It captures by reference and must not outlive
        // this call.
        std::function<void(QTreeWidgetItem *, const std::string &)> add = [&](QTreeWidgetItem *item,
                                                                                const std::string &indent) {
            lines.push_back(indent + item->text(0).toStdString() + " | " + item->text(1).toStdString() +
                            (item->toolTip(1).isEmpty() ? "" : " | marked") +
                            (item->childCount() ? (item->isExpanded() ? " | open" : " | closed") : ""));
            for (int index = 0; index < item->childCount(); ++index)
                add(item->child(index), indent + "  ");
        };
        for (int index = 0; index < list->topLevelItemCount(); ++index)
            add(list->topLevelItem(index), "");
    }
    // Children of the section that are not localized forms fail the cast and are passed over. The
    // drawn symbol's name is written beside the label, so a form with the right label but the
    // wrong glyph still differs.
    if (QWidget *section = view.localizationSection())
        for (QWidget *row : section->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (auto *form = dynamic_cast<LocalizedSymbolView *>(row))
                lines.push_back("form " + row->objectName().toStdString() + " " + form->symbol()->name() +
                                (form->flip() ? " mirrored" : ""));
    if (QLabel *restriction = view.restrictionText())
        lines.push_back("restricted: " + restriction->text().toStdString());
    return lines;
}

// The makers get the same `library` object that the test holds, so a custom symbol added by a test
// is added to the library the window's models were given.
class InspectorSymbolsTest : public InspectorAreaTest {
protected:
    WindowModels::Makers makers() override { return AppTestSupport::inMemoryMakers(library); }
    std::shared_ptr<AppTestSupport::FakeCustomSymbolManager> library =
        std::make_shared<AppTestSupport::FakeCustomSymbolManager>();
};

// The information tab keeps its view and its preview from symbol to symbol
// and fills them in place: after each selection they show exactly what a
// view made for that symbol alone shows, whatever the symbol before left
// (old names, localized forms, a restriction, a custom symbol's nothing).
TEST_F(InspectorSymbolsTest, EachSelectedSymbolIsShownInPlaceAsAViewMadeForItShowsIt)
{
    const auto mine = AppTestSupport::FakeCustomSymbol::make("Mine");
    library->add(mine);
    pumpEvents();
    select({"trash"});
    // These pointers turn null when their widget is deleted. A plain pointer could match by chance
    // if a new view were made at the old address, and the test would then take it for the same
    // view.
    const QPointer<InspectorInformationView> information = sidebar().informationView();
    const QPointer<QWidget> box = sidebar().previewBox();
    ASSERT_TRUE(information && box);

    struct Case {
        TskSymbolPtr symbol;
        bool listed;     // an availability list
        bool localized;  // localized forms
        bool restricted; // a use restriction
        bool draws;      // the fixture's font has its glyph
    };
    // The order puts unlike symbols next to each other. "bubble.left" leaves localized forms and
    // the custom symbol after it must show none of them; "heart" leaves a restriction that
    // "character" must not keep; "trash" leaves an old name that the custom symbol must clear. A
    // part that is not reset shows up in the next row.
    const Case cases[] = {
        {harness->named("bubble.left"), true, true, false, false}, {mine, false, false, false, false},
        {harness->named("heart"), true, false, true, false},       {harness->named("character"), true, scriptsKnown(), false, false},
        {harness->named("trash"), true, false, false, true},       {mine, false, false, false, false},
        {harness->named("circle"), true, false, false, true},
    };
    FontPickerModel &fonts = harness->context->fontPickerModel();
    for (const Case &c : cases) {
        ASSERT_TRUE(c.symbol);
        SCOPED_TRACE(c.symbol->name());
        // Half of them at another weight, which the preview follows.
        fonts.setSelectedWeight((&c - cases) % 2 ? TessaryShared::HaldenWeight::heavy : TessaryShared::HaldenWeight::regular);
        // The weight was changed just before, and one pump settles both changes. Of the seven
        // cases, those at index 1, 3 and 5 are heavy and the other four regular, so the weight
        // changes at each step from one case to the next.
        harness->navigation().setSelectedSymbols({c.symbol});
        pumpEvents();
        ASSERT_EQ(sidebar().informationView(), information.data()) << "the same view";
        ASSERT_EQ(sidebar().previewBox(), box.data()) << "the same preview";
        EXPECT_EQ(information->symbol(), c.symbol);
        EXPECT_EQ(information->availabilityList() != nullptr, c.listed);
        EXPECT_EQ(information->localizationSection() != nullptr, c.localized);
        EXPECT_EQ(information->restrictionText() != nullptr, c.restricted);
        // Made after the weight was set and from the same font model, so both views describe the
        // symbol under the same choice. Only their history differs: one was filled in place, the
        // other has never shown anything else.
        InspectorInformationView fresh(harness->context->fontPickerModel(), c.symbol);
        EXPECT_EQ(shownInformation(*information), shownInformation(fresh));

        EXPECT_EQ(sidebar().previewName()->text().toStdString(), c.symbol->name());
        EXPECT_EQ(sidebar().previewSymbol()->accessibleName().toStdString(), c.symbol->name());
        // It draws what the symbol's whole outlines draw, read for its metrics alone.
        TessaryShared::SymbolView &preview = *sidebar().previewSymbol();
        // Two blank pictures would also be equal, so the comparison below proves nothing about a
        // symbol without a glyph. This line states which cases really draw: "trash" and "circle".
        EXPECT_EQ(preview.renderingInfo().has_value(), c.draws);
        // Built from the symbol's full snapshot but given the preview's environment and size, so
        // any difference in the picture can come only from what the two views know about the
        // symbol.
        TessaryShared::SymbolView whole(c.symbol->snapshot(), preview.environment());
        whole.resize(preview.size());
        const auto drawn = [&](const TessaryShared::SymbolView &view) {
            // A new QImage has undefined pixels, so it is cleared before painting; otherwise
            // untouched areas could differ at random. Both views are drawn at the size of the
            // preview.
            QImage image(preview.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            view.drawFrame(painter, preview.now());
            return image;
        };
        EXPECT_TRUE(drawn(preview) == drawn(whole)) << "the preview draws the symbol";
    }
    // An old name opened on one symbol is closed again on the next.
    select({"trash"});
    // Entry 1 is "bin" here and "bin.fill" after the next selection. The place in the list is the
    // same but the name is not, so the open state must not pass from one to the other. A reload
    // for the same symbol, by contrast, keeps it.
    information->availabilityList()->topLevelItem(1)->setExpanded(true);
    select({"trash.fill"});
    ASSERT_EQ(information->availabilityList()->topLevelItemCount(), 2);
    EXPECT_FALSE(information->availabilityList()->topLevelItem(1)->isExpanded());

    // No selection hides the view; the next symbol shows in it again.
    select({});
    // The accessor answers null while nothing is selected, although the view itself lives on. The
    // selection after this must bring back the same object, which a view deleted and made anew
    // would fail.
    EXPECT_EQ(sidebar().informationView(), nullptr);
    select({"circle"});
    EXPECT_EQ(sidebar().informationView(), information.data());
    EXPECT_TRUE(information->isVisibleTo(&sidebar()));
}

// Once the column has painted, its idle turns make the information view
// ahead of the first symbol, empty and hidden, and prepare it. Nothing shows
// before a symbol is selected; the symbols selected then show in that view
// exactly as a view made for each alone shows them, and preparing a view
// that shows a symbol changes nothing in it.
TEST_F(InspectorSymbolsTest, TheInformationViewMadeAheadShowsNothingBeforeASymbolAndEachSymbolAsAFreshViewDoes)
{
    // The view is made ahead only after the column has painted, so the window needs a size, has to
    // be shown and must be exposed before the wait below can succeed.
    QWidget &window = harness->frame.window();
    window.resize(400, 800);
    area->column().setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The view is found by its name (its class has no meta-object of its own).
    QPointer<QWidget> found;
    // The single `=` stores the result and the condition then tests it, so the wait ends as soon
    // as the child exists. The search finds hidden children too, which matters because the view is
    // still hidden at this moment.
    ASSERT_TRUE(waitUntil([&] { return (found = sidebar().findChild<QWidget *>(QStringLiteral("informationInspector"))); }));
    // With no meta-object there is no checked Qt cast to use, so this cast rests on the object
    // name alone: no other kind of widget in the sidebar may carry it.
    const QPointer<InspectorInformationView> ahead = static_cast<InspectorInformationView *>(found.data());
    pumpEvents();
    EXPECT_FALSE(ahead->isVisibleTo(&sidebar()));
    // The view exists but is not reported, so callers cannot tell one made ahead from none at all.
    // The empty state has to stay up for as long as that is so.
    EXPECT_EQ(sidebar().informationView(), nullptr);
    EXPECT_TRUE(sidebar().emptyState().isVisibleTo(&sidebar()));
    EXPECT_EQ(sidebar().emptyState().text(), "No Selection");

    for (const char *name : {"trash", "bubble.left", "heart"}) {
        SCOPED_TRACE(name);
        select({name});
        ASSERT_EQ(sidebar().informationView(), ahead.data()) << "the view made ahead";
        EXPECT_TRUE(ahead->isVisibleTo(&sidebar()));
        InspectorInformationView fresh(harness->context->fontPickerModel(), harness->named(name));
        // The text is kept from before `prepare` is called, so the last check compares the view
        // with itself and would notice a row that was closed, cleared or filled twice.
        const std::vector<std::string> shown = shownInformation(*ahead);
        EXPECT_EQ(shown, shownInformation(fresh));
        ahead->prepare();
        EXPECT_EQ(shownInformation(*ahead), shown);
    }
}

// A symbol that the catalogue both mirrors for right-to-left locales and
// gives a right-to-left glyph of its own (the sample catalogue's "send") has
// one right-to-left form, its own glyph; without that glyph, the mirror image.
TEST(LocalizedSymbols, ASymbolHasOneRightToLeftFormItsOwnGlyphBeforeTheMirrorImage)
{
    struct Symbol final : TskSymbol {
        Symbol(std::string name, std::vector<SymbolVariant> variants)
            : name_(std::move(name)), variants_(std::move(variants))
        {
        }
        std::string name() const override { return name_; }
        std::vector<SymbolVariant> variants() const override { return variants_; }
        std::string name_;
        std::vector<SymbolVariant> variants_;
    };
    // The lookups answer with nothing, apart from `byName`. A right-to-left glyph can therefore be
    // found only by its name in that table, here "send.rtl" for the symbol "send". The empty
    // containers are members because the accessors return references to them.
    struct Font final : SymbolProvider {
        const std::vector<TskSymbolPtr> &baseSymbols() const override { return none; }
        const SymbolsByName &allSymbolsByName() const override { return byName; }
        const TessaryShared::SymbolMetadataStore *metadataStore() const override { return nullptr; }
        TskSymbolPtr symbol(const SymbolKey &) const override { return nullptr; }
        const SymbolsByScalar &compositeSymbolsByPrivateScalar() const override { return noScalars; }
        std::vector<TskSymbolPtr> none;
        SymbolsByName byName;
        SymbolsByScalar noScalars;
    };
    const auto own = std::make_shared<Symbol>("send.rtl", std::vector<SymbolVariant>{});
    Font font;
    font.byName.emplace("send.rtl", own);
    struct Case {
        std::vector<SymbolVariant> variants;
        bool withOwnGlyph;
        bool flipped;
    };
    // The first two rows differ only in the order of the variants, so the order must not decide.
    // In the third the catalogue promises a glyph that the font lacks, and the mirror image takes
    // its place. In the fourth the font has the glyph but the variants do not list it, so it is
    // not used.
    const Case cases[] = {
        {{SymbolVariant::rtlMirror(), SymbolVariant::rtlCustom()}, true, false},
        {{SymbolVariant::rtlCustom(), SymbolVariant::rtlMirror()}, true, false},
        {{SymbolVariant::rtlMirror(), SymbolVariant::rtlCustom()}, false, true},
        {{SymbolVariant::rtlMirror()}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        font.byName.clear();
        if (c.withOwnGlyph)
            font.byName.emplace("send.rtl", own);
        const auto send = std::make_shared<Symbol>("send", c.variants);
        const std::vector<LocalizedSymbol> rows = localizedSymbols(send, &font);
        // Two rows, even where both right-to-left variants are listed: a third would mean that the
        // mirror image and the own glyph were each given a form.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].label, "Left-to-Right");
        EXPECT_EQ(rows[0].base, send);
        EXPECT_EQ(rows[1].label, "Right-to-Left");
        // The two flags together tell which symbol is expected. In the fourth case the glyph is
        // present but `flipped` is true, so `ownUsed` is false and the base is "send" itself,
        // drawn mirrored.
        const bool ownUsed = c.withOwnGlyph && !c.flipped;
        EXPECT_EQ(rows[1].base, ownUsed ? TskSymbolPtr(own) : TskSymbolPtr(send));
        EXPECT_EQ(rows[1].flip, c.flipped);
    }
}

TEST_F(InspectorAreaTest, PickingATabShowsTheInspector)
{
    harness->frame.showSlot(WindowSlot::inspector, false);
    CommandRegistry &commands = harness->context->commands();
    ValidatedItem item;
    item.action = "chooseSidebarTabMode:";
    item.tag = 0;
    // Validation does two things: its return value says whether the item is enabled, and it writes
    // the check mark into `item`. The mark has to be set even when the answer is false.
    EXPECT_FALSE(commands.validate(item, harness->context->validationState())) << "no tabs while it is hidden";
    EXPECT_EQ(item.checked, true) << "the current tab keeps its mark";

    // The tags of the tabs are 0 to 2, so these two lie just outside either end. The command still
    // counts as performed, but it must not bring up the inspector for a tab that does not exist.
    for (const int tag : {3, -1}) {
        ASSERT_TRUE(commands.perform("chooseSidebarTabMode:", {tag, {}}));
        EXPECT_FALSE(harness->frame.isSlotShown(WindowSlot::inspector)) << tag;
    }
    // Tag 2 is the animation tab. Performing the command goes past the disabled state seen above:
    // it sets the tab in the model and shows the slot, so the choice is visible at once.
    ASSERT_TRUE(commands.perform("chooseSidebarTabMode:", {2, {}}));
    EXPECT_EQ(harness->context->inspectorModel().sidebarTabMode(), RightSidebarTabMode::animation);
    EXPECT_TRUE(harness->frame.isSlotShown(WindowSlot::inspector));
    pumpEvents();
    EXPECT_TRUE(area->sidebar().tabButton(RightSidebarTabMode::animation).isChecked());
}

} // namespace
