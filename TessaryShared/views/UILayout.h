// The layout numbers that differ under the platform's newer design language,
// read by the grids, forms, sheets and toolbars. This platform has no newer
// design, so every number is the older design's, fixed when compiled.
#pragma once

namespace TessaryShared {

struct UILayout {
    static constexpr bool isLucenneEnabled = false;
    // Corner radius of the symbol grid's cells, in points.
    static constexpr double symbolGridItemCornerRadius = isLucenneEnabled ? 20 : 4;
    // Leading and trailing padding of grouped forms, in points.
    static constexpr double groupedFormHorizontalPadding = isLucenneEnabled ? 12 : 20;
    // Corner radius of grouped form sections, in points.
    static constexpr double groupedFormSectionCornerRadius = isLucenneEnabled ? 10 : 6;
};

} // namespace TessaryShared
