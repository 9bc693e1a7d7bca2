// Each browser made from a window's context alone, with no container or
// frame around it to hand it anything: the weight chosen in the font
// picker's pop-up and an animation played in the inspector reach it by
// themselves.
#include "BrowserFixture.h"

#include "Tessary/fonts/FontPopUpButtons.h"
#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/shell/gallery/OneUpCanvas.h"
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/list/GlyphListViewController.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

using namespace Tessary;
using TessaryShared::AnimatingModel;
using TessaryShared::HaldenWeight;

class BrowserFollowingTest : public BrowserTest {
protected:
    void TearDown() override
    {
        browser.reset();
        BrowserTest::TearDown();
    }

    // Chooses the weight in a pop-up of the font picker, with the keyboard.
    void chooseWeight(const QString &weight)
    {
        FontWeightPopUpButton popUp(fonts);
        popUp.show();
        popUp.setFocus();
        const int wanted = popUp.findData(weight);
        ASSERT_GT(wanted, popUp.currentIndex());
        while (popUp.currentIndex() < wanted)
            QTest::keyClick(&popUp, Qt::Key_Down);
        AppTestSupport::pumpEvents();
    }

    std::unique_ptr<QWidget> browser;
};

TEST_F(BrowserFollowingTest, EveryBrowserFollowsTheWeightPopUpAndTheInspectorByItself)
{
    struct Probe {
        // The weight the browser draws at.
        std::function<HaldenWeight()> weight;
        // What the browser draws, grabbed.
        std::function<QImage()> picture;
        // Whether the cell of the selected symbol plays the inspector's animation.
        std::function<bool(const SymbolKey &)> plays;
    };
    const struct {
        const char *name;
        std::function<Probe()> make;
    } cases[] = {
        {"grid", [this] {
             auto *grid = new GlyphGridViewController(windowContext());
             browser.reset(grid);
             return Probe{[grid] { return grid->currentWeight(); },
                          [grid] { return grid->collectionView()->viewport()->grab().toImage(); },
                          [grid](const SymbolKey &key) { return grid->cellAnimation().plays(key); }};
         }},
        {"list", [this] {
             auto *list = new GlyphListViewController(windowContext());
             browser.reset(list);
             return Probe{[list] { return list->currentWeight(); },
                          [list] { return list->outlineView()->viewport()->grab().toImage(); },
                          [list](const SymbolKey &key) { return list->cellAnimation().plays(key); }};
         }},
        {"gallery", [this] {
             // The gallery takes the strip in.
             auto *strip = new GlyphGridViewController(windowContext(), true);
             auto *gallery = new GalleryViewController(*strip, strip, windowContext());
             browser.reset(gallery);
             return Probe{[gallery] { return gallery->canvas().metrics().weight; },
                          [gallery] { return gallery->canvas().grab().toImage(); },
                          [strip](const SymbolKey &key) { return strip->cellAnimation().plays(key); }};
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        browser.reset();
        build();
        // The weight chosen for the case before is kept in the defaults.
        fonts->setSelectedWeight(HaldenWeight::regular);
        const Probe probe = c.make();
        browser->resize(600, 500);
        browser->show();
        navigation->setSelectedKeys({key("trash")});
        AppTestSupport::pumpEvents();
        ASSERT_EQ(probe.weight(), HaldenWeight::regular);
        const QImage regular = probe.picture();

        chooseWeight(QStringLiteral("black"));
        EXPECT_EQ(fonts->selectedWeight(), HaldenWeight::black);
        EXPECT_EQ(probe.weight(), HaldenWeight::black);
        EXPECT_NE(probe.picture(), regular) << "drawn anew at the weight";

        AnimatingModel model = sidebar->animatingModel();
        model.setPreset(AnimatingModel::Preset::bounce);
        model.commit();
        sidebar->setAnimatingModel(model);
        AppTestSupport::pumpEvents();
        EXPECT_TRUE(probe.plays(key("trash"))) << "the inspector's animation plays on the selected cell";
    }
}

} // namespace
