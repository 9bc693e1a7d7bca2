/*
 * Checks the colour controls from the inside out: selection values and the bindings that translate
 * them, then titles, then the picker, wells and popover driven by real clicks. State objects play
 * the model, and bindings hand them to the widgets. A widget's write is in the State at once, but
 * the picker takes up a changed State on the next main loop turn, so the picker tests call
 * runMainLoopTurn() before they look at what is shown. Wells in one window share one ColorPanel,
 * which passes picked colours to the active well.
 */
#include "TessaryShared/views/ColorNamePicker.h"
#include "TessaryShared/views/ColorNamePopover.h"
#include "TessaryShared/views/ColorWell.h"
#include "TessaryShared/views/PercentageEditor.h"

#include "TessaryShared/tests/views/ApplicationTable.h"
#include "TessaryShared/tests/views/WidgetApplication.h"
#include "TessaryShared/tests/views/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

using namespace TessaryShared;
using WidgetTesting::ApplicationTable;
using WidgetTesting::chooseItem;
using WidgetTesting::runMainLoopTurn;
using WidgetTesting::tabOrder;
using Selection = ColorNamePickerSelection;

namespace {

// Initialised before the test bodies run, because Qt allows a QWidget only once a QApplication
// exists. Nothing reads the value.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// Compares unequal to itself, so a stored one has to be checked with std::isnan, not with
// EXPECT_EQ.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The names of bad custom colours a user or a file may bring.
std::vector<ColorName> badColorNames()
{
    // In order: six characters that are not hex digits, one digit too few, one too many, a
    // colour-space suffix without a colour, and a very long name.
    return {ColorName("#GGGGGG"), ColorName("#12345"), ColorName("#1234567"), ColorName(":display-p3"),
            ColorName(std::string(10'000, 'x'))};
}

GkColor bytes(int red, int green, int blue, double alpha = 1)
{
    // The divisor is a double on purpose: with integer division 0x33 / 255 would be 0 instead of
    // 51 / 255 = 0.2, and every byte below 255 would turn black.
    return GkColor::sRGB(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

TEST(ColorNamePickerSelection, IdsEqualityAndHash)
{
    // The ids also serve as text keys: the title test below finds the named red under
    // "color-name-picker:" followed by its id.
    const std::vector<std::pair<Selection, std::string>> ids{
        {Selection::none(), "none"},
        {Selection::system(ColorName::systemRedColor), "system-systemRedColor"},
        {Selection::divider(), ""},
        {Selection::custom(), "custom"},
    };
    for (const auto &[selection, id] : ids)
        EXPECT_EQ(selection.id(), id);

    EXPECT_EQ(Selection::system(ColorName("a")), Selection::system(ColorName("a")));
    EXPECT_NE(Selection::system(ColorName("a")), Selection::system(ColorName("b")));
    EXPECT_NE(Selection::none(), Selection::divider());
    // The "system-" prefix in the id keeps a colour that happens to be named "custom" apart from
    // the custom entry.
    EXPECT_NE(Selection::custom(), Selection::system(ColorName("custom")));
    const std::unordered_set<Selection> set{Selection::none(), Selection::divider(), Selection::custom(),
                                            Selection::system(ColorName("a")), Selection::system(ColorName("b")),
                                            Selection::system(ColorName("a"))};
    // Six values go in and "a" is there twice, so five remain. This needs equal selections to have
    // equal hashes.
    EXPECT_EQ(set.size(), 5u);
}

TEST(ColorNamePickerBindings, SelectionFollowsTheColourName)
{
    State<std::optional<ColorName>> color;
    State<ColorName> lastCustom(defaultCustomColorName());
    const Binding<Selection> selection = ColorNamePickerBindings::selection(color.binding(), lastCustom.binding());
    // The binding announces with the colour, not with the last custom name: a change to that name
    // alone does not alter which entry is selected.
    EXPECT_EQ(selection.changes(), &color.changes());

    // Custom means "#" and six hex digits in either case, with an optional suffix whose colour
    // space need not be known. Other names become system selections, even when no list offers
    // them, since the binding is not given a list.
    std::vector<std::pair<std::optional<ColorName>, Selection>> reads{
        {std::nullopt, Selection::none()},
        {ColorName("#1A2B3C"), Selection::custom()},
        {ColorName("#1a2b3c"), Selection::custom()},
        {ColorName("#1A2B3C:display-p3"), Selection::custom()},
        {ColorName("#1A2B3C:no-such-space"), Selection::custom()},
        {ColorName::systemRedColor, Selection::system(ColorName::systemRedColor)},
        {ColorName("notOffered"), Selection::system(ColorName("notOffered"))},
    };
    // Bad custom names are names like any other, never custom colours.
    for (const ColorName &bad : badColorNames())
        reads.emplace_back(bad, Selection::system(bad));
    for (const auto &[name, expected] : reads) {
        color.set(name);
        // The message is cut to 20 characters because one of the bad names has 10,000.
        EXPECT_EQ(selection.get(), expected) << (name ? name->rawValue.substr(0, 20) : "absent");
    }

    // The colour is set back to red before each write of an entry without a colour, so that the
    // nullopt read afterwards must come from that write. The divider writes the same as none.
    color.set(ColorName::systemRedColor);
    selection.set(Selection::none());
    EXPECT_EQ(color.get(), std::nullopt);
    color.set(ColorName::systemRedColor);
    selection.set(Selection::divider());
    EXPECT_EQ(color.get(), std::nullopt);
    // The custom entry carries no colour itself; selecting it copies the remembered name into the
    // colour.
    lastCustom.set(ColorName("#123456"));
    selection.set(Selection::custom());
    EXPECT_EQ(color.get(), ColorName("#123456"));
    selection.set(Selection::system(ColorName::systemBlueColor));
    EXPECT_EQ(color.get(), ColorName::systemBlueColor);
}

TEST(ColorNamePickerBindings, NonOptionalColourWritesBlackForNoColour)
{
    // Here the model cannot hold "no colour", so the wrapped binding reads the name as a present
    // optional and has to put something in place of nullopt when written.
    State<ColorName> color(ColorName::systemRedColor);
    const auto wrapped = ColorNamePickerBindings::wrapping(color.binding());
    EXPECT_EQ(wrapped.get(), ColorName::systemRedColor);
    wrapped.set(ColorName::systemBlueColor);
    EXPECT_EQ(color.get(), ColorName::systemBlueColor);
    wrapped.set(std::nullopt);
    EXPECT_EQ(color.get(), ColorName::black);
}

TEST(ColorNamePickerBindings, WellColourFromAndToCustomNames)
{
    State<std::optional<ColorName>> color;
    State<double> opacity(0.5);
    State<ColorName> lastCustom(ColorName("#102030"));
    const auto well = ColorNamePickerBindings::customColor(color.binding(), opacity.binding(), lastCustom.binding());

    // The current custom colour, else the last one, else black; the opacity
    // is the alpha. A colour-space suffix is read as plain sRGB bytes.
    const std::vector<std::tuple<std::optional<ColorName>, ColorName, GkColor>> reads{
        {ColorName("#336699"), ColorName("#102030"), bytes(0x33, 0x66, 0x99, 0.5)},
        {ColorName("#336699:display-p3"), ColorName("#102030"), bytes(0x33, 0x66, 0x99, 0.5)},
        {ColorName::systemRedColor, ColorName("#102030"), bytes(0x10, 0x20, 0x30, 0.5)},
        {std::nullopt, ColorName("#102030"), bytes(0x10, 0x20, 0x30, 0.5)},
        {ColorName("#GGGGGG"), ColorName("not custom"), bytes(0, 0, 0, 0.5)},
    };
    // Both names are set before the read because the getter tries the current one first. In the
    // third row red is not a custom name, so #102030 is used: 16, 32 and 48 over 255, with alpha
    // 0.5.
    for (const auto &[current, last, expected] : reads) {
        color.set(current);
        lastCustom.set(last);
        EXPECT_EQ(well.get(), expected);
    }

    // A pick is stored as a plain upper-case name, first as the last custom
    // colour; its alpha becomes the opacity.
    color.set(ColorName("#336699:display-p3"));
    std::vector<std::string> order;
    // A State announces before it stores, so these sinks record the order in which the two writes
    // begin. With the last custom name written first, listeners of the colour can already read the
    // new one.
    const auto lastWatch = lastCustom.changes().sink([&] { order.push_back("last"); });
    const auto colorWatch = color.changes().sink([&] { order.push_back("color"); });
    well.set(GkColor::sRGB(0.2, 0.4, 0.6, 0.25));
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, in hex 33, 66 and 99. The display-p3 suffix
    // of the previous name is not carried over.
    EXPECT_EQ(color.get(), ColorName("#336699"));
    EXPECT_EQ(lastCustom.get(), ColorName("#336699"));
    EXPECT_EQ(opacity.get(), 0.25);
    EXPECT_EQ(order, (std::vector<std::string>{"last", "color"}));

    // Nothing that is not a number is stored.
    well.set(GkColor::sRGB(1, 1, 1, nan));
    // Colour and alpha are judged separately: the white is stored although its alpha is not a
    // number, and the opacity keeps 0.25.
    EXPECT_EQ(color.get(), ColorName("#FFFFFF"));
    EXPECT_EQ(opacity.get(), 0.25);
    well.set(GkColor::sRGB(nan, 0, 0, 0.75));
    // The reverse case: one bad component keeps the whole previous name, while the valid alpha of
    // 0.75 is still stored.
    EXPECT_EQ(color.get(), ColorName("#FFFFFF"));
    EXPECT_EQ(opacity.get(), 0.75);
    opacity.set(nan);
    // A stored opacity that is not a number reads as fully opaque, so the well still gets a usable
    // colour.
    EXPECT_EQ(well.get(), bytes(0xFF, 0xFF, 0xFF, 1));

    // The popover's well has no opacity: alpha 1 in, alpha dropped out.
    color.set(ColorName("#336699"));
    // Takes no opacity binding, so the 0.75 or NaN left in the opacity above has no part in what
    // follows.
    const auto popoverWell = ColorNamePickerBindings::popoverCustomColor(color.binding(), lastCustom.binding());
    EXPECT_EQ(popoverWell.get(), bytes(0x33, 0x66, 0x99));
    popoverWell.set(GkColor::sRGB(1, 0, 0, 0.3));
    EXPECT_EQ(color.get(), ColorName("#FF0000"));
    popoverWell.set(GkColor::sRGB(nan, 0, 0));
    EXPECT_EQ(color.get(), ColorName("#FF0000"));
}

TEST(ColorNamePickerTitles, ApplicationTextsWithEnglishFallbacks)
{
    EXPECT_EQ(colorNamePickerTitle(Selection::none()), "None");
    EXPECT_EQ(colorNamePickerTitle(Selection::custom()), "Custom");
    EXPECT_EQ(colorNamePickerTitle(Selection::system(ColorName::systemRedColor)), "Red");
    EXPECT_EQ(colorNamePickerTitle(Selection::system(ColorName::tintColor)), "Accent Color");
    // Stays installed until the end of the test. Titles are looked up on each call, so the red
    // that read "Red" above reads "Rot" below.
    const ApplicationTable table{{"color-name-picker:noBackground", "No Background"},
                                  {"color-name-picker:system-systemRedColor", "Rot"}};
    // The second argument takes the place of the id in the key, giving
    // "color-name-picker:noBackground". Without it the key ends in "none", which the table lacks,
    // and the English text returns.
    EXPECT_EQ(colorNamePickerTitle(Selection::none(), "noBackground"), "No Background");
    EXPECT_EQ(colorNamePickerTitle(Selection::none()), "None");
    EXPECT_EQ(colorNamePickerTitle(Selection::system(ColorName::systemRedColor)), "Rot");
}

// A shown picker with two named colours, bound to its own colour and opacity. The order of the
// members matters: they are destroyed from the last to the first, so the window deletes its child
// picker while the States behind the bindings still exist.
struct PickerFixture {
    State<std::optional<ColorName>> color{ColorName::systemRedColor};
    State<double> opacity{0.5};
    QWidget window;
    ColorNamePicker *picker = new ColorNamePicker(color.binding(), opacity.binding(),
                                                  {ColorName::systemRedColor, ColorName::systemBlueColor}, nullptr,
                                                  ColorName::defaultSymbolBackground, std::nullopt, &window);

    PickerFixture() { window.show(); }

    // Finds the row by its selection, so tests need not know the order of the entries; -1 if there
    // is none.
    int indexOf(const Selection &selection) const { return picker->popUp().indexOfTag(selection); }
    // Uses isHidden() because it reports whether the widget itself was hidden, whereas isVisible()
    // would also depend on the window being shown.
    bool wellShown() const { return !picker->colorWell().isHidden(); }
    bool opacityShown() const { return !picker->opacityEditor().isHidden(); }
};

TEST(ColorNamePicker, NamedNoneAndCustomEntriesSwapTheWellAndTheOpacity)
{
    PickerFixture f;
    PopUpPicker<Selection> &popUp = f.picker->popUp();
    // None, the two named colours and custom, in rows 0 to 3.
    ASSERT_EQ(popUp.count(), 4);
    EXPECT_EQ(popUp.itemText(0), "None");
    EXPECT_EQ(popUp.itemText(1), "Red");
    EXPECT_EQ(popUp.itemText(3), "Custom");
    EXPECT_EQ(popUp.currentIndex(), f.indexOf(Selection::system(ColorName::systemRedColor)));
    EXPECT_TRUE(f.opacityShown());
    EXPECT_FALSE(f.wellShown());
    EXPECT_EQ(f.picker->opacityEditor().text(), PercentageFormat::string(0.5));

    // Custom brings back the last custom colour (grey at first) and the well.
    chooseItem(popUp, f.indexOf(Selection::custom()));
    // Read before the loop turns: the choice is written directly, and just the swap of the
    // companion widgets waits for the next turn.
    EXPECT_EQ(f.color.get(), ColorName("#808080"));
    runMainLoopTurn();
    EXPECT_TRUE(f.wellShown());
    EXPECT_FALSE(f.opacityShown());
    EXPECT_EQ(popUp.currentIndex(), f.indexOf(Selection::custom()));

    // A colour picked in the window's panel is written at once; cancelling
    // the panel writes back what the well had.
    QTest::mouseClick(&f.picker->colorWell(), Qt::LeftButton);
    ColorPanel &panel = ColorPanel::of(f.window);
    ASSERT_TRUE(panel.isVisible());
    panel.setCurrentColor(QColor(0x33, 0x66, 0x99, 0x80));
    EXPECT_EQ(f.color.get(), ColorName("#336699"));
    // The alpha byte 0x80 is 128 / 255, about 0.502. It has passed through QColor's own number
    // format, hence the tolerance.
    EXPECT_NEAR(f.opacity.get(), 0x80 / 255.0, 1e-6);
    // Both the Cancel click here and the OK click below go through this button box, which works
    // because the window keeps the same panel between activations.
    auto *buttons = panel.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    // Cancelling restores the opacity along with the colour, since the pick had changed both.
    EXPECT_EQ(f.color.get(), ColorName("#808080"));
    EXPECT_EQ(f.opacity.get(), 0.5);
    EXPECT_FALSE(f.picker->colorWell().isActive());
    EXPECT_FALSE(panel.isVisible());

    // Picked and kept, and remembered for the custom entry.
    QTest::mouseClick(&f.picker->colorWell(), Qt::LeftButton);
    panel.setCurrentColor(QColor(0x11, 0x22, 0x33));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(f.color.get(), ColorName("#112233"));
    // This QColor was given no alpha and is therefore opaque, so the pick raises the opacity from
    // 0.5 to 1.
    EXPECT_EQ(f.opacity.get(), 1);

    chooseItem(popUp, f.indexOf(Selection::system(ColorName::systemBlueColor)));
    EXPECT_EQ(f.color.get(), ColorName::systemBlueColor);
    runMainLoopTurn();
    EXPECT_TRUE(f.opacityShown());
    EXPECT_TRUE(f.picker->opacityEditor().isEnabled());
    chooseItem(popUp, f.indexOf(Selection::custom()));
    // The name comes from the remembered pick, as the colour itself was systemBlueColor just
    // before.
    EXPECT_EQ(f.color.get(), ColorName("#112233"));

    // No colour and "erase" leave nothing to make opaque.
    for (const std::optional<ColorName> &disabling : {std::optional<ColorName>(), std::optional(ColorName::unifiedErase)}) {
        f.color.set(disabling);
        runMainLoopTurn();
        // The editor stays in place and is merely disabled; hiding it is reserved for custom
        // colours, where the well takes its place.
        EXPECT_TRUE(f.opacityShown());
        EXPECT_FALSE(f.picker->opacityEditor().isEnabled());
    }
}

TEST(ColorNamePicker, BadNamesMarkNoEntryAndChangeNothing)
{
    PickerFixture f;
    for (const ColorName &bad : badColorNames()) {
        f.color.set(bad);
        runMainLoopTurn();
        // A bad name reads as a system selection that no row is tagged with, so the pop-up has no
        // current row.
        EXPECT_EQ(f.picker->popUp().currentIndex(), -1);
        EXPECT_FALSE(f.wellShown());
        EXPECT_TRUE(f.opacityShown());
        // The loop has turned by now, so this also shows that clearing the current row does not
        // write a selection back to the model.
        EXPECT_EQ(f.color.get(), bad);
        EXPECT_EQ(f.opacity.get(), 0.5);
    }
}

TEST(ColorNamePicker, NonOptionalFormsWithoutNoneOrOpacity)
{
    State<ColorName> color(ColorName::systemRedColor);
    ColorNamePicker picker(color.binding(), {ColorName::systemRedColor}, nullptr, ColorName::defaultSymbolBackground);
    // A colour that is not optional gets no none entry, which leaves the one named colour in row 0
    // and custom in row 1.
    EXPECT_EQ(picker.selectable(), (std::vector<Selection>{Selection::system(ColorName::systemRedColor),
                                                           Selection::custom()}));
    EXPECT_FALSE(picker.showOpacity());
    EXPECT_TRUE(picker.opacityEditor().isHidden());
    EXPECT_FALSE(picker.usesGroupedFormStyle());
    EXPECT_TRUE(picker.usingGroupedFormStyle().usesGroupedFormStyle());

    // With the constant opacity a translucent pick keeps the well opaque.
    picker.show();
    // Row 1 is custom. The turn after it is needed before the click, because the well is hidden
    // until the picker has re-read the colour.
    chooseItem(picker.popUp(), 1);
    runMainLoopTurn();
    QTest::mouseClick(&picker.colorWell(), Qt::LeftButton);
    ColorPanel::of(picker).setCurrentColor(QColor(255, 0, 0, 64));
    EXPECT_EQ(color.get(), ColorName("#FF0000"));
    // Alpha 64 went in, but a constant binding ignores writes, so the well goes on showing 255.
    EXPECT_EQ(picker.colorWell().shownColor().alpha(), 255);
}

TEST(ColorNamePicker, TabMovesFromThePopUpToItsCompanion)
{
    PickerFixture f;
    // Looks one step past the pop-up. The opacity editor and the well take turns being hidden, and
    // a hidden widget cannot take the focus.
    EXPECT_EQ(tabOrder(f.picker->popUp(), 1),
              (std::vector<QWidget *>{&f.picker->popUp(), &f.picker->opacityEditor()}));
    f.color.set(ColorName("#00FF00"));
    // Without this turn the opacity editor would still be the companion on show.
    runMainLoopTurn();
    EXPECT_EQ(tabOrder(f.picker->popUp(), 1), (std::vector<QWidget *>{&f.picker->popUp(), &f.picker->colorWell()}));
}

TEST(ColorNamePicker, AccentSwatchFollowsTheHighlight)
{
    State<std::optional<ColorName>> color(ColorName::tintColor);
    State<double> opacity(1);
    QWidget window;
    ColorNamePicker picker(color.binding(), opacity.binding(), {ColorName::tintColor}, nullptr,
                           ColorName::defaultSymbolBackground, std::nullopt, &window);
    window.show();
    const int tint = picker.popUp().indexOfTag(Selection::system(ColorName::tintColor));
    ASSERT_GE(tint, 0);

    // Only the highlight changes: the scheme and the backdrop stay.
    const QPalette original = QApplication::palette();
    // The application's palette is shared by the other tests in this process. A destructor puts it
    // back however the test body is left.
    struct Restore {
        QPalette palette;
        ~Restore() { QApplication::setPalette(palette); }
    } restore{original};
    // Red comes round again after green, so an icon that merely changed once, or was kept from an
    // earlier highlight, would be noticed.
    for (const QColor highlight : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::red)}) {
        QPalette palette = original;
        palette.setColor(QPalette::Highlight, highlight);
        // The application's palette reaches its widgets only while its event
        // loop runs: the window is told as well.
        QApplication::setPalette(palette);
        window.setPalette(palette);
        // The icon is asked for anew in each round, and the middle pixel is taken to stay clear of
        // any edge. Comparing rgb() leaves alpha out.
        const QColor centre = picker.popUp().itemIcon(tint).pixmap(16, 16).toImage().pixelColor(8, 8);
        EXPECT_EQ(centre.rgb(), highlight.rgb()) << highlight.name().toStdString();
    }
}

TEST(ColorWell, OneActiveWellPerWindow)
{
    State<GkColor> a(bytes(0x33, 0x66, 0x99)), b(GkColor::white()), c(GkColor::black());
    // The windows are declared before their wells, so the wells are destroyed first and detach
    // themselves. In the other order a window would try to delete children that live on the stack.
    QWidget window, otherWindow;
    LegacyColorWell wellA(a.binding(), &window), wellB(b.binding(), &window), wellC(c.binding(), &otherWindow);
    window.show();
    otherWindow.show();
    EXPECT_EQ(wellA.size(), QSize(colorWellWidth, colorWellHeight));

    QTest::mouseClick(&wellA, Qt::LeftButton);
    EXPECT_TRUE(wellA.isActive());
    QTest::mouseClick(&wellB, Qt::LeftButton);
    // One panel serves both wells of the window, so activating the second has to release the
    // first.
    EXPECT_FALSE(wellA.isActive());
    EXPECT_TRUE(wellB.isActive());
    EXPECT_EQ(ColorPanel::of(window).activeWell(), &wellB);
    // Another window has a panel of its own.
    QTest::mouseClick(&wellC, Qt::LeftButton);
    // The click in the other window must leave this window's active well alone.
    EXPECT_TRUE(wellB.isActive());
    EXPECT_TRUE(wellC.isActive());
    EXPECT_NE(&ColorPanel::of(otherWindow), &ColorPanel::of(window));

    // Clicking the active well lets go and keeps the colour.
    ColorPanel::of(window).setCurrentColor(Qt::red);
    QTest::mouseClick(&wellB, Qt::LeftButton);
    EXPECT_FALSE(wellB.isActive());
    EXPECT_FALSE(ColorPanel::of(window).isVisible());
    // Letting go by a click differs from Cancel: the red picked a moment ago stays in the State.
    EXPECT_EQ(b.get(), bytes(255, 0, 0));

    // What assistive technology hears.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&wellA);
    // Qt owns this interface, so it is not deleted here.
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Color");
    EXPECT_EQ(accessible->text(QAccessible::Value), "#336699");
    a.set(bytes(0, 0, 0, 0.5));
    // The value is worked out when asked for, with no loop turn after the change. The percentage
    // appears for the translucent colour and was left out for the opaque one.
    EXPECT_EQ(accessible->text(QAccessible::Value), "#000000, 50%");
    EXPECT_EQ(accessible->role(), QAccessible::Button);
}

TEST(ColorWell, DeactivationPublisherAndDestruction)
{
    State<GkColor> color(GkColor::white());
    QWidget window;
    LegacyColorWell well(color.binding(), &window);
    window.show();
    Platform::Subject<> rowReused;
    well.setDeactivationPublisher(&rowReused);
    well.setDeactivationPublisher(&rowReused);
    // Setting the same publisher twice must not subscribe twice.
    EXPECT_EQ(rowReused.subscriberCount(), 1u);
    // A publisher of its own replaces the default one. The default is shared between wells, so a
    // count of zero also needs the wells of earlier tests to be gone.
    EXPECT_EQ(defaultColorWellDeactivation().subscriberCount(), 0u);

    QTest::mouseClick(&well, Qt::LeftButton);
    ASSERT_TRUE(well.isActive());
    rowReused.send();
    // The announcement acts within send(), so no loop turn is needed. The colour stays as it was.
    EXPECT_FALSE(well.isActive());
    EXPECT_FALSE(ColorPanel::of(window).isVisible());
    EXPECT_EQ(color.get(), GkColor::white());

    // A well destroyed while active lets go of the panel first.
    auto doomed = std::make_unique<LegacyColorWell>(color.binding(), &window);
    QTest::mouseClick(doomed.get(), Qt::LeftButton);
    ASSERT_EQ(ColorPanel::of(window).activeWell(), doomed.get());
    // Deleting the well by hand also takes it out of the window's children, so the window will not
    // delete it a second time.
    doomed.reset();
    EXPECT_EQ(ColorPanel::of(window).activeWell(), nullptr);
    EXPECT_FALSE(ColorPanel::of(window).isVisible());
    // Its panel can still be cancelled without anyone to write to.
    ColorPanel::of(window).reject();

    // A colour without an sRGB form shows black and is not written over.
    State<GkColor> odd(GkColor::sRGB(nan, 0, 0));
    // Without a parent the well is a window of its own, and so gets a panel separate from the one
    // used above.
    LegacyColorWell oddWell(odd.binding());
    EXPECT_EQ(oddWell.shownColor(), QColor(Qt::black));
    QTest::mouseClick(&oddWell, Qt::LeftButton);
    oddWell.deactivate();
    // Activating and letting go without a pick must not store the black that stands in on screen.
    // The check uses isnan because NaN does not equal itself.
    EXPECT_TRUE(std::isnan(odd.get().components[0]));
}

TEST(ColorNamePopover, RowsPerEntryAndAnOpaqueCustomWell)
{
    State<std::optional<ColorName>> color(ColorName::systemRedColor);
    // One entry of each kind, plus a name the mapper does not know. Of these five, the two system
    // entries become buttons, the unknown name included.
    const std::vector<Selection> entries{Selection::none(), Selection::system(ColorName::systemRedColor),
                                         Selection::divider(), Selection::system(ColorName("unknownName")),
                                         Selection::custom()};
    ColorNamePopover popover(color.binding(), entries, nullptr, ColorName::lightSymbolBackground);
    popover.show();
    // No row for none; one button per named colour.
    ASSERT_EQ(popover.colorButtons().size(), 2u);
    // Red comes second in the entries but is the first button, because none has no row.
    EXPECT_EQ(popover.colorButtons()[0]->text(), "Red");
    ASSERT_TRUE(popover.colorWell());
    EXPECT_EQ(popover.colorWell()->size(), QSize(26, 16));

    // Clicking writes the name, also when it already is the colour.
    int writes = 0;
    const auto watch = color.changes().sink([&] { ++writes; });
    QTest::mouseClick(popover.colorButtons()[0], Qt::LeftButton);
    // The sink counts announcements. The colour was red already, so a count of 1 shows that the
    // write is not skipped for an equal value.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(color.get(), ColorName::systemRedColor);

    // The swatch of a name the mapper does not know stays empty.
    const ColorNameSwatches swatches{ColorNameMapper::shared(), ColorName::lightSymbolBackground,
                                     SystemAppearance::Mode::light};
    const QImage red = swatches.rectangle(ColorName::systemRedColor);
    // A threshold rather than an exact value, since the precise shade is left to the mapper.
    EXPECT_GT(qRed(red.pixel(12, 6)), 150);
    EXPECT_EQ(qAlpha(swatches.rectangle(ColorName("unknownName")).pixel(12, 6)), 0);
    // The hidden colour is known to the mapper, so its swatch has something painted in it, unlike
    // that of the unknown name.
    EXPECT_GT(qAlpha(swatches.rectangle(ColorName::hidden).pixel(12, 6)), 0);

    QTest::mouseClick(popover.colorWell(), Qt::LeftButton);
    ColorPanel::of(popover).setCurrentColor(QColor(0, 0, 255, 40));
    // The alpha of 40 is dropped, since a colour name has no place for it and this popover is
    // given no opacity binding.
    EXPECT_EQ(color.get(), ColorName("#0000FF"));
    // The popover also remembers the pick as its own last custom colour.
    EXPECT_EQ(popover.customColorName(), ColorName("#0000FF"));
}

} // namespace
