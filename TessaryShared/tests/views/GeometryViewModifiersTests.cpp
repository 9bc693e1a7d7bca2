// The reports of a widget's size and of its frame in a named space.
#include "TessaryShared/views/GeometryViewModifiers.h"

#include "TessaryShared/tests/views/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <vector>

namespace {

using namespace TessaryShared;

// Initialised before main() runs the tests, because a QWidget can't be constructed until an
// application object exists. The value itself is not read.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

TEST(GeometrySizeViewModifier, ALabelThatGrowsReportsItsNewSize)
{
    QWidget window;
    auto *label = new QLabel(QStringLiteral("X"), &window);
    std::vector<QSizeF> sizes;
    // The getter answers with the last reported size, or with the invalid QSizeF() of -1 by -1
    // before the first report. The vector thus serves as both the bound value and its history.
    new GeometrySizeViewModifier(*label, Binding<QSizeF>([&] { return sizes.empty() ? QSizeF() : sizes.back(); },
                                                         [&](QSizeF size) { sizes.push_back(size); }));
    label->adjustSize();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5 * 60 * 1000));
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), QSizeF(label->size()));

    const QSizeF before = sizes.back();
    label->setText(QStringLiteral("A much longer text"));
    label->adjustSize();
    // The report has to arrive within adjustSize() itself, as no event loop runs between the
    // resize and this check.
    EXPECT_GT(sizes.back().width(), before.width());
    EXPECT_EQ(sizes.back(), QSizeF(label->size()));
}

TEST(GeometryActionViewModifier, FrameChangesInTheNamedSpace)
{
    QWidget window;
    auto *space = new QWidget(&window);
    space->setObjectName(QString::fromLatin1(GeometryActionViewModifier::wigglePickerNamespace));
    space->setGeometry(20, 20, 200, 200);
    auto *box = new QWidget(space);
    box->setGeometry(10, 10, 50, 50);
    auto *child = new QWidget(box);
    child->setGeometry(5, 5, 20, 20);
    int appeared = 0, resized = 0;
    std::vector<QRectF> frames;
    new GeometryActionViewModifier(
        *child, [&](const GeometryProxy &) { ++appeared; }, [&](const GeometryProxy &) { ++resized; },
        [&](const GeometryProxy &geometry) {
            frames.push_back(geometry.frame(QString::fromLatin1(GeometryActionViewModifier::wigglePickerNamespace)));
        });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5 * 60 * 1000));
    EXPECT_EQ(appeared, 1);
    ASSERT_FALSE(frames.empty());
    // The child's (5, 5) plus the box's (10, 10) gives (15, 15). The space's own offset of 20 in
    // the window must not be counted.
    EXPECT_EQ(frames.back(), QRectF(15, 15, 20, 20));

    // The ancestor moves inside the space: a new frame, no new size.
    const int resizedBefore = resized;
    // The child's position in its parent stays (5, 5), so Qt sends the child no move event. The
    // modifier has to notice the move of the box: 40 + 5 and 30 + 5 give (45, 35).
    box->move(40, 30);
    EXPECT_EQ(frames.back(), QRectF(45, 35, 20, 20));
    EXPECT_EQ(resized, resizedBefore);
    // The space itself moving moves nothing within it.
    const std::size_t framesBefore = frames.size();
    space->move(60, 60);
    EXPECT_EQ(frames.size(), framesBefore);

    child->resize(30, 30);
    // One resize makes exactly one size report, and the frame keeps its origin while its size
    // becomes 30 by 30.
    EXPECT_EQ(resized, resizedBefore + 1);
    EXPECT_EQ(frames.back(), QRectF(45, 35, 30, 30));
}

} // namespace
