// Rows of the localization list, rendered offscreen.
#include "../app-symbols/SymbolFixture.h"

#include "Tessary/views/LocalizedSymbolView.h"
#include "TessaryShared/tests/views/WidgetApplication.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

using namespace Tessary;
using TessaryShared::HaldenScale;
using TessaryShared::HaldenWeight;
using TessaryShared::SystemAppearance;

[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

const SymbolRenderingMetrics atTwenty(HaldenWeight::regular, 20, HaldenScale::medium);

// The row's drawing in the light scheme, on a transparent image of its size.
QImage drawingOf(LocalizedSymbolView &view)
{
    TessaryShared::SymbolView &drawing = view.drawing();
    auto environment = drawing.environment();
    environment.colorScheme = SystemAppearance::Mode::light;
    drawing.setEnvironment(environment);
    QImage image(drawing.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.drawFrame(painter, 0);
    return image;
}

// The largest difference of alpha between two images of one size.
int largestAlphaDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return largest;
}

int largestAlpha(const QImage &image)
{
    int largest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            largest = std::max(largest, qAlpha(image.pixel(x, y)));
    return largest;
}

TEST(LocalizedSymbolView, ARowIsADrawingAndItsLabel)
{
    LocalizedSymbolView view(LocalizedSymbol{"Right-to-Left", SymbolFixture::symbol("circle"), true});
    view.adjustSize();
    EXPECT_EQ(view.drawing().size(), QSize(LocalizedSymbolView::drawingSize, LocalizedSymbolView::drawingSize));
    EXPECT_EQ(view.labelView().text(), "Right-to-Left"); // no entry in the string table: as given
    EXPECT_EQ(view.layout()->spacing(), 2);
    EXPECT_EQ(view.drawing().environment().symbolRenderingMetrics.pointSize, 20);
    EXPECT_TRUE(view.flip());

    // Drawn in the secondary label colour (half-opaque black when light) on
    // a transparent background.
    const QImage image = drawingOf(view);
    EXPECT_NEAR(largestAlpha(image), 128, 3);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);

    // Without a symbol the row shows the blank one.
    LocalizedSymbolView blank(nullptr, "", false);
    EXPECT_EQ(blank.symbol(), TskSymbol::placeholder());
}

TEST(LocalizedSymbolView, AFlippedRowIsTheMirrorImageStillCentred)
{
    const TskSymbolPtr glass = SymbolFixture::symbol("magnifyingglass");
    LocalizedSymbolView plain(glass, "Left-to-Right", false);
    LocalizedSymbolView flipped(glass, "Right-to-Left", true);
    const QImage a = drawingOf(plain), b = drawingOf(flipped);
    ASSERT_GT(largestAlpha(a), 0);
    const QImage mirrored = a.mirrored(true, false);
    // The symbol is not symmetric, so the comparison means something.
    EXPECT_GT(largestAlphaDifference(a, mirrored), 100);
    EXPECT_LE(largestAlphaDifference(b, mirrored), 8);

    // The middle of the advance box lands on the middle of the space in both;
    // the flipped one maps the advance's start where the plain one maps its end.
    for (bool flip : {false, true}) {
        const auto info = LocalizedSymbolView::renderer(40, 40, flip).render(*glass, atTwenty);
        ASSERT_TRUE(info);
        const double advance = info->symbolPath.advance(), capHeight = info->symbolPath.capHeight();
        const GkPoint middle = GkPointApplyAffineTransform({advance / 2, -capHeight / 2}, info->transform);
        EXPECT_NEAR(middle.x, 20, 1e-9);
        EXPECT_NEAR(middle.y, 20, 1e-9);
        const auto plainInfo = LocalizedSymbolView::renderer(40, 40, false).render(*glass, atTwenty);
        const GkPoint start = GkPointApplyAffineTransform({0, 0}, info->transform);
        const GkPoint expected = GkPointApplyAffineTransform({flip ? advance : 0, 0}, plainInfo->transform);
        EXPECT_NEAR(start.x, expected.x, 1e-9);
        EXPECT_NEAR(start.y, expected.y, 1e-9);
    }
}

// A symbol that changes its outlines after announcing the change. (The
// renderers draw symbols with an annotation only.)
class ChangingSymbol final : public TskSymbol {
public:
    static std::shared_ptr<ChangingSymbol> make() { return std::shared_ptr<ChangingSymbol>(new ChangingSymbol()); }
    SymbolOutlines outlines() const override { return SymbolFixture::symbol(name_)->outlines(); }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override
    {
        return SymbolFixture::symbol(name_)->renderingAnnotation();
    }
    void setName(std::string name)
    {
        objectWillChange().send();
        name_ = std::move(name);
    }

private:
    std::string name_ = "circle";
};

TEST(LocalizedSymbolView, RedrawsWhenTheSymbolChanges)
{
    const auto symbol = ChangingSymbol::make();
    LocalizedSymbolView view(symbol, "Latin", false);
    const QImage before = drawingOf(view);
    symbol->setName("magnifyingglass");
    // Read again once the change has happened, not while it is announced.
    EXPECT_EQ(view.drawing().snapshot().outlines(), SymbolFixture::symbol("circle")->outlines());
    QCoreApplication::processEvents();
    EXPECT_EQ(view.drawing().snapshot().outlines(), SymbolFixture::symbol("magnifyingglass")->outlines());
    EXPECT_GT(largestAlphaDifference(before, drawingOf(view)), 100);

    // A row that is gone no longer listens.
    EXPECT_EQ(symbol->objectWillChange().subscriberCount(), 1u);
    { LocalizedSymbolView other(symbol, "Latin", false); }
    EXPECT_EQ(symbol->objectWillChange().subscriberCount(), 1u);
}

} // namespace
