// The account manager's moves of game data between the device and the backend: the existing-
// account check before a link, the move of a device account into a new linked account, the
// download of a linked account onto this device, and the download of a friend's amoeba.
//
// Everything a reply names is checked before it touches the disk: a "guid" must be a GUID (and is
// written in its own form), a record key a plain file name, a record's class one the game keeps in
// that folder, and the user id a plain folder name. An entry or record that breaks one of these is
// skipped with a log line and the rest of the folder goes on; a folder that fails a save, repeats
// a page or runs past 10,000 pages fails, so a partial account never moves into place.

#include <algorithm>
#include <set>

#include "activities/online/account_manager.h"
#include "activities/online/downloadable_records.h"
#include "activities/online/friends/friend_babysitting.h"
#include "activities/online/remote_update_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/records/amoeba_group_values.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"

namespace {

using Json = nlohmann::json;

// Preference that holds the user id of a linked-account download from its start until its success.
// DownloadCurrentAccountData sets it and FinishAccountDownload empties it in the success branch
// only, so a download that fails or is cut short leaves the id behind.
constexpr const char* kErrorDownloadingKey = "errordownloading";

// The sub-folder an entry names: empty, or a GUID in its own form; nothing when it is neither.
std::optional<std::string> EntryFolder(const Json& entry) {
    // A missing "guid" reads the same as an empty one: the result is an empty string, meaning the
    // record lies directly in the directory. That differs from nullopt, which makes the callers
    // skip the entry.
    std::string text = engine::JsonUtil::GetString(entry, "guid").value_or("");
    if (text.empty()) return std::string();
    auto guid = engine::Guid::Parse(text);
    if (!guid) return std::nullopt;
    // The parsed GUID is written out again instead of using the reply's text, so the folder name
    // has one fixed spelling and can be compared with another Guid's ToString().
    return guid->ToString();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The existing-account check

void AccountManager::LoginAndCheckForExistingFacebookAccount(FacebookAccountExists callback) {
    // Without a callback nobody could use the answer, so no login is started at all.
    if (!callback) return;
    engine::SocialLogin& social = engine::Services::Get().socialLogin();
    // lifetime_ belongs to the manager, so this weak pointer expires with it. The handlers below
    // test it before they touch `this`, because a reply can come after the manager is gone.
    std::weak_ptr<int> life = lifetime_;
    if (!social.isInitialized()) {
        social.Init([this, life, callback] {
            if (life.expired()) return;
            engine::SocialLogin& again = engine::Services::Get().socialLogin();
            // The second call is made only when Init succeeded, so it passes the isInitialized
            // test and cannot come round to Init again. A failed Init is reported with success
            // false and a null reply.
            if (again.isInitialized()) {
                again.ActivateApp();
                LoginAndCheckForExistingFacebookAccount(callback);
            } else {
                callback("", "", false, "", false, nullptr);
            }
        });
        return;
    }
    // Cleared before the new login, so a login that fails or is cancelled cannot leave an earlier
    // token for the login that follows.
    fbAuthToken_.clear();
    social.LogInWithReadPermissions(
        {"public_profile", "email", "user_friends"},
        [this, life, callback](const engine::SocialLoginResult& result) {
            if (life.expired()) return;
            if (!result.ok || !result.accessToken || result.accessToken->tokenString.empty()) {
                callback("", "", false, "", false, nullptr);
                return;
            }
            fbAuthToken_ = result.accessToken->tokenString;
            std::string fbUserID = result.accessToken->userId;
            // The backend answers only for the identity whose token comes with the question.
            LogEventRequest_FacebookAccountExists request;
            request.Set_fbUserID(fbUserID);
            request.SetEventAttribute("accessToken", fbAuthToken_);
            request.Send([this, life, callback, fbUserID](const BackendEventResponse& reply) {
                if (life.expired()) return;
                if (reply.HasErrors) {
                    // A token the backend answered with errors is dropped as well. Here the
                    // callback gets the reply, so the caller can tell a backend error from a
                    // failed social login, where the reply is null.
                    fbAuthToken_.clear();
                    callback(fbUserID, "", false, "", false, &reply);
                    return;
                }
                bool exists = engine::JsonUtil::GetBool(reply.ScriptData, "exists").value_or(false);
                std::string name = engine::JsonUtil::GetString(reply.ScriptData, "displayName").value_or("");
                std::string existing =
                    engine::JsonUtil::GetString(reply.ScriptData, "existingID").value_or("");
                // Success means only that the question was answered; `exists` holds the answer. A
                // player with no account yet therefore gives success true, exists false and an
                // empty existing id.
                callback(fbUserID, existing, exists, name, true, &reply);
            });
        });
}

// ---------------------------------------------------------------------------------------------
// The move of a device account into a new linked account

void AccountManager::NewAccountCreated(const std::string& previousUserId, LoginType previousLoginType) {
    // Nothing is moved here. Further pushes are stopped and the job is noted, and
    // FinishTransferWhenQueueIdle does the work later, so files do not move under a running push.
    // The previous id and login type are stored because userId and loginType name the new account
    // by the time the move runs.
    if (RemoteUpdateManager* queue = RemoteUpdateManager::Manager()) queue->DisableFuturePushes(true);
    workPreviousUserId_ = previousUserId;
    workPreviousLoginType_ = previousLoginType;
    waitingWork_ = AccountWork::MoveDevice;
    nextWorkCheck_ = 0;
}

// Second half of NewAccountCreated: moves the device folder to the linked account, queues its
// files for upload, asks the backend to transfer the device account, and restarts the main scene
// once the answer is in.
void AccountManager::FinishTransferWhenQueueIdle() {
    RemoteUpdateManager* queue = RemoteUpdateManager::Manager();
    // Uploads queued before the move are dropped here; after the move the whole folder is queued
    // afresh for the new account.
    if (queue) queue->ClearAll();
    // Only a device account has a folder to hand over. With any other previous login the restart
    // is all that is left to do.
    if (workPreviousLoginType_ != LoginType::Device) {
        RestartMainScene(true);
        return;
    }
    AmoebaFile::MoveUserDirectory(workPreviousUserId_, LoginType::Device, userId, loginType);
    // This has to follow the move, since the files to be queued lie in the linked account's folder
    // only from then on.
    if (queue) queue->AddAllUserFilesForUpdate(UploadPriority::High);
    Json request = {{"eventKey", "TransferDeviceToNewSocialAccount"},
                    {"fromUserId", workPreviousUserId_},
                    {"toUserId", userId}};
    BrickClientManager* client = BrickClientManager::Manager();
    // The device's credential proves to the backend that the device account is this player's.
    if (client && !client->AddDeviceProof(request))
        engine::Log::Warning("AccountManager: no device credential; the coins stay with the device account");
    std::weak_ptr<int> life = lifetime_;
    // Takes the reply from the backend or the one made up below. An error is only logged, because
    // the local folder has already moved and the game must restart with the new account either
    // way.
    auto done = [this, life](const BackendEventResponse& reply) {
        if (life.expired()) return;
        if (reply.HasErrors)
            engine::Log::Error("AccountManager: the device account's transfer failed: " +
                               engine::JsonUtil::ToText(reply.Errors));
        SetShouldAskForDisplayName(true);
        RestartMainScene(true);
    };
    if (client) {
        client->SendEvent(request, false, done);
    } else {
        // Without a client no reply would ever come, so a failed one is built and passed on
        // directly. Otherwise the main scene would never be restarted.
        BackendEventResponse reply;
        reply.HasErrors = true;
        reply.Errors = {{"error", "No backend client"}};
        done(reply);
    }
}

// ---------------------------------------------------------------------------------------------
// The download of a linked account

void AccountManager::DownloadCurrentAccountData() {
    // Kept because FinishAccountDownload loads the downloaded account record, then puts this name
    // back over whatever the record held.
    initialDisplayName_ = DisplayName;
    // Staging folder beside the final one: user id "abc" downloads into "__abc" and is moved to
    // "abc" only when every folder has arrived.
    overrideUserDirectory_ = "__" + userId;
    overrideUserLoginType_ = LoginType::Facebook;
    // A user id that is not one plain folder name makes no folder at all.
    if (userId.empty() || !AmoebaFile::IsSafePathPiece(userId) ||
        !AmoebaFile::IsSafePathPiece(overrideUserDirectory_)) {
        engine::Log::Error("AccountManager: the linked account's id cannot be a folder name; no download");
        loginTypeAfterRemoteUpdateManager_ = LoginType::Device;
        hadDownloadingError = true;
        ResetToDefaultUnauthenticatedDeviceSettings();
        RestartMainScene(true);
        return;
    }
    engine::Preferences::SetString(kErrorDownloadingKey, userId);
    // The login preferences stay cleared while the download runs. FinishAccountDownload writes
    // them back only after success.
    ClearLoginPreferencesOnly();
    isDownloading = true;
    downloadingProgress = 0;
    if (RemoteUpdateManager* queue = RemoteUpdateManager::Manager()) queue->DisableFuturePushes(true);
    // As with NewAccountCreated, the job is only noted here; StartAccountDownloadWhenQueueIdle
    // carries it out.
    waitingWork_ = AccountWork::Download;
    nextWorkCheck_ = 0;
}

// Clears the ground for the download and then asks for all mirrored folders at once. Each folder
// fetches its own pages, and OnDirectoryDone counts them in.
void AccountManager::StartAccountDownloadWhenQueueIdle() {
    if (RemoteUpdateManager* queue = RemoteUpdateManager::Manager()) queue->ClearAll();
    AmoebaFile::DeleteCurrentUserDirectory();
    // Removes what an earlier, interrupted attempt may have left in staging, so old records do not
    // mix with the new ones.
    AmoebaFile::DeleteUserDirectory(overrideUserDirectory_, overrideUserLoginType_);
    AmoebaFile::DeleteCurrentUserDirectory();
    std::vector<std::string> directories = AmoebaFile::AllDirectories();
    // Both counters get the full number before the first request. If they grew inside the loop, an
    // early callback could bring the remainder to zero and finish the download too soon.
    downloadStarting_ = downloadRemaining_ = static_cast<int>(directories.size());
    hadDownloadingError = false;
    hadDownloadError_ = false;
    // With no folders there would be no callback to end the download, so it is finished directly.
    if (directories.empty()) {
        FinishAccountDownload();
        return;
    }
    std::weak_ptr<int> life = lifetime_;
    for (const std::string& dir : directories)
        GetPaginatedDownload(dir, "", overrideUserDirectory_, overrideUserLoginType_, 0,
                             [this, life](const std::string& done, bool error) {
                                 if (!life.expired()) OnDirectoryDone(done, error);
                             });
}

// Counts one folder as done, failed or not. An error does not end the download early: the other
// folders may still be writing into staging, so it is cleaned up only after the last one has
// reported.
void AccountManager::OnDirectoryDone(const std::string& dir, bool error) {
    if (error) {
        engine::Log::Error("AccountManager: the folder " + dir + " of the linked account did not download");
        hadDownloadError_ = true;
    }
    --downloadRemaining_;
    // Share of folders done, with failed ones included. With 8 folders and 5 remaining it is (8 -
    // 5) / 8 = 0.375. The test for zero avoids a division by zero.
    downloadingProgress =
        downloadStarting_ == 0
            ? 1.0f
            : static_cast<float>(downloadStarting_ - downloadRemaining_) / downloadStarting_;
    if (downloadRemaining_ > 0) return;
    FinishAccountDownload();
}

// Runs once the last folder has reported. One failed folder is enough to throw the whole download
// away and fall back to a device login; otherwise staging becomes the account's real folder.
void AccountManager::FinishAccountDownload() {
    isDownloading = false;
    if (hadDownloadError_) {
        loginTypeAfterRemoteUpdateManager_ = LoginType::Device;
        hadDownloadingError = true;
        AmoebaFile::DeleteUserDirectory(overrideUserDirectory_, overrideUserLoginType_);
        AmoebaFile::DeleteUserDirectory(userId, LoginType::Facebook);
        ResetToDefaultUnauthenticatedDeviceSettings();
        // "errordownloading" keeps the id, so the next start tells the player.
        RestartMainScene(true);
        return;
    }
    engine::Preferences::SetString(kErrorDownloadingKey, "");
    engine::Preferences::Save();
    RewriteLoginPreferences();
    hadDownloadingError = false;
    // Saves still waiting must be on disk before the folder moves, or they would miss the move or
    // be written to the old staging path.
    AmoebaFile::FlushPendingSaves();
    AmoebaFile::MoveUserDirectory(overrideUserDirectory_, overrideUserLoginType_, userId, loginType);
    // The record can be read only after the move, when it lies in the account's own folder. The
    // name from the login is then set over it, with false so that it is not sent back to the
    // server.
    LoadAccountInfo();
    SetDisplayName(initialDisplayName_, false);
    RestartMainScene(true);
}

// State of one folder's download, shared by its chain of page requests. Each pending reply handler
// holds the shared pointer, so the state lives until the last handler is gone.
struct AccountManager::PaginatedDownload {
    std::string dir;
    std::string folder;
    LoginType loginType = LoginType::Facebook;
    int64_t brickId = 0;
    PaginatedDownloadCompleted callback;
    std::set<std::string> pagesAsked;
    int pages = 0;
    bool finished = false;

    void Finish(bool error) {
        if (finished) return;
        // Set before the callback runs, so that a second Finish, even one made from inside the
        // callback, does nothing.
        finished = true;
        if (callback) callback(dir, error);
    }
};

void AccountManager::GetPaginatedDownload(const std::string& dir, const std::string& page,
                                          const std::string& overrideUserDirectory,
                                          LoginType overrideUserLoginType, int64_t brickId,
                                          PaginatedDownloadCompleted callback) {
    auto download = std::make_shared<PaginatedDownload>();
    download->dir = dir;
    download->folder = overrideUserDirectory;
    download->loginType = overrideUserLoginType;
    download->brickId = brickId;
    download->callback = std::move(callback);
    // The first page counts as asked too, so a reply that leads back to it is recognised as a
    // repeat.
    download->pagesAsked.insert(page);
    RequestPage(download, page);
}

// Asks for one page, saves its records and calls itself with the reply's "nextPage". The pages of
// a folder therefore run strictly one after another, and each path that stops on an error or at
// the last page calls Finish.
void AccountManager::RequestPage(std::shared_ptr<PaginatedDownload> download, const std::string& page) {
    // Counted before the request: page 10,000 is still asked for, and the attempt at page 10,001
    // fails the folder.
    if (++download->pages > maxDownloadPages) {
        engine::Log::Error("AccountManager: the folder " + download->dir + " ran past " +
                           std::to_string(maxDownloadPages) + " pages");
        download->Finish(true);
        return;
    }
    LogEventRequest_DownloadGameDataPaginated request;
    request.Set_directory(download->dir).Set_page(page).Set_brickId(download->brickId);
    std::weak_ptr<int> life = lifetime_;
    request.Send([this, life, download](const BackendEventResponse& reply) {
        if (life.expired()) return;
        if (reply.HasErrors) {
            engine::Log::Error("AccountManager: a page of " + download->dir +
                               " did not download: " + engine::JsonUtil::ToText(reply.Errors));
            download->Finish(true);
            return;
        }
        const Json* success = engine::JsonUtil::GetObject(reply.ScriptData, "download-success");
        // The list sits under the folder's own name inside "download-success". A missing list
        // fails the folder, while an empty one is valid: nothing is saved and the next page is
        // looked up.
        const Json* list = success ? engine::JsonUtil::GetArray(*success, download->dir) : nullptr;
        if (!list) {
            engine::Log::Error("AccountManager: the reply for " + download->dir + " holds no download");
            download->Finish(true);
            return;
        }
        for (const Json& entry : *list) {
            auto folder = EntryFolder(entry);
            const Json* data = engine::JsonUtil::GetObject(entry, "data");
            if (!folder || !data) {
                engine::Log::Warning("AccountManager: skipped an entry of " + download->dir +
                                     " that names no GUID or holds no records");
                continue;
            }
            for (auto& [key, record] : data->items()) {
                if (!AmoebaFile::IsSafePathPiece(key)) {
                    engine::Log::Warning("AccountManager: skipped a record of " + download->dir +
                                         " whose name is not a file name");
                    continue;
                }
                auto saved = DownloadableRecords::Save(record, download->dir, *folder, key, download->folder,
                                                       download->loginType);
                if (saved == DownloadableRecords::Result::NotRebuilt) {
                    engine::Log::Warning("AccountManager: skipped the record " + key + " of " +
                                         download->dir + ", which could not be rebuilt");
                    continue;
                }
                if (saved == DownloadableRecords::Result::NotAllowed) {
                    engine::Log::Warning("AccountManager: skipped the record " + key + " of " +
                                         download->dir + ", a class not kept there");
                    continue;
                }
                // Any remaining result is a failed save and ends the folder at once. Records
                // already written stay in the target folder; for an account download
                // FinishAccountDownload deletes them with the rest of staging.
                if (saved != DownloadableRecords::Result::Saved) {
                    engine::Log::Error("AccountManager: the record " + key + " of " + download->dir +
                                       " was not saved");
                    download->Finish(true);
                    return;
                }
            }
        }
        // `success` cannot be null here, since a null one leaves `list` null and has already
        // returned above. A missing or empty "nextPage" marks the last page.
        std::string next = engine::JsonUtil::GetString(*success, "nextPage").value_or("");
        if (next.empty()) {
            download->Finish(false);
            return;
        }
        // insert reports false for a page already in the set. After the pages "", "a" and "b", a
        // next page of "a" fails here instead of going round until the page limit.
        if (!download->pagesAsked.insert(next).second) {
            engine::Log::Error("AccountManager: the folder " + download->dir + " repeats a page");
            download->Finish(true);
            return;
        }
        RequestPage(download, next);
    });
}

// ---------------------------------------------------------------------------------------------
// A friend's amoeba

bool AccountManager::IsOwnGroupAmoeba(const engine::Guid& amoeba) {
    // Reads the group files on disk rather than a list in memory, so the answer reflects what is
    // saved for the current account. Without a root or a groups folder there are no own groups and
    // the answer is false.
    std::string root = AmoebaFile::CurrentRoot();
    if (root.empty()) return false;
    std::string groups = root + AmoebaFile::GetDataFileSubDirectory(AmoebaFile::amoebaGroupsDirectory);
    if (!engine::Files::DirectoryExists(groups)) return false;
    // Groups made for babysitting hold a friend's amoebas, which a new download may replace.
    std::vector<engine::Guid> babysitting = FriendBabysitting::BabysitGroups();
    for (const std::string& folder : engine::Files::ListDirectories(groups)) {
        std::string name = engine::Files::FileName(folder);
        // Only a folder whose name parses as a babysitting group's GUID is passed over. One with
        // any other name is still read as an own group, so its members stay protected.
        if (auto guid = engine::Guid::Parse(name);
            guid && std::find(babysitting.begin(), babysitting.end(), *guid) != babysitting.end())
            continue;
        auto group = AmoebaFile::LoadObjectFromDisk<AmoebaGroupValues>(AmoebaFile::amoebaGroupsDirectory,
                                                                       name, AmoebaFile::groupFile);
        if (!group) continue;
        for (const engine::Guid& member : group->amoebaGUIDs)
            if (member == amoeba) return true;
    }
    return false;
}

// Deletes the local copies, fetches the amoeba and stores it under `stored`. A refusal, a backend
// error or an incomplete reply goes through `fail`.
void AccountManager::DownloadPlayerAmoeba(const std::string& playerId, const engine::Guid& amoebaGUID,
                                          const engine::Guid& newAmoebaGUID,
                                          PlayerAmoebaDownloaded callback) {
    // Captures copies, because it may run from the posted task or the reply handler, long after
    // the caller's arguments are gone.
    auto fail = [callback, playerId, amoebaGUID, newAmoebaGUID] {
        if (callback) callback(false, playerId, amoebaGUID, newAmoebaGUID);
    };
    // An empty new GUID means the amoeba keeps its own. Asking for A with new GUID B stores it
    // under B; asking for A with an empty one stores it under A.
    bool renamed = newAmoebaGUID != engine::Guid::Empty();
    engine::Guid stored = renamed ? newAmoebaGUID : amoebaGUID;
    // The player's own amoeba is never replaced by a download.
    if (amoebaGUID == engine::Guid::Empty() || IsOwnGroupAmoeba(amoebaGUID) ||
        (renamed && IsOwnGroupAmoeba(newAmoebaGUID))) {
        engine::Log::Error("AccountManager: refused to download over the player's own amoeba " +
                           stored.ToString());
        // Posted rather than called directly, so the caller does not get its callback while still
        // inside this call.
        engine::Services::Get().mainThread().Post(fail);
        return;
    }
    // Old copies go before the request is sent, so no stale records remain among the new ones. It
    // also means that a failed download leaves no local copy under either GUID. This must stay
    // below the own-group check, which covers both GUIDs deleted here.
    AmoebaFile::DeleteAmoebaFromDisk(amoebaGUID, UploadPriority::Never);
    if (renamed) AmoebaFile::DeleteAmoebaFromDisk(newAmoebaGUID, UploadPriority::Never);
    LogEventRequest_DownloadPlayerAmoeba request;
    // The backend is asked for the amoeba by its original GUID; the new one matters only for the
    // local folder.
    request.Set_targetPlayerId(playerId).Set_amoebaGUID(amoebaGUID.ToString());
    std::weak_ptr<int> life = lifetime_;
    request.Send([life, fail, callback, playerId, amoebaGUID, newAmoebaGUID,
                  stored](const BackendEventResponse& reply) {
        if (life.expired()) return;
        if (reply.HasErrors) {
            engine::Log::Error("AccountManager: the amoeba " + amoebaGUID.ToString() +
                               " did not download: " + engine::JsonUtil::ToText(reply.Errors));
            fail();
            return;
        }
        const Json* success = engine::JsonUtil::GetObject(reply.ScriptData, "download-success");
        const Json* list =
            success ? engine::JsonUtil::GetArray(*success, AmoebaFile::amoebasDirectory) : nullptr;
        int saved = 0;
        // A reply without a list counts as refused from the start and so ends in the clean-up
        // below.
        bool refused = !list;
        if (list)
            for (const Json& entry : *list) {
                auto folder = EntryFolder(entry);
                const Json* data = engine::JsonUtil::GetObject(entry, "data");
                // Only the asked-for amoeba's own entries are kept.
                if (!folder || folder->empty() || *folder != amoebaGUID.ToString() || !data) {
                    engine::Log::Warning("AccountManager: ignored an entry that is not the amoeba asked for");
                    continue;
                }
                for (auto& [key, record] : data->items()) {
                    // Stricter than the paged download: a record name that is not a plain file
                    // name is treated as NotAllowed and refuses the whole amoeba, where the paged
                    // download would skip just that record.
                    auto result = AmoebaFile::IsSafePathPiece(key)
                                      ? DownloadableRecords::Save(record, AmoebaFile::amoebasDirectory,
                                                                  stored.ToString(), key, "", LoginType::None)
                                      : DownloadableRecords::Result::NotAllowed;
                    if (result == DownloadableRecords::Result::Saved) {
                        ++saved;
                    } else if (result != DownloadableRecords::Result::NotRebuilt) {
                        refused = true;
                        break;
                    }
                }
                // The break above leaves only the loop over records, so this one is needed to stop
                // the loop over entries.
                if (refused) break;
            }
        // A count of zero covers an empty list and one whose entries were all ignored. One record
        // saved and one not rebuilt gives a count of 1 with nothing refused, which is a success.
        if (refused || saved == 0) {
            engine::Log::Error("AccountManager: the amoeba " + amoebaGUID.ToString() +
                               " did not arrive whole");
            // Only this download's own copy is cleaned up.
            AmoebaFile::DeleteAmoebaFromDisk(stored, UploadPriority::Never);
            fail();
            return;
        }
        if (callback) callback(true, playerId, amoebaGUID, newAmoebaGUID);
    });
}
