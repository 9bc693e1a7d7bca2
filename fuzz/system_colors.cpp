// The system-colours table: rows as the mapper reads them, every row's colour
// in every appearance, and names looked up through a mapper built from the
// same bytes. A table that does not read may only fail with the table error.
#include "TessaryShared/rendering/ColorNameMapper.h"
#include "TessaryShared/rendering/SystemColors.h"
#include "fuzz/support/FuzzSupport.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace {

using namespace TessaryShared;

void checkResolved(const PlatformColor &color)
{
    for (const SystemAppearance &appearance : SystemAppearance::allCases()) {
        // Table colours are 8-bit components and percentages: always finite.
        const GkColor resolved = color.resolved(appearance);
        for (double component : resolved.components)
            if (!std::isfinite(component))
                std::abort();
        if (!(resolved.alpha >= 0 && resolved.alpha <= 1))
            std::abort();
        (void)resolved.qColor();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view csv = Fuzz::text(data, size);
    std::vector<SystemColorsCSVRow> rows;
    try {
        rows = SystemColorsCSVRow::rows(csv);
    } catch (const SystemColorsError &) {
        // The mapper logs the same failure and keeps no rows.
        if (!ColorNameMapper(csv).csvRows().empty())
            std::abort();
        return 0;
    }
    for (const SystemColorsCSVRow &row : rows) {
        checkResolved(row.platformColor());
        for (const SystemAppearance &appearance : SystemAppearance::allCases())
            checkResolved(row.platformColor(appearance));
        checkResolved(row.platformColor(std::nullopt).multipliedAlpha(0.5));
    }

    const ColorNameMapper mapper(csv);
    if (mapper.csvRows() != rows)
        std::abort();
    const std::optional<ColorName> backgrounds[] = {std::nullopt, ColorName::lightSymbolBackground,
                                                    ColorName::darkSymbolBackground};
    for (std::size_t i = 0; i < std::min<std::size_t>(rows.size(), 16); ++i) {
        if (!rows[i].brintelName)
            continue;
        for (const auto &background : backgrounds) {
            if (auto color = mapper.platformColor(*rows[i].brintelName, background))
                checkResolved(*color);
            for (HierarchyLevel level : {HierarchyLevel::primary, HierarchyLevel::secondary,
                                         HierarchyLevel::tertiary, HierarchyLevel::quaternary})
                if (auto color = mapper.platformColor(*rows[i].brintelName, level, background))
                    checkResolved(*color);
        }
    }
    // Every cell as an appearance cell and as a colour name of its own.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= csv.size() && start < 4096; ++i) {
        if (i == csv.size() || csv[i] == ',' || csv[i] == '\n') {
            const std::string_view cell = csv.substr(start, i - start);
            if (auto parsed = parseAppearanceCell(cell)) {
                if (parsed->opacity && !(*parsed->opacity >= 0 && *parsed->opacity <= 1))
                    std::abort();
            }
            (void)ColorName::parseCustom(cell);
            start = i + 1;
        }
    }
    return 0;
}
