/*
 * Collects the storage layer's upload and delete requests in one in-memory list with at most one
 * entry per file added. The instance offers itself as upload sink, counts as loaded only after
 * Start, and drops requests while the current account may not be mirrored.
 */
#include "online/remote_update_manager.h"

#include "online/account_manager.h"
#include "storage/amoeba_file.h"

namespace {

bool IsUpdateGroup(std::string_view groupName) {
    // Names shorter than three characters are fine here and simply do not match.
    return groupName.substr(0, 3) == "upd";
}

}  // namespace

RemoteUpdateManager::RemoteUpdateManager() {
    if (Manager() == this) AmoebaFile::SetUploadSink(this);
}

void RemoteUpdateManager::Awake() {
    if (!AwakeSingleton()) return;
    AmoebaFile::SetUploadSink(this);
    singletonLoadingWeight = 5.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
}

void RemoteUpdateManager::Start() {
    SingletonBehaviour::Start();
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

bool RemoteUpdateManager::CanPushCurrentAccountToServer() const {
    if (!doNotSaveDeviceAccountsOnServer) return true;
    AccountManager* account = AccountManager::Manager();
    // Without an account manager nothing is mirrored.
    return account && account->IsSocialLinked();
}

void RemoteUpdateManager::AddEntry(std::string_view objectClass, std::string_view baseDirectory,
                                   std::string_view guidDirectory, std::string_view fileName,
                                   std::string_view groupName, bool update, UploadPriority priority, bool,
                                   int64_t brickId) {
    // Priority Never leaves before the merge, so it does not change an entry already queued.
    if (priority == UploadPriority::Never || !CanPushCurrentAccountToServer()) return;
    for (UpdateEntry& entry : updateEntries_) {
        // These four fields identify a file; class and group do not count.
        if (entry.baseDirectory != baseDirectory || entry.guidDirectory != guidDirectory ||
            entry.fileName != fileName || entry.brickId != brickId)
            continue;
        entry.objectClass = std::string(objectClass);
        entry.update = update;
        if (priority > entry.priority) entry.priority = priority;
        // An empty new group name keeps the group the entry has.
        if ((!groupName.empty() && groupName != entry.groupName) || entry.groupName.empty())
            entry.groupName = std::string(groupName);
        // Groups starting with "upd" hold uploads only and the others deletions only. An upload in
        // group "upd7" that a call without a group turns into a deletion keeps "upd7" at first,
        // then loses it here.
        if (!entry.groupName.empty() && IsUpdateGroup(entry.groupName) != entry.update)
            entry.groupName.clear();
        return;
    }
    updateEntries_.push_back({std::string(objectClass), std::string(groupName), update,
                              std::string(baseDirectory), std::string(guidDirectory), brickId,
                              std::string(fileName), priority});
}
