// The renderer a browser's cells are drawn with: the inspector's rendering
// model centred in the cells' symbol area, made when first asked for. It is
// let go only when the model's values change, and its identifier changes
// with it, so that the cells' kept pictures outlive every other change of the
// inspector (a play or a stop of its animation, another tab, the same model
// set again).
#pragma once

#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/rendering/SymbolRenderer.h"

#include <QSizeF>

#include <cstdint>
#include <optional>

namespace Tessary {

class CellRenderer {
public:
    explicit CellRenderer(QSizeF area) : area_(area) {}

    // True when the model draws cells otherwise than the renderer made
    // last, which is then let go.
    bool follow(const TessaryShared::RenderingModel &model);

    // The renderer made last, or one made now from the model.
    const TessaryShared::AnySymbolRenderer &renderer(const TessaryShared::RenderingModel &model);
    // Changes whenever the renderer is made anew.
    std::uint64_t id(const TessaryShared::RenderingModel &model);

private:
    QSizeF area_;
    std::optional<TessaryShared::RenderingModel> model_;
    std::optional<TessaryShared::AnySymbolRenderer> renderer_;
    std::uint64_t id_ = 0;
};

} // namespace Tessary
