#include "Tessary/shell/gallery/GalleryArea.h"

#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/gallery/GalleryViewController.h"

namespace Tessary {

GalleryArea::GalleryArea(WindowContext &context)
{
    // The gallery takes the strip in as a child of its own.
    auto *strip = new GlyphGridViewController(context, true);
    gallery_ = new GalleryViewController(*strip, strip, context);
    if (DisplayModeRegistry *modes = context.displayModes())
        modes->addDisplayMode(DisplayMode::gallery, *gallery_, gallery_);
    else
        unregistered_.reset(gallery_);
}

GalleryArea::~GalleryArea() = default;

} // namespace Tessary
