// The grid's cells play the inspector's animation on the window's frame clock,
// stepped here by hand: frame by frame, only the selected cells on screen,
// and no clock running once nothing moves.
#include "Tessary/tests/app-browser/BrowserFixture.h"
#include "Tessary/tests/support/FrameProbes.h"

#include "Tessary/browserviews/GlyphGridViewController.h"
#include "TessaryShared/views/AnimationClock.h"

#include <cstdlib>

namespace {

using namespace Tessary;
using AppTestSupport::edgeDistance;
using AppTestSupport::inkedBox;
using TessaryShared::AnimatingModel;
using TessaryShared::AnimationClock;

class GridAnimationTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        build();
        // The window's clock, stepped by hand.
        windowContext().animationClock().setTimeSource([seconds = seconds] { return *seconds; });
        grid = std::make_unique<GlyphGridViewController>(windowContext());
        // Two rows of three cells on screen, far fewer than the catalogue's.
        grid->resize(330, 300);
        grid->show();
        AppTestSupport::pumpEvents();
    }
    void TearDown() override
    {
        grid.reset();
        BrowserTest::TearDown();
    }

    void play(AnimatingModel::Preset preset, AnimatingModel::RepeatSetting repeat = AnimatingModel::RepeatSetting::once)
    {
        AnimatingModel model = sidebar->animatingModel();
        model.setPreset(preset);
        model.setRepeatSetting(repeat);
        model.commit();
        sidebar->setAnimatingModel(model);
        grid->rightSidebarModelDidChange();
    }
    // The symbol's part of a row's cell, as drawn at a time.
    QImage cellAt(int row, double at)
    {
        *seconds = at;
        QListView &view = *grid->collectionView();
        const QRect item = view.visualRect(view.model()->index(row, 0));
        const QRect tile(QPoint(item.left() + (item.width() - 100) / 2, item.top()), QSize(100, 80));
        return view.viewport()->grab(tile.adjusted(6, 6, -6, -6)).toImage();
    }
    int rowCount() const { return grid->collectionView()->model()->rowCount(); }
    void select(std::vector<int> rows)
    {
        SymbolKeySet keys;
        for (int row : rows)
            keys.insert(navigation->filteredKeys().at(std::size_t(row)));
        navigation->setSelectedKeys(std::move(keys));
        AppTestSupport::pumpEvents();
    }

    AnimationClock &clock() { return windowContext().animationClock(); }

    std::shared_ptr<double> seconds = std::make_shared<double>(1000);
    std::unique_ptr<GlyphGridViewController> grid;
};

TEST_F(GridAnimationTest, ACellPlaysABounceFrameByFrame)
{
    const QRect rest = inkedBox(cellAt(0, 1000));
    ASSERT_GT(rest.width(), 10);
    EXPECT_FALSE(clock().isRunning()) << "nothing plays yet";

    select({0});
    play(AnimatingModel::Preset::bounce);
    EXPECT_TRUE(grid->cellAnimation().holdsFrameSubscription());
    const QRect at0 = inkedBox(cellAt(0, 1000));
    const QRect at25 = inkedBox(cellAt(0, 1000.25));
    const QRect at50 = inkedBox(cellAt(0, 1000.5));
    EXPECT_LE(edgeDistance(at0, rest), 1) << "the bounce starts from the symbol at rest";
    EXPECT_GT(edgeDistance(at25, rest), 2) << "a quarter second in, the symbol has moved";
    EXPECT_LT(edgeDistance(at50, rest), edgeDistance(at25, rest)) << "half a second in, it is on its way back";

    // Past the end: the frame after the last movement draws the cells still,
    // then the grid lets the clock go.
    EXPECT_LE(edgeDistance(inkedBox(cellAt(0, 1010)), rest), 1);
    clock().tick();
    EXPECT_FALSE(grid->cellAnimation().holdsFrameSubscription());
    EXPECT_FALSE(clock().isRunning()) << "nothing moves, no timer runs";
}

TEST_F(GridAnimationTest, OnlyCellsOnScreenPlayAndOnlyWhileTheGridIsShown)
{
    std::vector<int> all(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row)
        all[std::size_t(row)] = row;
    select(all);
    play(AnimatingModel::Preset::pulse, AnimatingModel::RepeatSetting::continuous);
    for (int row = 0; row < 6; ++row)
        cellAt(row, 1000.1);
    grid->collectionView()->viewport()->grab();
    EXPECT_GT(grid->cellAnimation().playingCellCount(), 0u);
    EXPECT_LE(grid->cellAnimation().playingCellCount(), 9u) << "the cells on screen, not the " << rowCount() << " rows";
    ASSERT_GT(rowCount(), 9);
    EXPECT_TRUE(clock().isRunning());

    grid->hide();
    EXPECT_FALSE(clock().isRunning()) << "a hidden grid takes no frames";
    grid->show();
    EXPECT_TRUE(grid->cellAnimation().holdsFrameSubscription()) << "shown again, it picks the animation up";

    // Stop: still cells, no clock.
    AnimatingModel model = sidebar->animatingModel();
    model.stop();
    sidebar->setAnimatingModel(model);
    grid->rightSidebarModelDidChange();
    EXPECT_FALSE(grid->cellAnimation().holdsFrameSubscription());
    EXPECT_FALSE(clock().isRunning());
    EXPECT_EQ(grid->cellAnimation().playingCellCount(), 0u);
}

// The request plays on the cells selected when it came; the others are told
// to stop, and a selection made later does not start them.
TEST_F(GridAnimationTest, OnlyTheSelectedCellsPlay)
{
    const QRect rest[3] = {inkedBox(cellAt(0, 1000)), inkedBox(cellAt(1, 1000)), inkedBox(cellAt(2, 1000))};
    select({0});
    play(AnimatingModel::Preset::bounce);
    for (int row = 0; row < 3; ++row)
        cellAt(row, 1000);
    EXPECT_GT(edgeDistance(inkedBox(cellAt(0, 1000.25)), rest[0]), 2) << "selected: it bounces";
    EXPECT_LE(edgeDistance(inkedBox(cellAt(1, 1000.25)), rest[1]), 1) << "not selected: still";
    EXPECT_LE(edgeDistance(inkedBox(cellAt(2, 1000.25)), rest[2]), 1);
    EXPECT_EQ(grid->cellAnimation().playingCellCount(), 1u);

    select({0, 1});
    EXPECT_LE(edgeDistance(inkedBox(cellAt(1, 1000.3)), rest[1]), 1) << "selected after the request: still";

    // Nothing selected: a play moves no cell and takes no frames.
    select({});
    play(AnimatingModel::Preset::bounce);
    EXPECT_LE(edgeDistance(inkedBox(cellAt(0, 1000.25)), rest[0]), 1);
    EXPECT_FALSE(grid->cellAnimation().holdsFrameSubscription());
}

// Every frame of an animation draws the moving symbols only: the cells'
// names, tiles and still pictures are those made for the first frame.
TEST_F(GridAnimationTest, FramesMakeNothingAnewButTheMovingSymbols)
{
    std::vector<int> all(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row)
        all[std::size_t(row)] = row;
    select(all);
    play(AnimatingModel::Preset::pulse, AnimatingModel::RepeatSetting::continuous);
    QWidget &viewport = *grid->collectionView()->viewport();
    *seconds = 1000.05;
    viewport.repaint();
    const std::size_t names = grid->cellNames().laidOutCount();
    const std::size_t pictures = grid->cellImages().drawnCount();
    const std::size_t playing = grid->cellAnimation().playingCellCount();
    ASSERT_GT(names, 0u);
    ASSERT_GT(playing, 0u);

    std::vector<QImage> frames;
    for (int frame = 1; frame <= 6; ++frame) {
        *seconds = 1000.05 + frame / 20.0;
        clock().tick();
        viewport.repaint();
        frames.push_back(viewport.grab().toImage());
    }
    EXPECT_EQ(grid->cellNames().laidOutCount(), names) << "no name laid out again";
    EXPECT_EQ(grid->cellImages().drawnCount(), pictures) << "no still picture drawn again";
    EXPECT_EQ(grid->cellAnimation().playingCellCount(), playing) << "no playback made again";
    EXPECT_NE(frames.front(), frames.back()) << "the cells move all the while";
}

TEST_F(GridAnimationTest, WithoutAClockCellsStayStill)
{
    grid->cellSymbols().animation().setFrameClock(nullptr);
    const QRect rest = inkedBox(cellAt(0, 1000));
    select({0});
    play(AnimatingModel::Preset::bounce);
    EXPECT_EQ(inkedBox(cellAt(0, 1000.25)), rest);
    EXPECT_FALSE(clock().isRunning());
}

} // namespace
