// The record of a deletion of custom symbols while it runs: a small file
// beside the packages that lists them in the order they go (derived symbols
// before the symbols they are derived from). It is written before the first
// package is removed and removed after the last, so a program stopped in the
// middle (killed, crashed, the power gone) leaves it behind, and the next
// start removes what the deletion had not reached yet: no symbol stays whose
// base is gone, and nothing is named as damaged for it.
#pragma once

#include "platform/support/Uuid.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace Tessary {

inline constexpr std::string_view pendingDeletionFileName = ".PendingDeletion.json";

// Writes the record into the folder of the packages, atomically; any thread.
// A record that cannot be written is logged: the deletion goes on, and its
// order alone keeps the library whole when it is cut short.
void recordPendingDeletion(const std::filesystem::path &folder, const std::vector<Platform::Uuid> &order);

// Removes the record; any thread.
void clearPendingDeletion(const std::filesystem::path &folder);

// At a start: removes, in their order, the packages a recorded deletion
// lists (packageURL places them), then the record; the symbols removed. A
// record that does not read is removed and logged, and nothing else is
// touched.
std::vector<Platform::Uuid>
finishPendingDeletion(const std::filesystem::path &folder,
                      const std::function<std::filesystem::path(const Platform::Uuid &)> &packageURL);

} // namespace Tessary
