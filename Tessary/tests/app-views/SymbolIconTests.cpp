// The application's symbol icons: drawn on first use, they give exactly the
// images and sizes of an icon holding every image drawn up front.
#include "Tessary/views/SymbolImages.h"
#include "TessaryShared/tests/views/WidgetApplication.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Tessary;

// Compares symbolIcon with a reference QIcon that gets all its pixmaps from symbolImage at once.
// Both icons are made from the same name and palette, then asked for sizes, pixmaps and painted
// output in each mode and state, and the answers must be equal to the pixel. The reference thus
// defines the right result, including QIcon's own choice and scaling of images. The constant here
// is not read; it exists so that its initialiser installs the widget application.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// The icon as the window made it before: every image drawn when it is made.
QIcon drawnUpFront(std::string_view name, const QPalette &palette)
{
    // Three sides, two ratios and three modes make 18 pixmaps. None is added for QIcon::Active or
    // QIcon::On, so QIcon falls back to the others there, and the lazy icon has to fall back in
    // the same way.
    QIcon icon;
    for (const int side : {16, 24, 32})
        for (const double ratio : {1.0, 2.0}) {
            const QSize size(side, side);
            icon.addPixmap(symbolImage(name, size, palette.color(QPalette::Active, QPalette::ButtonText), ratio),
                           QIcon::Normal);
            icon.addPixmap(symbolImage(name, size, palette.color(QPalette::Active, QPalette::HighlightedText), ratio),
                           QIcon::Selected);
            icon.addPixmap(symbolImage(name, size, palette.color(QPalette::Disabled, QPalette::ButtonText), ratio),
                           QIcon::Disabled);
        }
    return icon;
}

// Paints the icon into a transparent image. Canvas and rectangle are in logical units: a 60x40
// canvas at ratio 1.5 is an image of 90x60 pixels.
QImage painted(const QIcon &icon, QSize canvas, double ratio, QRect rect, Qt::Alignment alignment, QIcon::Mode mode,
               QIcon::State state)
{
    QImage image((QSizeF(canvas) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that the painter scales logical units to pixels.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels; without the fill two equal paintings could compare as
    // different.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, alignment, mode, state);
    return image;
}

TEST(SymbolIcon, GivesTheImagesAndSizesOfTheIconDrawnUpFront)
{
    // A different colour for each role makes an image taken from the wrong mode show up as a
    // difference. The disabled one is half transparent, so alpha is compared as well.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(20, 30, 200));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(240, 240, 10));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120, 128));
    // Below the smallest drawn side, exactly on the drawn ones, between them, above the largest,
    // and not square.
    const QSize sizes[] = {{8, 8}, {16, 16}, {20, 20}, {24, 24}, {28, 28}, {32, 32}, {48, 48}, {64, 64}, {16, 24}, {40, 18}};
    // The last name stands for a symbol that cannot be found: the lazy icon must still not be null
    // and must answer as the reference does.
    for (const char *name : {"folder", "magnifyingglass", "no.such.image"}) {
        const QIcon lazy = symbolIcon(name, palette);
        const QIcon reference = drawnUpFront(name, palette);
        EXPECT_FALSE(lazy.isNull()) << name;
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected, QIcon::Disabled})
            for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                const std::string where = std::string(name) + " mode " + std::to_string(mode) + " state " +
                                          std::to_string(state);
                EXPECT_EQ(lazy.availableSizes(mode, state), reference.availableSizes(mode, state)) << where;
                for (const QSize size : sizes) {
                    const std::string at = where + " at " + std::to_string(size.width()) + "x" +
                                           std::to_string(size.height());
                    EXPECT_EQ(lazy.actualSize(size, mode, state), reference.actualSize(size, mode, state)) << at;
                    // 1.5 lies between the two drawn ratios, so here the choice of the source
                    // pixmap and its scaling have to agree too.
                    for (const double ratio : {1.0, 1.5, 2.0}) {
                        const QPixmap fromLazy = lazy.pixmap(size, ratio, mode, state);
                        const QPixmap fromReference = reference.pixmap(size, ratio, mode, state);
                        EXPECT_EQ(fromLazy.devicePixelRatio(), fromReference.devicePixelRatio()) << at;
                        EXPECT_EQ(fromLazy.toImage(), fromReference.toImage()) << at << " ratio " << ratio;
                    }
                }
                // Painting is a separate way into an icon from pixmap(), so it is compared on its
                // own: a rectangle of a drawn size, a larger one off the origin, and a wide one
                // where the alignment decides the position.
                for (const double ratio : {1.0, 1.5, 2.0})
                    for (const auto &[rect, alignment] :
                         {std::pair{QRect(0, 0, 24, 24), Qt::Alignment(Qt::AlignCenter)},
                          std::pair{QRect(3, 5, 40, 30), Qt::Alignment(Qt::AlignCenter)},
                          std::pair{QRect(2, 2, 50, 20), Qt::AlignLeft | Qt::AlignTop}})
                        EXPECT_EQ(painted(lazy, {60, 40}, ratio, rect, alignment, mode, state),
                                  painted(reference, {60, 40}, ratio, rect, alignment, mode, state))
                            << where << " painted at ratio " << ratio;
            }
    }
}

} // namespace
