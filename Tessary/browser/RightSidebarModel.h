// The window's inspector state: the rendering choice every browser cell is
// drawn with, the inspector tab, the animation the previews play and whether
// the gallery shows layout guides.
#pragma once

#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "platform/app/Publisher.h"
#include "platform/support/Uuid.h"

#include <string>

namespace Tessary {

enum class RightSidebarTabMode { info = 0, color = 1, animation = 2 };

class RightSidebarModel final : public Platform::ObservableObject {
public:
    RightSidebarModel() = default;

    const TessaryShared::RenderingModel &renderingModel() const { return renderingModel_.get(); }
    void setRenderingModel(TessaryShared::RenderingModel model) { renderingModel_.set(std::move(model)); }

    RightSidebarTabMode sidebarTabMode() const { return sidebarTabMode_.get(); }
    void setSidebarTabMode(RightSidebarTabMode mode) { sidebarTabMode_.set(mode); }

    // Its replacement-symbol getter is set by the window's model graph.
    const TessaryShared::AnimatingModel &animatingModel() const { return animatingModel_.get(); }
    void setAnimatingModel(TessaryShared::AnimatingModel model) { animatingModel_.set(std::move(model)); }

    bool showLayoutGuides() const { return showLayoutGuides_.get(); }
    void setShowLayoutGuides(bool show) { showLayoutGuides_.set(show); }

private:
    Platform::Published<TessaryShared::RenderingModel> renderingModel_{*this};
    Platform::Published<RightSidebarTabMode> sidebarTabMode_{*this, RightSidebarTabMode::info};
    Platform::Published<TessaryShared::AnimatingModel> animatingModel_{*this};
    Platform::Published<bool> showLayoutGuides_{*this, false};
};

// The annotation session of a drawn symbol: its id in upper case followed by
// "-unified". The layer list and the gallery canvas of one symbol share it, so
// drags between them are accepted.
inline std::string unifiedAnnotationSessionID(const Platform::Uuid &symbolID)
{
    return symbolID.uuidString() + "-unified";
}

} // namespace Tessary
