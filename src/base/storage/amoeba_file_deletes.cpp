// Deletes, moves and listings of the saved files, each deletion queued for the server.

#include "base/storage/amoeba_file.h"

#include <algorithm>
#include <charconv>

#include "base/storage/amoeba_file_support.h"

using amoeba_file_detail::Join;
using amoeba_file_detail::LastWriteTime;
using amoeba_file_detail::RefuseUnlessSafe;
using engine::DateTime;
using engine::Files;
using engine::Guid;
using engine::Log;

namespace {

// Reads a message id as a 64-bit number for sorting. The whole text has to be a number: "42" gives
// 42, while "42a", an empty id or one past the int64 range gives 0.
int64_t MessageIdValue(std::string_view id) {
    int64_t value = 0;
    std::string_view digits = id;
    // std::from_chars accepts a minus sign but no plus, so a leading plus is taken off first: "+7"
    // becomes 7.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
    return value;
}

}  // namespace

// Without an upload sink nothing is queued and the caller is not told. The names are copied into
// strings, so the entry does not depend on the views passed in.
void AmoebaFile::QueueServerDelete(std::string_view baseDirectory, std::string_view guidDirectory,
                                   std::string_view fileName, UploadPriority priority) {
    if (UploadSink* queue = Uploads())
        queue->AddEntry({.objectClass = {},
                         .baseDirectory = std::string(baseDirectory),
                         .guidDirectory = std::string(guidDirectory),
                         .fileName = std::string(fileName),
                         .groupName = {},
                         .update = false,
                         .priority = priority,
                         .cloudCopy = {}});
}

// Pending saves are settled first, here and in the other deletes: a write still on its way could
// otherwise land after the deletion and bring the file back.
void AmoebaFile::DeleteAmoebaFromDisk(const Guid& amoeba, UploadPriority priority) {
    SettlePendingSaves();
    const std::string guid = amoeba.ToString();
    // Queued before the local checks, so a delete goes out for each file in amoebaFiles even when
    // there is no local folder.
    for (std::string_view file : amoebaFiles) QueueServerDelete(amoebasDirectory, guid, file, priority);
    std::string root = CurrentRoot();
    if (root.empty()) return;
    std::string folder = root + GetDataFileSubDirectory(amoebasDirectory, guid);
    if (!Files::DirectoryExists(folder)) return;
    if (auto deleted = Files::DeleteDirectory(folder, true); !deleted)
        Log::Error("Exception deleting amoeba from disk: " + deleted.error);
}

// False means there is no current root or the folder could not be deleted; a folder that is not
// there counts as deleted. The server delete is queued in all these cases.
bool AmoebaFile::DeleteGroupFromDisk(const Guid& group, UploadPriority priority) {
    SettlePendingSaves();
    const std::string guid = group.ToString();
    QueueServerDelete(amoebaGroupsDirectory, guid, groupFile, priority);
    std::string root = CurrentRoot();
    if (root.empty()) return false;
    std::string folder = root + GetDataFileSubDirectory(amoebaGroupsDirectory, guid);
    if (!Files::DirectoryExists(folder)) return true;
    auto deleted = Files::DeleteDirectory(folder, true);
    if (!deleted) Log::Error("ERROR: Could not delete group from disk: " + folder + ", " + deleted.error);
    return static_cast<bool>(deleted);
}

void AmoebaFile::DeletePlaygroundItemFromDisk(const Guid& item, UploadPriority priority) {
    SettlePendingSaves();
    // The inventory entry goes first, so it is removed even when there is no root or no state
    // folder to delete.
    if (InventoryLink* inventory = Inventory()) inventory->RemoveItemByGUID(item);
    std::string root = CurrentRoot();
    if (root.empty()) return;
    const std::string guid = item.ToString();
    std::string folder = root + GetDataFileSubDirectory(itemStateDirectory, guid);
    if (!Files::DirectoryExists(folder)) return;
    // Must come before the folder is deleted, as the check looks at the file on disk. Unlike an
    // amoeba's files, an item state that is not there is not queued.
    if (Files::FileExists(folder + std::string(itemStateFile)))
        QueueServerDelete(itemStateDirectory, guid, itemStateFile, priority);
    if (auto deleted = Files::DeleteDirectory(folder, true); !deleted)
        Log::Error("ERROR: Could not delete playground item from disk: " + folder +
                   ", Exception: " + deleted.error);
}

// Takes the whole file name, as GetInventoryOwnedItemsFiles lists it, while
// DeleteOwnedInstanceFromDisk takes the guid and adds ".dat" itself. A failed deletion is not
// reported to the caller.
void AmoebaFile::DeleteOwnedItemFile(std::string_view fileName) {
    SettlePendingSaves();
    std::string path = RecordPath(inventoryDirectory, {}, fileName);
    if (!path.empty()) Files::DeleteFile(path);
}

bool AmoebaFile::DeleteOwnedInstanceFromDisk(std::string_view itemGuid) {
    SettlePendingSaves();
    std::string path = RecordPath(inventoryDirectory, {}, std::string(itemGuid) + ".dat");
    if (path.empty()) return false;
    auto deleted = Files::DeleteFile(path);
    if (!deleted) Log::Error("ERROR: Could not delete owned item from disk: " + path + ", " + deleted.error);
    return static_cast<bool>(deleted);
}

void AmoebaFile::DeleteDeleteItemFromDisk(std::string_view guid) {
    SettlePendingSaves();
    std::string path = RecordPath(inventoryDeleteDirectory, {}, std::string(guid) + ".dat");
    if (!path.empty()) Files::DeleteFile(path);
}

std::string AmoebaFile::MicrobeFileName(const Guid& microbe) {
    return "microbe-" + microbe.ToString() + ".dat";
}

void AmoebaFile::DeleteMicroscopeMicrobe(const Guid& microscope, const Guid& microbe) {
    SettlePendingSaves();
    std::string name = MicrobeFileName(microbe);
    std::string path = RecordPath(microscopeDirectory, microscope.ToString(), name);
    if (path.empty()) return;
    // A missing microbe file is logged as an error, where the mini game and clothes deletes pass
    // over a missing file silently.
    if (!Files::FileExists(path)) {
        Log::Error("Microbe data file for deletion does not exist: " + name);
        return;
    }
    if (auto deleted = Files::DeleteFile(path); !deleted)
        Log::Error("Error deleting microscope microbe from disk: " + name + ": " + deleted.error);
}

void AmoebaFile::DeleteMiniGameSettings(std::string_view miniGameName) {
    SettlePendingSaves();
    std::string path = RecordPath(userInfoDirectory, {}, MiniGameFileName(miniGameName));
    if (path.empty() || !Files::FileExists(path)) return;
    if (!Files::DeleteFile(path))
        Log::Error("Could not delete mini game settings for " + std::string(miniGameName));
}

void AmoebaFile::DeleteClothesGroups() {
    SettlePendingSaves();
    std::string path = RecordPath(clothesDirectory, {}, "clothesgroups.dat");
    if (path.empty() || !Files::FileExists(path)) return;
    if (auto deleted = Files::DeleteFile(path); !deleted)
        Log::Error("Could not delete clothes groups file: " + deleted.error);
}

void AmoebaFile::DeleteAllClothesData() {
    SettlePendingSaves();
    std::string root = CurrentRoot();
    if (root.empty()) return;
    std::string folder = root + "/" + std::string(clothesDirectory);
    if (!Files::DirectoryExists(folder)) return;
    if (auto deleted = Files::DeleteDirectory(folder, true); !deleted)
        Log::Error("Exception deleting clothes data: " + deleted.error);
}

void AmoebaFile::DeleteMessagesDirectory(MessageTypes type) {
    SettlePendingSaves();
    std::string folder = GetUserMessagesDirectory(type, true);
    if (folder.empty() || !Files::DirectoryExists(folder)) return;
    if (auto deleted = Files::DeleteDirectory(folder, true); !deleted)
        Log::Error("Exception deleting message of type " + ToString(type) +
                   ", messages directory: " + deleted.error);
}

void AmoebaFile::DeleteUserMessageFiles(std::string_view messageId) {
    SettlePendingSaves();
    Log::Info("Deleting message: " + std::string(messageId));
    // The id becomes part of a file name, so it is checked before the first path is built.
    if (RefuseUnlessSafe(messageId)) return;
    struct Folder {
        MessageTypes type;
        const char* label;
    };
    // All three folders are tried for the id; a missing file or a failed deletion in one does not
    // stop the others.
    for (Folder folder :
         {Folder{MessageTypes::ReadMessage, "read"}, Folder{MessageTypes::UnreadMessage, "unread"},
          Folder{MessageTypes::LocalMessage, "local"}}) {
        std::string path = GetUserMessagesPath(messageId, folder.type);
        if (path.empty() || !Files::FileExists(path)) continue;
        if (auto deleted = Files::DeleteFile(path); !deleted)
            Log::Error(
                Join({"Exception deleting ", folder.label, " message ", messageId, ", e: ", deleted.error}));
    }
}

void AmoebaFile::DeleteUserDirectory(std::string_view userId, LoginType loginType) {
    SettlePendingSaves();
    std::string root = RootForUser(userId, loginType);
    if (root.empty() || !Files::DirectoryExists(root)) return;
    if (auto deleted = Files::DeleteDirectory(root, true); !deleted)
        Log::Error("ERROR: Could not delete user's root directory: " + root +
                   ", Exception: " + deleted.error);
}

// With no account link, the directory deleted is the one for an empty user id and LoginType::None.
void AmoebaFile::DeleteCurrentUserDirectory() {
    SettlePendingSaves();
    if (const AccountLink* account = Account())
        DeleteUserDirectory(account->CurrentUserId(), account->CurrentLoginType());
    else
        DeleteUserDirectory({}, LoginType::None);
}

// Works in three steps: target to aside, source to target, then aside is deleted. If the second
// step fails, aside is moved back. Equal roots stop early, since moving the target aside would
// take the source with it.
void AmoebaFile::MoveUserDirectory(std::string_view fromUserId, LoginType fromLoginType,
                                   std::string_view toUserId, LoginType toLoginType) {
    SettlePendingSaves();
    std::string source = RootForUser(fromUserId, fromLoginType);
    std::string target = RootForUser(toUserId, toLoginType);
    if (source.empty() || target.empty()) return;
    Log::Info("Moving directory from " + source + " to " + target);
    // The target is replaced only once the source is there to take its place, and comes back
    // when the move fails: no account's data is lost on the way.
    if (source == target || !Files::DirectoryExists(source)) return;

    std::string aside;
    if (Files::DirectoryExists(target) || Files::FileExists(target)) {
        // The tick count in the name keeps it apart from a folder set aside by an earlier move
        // whose cleanup failed.
        aside = target + ".replaced-" + std::to_string(DateTime::UtcNow().Ticks());
        if (auto moved = Files::Move(target, aside); !moved) {
            Log::Error("ERROR: Could move directory " + source + " to + " + target +
                       ", Exception: " + moved.error);
            return;
        }
    }
    if (auto moved = Files::Move(source, target); !moved) {
        Log::Error("ERROR: Could move directory " + source + " to + " + target +
                   ", Exception: " + moved.error);
        // aside is empty when there was no target, and then there is nothing to put back. If
        // moving back fails as well, the old data stays under the aside name given in the log.
        if (!aside.empty()) {
            if (auto back = Files::Move(aside, target); !back)
                Log::Error("Could not put " + target + " back from " + aside + ": " + back.error);
        }
        return;
    }
    // Reached just after the source is in place, so a failure leaves extra files behind but the
    // move still stands; hence a warning and not an error.
    if (!aside.empty()) {
        if (auto removed = Files::DeleteDirectory(aside, true); !removed)
            Log::Warning("Could not remove the replaced folder " + aside + ": " + removed.error);
    }
}

// Gives bare file names with their ".dat", not paths. Saves are settled first so that items still
// on their way to the disk are listed too.
std::vector<std::string> AmoebaFile::GetInventoryOwnedItemsFiles() {
    SettlePendingSaves();
    std::vector<std::string> names;
    std::string root = CurrentRoot();
    if (root.empty()) return names;
    for (const std::string& file : Files::ListFiles(root + "/" + std::string(inventoryDirectory), "*.dat"))
        names.push_back(Files::FileName(file));
    return names;
}

// Ids are the file names without ".dat". The folder is created when missing, so a first call gives
// an empty list.
std::vector<std::string> AmoebaFile::LoadMessageIDs(MessageTypes type) {
    SettlePendingSaves();
    std::vector<std::string> ids;
    std::string folder = GetUserMessagesDirectory(type, true);
    if (folder.empty()) return ids;
    if (auto made = Files::CreateDirectory(folder); !made) {
        Log::Error("Error loading message of type " + ToString(type) + ", message IDs: " + made.error);
        return ids;
    }
    for (const std::string& file : Files::ListFiles(folder, "*.dat")) {
        std::string id = Files::FileNameWithoutExtension(file);
        if (!id.empty()) ids.push_back(std::move(id));
    }
    // By value as 64-bit integers, ids that are not integers counting as 0; equal values by text,
    // so that the order is a strict one.
    std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
        // By number "9" comes before "10", which text order would reverse. "7" and "007" are both
        // 7, so text decides and "007" comes first.
        int64_t va = MessageIdValue(a), vb = MessageIdValue(b);
        return va != vb ? va < vb : a < b;
    });
    return ids;
}

// Waits for the writer just when the answer depends on it, so a folder that is already there is
// reported without settling the saves.
bool AmoebaFile::FolderThereOnceSaved(const std::string& folder) {
    // The writer only adds files and the folders they go in: a folder there now is there once
    // every save has landed, and one that is not can come only from a save on its way under it.
    if (Files::DirectoryExists(folder)) return true;
    if (!engine::BackgroundWriter::Shared().HasPendingUnder(folder)) return false;
    SettlePendingSaves();
    return Files::DirectoryExists(folder);
}

// The guid arrives as text here and becomes part of a path, so it is checked first;
// EnclosureInfoExists gets a Guid and formats it itself.
bool AmoebaFile::AmoebaInfoExists(std::string_view amoebaGuid) {
    if (amoebaGuid.empty() || RefuseUnlessSafe(amoebaGuid)) return false;
    std::string root = CurrentRoot();
    return !root.empty() &&
           FolderThereOnceSaved(root + GetDataFileSubDirectory(amoebasDirectory, amoebaGuid));
}

bool AmoebaFile::EnclosureInfoExists(const Guid& enclosure) {
    if (enclosure.IsEmpty()) return false;
    std::string root = CurrentRoot();
    return !root.empty() && FolderThereOnceSaved(root + GetDataFileSubDirectory(amoebaEnclosuresDirectory,
                                                                                enclosure.ToString()));
}

// Tells whether the user has saved data beyond the user info and update folders. An empty userId
// means the current root, and loginType is then ignored.
bool AmoebaFile::NonInfoUserDiskDataExists(std::string_view userId, LoginType loginType) {
    SettlePendingSaves();
    std::string root = userId.empty() ? CurrentRoot() : RootForUser(userId, loginType);
    if (root.empty() || !Files::DirectoryExists(root)) return false;
    for (const std::string& file : Files::ListFiles(root, "*.dat", engine::ListMode::Recursive)) {
        // Cuts the root off the listed path, which must begin with it: with root "/r",
        // "/r/a/b.dat" becomes "/a/b.dat", then "a/b.dat", and first is "a".
        std::string_view relative = std::string_view(file).substr(root.size());
        if (relative.starts_with("/")) relative.remove_prefix(1);
        size_t slash = relative.find('/');
        // A .dat file lying directly in the root counts as data.
        if (slash == std::string_view::npos) return true;
        std::string_view first = relative.substr(0, slash);
        if (first != "update" && first != "updating" && first != userInfoDirectory) return true;
    }
    return false;
}

bool AmoebaFile::HasValidOrExistingAccountDirectory(std::string_view userId, LoginType loginType) {
    SettlePendingSaves();
    if (NonInfoUserDiskDataExists(userId, loginType)) return true;
    // The scan above skips userInfoDirectory, where the mark lies, so a directory holding nothing
    // but the mark needs this second look. The file's presence is enough; its content is not read.
    std::string root = userId.empty() ? CurrentRoot() : RootForUser(userId, loginType);
    return !root.empty() && Files::FileExists(Join({root, "/", userInfoDirectory, "/", accountValidFile}));
}

// Gives the newest write time among the listed files; absent ones are passed over, and with none
// of them there the result is empty. familyFile is not in the list, so saving it alone does not
// change the date.
std::optional<DateTime> AmoebaFile::GetAmoebaModificationDate(std::string_view amoebaGuid) {
    SettlePendingSaves();
    if (RefuseUnlessSafe(amoebaGuid)) return std::nullopt;
    std::string root = CurrentRoot();
    if (root.empty()) return std::nullopt;
    std::string folder = root + GetDataFileSubDirectory(amoebasDirectory, amoebaGuid);
    std::optional<DateTime> latest;
    for (std::string_view file :
         {structureFile, geneticsFile, explorationFile, traitsFile, sphereStateFile, skillsFile, statesFile,
          activeExposureFile, inactiveExposureFile, snapshotsFile}) {
        // The file name is added straight on, so the folder text from GetDataFileSubDirectory has
        // to end with a slash.
        std::string path = folder + std::string(file);
        if (!Files::FileExists(path)) continue;
        auto written = LastWriteTime(path);
        if (written && (!latest || *written > *latest)) latest = written;
    }
    return latest;
}
