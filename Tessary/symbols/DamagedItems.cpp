/*
 * Keeps one entry per path in order of first report, found by a linear search, so a later reason
 * for a listed path is dropped.
 */
#include "Tessary/symbols/DamagedItems.h"

#include "Tessary/symbols/SymbolsLog.h"

#include <algorithm>

namespace Tessary {

bool DamagedItems::add(DamagedItem item)
{
    if (std::any_of(items_.begin(), items_.end(), [&item](const DamagedItem &listed) { return listed.path == item.path; }))
        return false;
    generalLog().error("“%s” of the symbol library does not read: %s", item.path.c_str(), item.reason.c_str());
    items_.push_back(std::move(item));
    return true;
}

} // namespace Tessary
