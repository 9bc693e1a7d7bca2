// The gallery, the browsers' third display mode, as an area of the window: it
// makes the gallery once with the window's context, over a one-row strip of
// the grid's view (Tessary/browserviews), and registers it with the middle
// column, which shows it while the navigation model is in the gallery mode.
// The gallery and its strip follow the window's models themselves.
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <memory>

namespace Tessary {

class GalleryViewController;

class GalleryArea final : public WindowArea {
public:
    explicit GalleryArea(WindowContext &context);
    ~GalleryArea() override;

    GalleryViewController &gallery() const { return *gallery_; }

private:
    GalleryViewController *gallery_ = nullptr;
    // The gallery while no middle column took it (a context without one).
    std::unique_ptr<GalleryViewController> unregistered_;
};

} // namespace Tessary
