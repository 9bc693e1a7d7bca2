// The categories sidebar as an area of the window: it fills the left column
// and carries the commands of its collections' context menu.
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

namespace Tessary {

class GlyphCategoriesViewController;

class SidebarArea final : public WindowArea {
public:
    explicit SidebarArea(WindowContext &context);

    GlyphCategoriesViewController &sidebar() const { return *sidebar_; }

private:
    GlyphCategoriesViewController *sidebar_ = nullptr;
};

} // namespace Tessary
