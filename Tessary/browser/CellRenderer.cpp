/*
 * Makes the cells' renderer on demand, keeps it with the model it came from, and drops both when
 * follow() meets an unequal model.
 */
#include "Tessary/browser/CellRenderer.h"

namespace Tessary {

bool CellRenderer::follow(const TessaryShared::RenderingModel &model)
{
    if (!renderer_ || *model_ == model)
        return false;
    model_.reset();
    renderer_.reset();
    return true;
}

const TessaryShared::AnySymbolRenderer &CellRenderer::renderer(const TessaryShared::RenderingModel &model)
{
    if (!renderer_) {
        model_ = model;
        renderer_ = model.centered(GkRect{{0, 0}, {area_.width(), area_.height()}}).eraseToAnySymbolRenderer();
        ++id_;
    }
    return *renderer_;
}

std::uint64_t CellRenderer::id(const TessaryShared::RenderingModel &model)
{
    // Makes a missing renderer first, so the number never belongs to a dropped one.
    renderer(model);
    return id_;
}

} // namespace Tessary
