// The window's inspector state: the rendering choice every browser cell is
// drawn with, the inspector tab and whether the gallery shows layout guides.
#pragma once

#include "TessaryShared/rendering/RenderingModel.h"
#include "platform/app/Publisher.h"

namespace Tessary {

enum class RightSidebarTabMode { info = 0, color = 1, animation = 2 };

class RightSidebarModel final : public Platform::ObservableObject {
public:
    RightSidebarModel() = default;

    const TessaryShared::RenderingModel &renderingModel() const { return renderingModel_.get(); }
    void setRenderingModel(TessaryShared::RenderingModel model) { renderingModel_.set(std::move(model)); }

    RightSidebarTabMode sidebarTabMode() const { return sidebarTabMode_.get(); }
    void setSidebarTabMode(RightSidebarTabMode mode) { sidebarTabMode_.set(mode); }

    bool showLayoutGuides() const { return showLayoutGuides_.get(); }
    void setShowLayoutGuides(bool show) { showLayoutGuides_.set(show); }

private:
    Platform::Published<TessaryShared::RenderingModel> renderingModel_{*this};
    Platform::Published<RightSidebarTabMode> sidebarTabMode_{*this, RightSidebarTabMode::info};
    Platform::Published<bool> showLayoutGuides_{*this, false};
};

} // namespace Tessary
