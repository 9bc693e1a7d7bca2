// The main window's toolbar on the fixture catalogue: its items and their
// order, the back item, the display-mode control, the search field in step
// with the model both ways, the font pop-ups mirroring the picker, and
// images that fall back to a placeholder.
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/fonts/FontPopUpButtons.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/views/SymbolImages.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;

using ToolbarTest = AppTest;

TEST_F(ToolbarTest, ItemsComeInTheirOrderAndBackShowsWithVariants)
{
    // The default list is longer than what the window shows at launch: ten identifiers here
    // against seven below, where flexibleSpace, addCollection and back are absent.
    EXPECT_EQ(MainToolbar::defaultItemIdentifiers(true),
              (std::vector<std::string>{"flexibleSpace", "addCollection", "toggleSidebar", "sidebarTrackingSeparator",
                                        "back", "fontFamily", "fontFace", "mode", "toggleInspector", "search"}));
    WindowHarness harness;
    harness.show();
    MainToolbar &toolbar = *harness.window->toolbar();
    const std::vector<std::string> withoutBack{"toggleSidebar", "sidebarTrackingSeparator", "fontFamily", "fontFace",
                                               "mode",          "toggleInspector",          "search"};
    EXPECT_EQ(toolbar.itemIdentifiers(), withoutBack) << "no symbol is focused at launch";

    NavigationModel &navigation = harness.navigation();
    ASSERT_TRUE(navigation.showVariants(WindowModels::symbol("bubble.left", navigation)));
    // Lets queued events run, so that the toolbar is read after any update still waiting from the
    // model.
    pumpEvents();
    std::vector<std::string> withBack = withoutBack;
    // Back is expected at index 0, which makes eight items; the other seven keep their order.
    withBack.insert(withBack.begin(), "back");
    EXPECT_EQ(toolbar.itemIdentifiers(), withBack);

    // Back leaves the variants and takes the item away again.
    toolbar.item("back")->trigger();
    pumpEvents();
    EXPECT_EQ(navigation.focusedSymbol(), nullptr);
    EXPECT_EQ(toolbar.itemIdentifiers(), withoutBack);
}

TEST_F(ToolbarTest, TheDisplayModeControlChoosesAndFollowsTheMode)
{
    WindowHarness harness;
    harness.show();
    NavigationModel &navigation = harness.navigation();
    QButtonGroup &modes = *harness.window->toolbar()->displayModeControl();
    // A button's id in the group is its DisplayMode cast to int. Grid comes last on purpose of the
    // check further down, which expects the mode to be still grid after two refused values.
    for (const DisplayMode mode : {DisplayMode::list, DisplayMode::gallery, DisplayMode::grid}) {
        // This has to be a copy made before the click. A reference into the model could show the
        // new value and make the comparison below meaningless.
        const Platform::Uuid before = navigation.lastUserRequestUUID();
        QTest::mouseClick(modes.button(static_cast<int>(mode)), Qt::LeftButton);
        pumpEvents();
        EXPECT_EQ(navigation.displayMode(), mode);
        EXPECT_NE(navigation.lastUserRequestUUID(), before);
        EXPECT_EQ(navigation.lastUserRequest()->kind, NavigationModel::UserRequest::Case::changeDisplayMode);
    }
    const Platform::Uuid before = navigation.lastUserRequestUUID();
    // Neither 5 nor -1 is a mode. Both must be dropped before a request is recorded, which is why
    // the UUID is compared as well as the mode: a request that left the mode alone would still
    // show up.
    harness.window->area<ToolbarArea>().chooseDisplayMode(5);
    harness.window->area<ToolbarArea>().chooseDisplayMode(-1);
    EXPECT_EQ(navigation.lastUserRequestUUID(), before);
    EXPECT_EQ(navigation.displayMode(), DisplayMode::grid);

    // A change from the model shows in the control and in the column.
    navigation.setDisplayMode(DisplayMode::list);
    pumpEvents();
    EXPECT_EQ(modes.checkedId(), static_cast<int>(DisplayMode::list));
    EXPECT_EQ(harness.window->browserContainer()->currentWidget(),
              static_cast<QWidget *>(harness.window->browserContainer()->listViewController()));
}

TEST_F(ToolbarTest, TheSearchFieldAndTheModelFollowEachOther)
{
    WindowHarness harness;
    harness.show();
    NavigationModel &navigation = harness.navigation();
    QLineEdit &field = *harness.window->toolbar()->searchField();
    int searchChanges = 0;
    // The lambda holds a reference to searchChanges, so the counter is declared first: locals are
    // destroyed in reverse order, and the counter then outlives the subscription.
    auto counting = navigation.searchStringDidChange().sink([&] { ++searchChanges; });
    // keyClicks sends one key at a time, so the model passes through "t", "tr" and "tra", three
    // changes. The model is checked before events are pumped: the field must write to it directly.
    QTest::keyClicks(&field, "tra");
    EXPECT_EQ(navigation.searchString(), "tra");
    EXPECT_EQ(searchChanges, 3) << "one search per keystroke";
    pumpEvents();
    EXPECT_EQ(navigation.lastUserRequest()->kind, NavigationModel::UserRequest::Case::changeSearch);

    // The other direction: the model is cleared and the field has to follow. The total of 4 below
    // is the three keystrokes plus this one call.
    navigation.setSearchString("");
    pumpEvents();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(searchChanges, 4) << "the field's update sends nothing back";
}

TEST_F(ToolbarTest, ThePopUpsMirrorThePickerAndWriteToIt)
{
    WindowHarness harness;
    harness.show();
    FontPickerModel &fonts = *harness.models().fontPickerModel;
    // The lookup goes by object name and base type, then narrows to the concrete button. A missing
    // child and a child of another type both end as null, which the ASSERT_TRUE below catches.
    auto *family = dynamic_cast<FontFamilyPopUpButton *>(
        harness.window->toolbar()->findChild<QComboBox *>(QStringLiteral("fontFamilyPopUp")));
    auto *weight = dynamic_cast<FontWeightPopUpButton *>(
        harness.window->toolbar()->findChild<QComboBox *>(QStringLiteral("fontWeightPopUp")));
    ASSERT_TRUE(family && weight);
    // An empty combo box has no current data, so the comparisons that follow need at least one
    // family.
    ASSERT_GT(family->count(), 0);
    EXPECT_EQ(family->currentData().toString().toStdString(), fonts.selectedFamily());
    EXPECT_EQ(weight->count(), static_cast<int>(fonts.availableWeights().size()));
    EXPECT_EQ(weight->currentData().toString(), "regular");

    fonts.setSelectedWeight(TessaryShared::HaldenWeight::bold);
    pumpEvents();
    EXPECT_EQ(weight->currentData().toString(), "bold");

    const int semibold = weight->findData(QStringLiteral("semibold"));
    ASSERT_GE(semibold, 0);
    weight->setCurrentIndex(semibold);
    // Qt emits activated() only when a user picks an item, not when setCurrentIndex() is called,
    // so the test sends the signal itself to stand for the choice.
    emit weight->activated(semibold);
    EXPECT_EQ(fonts.selectedWeight(), TessaryShared::HaldenWeight::semibold);

    // An item that represents no weight is ignored.
    weight->addItem(QStringLiteral("Odd"), QStringLiteral("no-such-weight"));
    // addItem() appends, so count() - 1 is the index of the odd item. Its data names no weight,
    // and the picker must stay at semibold.
    emit weight->activated(weight->count() - 1);
    EXPECT_EQ(fonts.selectedWeight(), TessaryShared::HaldenWeight::semibold);

    // Choosing the family that is already current must leave the button and the picker in
    // agreement.
    emit family->activated(family->currentIndex());
    EXPECT_EQ(family->currentData().toString().toStdString(), fonts.selectedFamily());
}

TEST_F(ToolbarTest, ImagesHaveNamesAndAMissingOneIsAPlaceholder)
{
    // No WindowHarness exists yet at this point, and Qt needs an application object before it can
    // work with pixmaps.
    AppTest::application();
    for (const char *name : {"folder.badge.plus", "chevron.backward", "square.grid.2x2", "list.bullet",
                             "squares.below.rectangle", "magnifyingglass", "folder", "info.circle.fill"})
        EXPECT_TRUE(hasSymbolImage(name)) << name;
    // Two of these names contain path parts around "folder", which does exist. They must not be
    // found: a name is looked up as it stands and does not work as a path.
    for (const char *name : {"", "no.such.image", "../images/folder", "/folder"})
        EXPECT_FALSE(hasSymbolImage(name)) << name;
    const QImage missing = symbolImage("no.such.image", QSize(24, 24), Qt::black).toImage();
    const QImage placeholder = symbolImage(placeholderSymbolImageName, QSize(24, 24), Qt::black).toImage();
    EXPECT_FALSE(missing.isNull());
    // QImage compares size and pixels, so the missing image and the placeholder are drawn with the
    // same size and colour.
    EXPECT_EQ(missing, placeholder);
    const QImage tinted = symbolImage("folder", QSize(24, 24), Qt::red).toImage();
    bool red = false;
    // Both loops stop at the first match, since one clearly red pixel proves the tint. The limits
    // tolerate soft edges: opaque red (255, 0, 0) passes, while an untinted black pixel fails on
    // its red value of 0.
    for (int y = 0; y < tinted.height() && !red; ++y)
        for (int x = 0; x < tinted.width() && !red; ++x)
            red = qAlpha(tinted.pixel(x, y)) > 200 && qRed(tinted.pixel(x, y)) > 200 && qGreen(tinted.pixel(x, y)) < 50;
    EXPECT_TRUE(red);

    // Every toolbar button has a name people and assistive tools can read.
    WindowHarness harness;
    harness.show();
    for (QAction *action : harness.window->toolbar()->actions())
        if (!action->isSeparator() && action->objectName() != "flexibleSpace") {
            // An action fails only when it has neither a text nor a widget. The search field, for
            // example, may go without a text because a widget stands for it.
            EXPECT_FALSE(action->text().isEmpty() && !harness.window->toolbar()->widgetForAction(action)) << action->objectName().toStdString();
        }
    for (QAbstractButton *button : harness.window->toolbar()->displayModeControl()->buttons())
        EXPECT_FALSE(button->accessibleName().isEmpty());
}

} // namespace
