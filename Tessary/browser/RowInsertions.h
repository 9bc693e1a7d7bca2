// How a browser's rows change when the list it shows only gained items (an
// import, a new symbol): the runs of new rows, which an item model inserts
// where a reset would lose the view's scroll position and make it lay out
// and ask for every row again.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace Tessary {

// New rows at first .. first + count - 1 of the list after the change.
struct RowRun {
    int first = 0;
    int count = 0;
    friend bool operator==(const RowRun &, const RowRun &) = default;
};

// The runs of rows that after has and before lacks, in ascending order, when
// after is before with items inserted (before's items all there, in the same
// order); none when an item went, moved or was replaced. Linear in the
// lengths; same(a, b) tells whether two items are the same row.
template <typename Item, typename Same>
std::optional<std::vector<RowRun>> insertedRows(const std::vector<Item> &before, const std::vector<Item> &after,
                                                Same same)
{
    if (after.size() < before.size())
        return std::nullopt;
    std::vector<RowRun> runs;
    std::size_t kept = 0;
    for (std::size_t row = 0; row < after.size(); ++row) {
        if (kept < before.size() && same(before[kept], after[row])) {
            ++kept;
            continue;
        }
        // More new rows than after can hold beside the rest of before.
        if (after.size() - row <= before.size() - kept)
            return std::nullopt;
        if (!runs.empty() && runs.back().first + runs.back().count == static_cast<int>(row))
            ++runs.back().count;
        else
            runs.push_back(RowRun{static_cast<int>(row), 1});
    }
    if (kept != before.size())
        return std::nullopt;
    return runs;
}

} // namespace Tessary
