#pragma once
// The upload queue: every saved or deleted record file of an account linked to Facebook is queued
// here and mirrored on the backend. The queue survives restarts as one empty tracking file per
// entry in the user root's "update" folder (in "updating" while its push is in flight), whose name
// carries the entry: "upd"/"del", base folder, GUID folder, file name, group name, priority and,
// above 0, the brick id, joined with "_". A "_" or "%" inside a piece is written "%5F" or "%25".
// Pushes run at the first allowed frame (everything from Low up), every 10 s (High), every 300 s
// (Medium) and when asked; each named group goes as one request, every other entry alone, 0.01 s
// of game time apart.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/online_events/backend_event_response.h"
#include "base/records/upload_priority.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/storage/storage_links.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"

class RemoteUpdateManager : public Singleton<RemoteUpdateManager>, public UploadSink {
public:
    // The instance that holds the manager slot is the storage layer's upload sink.
    RemoteUpdateManager();
    ~RemoteUpdateManager() override;

    static constexpr std::string_view updateDirectory = "update";
    static constexpr std::string_view inProgressDirectory = "updating";
    static constexpr std::string_view updateExtension = ".update";
    static constexpr bool defaultDoNotSaveDeviceAccountsOnServer = true;
    static constexpr float timeBetweenHighPriorityPushes = 10.0f;
    static constexpr float timeBetweenMediumPriorityPushes = 300.0f;
    static constexpr float waitBetweenFilePushes = 0.01f;

    struct UpdateEntry {
        std::function<nlohmann::json()> obj;  // the record's cloud copy; empty when rebuilt from disk
        std::string objectClass;              // the class of the record queued; empty for a deletion
        std::string groupName;
        bool update = true;  // true: upload, false: delete on the server
        std::string baseDirectory;
        std::string guidDirectory;
        int64_t brickId = 0;
        std::string fileName;
        std::string trackingFile;  // full path of its tracking file in "update"
        UploadPriority priority = UploadPriority::Low;
        uint64_t serial = 0;
        bool sendAlone = false;  // set when its group was refused: it goes again on its own

        bool IsSameFile(const UpdateEntry& other) const {
            return baseDirectory == other.baseDirectory && guidDirectory == other.guidDirectory &&
                   fileName == other.fileName && brickId == other.brickId;
        }
        std::string TrackingFileName() const;
        std::string FileNameWithoutExtension() const;
        std::string ObjectPath() const;
    };

    struct GroupInfo {
        std::string groupName;
        bool update = true;
        UploadPriority priority = UploadPriority::Low;
    };

    class RemoteUpdateManagerListener {
    public:
        virtual ~RemoteUpdateManagerListener() = default;
        virtual void FinishedUploading() = 0;
    };

    // Tracking file names.
    static std::string BuildTrackingFileName(bool update, std::string_view baseDirectory,
                                             std::string_view guidDirectory, std::string_view fileName,
                                             std::string_view groupName, UploadPriority priority,
                                             int64_t brickId);
    struct ParsedTrackingFile {
        std::string baseDirectory, guidDirectory, fileName, groupName;
        bool update = true;
        UploadPriority priority = UploadPriority::Low;
        int64_t brickId = 0;
    };
    static std::optional<ParsedTrackingFile> ParseTrackingFile(const std::string& path);
    static std::string NewGroupName(bool update);
    static bool IsUpdateGroup(std::string_view groupName) { return groupName.substr(0, 3) == "upd"; }

    // The inventory is told when the deletion of an owned item reached the server (filled by the
    // economy's inventory when it has pending deletions to clear).
    static inline std::function<void(const engine::Guid&, engine::DateTime)> inventoryDeletedOnServer;

    bool disableUpdateManager = false;
    bool doNotSaveDeviceAccountsOnServer = defaultDoNotSaveDeviceAccountsOnServer;

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddEntry(const UploadRequest& request) override;
    // Queues an upload (update true) or a deletion of one file, or merges it into the entry
    // already queued for the same file: the kind follows the new call, the priority only rises.
    // Nothing happens for priority Never or an account that may not be mirrored.
    void AddEntry(std::function<nlohmann::json()> obj, std::string_view objectClass,
                  std::string_view baseDirectory, std::string_view guidDirectory, std::string_view fileName,
                  std::string_view groupName, bool update, UploadPriority priority, bool doNotGroup,
                  int64_t brickId);
    void AddAllUserFilesForUpdate(UploadPriority priority);
    void ClearAll() { updateEntries_.clear(); }
    void LoadEntriesFromDisk();

    void AddAllEntriesInNewGroup(bool update, UploadPriority priority);
    void PopAllEntriesGroup(bool update);

    bool PushToServer(UploadPriority minPriority);
    void DisableFuturePushes(bool disable) { enablePushes_ = !disable; }
    // Only accounts linked to Facebook are mirrored, unless device accounts are allowed too.
    bool CanPushCurrentAccountToServer() const;
    void SetAllowSaveDeviceAccountsOnServer(bool allow) { doNotSaveDeviceAccountsOnServer = !allow; }
    void RestoreAllowSaveDeviceAccountsOnServer() {
        doNotSaveDeviceAccountsOnServer = defaultDoNotSaveDeviceAccountsOnServer;
    }

    bool pushingToServer() const { return pushingToServer_; }
    bool immediatePushAfterCurrentPush() const { return immediatePushAfterCurrentPush_; }
    UploadPriority immediatePushAfterCurrentPushPriority() const { return immediatePushPriority_; }
    bool hasPerformedInitialFullPush() const { return hasPerformedInitialFullPush_; }
    engine::DateTime LastPushToServer() const { return lastPushToServer_; }
    float timeSinceLastHighPriorityPush() const { return timeSinceHigh_; }

    void AddListener(RemoteUpdateManagerListener* listener);
    void RemoveListener(RemoteUpdateManagerListener* listener);

    const std::vector<UpdateEntry>& updateEntries() const { return updateEntries_; }
    const std::vector<UpdateEntry>& inProgressEntries() const { return inProgressEntries_; }

    static std::string UpdatePath();
    static std::string InProgressPath();

private:
    void SetTrackingName(UpdateEntry& entry);
    void PopulateInProgress(UploadPriority minPriority);
    void StepPush();
    void SendGroup(const std::vector<UpdateEntry>& entries, bool update);
    void SendEntry(const UpdateEntry& entry);
    std::optional<nlohmann::json> EntryObject(const UpdateEntry& entry) const;
    void OnReply(const std::vector<uint64_t>& serials, bool update, bool grouped,
                 const BackendEventResponse& reply);
    void RemoveInProgress(uint64_t serial, bool retry);
    void InventoryDeletionCheck(const UpdateEntry& entry);
    const UpdateEntry* FindInProgress(uint64_t serial) const;
    static void DeleteInProgressDirectory();

    std::vector<UpdateEntry> updateEntries_;
    std::vector<UpdateEntry> inProgressEntries_;
    std::vector<UpdateEntry> inProgressRetryEntries_;
    std::vector<GroupInfo> updateGroupNames_, deleteGroupNames_;
    std::vector<RemoteUpdateManagerListener*> listeners_;
    bool pushingToServer_ = false;
    bool immediatePushAfterCurrentPush_ = false;
    UploadPriority immediatePushPriority_ = UploadPriority::High;
    bool hasPerformedInitialFullPush_ = false;
    bool enablePushes_ = true;
    bool started_ = false;
    float timeSinceHigh_ = 0, timeSinceMedium_ = 0;
    engine::DateTime lastPushToServer_;
    uint64_t nextSerial_ = 1;

    // The running push routine: its own copy of the selected entries.
    bool routineActive_ = false;
    bool routineGroupPass_ = true;
    double routineWait_ = 0;
    std::vector<UpdateEntry> routineCopy_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
