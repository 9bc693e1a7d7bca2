/*
 * Keeps a JSON array of UUID strings on disk around a deletion and replays it at a start. A record
 * that is still there means the deletion was cut short, so finishPendingDeletion walks the list in
 * its stored order, skips packages that are gone already, and clears the record last. It can
 * therefore be cut short itself and run again. Failures to write, read or remove files go to the
 * log, not to the caller.
 */
#include "Tessary/library/PendingDeletion.h"

#include "Tessary/library/FileWrapper.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "platform/support/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

void recordPendingDeletion(const fs::path &folder, const std::vector<Platform::Uuid> &order)
{
    nlohmann::json list = nlohmann::json::array();
    for (const Platform::Uuid &uuid : order)
        list.push_back(uuid.uuidString());
    try {
        writeFileWrapperAtomically(folder / pendingDeletionFileName, FileWrapper::file(list.dump()));
    } catch (const std::exception &error) {
        generalLog().error("The deletion of %zu custom symbols could not be recorded: %s", order.size(), error.what());
    }
}

void clearPendingDeletion(const fs::path &folder)
{
    std::error_code error;
    // A record that is missing already is no error: remove then leaves the error code clear.
    fs::remove(folder / pendingDeletionFileName, error);
    if (error)
        generalLog().error("The record of a finished deletion could not be removed: %s", error.message().c_str());
}

std::vector<Platform::Uuid> finishPendingDeletion(const fs::path &folder,
                                                  const std::function<fs::path(const Platform::Uuid &)> &packageURL)
{
    const fs::path record = folder / pendingDeletionFileName;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(record, error)))
        return {};
    std::vector<Platform::Uuid> order;
    try {
        const nlohmann::json list = Platform::parseJson(readFileWrapper(record).contents());
        if (!list.is_array())
            throw std::runtime_error("it holds no list");
        for (const nlohmann::json &entry : list) {
            const auto uuid = entry.is_string() ? Platform::Uuid::fromString(entry.get<std::string>()) : std::nullopt;
            // The whole list is checked before the first package goes, so one bad entry among good
            // ones deletes nothing.
            if (!uuid)
                throw std::runtime_error("it lists something that is no symbol");
            order.push_back(*uuid);
        }
    } catch (const std::exception &problem) {
        generalLog().error("The record of an interrupted deletion does not read, and nothing is deleted for it: %s",
                           problem.what());
        // Left in place, the unreadable record would be met and logged again at the next start.
        clearPendingDeletion(folder);
        return {};
    }
    std::vector<Platform::Uuid> removed;
    for (const Platform::Uuid &uuid : order) {
        const fs::path package = packageURL(uuid);
        if (!fs::exists(fs::symlink_status(package, error)))
            continue;
        fs::remove_all(package, error);
        // Going on after a failure could remove a base, listed later, while a symbol derived from
        // it is still there.
        if (error) {
            // The rest stays, in a consistent library, and the record with it
            // for the next start.
            generalLog().error("An interrupted deletion could not remove “%s”: %s", package.c_str(),
                               error.message().c_str());
            return removed;
        }
        removed.push_back(uuid);
    }
    generalLog().info("An interrupted deletion of custom symbols was finished: %zu removed.", removed.size());
    clearPendingDeletion(folder);
    return removed;
}

} // namespace Tessary
