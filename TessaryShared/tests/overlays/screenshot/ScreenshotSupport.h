// What the screenshot programs share: the application, saving a widget's
// picture in build/screenshots, and a stand-in for the editing canvas that
// draws the symbol the overlays lie on.
#pragma once

#include "TessaryShared/drawing/SymbolDrawing.h"

#include "TessaryShared/tests/drawmodel/DrawModelFixtures.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

namespace TessaryShared::ScreenshotSupport {

using DrawModelFixtures::FakeSymbol;

inline QApplication &application()
{
    static int argc = 1;
    static char name[] = "shared-screenshot-tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

inline std::filesystem::path saveScreenshot(QWidget &widget, const std::string &name)
{
    const std::filesystem::path folder = TESSARY_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (name + ".png");
    widget.grab().save(QString::fromStdString(file.string()));
    return file;
}

inline void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// The editing canvas as the application's will host the overlay: the symbol
// drawn in the content's middle, the overlay laid over the content.
class CanvasStandIn final : public QWidget {
public:
    CanvasStandIn(std::shared_ptr<FakeSymbol> symbol, SymbolRenderingMetrics metrics, GkAffineTransform transform)
        : symbol_(std::move(symbol)), metrics_(metrics), transform_(transform)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        const auto info = RenderingModel().render(*symbol_, metrics_);
        if (!info)
            return;
        painter.setTransform(QTransform(transform_.a, transform_.b, transform_.c, transform_.d, transform_.tx,
                                        transform_.ty));
        GraphicsContextRenderableSymbol(*info, SystemAppearance::Mode::light).render(painter, 0, symbol_->drawCache());
    }

private:
    std::shared_ptr<FakeSymbol> symbol_;
    SymbolRenderingMetrics metrics_;
    GkAffineTransform transform_;
};

// The fixture symbol at 100 points, 4.4 times larger on a 480-point canvas,
// its metrics rectangle centred.
inline constexpr int canvasSide = 480;
inline const SymbolRenderingMetrics canvasMetrics(HaldenWeight::regular, 100, HaldenScale::small);
inline GkAffineTransform canvasTransform()
{
    const double scale = 4.4;
    return GkAffineTransformMake(scale, 0, 0, scale, canvasSide / 2 - scale * 50,
                                 canvasSide / 2 + scale * symbolCapHeightAt100 / 2);
}

} // namespace TessaryShared::ScreenshotSupport
