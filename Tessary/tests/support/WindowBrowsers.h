// The browsers of an assembled window as their own classes, for the tests
// that probe them: the grid the middle column shows in the grid mode, and the
// gallery's editing canvas while the gallery shows one. The frame names none
// of them; the column finds each registered browser as the class its mode
// names.
#pragma once

#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/WindowController.h"
#include "Tessary/shell/gallery/GalleryViewController.h"

namespace AppTestSupport {

// The grid mode's browser; null before its area registered it.
inline Tessary::GlyphGridViewController *gridBrowser(const Tessary::WindowController &window)
{
    return window.browserContainer()->gridViewController();
}

// The gallery's editing canvas while the middle column shows the gallery and
// the gallery a drawn symbol; null otherwise.
inline Tessary::CanvasWrapper *shownEditingCanvas(const Tessary::WindowController &window)
{
    const Tessary::SymbolBrowserViewController &column = *window.browserContainer();
    Tessary::GalleryViewController *gallery = column.galleryViewController();
    if (!gallery || column.currentWidget() != gallery)
        return nullptr;
    return gallery->editingCanvas();
}

} // namespace AppTestSupport
