#pragma once
// The upload queue of saved record files. This is its minimal form: entries are kept in memory
// only and merged as the durable queue merges them; the online subsystem replaces it with the
// queue that keeps tracking files, groups and pushes to the backend. It is loaded when first
// active.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/upload_priority.h"
#include "shell/managers/singleton_behaviour.h"
#include "storage/storage_links.h"

class RemoteUpdateManager : public Singleton<RemoteUpdateManager>, public UploadSink {
public:
    // The instance that holds the manager slot is the storage layer's upload sink.
    RemoteUpdateManager();

    struct UpdateEntry {
        std::string objectClass;  // the class of the record queued; empty for a deletion
        std::string groupName;
        bool update = true;  // true: upload, false: delete on the server
        std::string baseDirectory;
        std::string guidDirectory;
        int64_t brickId = 0;
        std::string fileName;
        UploadPriority priority = UploadPriority::Low;
    };

    void Awake() override;

    void AddEntry(const UploadRequest& request) override {
        AddEntry(request.objectClass, request.baseDirectory, request.guidDirectory, request.fileName,
                 request.groupName, request.update, request.priority, request.doNotGroup, request.brickId);
    }
    void Start() override;

    // Queues an upload (update true) or a deletion of one file, or merges it into the entry
    // already queued for the same file: the kind follows the new call, the priority only rises.
    // Nothing happens for priority Never or an account that may not be mirrored.
    void AddEntry(std::string_view objectClass, std::string_view baseDirectory,
                  std::string_view guidDirectory, std::string_view fileName, std::string_view groupName,
                  bool update, UploadPriority priority, bool doNotGroup, int64_t brickId);

    // Only accounts linked to Facebook are mirrored, unless device accounts are allowed too.
    bool CanPushCurrentAccountToServer() const;
    bool doNotSaveDeviceAccountsOnServer = true;

    const std::vector<UpdateEntry>& updateEntries() const { return updateEntries_; }
    void ClearAll() { updateEntries_.clear(); }

private:
    std::vector<UpdateEntry> updateEntries_;
};
