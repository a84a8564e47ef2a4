/*
 * Queues uploads and deletions of player records and sends them to the backend in timed pushes. A
 * waiting entry is also kept on disk as an empty tracking file whose name holds its data, so the
 * queue outlives a restart. AddEntry merges requests for the same file; PushToServer moves entries
 * of sufficient priority to the in-progress list and folder; Update then steps the sending, groups
 * first. Replies find their entries by serial. When the last in-progress entry is settled,
 * RemoveInProgress queues the failed ones again and opens the way for the next push.
 */
#include "activities/online/remote_update_manager.h"

#include <algorithm>

#include "activities/online/account_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/backend_serializer.h"
#include "base/storage/mirrored_records.h"
#include "engine/core/files.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"

namespace {

using Json = nlohmann::json;

// A value outside the enum is tracked as "Never", so the file name stays readable.
std::string_view PriorityName(UploadPriority priority) {
    std::string_view name = ToString(priority);
    return name == "Unknown" ? "Never" : name;
}

// Inverse of PriorityName for the four listed priorities; any other text gives no value, and
// ParseTrackingFile then rejects the whole name.
std::optional<UploadPriority> PriorityFromName(std::string_view name) {
    for (UploadPriority p :
         {UploadPriority::Never, UploadPriority::Low, UploadPriority::Medium, UploadPriority::High})
        if (PriorityName(p) == name) return p;
    return std::nullopt;
}

// "_" separates the pieces of a tracking file name, so a "_" (and the escape "%") inside a piece
// is written as "%5F" ("%25").
std::string Escape(std::string_view piece) {
    // For example "my_map%1" becomes "my%5Fmap%251". Escaping "%" as well is what makes the result
    // reversible: a piece that already contains "%5F" comes back unchanged.
    std::string out;
    for (char c : piece) {
        if (c == '_')
            out += "%5F";
        else if (c == '%')
            out += "%25";
        else
            out.push_back(c);
    }
    return out;
}

// Reverses Escape. A "%" followed by anything but the two known codes, or cut off at the end of
// the piece, gives no value, so a damaged name is rejected instead of pointing at a wrong file.
std::optional<std::string> Unescape(std::string_view piece) {
    std::string out;
    for (size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] != '%') {
            out.push_back(piece[i]);
            continue;
        }
        std::string_view code = piece.substr(i + 1, 2);
        if (code == "5F" || code == "5f")
            out.push_back('_');
        else if (code == "25")
            out.push_back('%');
        else
            return std::nullopt;
        // Skips the two code characters; the loop's own increment skips the "%".
        i += 2;
    }
    return out;
}

bool InternetReachable() {
    return engine::Services::Get().device().isInternetReachable();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names and paths

std::string RemoteUpdateManager::UpdatePath() {
    // With no current data root the result is empty, and callers test for that before touching the
    // disk.
    std::string root = AmoebaFile::CurrentRoot();
    return root.empty() ? root : root + "/" + std::string(updateDirectory);
}

std::string RemoteUpdateManager::InProgressPath() {
    std::string root = AmoebaFile::CurrentRoot();
    return root.empty() ? root : root + "/" + std::string(inProgressDirectory);
}

// Empty pieces are still written, so the positions stay fixed: folder "A", no guid, file "b.dat"
// and no group give "upd_A__b.dat__" and then the priority name. ParseTrackingFile relies on this
// order, so the two must change together.
std::string RemoteUpdateManager::BuildTrackingFileName(bool update, std::string_view baseDirectory,
                                                       std::string_view guidDirectory,
                                                       std::string_view fileName, std::string_view groupName,
                                                       UploadPriority priority, int64_t brickId) {
    if (priority == UploadPriority::Never)
        engine::Log::Error("Tracking file should never exist when UploadPriority is set to Never.");
    std::string name = update ? "upd" : "del";
    for (std::string_view piece : {baseDirectory, guidDirectory, fileName, groupName})
        name += "_" + Escape(piece);
    name += "_" + std::string(PriorityName(priority));
    // Left out unless positive, so a name has six pieces without a brick id and seven with one.
    if (brickId > 0) name += "_" + std::to_string(brickId);
    return name + std::string(updateExtension);
}

// Splits at "_" before unescaping, since an escaped "%5F" must not count as a separator. A name
// with a wrong piece count, a bad escape, an unknown priority or an unknown kind gives no value,
// and LoadEntriesFromDisk deletes such a file.
std::optional<RemoteUpdateManager::ParsedTrackingFile> RemoteUpdateManager::ParseTrackingFile(
    const std::string& path) {
    std::string name = engine::Files::FileNameWithoutExtension(path);
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = name.find('_', start);
        pieces.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    auto unrecognized = [&] {
        engine::Log::Error("Unrecognized tracking file name format: " + path);
        return std::nullopt;
    };
    if (pieces.size() < 6 || pieces.size() > 7) return unrecognized();
    ParsedTrackingFile parsed;
    std::optional<std::string> texts[4];
    for (int i = 0; i < 4; ++i) {
        texts[i] = Unescape(pieces[static_cast<size_t>(i) + 1]);
        if (!texts[i]) return unrecognized();
    }
    parsed.baseDirectory = *texts[0];
    parsed.guidDirectory = *texts[1];
    parsed.fileName = *texts[2];
    parsed.groupName = *texts[3];
    auto priority = PriorityFromName(pieces[5]);
    if (!priority) return unrecognized();
    parsed.priority = *priority;
    if (pieces.size() == 7) {
        // A bad brick id does not reject the entry but reads as 0. For "12x" the conversion stops
        // after two of three characters, so the 12 is discarded; text without digits or a number
        // out of range throws and ends the same way.
        try {
            size_t used = 0;
            parsed.brickId = std::stoll(pieces[6], &used);
            if (used != pieces[6].size()) parsed.brickId = 0;
        } catch (...) {
            parsed.brickId = 0;
        }
    }
    if (pieces[0] == "upd")
        parsed.update = true;
    else if (pieces[0] == "del")
        parsed.update = false;
    else {
        engine::Log::Error("Unrecognized tracking file name format (update/delete not recognized): " + path);
        return std::nullopt;
    }
    return parsed;
}

// The kind leads the name, so a group's name alone tells updates from deletions; the new GUID
// keeps separate groups apart.
std::string RemoteUpdateManager::NewGroupName(bool update) {
    return (update ? "upd" : "del") + engine::Guid::NewGuid().ToString();
}

std::string RemoteUpdateManager::UpdateEntry::TrackingFileName() const {
    return BuildTrackingFileName(update, baseDirectory, guidDirectory, fileName, groupName, priority,
                                 brickId);
}

std::string RemoteUpdateManager::UpdateEntry::FileNameWithoutExtension() const {
    return engine::Files::FileNameWithoutExtension(fileName);
}

// Records lie either directly in the base folder or one level down in a folder named by a GUID; an
// empty guidDirectory means the former.
std::string RemoteUpdateManager::UpdateEntry::ObjectPath() const {
    std::string path = AmoebaFile::CurrentRoot() + "/" + baseDirectory;
    if (!guidDirectory.empty()) path += "/" + guidDirectory;
    return path + "/" + fileName;
}

// ---------------------------------------------------------------------------------------------
// Life

RemoteUpdateManager::RemoteUpdateManager() {
    // When this instance is already the manager it takes upload requests from construction on,
    // without waiting for Awake.
    if (Manager() == this) AmoebaFile::SetUploadSink(this);
}

RemoteUpdateManager::~RemoteUpdateManager() = default;

void RemoteUpdateManager::Awake() {
    if (!AwakeSingleton()) return;
    AmoebaFile::SetUploadSink(this);
    singletonLoadingWeight = 5.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
    if (disableUpdateManager) engine::Log::Warning("RemoteUpdateManager is disabled for debugging!");
}

void RemoteUpdateManager::Start() {
    SingletonBehaviour::Start();
    timeSinceHigh_ = 0;
    timeSinceMedium_ = 0;
    // Loading must come before started_ is set, because Update does nothing until then and so
    // cannot push a half-read queue.
    LoadEntriesFromDisk();
    started_ = true;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

void RemoteUpdateManager::LoadEntriesFromDisk() {
    // Entries queued before Start leave memory here and come back through the tracking files they
    // wrote. Those files hold no record data, so such entries are later sent from the record file
    // on disk.
    updateEntries_.clear();
    if (AmoebaFile::CurrentRoot().empty()) return;
    // The in-progress folder holds what a push had not settled when the program ended; those
    // entries join the waiting ones.
    for (const std::string& folder : {InProgressPath(), UpdatePath()}) {
        engine::Files::CreateDirectory(folder);
        for (const std::string& file : engine::Files::ListFiles(folder, "*" + std::string(updateExtension))) {
            auto parsed = ParseTrackingFile(file);
            if (!parsed) {
                engine::Files::DeleteFile(file);
                continue;
            }
            // An entry from "updating" is queued afresh; its old tracking file goes with the folder.
            if (folder == UpdatePath()) {
                // Rebuilding the name shows whether the file is in its proper form. A brick piece
                // "12x", for instance, parses as 0 and is missing from the rebuilt name, so the
                // old file goes and AddEntry writes the entry under its proper name. Files for a
                // folder that is not mirrored go as well, and AddEntry refuses their entries.
                std::string expected =
                    folder + "/" +
                    BuildTrackingFileName(parsed->update, parsed->baseDirectory, parsed->guidDirectory,
                                          parsed->fileName, parsed->groupName, parsed->priority,
                                          parsed->brickId);
                if (expected != file || !MirroredRecords::IsMirroredDirectory(parsed->baseDirectory))
                    engine::Files::DeleteFile(file);
            }
            // The empty function tells EntryObject to read the record from its file when the entry
            // is sent.
            AddEntry({}, "", parsed->baseDirectory, parsed->guidDirectory, parsed->fileName,
                     parsed->groupName, parsed->update, parsed->priority, false, parsed->brickId);
        }
    }
    // Must follow the loop: until the entries are queued again, these files are the only trace of
    // the unfinished push.
    DeleteInProgressDirectory();
}

void RemoteUpdateManager::DeleteInProgressDirectory() {
    std::string path = InProgressPath();
    if (path.empty() || !engine::Files::DirectoryExists(path)) return;
    auto deleted = engine::Files::DeleteDirectory(path, true);
    if (!deleted)
        engine::Log::Error("Could not delete in progress directory " + path +
                           ", Exception: " + deleted.error);
}

// With doNotSaveDeviceAccountsOnServer set, only an account with a social link may upload, and a
// missing account manager counts as no. Both AddEntry and PushToServer ask, so the answer matters
// when queueing as well as when sending.
bool RemoteUpdateManager::CanPushCurrentAccountToServer() const {
    if (!doNotSaveDeviceAccountsOnServer) return true;
    AccountManager* account = AccountManager::Manager();
    return account && account->IsSocialLinked();
}

// ---------------------------------------------------------------------------------------------
// Queueing

void RemoteUpdateManager::AddEntry(const UploadRequest& request) {
    AddEntry(request.cloudCopy, request.objectClass, request.baseDirectory, request.guidDirectory,
             request.fileName, request.groupName, request.update, request.priority, request.doNotGroup,
             request.brickId);
}

// The file name is the stored form of the entry, so it has to be renamed whenever the kind, group
// or priority changes; a stale name would bring back the old values at the next start.
void RemoteUpdateManager::SetTrackingName(UpdateEntry& entry) {
    std::string folder = UpdatePath();
    if (folder.empty()) return;
    std::string next = folder + "/" + entry.TrackingFileName();
    if (entry.trackingFile == next) return;
    if (!entry.trackingFile.empty() && engine::Files::FileExists(entry.trackingFile)) {
        auto moved = engine::Files::Move(entry.trackingFile, next);
        if (!moved)
            engine::Log::Error("Could not rename tracking file from " + entry.trackingFile + " to " + next);
    }
    entry.trackingFile = next;
}

void RemoteUpdateManager::AddEntry(std::function<Json()> obj, std::string_view objectClass,
                                   std::string_view baseDirectory, std::string_view guidDirectory,
                                   std::string_view fileName, std::string_view groupName, bool update,
                                   UploadPriority priority, bool doNotGroup, int64_t brickId) {
    if (priority == UploadPriority::Never || !CanPushCurrentAccountToServer()) return;
    // The backend keeps only the mirrored folders; anything else would be refused at every push.
    if (!MirroredRecords::IsMirroredDirectory(baseDirectory)) {
        engine::Log::Warning("RemoteUpdateManager: not queued, the folder " + std::string(baseDirectory) +
                             " is not mirrored: " + std::string(fileName));
        return;
    }
    std::string group(groupName);
    // A request without a group joins the innermost open group of its kind and takes that group's
    // priority in place of its own. PopulateInProgress selects by priority, so a shared one lets
    // new members leave in the same push.
    if (!doNotGroup && group.empty()) {
        const auto& open = update ? updateGroupNames_ : deleteGroupNames_;
        if (!open.empty()) {
            group = open.back().groupName;
            priority = open.back().priority;
        }
    }
    // The fields that identify the file are set first for the search; the rest follow only when no
    // waiting entry matches.
    UpdateEntry wanted;
    wanted.baseDirectory = std::string(baseDirectory);
    wanted.guidDirectory = std::string(guidDirectory);
    wanted.fileName = std::string(fileName);
    wanted.brickId = brickId;
    for (UpdateEntry& entry : updateEntries_) {
        if (!entry.IsSameFile(wanted)) continue;
        // The later request decides the data and the kind: an upload followed by a deletion of the
        // same file leaves one entry, a deletion.
        entry.obj = std::move(obj);
        entry.objectClass = std::string(objectClass);
        entry.update = update;
        // Priority only rises: Low then High gives High, and High then Low stays High.
        if (priority > entry.priority) entry.priority = priority;
        if ((!group.empty() && group != entry.groupName) || entry.groupName.empty()) entry.groupName = group;
        // A group is sent as one request of one kind. An entry that turned from update to deletion
        // while keeping its old "upd" group would go out with the wrong kind, so it leaves the
        // group.
        if (!entry.groupName.empty() && IsUpdateGroup(entry.groupName) != entry.update)
            entry.groupName.clear();
        SetTrackingName(entry);
        return;
    }
    wanted.obj = std::move(obj);
    wanted.objectClass = std::string(objectClass);
    wanted.groupName = group;
    wanted.update = update;
    wanted.priority = priority;
    // Entries are moved and copied between lists, so their addresses do not last; the serial is
    // how a reply finds its entry again.
    wanted.serial = nextSerial_++;
    std::string folder = UpdatePath();
    if (!folder.empty()) {
        engine::Files::CreateDirectory(folder);
        wanted.trackingFile = folder + "/" + wanted.TrackingFileName();
        // The file is empty because its name says everything. If writing fails the entry still
        // waits in memory and can be pushed, but it is not on disk for the next start.
        auto written = engine::Files::WriteAllBytes(wanted.trackingFile, std::vector<uint8_t>());
        if (!written)
            engine::Log::Error("Could not write tracking file " + wanted.trackingFile + ": " + written.error);
    }
    updateEntries_.push_back(std::move(wanted));
}

namespace {

// Whether the file holds a class its folder mirrors: the device's own records (coins, points,
// the ad and play-time counts and the like) sit beside the mirrored ones and stay where they are.
bool HoldsMirroredRecord(const std::string& directory, const std::string& path) {
    auto bytes = engine::Files::ReadAllBytes(path);
    if (!bytes) return true;  // the push tells what went wrong
    // Content that does not decode counts as not mirrored and is skipped, unlike a file that
    // cannot be read at all.
    std::optional<nlohmann::json> copy = BackendSerializer::RecordFileToBackendData(*bytes);
    return copy && MirroredRecords::IsMirrored(directory, engine::JsonUtil::StringOr(*copy, "type", ""));
}

}  // namespace

// Queues the mirrored records already on disk, from the base folders and their GUID-named
// subfolders. No data is loaded into the entries; each file is read here only to check its class
// and again when it is sent.
void RemoteUpdateManager::AddAllUserFilesForUpdate(UploadPriority priority) {
    std::string root = AmoebaFile::CurrentRoot();
    if (root.empty()) return;
    std::string pattern = "*." + std::string(AmoebaFile::DefaultExtension);
    for (const std::string& base : MirroredRecords::Directories()) {
        std::string folder = root + "/" + base;
        if (!engine::Files::DirectoryExists(folder)) continue;
        for (const std::string& file : engine::Files::ListFiles(folder, pattern)) {
            const std::string name = engine::Files::FileName(file);
            // The account record stays on the device.
            if (base == AmoebaFile::userInfoDirectory && name == AmoebaFile::accountInfoFile) continue;
            if (!HoldsMirroredRecord(base, file)) continue;
            AddEntry({}, "", base, "", name, "", true, priority, false, 0);
        }
        for (const std::string& sub : engine::Files::ListDirectories(folder)) {
            std::string guid = engine::Files::FileName(sub);
            // Subfolders whose name is not a GUID do not hold records in the layout ObjectPath
            // builds, so they are passed over.
            if (!engine::Guid::Parse(guid)) continue;
            for (const std::string& file : engine::Files::ListFiles(sub, pattern))
                if (HoldsMirroredRecord(base, file))
                    AddEntry({}, "", base, guid, engine::Files::FileName(file), "", true, priority, false, 0);
        }
    }
}

// Nested calls repeat the outermost group instead of starting another, so work done inside them
// lands in one group and the inner priority is ignored. Each call needs its own
// PopAllEntriesGroup: after two opens and one pop the group is still open.
void RemoteUpdateManager::AddAllEntriesInNewGroup(bool update, UploadPriority priority) {
    auto& open = update ? updateGroupNames_ : deleteGroupNames_;
    if (!open.empty())
        open.push_back(open.front());
    else
        open.push_back({NewGroupName(update), update, priority});
}

// Closing affects only later requests; entries already queued keep their group name. A pop with no
// open group does nothing.
void RemoteUpdateManager::PopAllEntriesGroup(bool update) {
    auto& open = update ? updateGroupNames_ : deleteGroupNames_;
    if (!open.empty()) open.pop_back();
}

// A listener is held once however often it is added. The list keeps plain pointers, so a listener
// must be removed before it is destroyed.
void RemoteUpdateManager::AddListener(RemoteUpdateManagerListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void RemoteUpdateManager::RemoveListener(RemoteUpdateManagerListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// ---------------------------------------------------------------------------------------------
// Pushes

bool RemoteUpdateManager::PushToServer(UploadPriority minPriority) {
    // False means a push is not possible now; true means it was started, noted for later or had
    // nothing to send. Update depends on this difference for the first full push.
    AccountManager* account = AccountManager::Manager();
    if (!CanPushCurrentAccountToServer() || disableUpdateManager || !enablePushes_ || !InternetReachable() ||
        !account || !account->isAuthenticated())
        return false;
    // The timers restart even when the queue is empty, so the next attempt waits a whole interval.
    // A High push leaves the medium timer running, as it does not send Medium entries.
    timeSinceHigh_ = 0;
    if (minPriority != UploadPriority::High) timeSinceMedium_ = 0;
    if (updateEntries_.empty()) return true;
    // One push runs at a time. A request made meanwhile is remembered with the lowest minimum
    // asked for, which covers the most entries: High, then Low, then Medium leaves Low.
    if (pushingToServer_) {
        if (!immediatePushAfterCurrentPush_ || minPriority < immediatePushPriority_)
            immediatePushPriority_ = minPriority;
        immediatePushAfterCurrentPush_ = true;
        if (immediatePushPriority_ == UploadPriority::Low) hasPerformedInitialFullPush_ = true;
        return true;
    }
    // A remembered request is folded into this push, so the wider of the two ranges is sent and
    // the memory can be cleared.
    if (immediatePushAfterCurrentPush_ && immediatePushPriority_ < minPriority)
        minPriority = immediatePushPriority_;
    if (minPriority == UploadPriority::Low) hasPerformedInitialFullPush_ = true;
    immediatePushAfterCurrentPush_ = false;
    immediatePushPriority_ = UploadPriority::High;
    PopulateInProgress(minPriority);
    if (!inProgressEntries_.empty()) {
        pushingToServer_ = true;
        lastPushToServer_ = engine::DateTime::Now();
        // The routine sends from its own copy, because replies take entries out of
        // inProgressEntries_ while later ones are still to be sent.
        routineCopy_ = inProgressEntries_;
        routineActive_ = true;
        routineGroupPass_ = true;
        routineWait_ = 0;
    }
    return true;
}

void RemoteUpdateManager::PopulateInProgress(UploadPriority minPriority) {
    // Starts from an empty folder, so it holds tracking files of this push alone.
    DeleteInProgressDirectory();
    std::string progress = InProgressPath();
    if (!progress.empty()) engine::Files::CreateDirectory(progress);
    inProgressEntries_.clear();
    std::vector<UpdateEntry> remaining;
    // A minimum of Medium takes Medium and High and leaves Low waiting. AddEntry searches only the
    // waiting list, so a file saved again during the push gets an entry of its own.
    for (UpdateEntry& entry : updateEntries_)
        (entry.priority >= minPriority ? inProgressEntries_ : remaining).push_back(std::move(entry));
    updateEntries_ = std::move(remaining);
    // The stable sort keeps the order of queueing among entries of equal priority.
    std::stable_sort(inProgressEntries_.begin(), inProgressEntries_.end(),
                     [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority > b.priority; });
    inProgressRetryEntries_.clear();
    // The tracking files move along with their entries, so if the program ends during the push,
    // LoadEntriesFromDisk finds them here and queues them again.
    for (UpdateEntry& entry : inProgressEntries_) {
        std::string to = progress + "/" + entry.TrackingFileName();
        auto moved = engine::Files::Move(entry.trackingFile, to);
        if (!moved)
            engine::Log::Error(
                "Could not move tracking file to in-progress directory: " + entry.trackingFile + " => " + to);
        entry.trackingFile = to;
    }
}

void RemoteUpdateManager::Update() {
    if (!started_) return;
    if (routineActive_) StepPush();
    // Tries again each frame until a push is accepted, which takes a connection and a logged-in
    // account. The timers stand still until then.
    if (!hasPerformedInitialFullPush_) {
        hasPerformedInitialFullPush_ = PushToServer(UploadPriority::Low);
        return;
    }
    // Unscaled time keeps the intervals real even when the game's time scale changes.
    float frame = engine::Time::unscaledDeltaTime();
    timeSinceHigh_ += frame;
    timeSinceMedium_ += frame;
    // At most one timed push is asked for per frame. A refused push leaves its timer over the
    // limit, so the attempt repeats each frame until it is accepted; a Medium push takes the High
    // entries with it.
    if (timeSinceHigh_ >= timeBetweenHighPriorityPushes)
        PushToServer(UploadPriority::High);
    else if (timeSinceMedium_ >= timeBetweenMediumPriorityPushes)
        PushToServer(UploadPriority::Medium);
    AccountManager* account = AccountManager::Manager();
    // Runs the request noted during a push, once the last reply has cleared pushingToServer_.
    if (immediatePushAfterCurrentPush_ && !pushingToServer_ && account && account->isAuthenticated())
        PushToServer(immediatePushPriority_);
}

// One step of the push routine per frame: the group passes, then the single entries, each followed
// by a wait of 0.01 s of game time.
void RemoteUpdateManager::StepPush() {
    if (routineWait_ > 0) {
        routineWait_ -= static_cast<double>(engine::Time::deltaTime());
        if (routineWait_ > 0) return;
    }
    if (routineGroupPass_) {
        // Takes the group of the first grouped entry and gathers its members from the whole copy.
        // With groups A, B, A and one ungrouped entry, the first pass sends both A entries, the
        // second sends B, and the third finds no group and turns to single entries.
        auto first = std::find_if(routineCopy_.begin(), routineCopy_.end(),
                                  [](const UpdateEntry& e) { return !e.groupName.empty(); });
        if (first != routineCopy_.end()) {
            std::string group = first->groupName;
            std::vector<UpdateEntry> members;
            std::vector<UpdateEntry> rest;
            for (UpdateEntry& entry : routineCopy_)
                (entry.groupName == group ? members : rest).push_back(std::move(entry));
            routineCopy_ = std::move(rest);
            SendGroup(members, IsUpdateGroup(group));
        } else {
            routineGroupPass_ = false;
        }
        routineWait_ = waitBetweenFilePushes;
        return;
    }
    if (routineCopy_.empty()) {
        // Ends only the sending; pushingToServer_ stays set until the replies have settled the
        // in-progress entries.
        routineActive_ = false;
        return;
    }
    UpdateEntry entry = std::move(routineCopy_.front());
    routineCopy_.erase(routineCopy_.begin());
    SendEntry(entry);
    routineWait_ = waitBetweenFilePushes;
}

// Data handed over with the request takes precedence; otherwise the record file is read now, so
// its content is that of the moment of sending. Without a value the callers drop the entry from
// the push.
std::optional<Json> RemoteUpdateManager::EntryObject(const UpdateEntry& entry) const {
    std::optional<Json> copy;
    std::string path = entry.ObjectPath();
    if (entry.obj) {
        copy = entry.obj();
    } else {
        auto bytes = engine::Files::ReadAllBytes(path);
        if (bytes) copy = BackendSerializer::RecordFileToBackendData(*bytes);
        if (!copy) {
            engine::Log::Error(
                "ERROR: Could not deserialize object file at " + path + ", Exception: " +
                (bytes ? "the file holds no record this game mirrors" : "the file cannot be read"));
            return std::nullopt;
        }
    }
    // Only what a download restores goes up: a class outside the folder's list stays on the device.
    std::string className = engine::JsonUtil::StringOr(*copy, "type", "");
    if (!MirroredRecords::IsMirrored(entry.baseDirectory, className)) {
        engine::Log::Error("ERROR: Not uploaded, the class " + className + " is not mirrored in " +
                           entry.baseDirectory + ": " + path);
        return std::nullopt;
    }
    return copy;
}

void RemoteUpdateManager::SendGroup(const std::vector<UpdateEntry>& entries, bool update) {
    Json group = {{"type", "RemoteUpdateManager+UpdateToServerGroup"},
                  {"versionCode", 1},
                  {"groupEntries", Json::array()}};
    std::vector<uint64_t> serials;
    for (const UpdateEntry& entry : entries) {
        Json item = {{"type", "RemoteUpdateManager+UpdateToServerGroupEntry"},
                     {"directory", entry.baseDirectory},
                     {"guid", entry.guidDirectory},
                     {"file", entry.FileNameWithoutExtension()},
                     {"brickId", entry.brickId},
                     {"updateEntry", {{"type", "RemoteUpdateManager+UpdateEntry"}}}};
        // Only updates carry record data; for a deletion the folder, guid and file name in the
        // item are enough.
        if (update) {
            auto data = EntryObject(entry);
            if (!data) {
                engine::Log::Error("ERROR: Could not deserialize update object");
                // An entry without usable data leaves the queue for good, with its tracking file,
                // while the rest of the group still goes.
                RemoveInProgress(entry.serial, false);
                continue;
            }
            item["data"] = *data;
            item["updateEntry"]["obj"] = *data;
        }
        group["groupEntries"].push_back(std::move(item));
        // Lists only the entries really in the request, so the reply settles exactly those.
        serials.push_back(entry.serial);
    }
    // The reply may arrive after the manager is destroyed. The weak pointer has then expired, and
    // the captured this is not touched.
    std::weak_ptr<int> life = lifetime_;
    auto reply = [this, life, serials, update](const BackendEventResponse& response) {
        if (!life.expired()) OnReply(serials, update, true, response);
    };
    if (update) {
        LogEventRequest_UploadAndDeleteGameData request;
        // The outer guid, folder and file name stay empty because each item of the group names its
        // own.
        request.Set_guid("")
            .Set_directory("")
            .Set_dataFile("")
            .Set_data(group)
            .Set_dataIsGrouped(1)
            .Set_brickId(0);
        request.Send(reply);
    } else {
        LogEventRequest_DeleteGameData request;
        request.Set_guid("").Set_directory("").Set_dataFile("").Set_data(group).Set_dataIsGrouped(1);
        request.Send(reply);
    }
}

void RemoteUpdateManager::SendEntry(const UpdateEntry& entry) {
    std::weak_ptr<int> life = lifetime_;
    std::vector<uint64_t> serials{entry.serial};
    bool update = entry.update;
    auto reply = [this, life, serials, update](const BackendEventResponse& response) {
        if (!life.expired()) OnReply(serials, update, false, response);
    };
    if (entry.update) {
        // Fetched before the request is built, so an entry that cannot be read is dropped without
        // contacting the backend.
        auto data = EntryObject(entry);
        if (!data) {
            engine::Log::Error("ERROR: Could not deserialize update object");
            RemoveInProgress(entry.serial, false);
            return;
        }
        LogEventRequest_UploadAndDeleteGameData request;
        request.Set_guid(entry.guidDirectory)
            .Set_directory(entry.baseDirectory)
            .Set_dataFile(entry.FileNameWithoutExtension())
            .Set_data(*data)
            .Set_dataIsGrouped(0)
            .Set_brickId(entry.brickId);
        request.Send(reply);
    } else {
        LogEventRequest_DeleteGameData request;
        request.Set_guid(entry.guidDirectory)
            .Set_directory(entry.baseDirectory)
            .Set_dataFile(entry.FileNameWithoutExtension())
            .Set_dataIsGrouped(0)
            .Set_data(Json::object());
        request.Send(reply);
    }
}

// The pointer lasts only until inProgressEntries_ next changes, so OnReply must not use it after
// RemoveInProgress.
const RemoteUpdateManager::UpdateEntry* RemoteUpdateManager::FindInProgress(uint64_t serial) const {
    for (const UpdateEntry& entry : inProgressEntries_)
        if (entry.serial == serial) return &entry;
    return nullptr;
}

// Settles the entries of one request: success removes them, a refusal drops a single entry or
// splits up a group, and any other error puts them back for a later push.
void RemoteUpdateManager::OnReply(const std::vector<uint64_t>& serials, bool update, bool grouped,
                                  const BackendEventResponse& reply) {
    std::string errors = engine::JsonUtil::ToText(reply.Errors);
    std::string success = engine::JsonUtil::StringOr(reply.ScriptData, "update-success", "");
    if (grouped && serials.empty() && reply.HasErrors)
        engine::Log::Error(update ? "ERROR: Error updating empty group"
                                  : "ERROR: Error deleting empty group");
    // The backend refuses the data itself (its folder, name, size or form) under the key "data";
    // sending it again would be refused again. Any other error is passing and retried.
    bool refused = reply.HasErrors && reply.Errors.is_object() && reply.Errors.contains("data");
    for (uint64_t serial : serials) {
        const UpdateEntry* found = FindInProgress(serial);
        std::string names = found ? found->fileName + ", " + found->guidDirectory : std::string("?");
        if (reply.HasErrors) {
            std::string what =
                update ? (grouped ? "ERROR: Error updating group entry: " : "ERROR: Error updating entry: ")
                       : (grouped ? "ERROR: Error deleting group entry: " : "ERROR: Error deleting entry: ");
            engine::Log::Error(what + names + ", " + errors);
            if (refused && !grouped) {
                engine::Log::Error("ERROR: The server refused the entry, dropped from the queue: " + names);
                RemoveInProgress(serial, false);
                continue;
            }
            // A refused group goes again one entry at a time, so only the refused entry is dropped.
            if (refused) {
                for (UpdateEntry& entry : inProgressEntries_)
                    if (entry.serial == serial) {
                        entry.groupName.clear();
                        // sendAlone reaches AddEntry as doNotGroup. Clearing the name alone would
                        // let the entry join whatever group is open when it is queued again.
                        entry.sendAlone = true;
                    }
            }
            // After a passing error the group name is kept, so the members go out together again.
            RemoveInProgress(serial, true);
            continue;
        }
        if (update && grouped)
            engine::Log::Info("Successfully updated group entry: " + names + ", " + success);
        if (!update && !grouped) engine::Log::Info("Successfully deleted entry: " + names + ", " + success);
        if (update && found) {
            // Copied first, because RemoveInProgress erases the entry that found points to.
            UpdateEntry copy = *found;
            RemoveInProgress(serial, false);
            InventoryDeletionCheck(copy);
        } else {
            RemoveInProgress(serial, false);
        }
    }
}

// Only for files that record a deleted inventory item, whose name is the GUID of the instance. The
// time handed on is when the latest push began, not when the reply came.
void RemoteUpdateManager::InventoryDeletionCheck(const UpdateEntry& entry) {
    if (!AmoebaFile::IsInventoryDeleteFile(entry.baseDirectory, entry.fileName)) return;
    auto guid = engine::Guid::Parse(entry.FileNameWithoutExtension());
    if (!guid || *guid == engine::Guid::Empty()) {
        engine::Log::Error("Could not parse GUID for owned instance file: " + entry.fileName);
        return;
    }
    if (inventoryDeletedOnServer) inventoryDeletedOnServer(*guid, lastPushToServer_);
}

// Takes one entry out of the push, either for good or to be tried again. The call that empties the
// list also finishes the push, so every entry taken into it must pass through here once.
void RemoteUpdateManager::RemoveInProgress(uint64_t serial, bool retry) {
    auto found = std::find_if(inProgressEntries_.begin(), inProgressEntries_.end(),
                              [&](const UpdateEntry& e) { return e.serial == serial; });
    if (found == inProgressEntries_.end()) {
        engine::Log::Error("ERROR: Could not delete UpdateEntry in inProgressEntries: " +
                           std::to_string(serial));
        return;
    }
    UpdateEntry entry = std::move(*found);
    inProgressEntries_.erase(found);
    if (retry) {
        // Held aside until the push is over instead of being queued at once, so its tracking file
        // stays in the in-progress folder meanwhile.
        inProgressRetryEntries_.push_back(std::move(entry));
    } else {
        auto deleted = engine::Files::DeleteFile(entry.trackingFile);
        if (!deleted)
            engine::Log::Error("ERROR: Could not delete in-progress tracking file " + entry.trackingFile +
                               ", Exception: " + deleted.error);
    }
    if (!inProgressEntries_.empty()) return;
    std::string progress = InProgressPath();
    // This also deletes the tracking files of the retries; AddEntry below writes them anew in the
    // waiting folder.
    if (!progress.empty() && engine::Files::DirectoryExists(progress) &&
        !engine::Files::DeleteDirectory(progress, true))
        engine::Log::Error("ERROR: Could not delete in-progress directory after remote update");
    std::vector<UpdateEntry> retries = std::move(inProgressRetryEntries_);
    inProgressRetryEntries_.clear();
    for (UpdateEntry& again : retries)
        AddEntry(again.obj, again.objectClass, again.baseDirectory, again.guidDirectory, again.fileName,
                 again.groupName, again.update, again.priority, again.sendAlone, again.brickId);
    // Cleared before the listeners run, so a push asked for by a listener can start straight away
    // instead of being noted for later.
    pushingToServer_ = false;
    // Walks a copy, so a listener may add or remove listeners from within its call without
    // disturbing the loop.
    auto listeners = listeners_;
    for (RemoteUpdateManagerListener* listener : listeners) listener->FinishedUploading();
}
