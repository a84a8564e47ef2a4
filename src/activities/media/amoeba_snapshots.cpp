/*
 * Portraits are kept in a shared record that one callback after another works on: adding a picture
 * writes its file, then asks the backend for an address, then posts the file, and a completion
 * message later brings the upload id. That id sorts portraits into uploaded and not uploaded, and
 * the deletion of superseded ones rests on this split. The network callbacks hold the record
 * weakly and look the client manager up again, because either may be gone by the time a reply
 * arrives. Changes to a record are followed by a save, so the stored list keeps up with the files.
 */
#include "activities/media/amoeba_snapshots.h"

#include <algorithm>

#include "base/online_events/brick_client_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/background_writer.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"
#include "engine/services/net/web_client.h"
#include "world/amoeba/body/amoeba_maker.h"

using engine::Log;

namespace {

// The comparison is strict: of two portraits with equal dates neither is older, so a portrait not
// uploaded yet must have a later date than the newest uploaded one to count as newer.
bool OlderFirst(const SingleSnapshot& a, const SingleSnapshot& b) {
    return a.snapshotDate < b.snapshotDate;
}

// Runs `then` on the main thread once no write of the file is on its way: at once when none is,
// else in the frame after the writer has put it on the disk (or failed to).
void WhenOnDisk(const std::string& path, std::function<void()> then) {
    engine::BackgroundWriter& writer = engine::BackgroundWriter::Shared();
    if (!writer.HasPendingUnder(path)) {
        then();
        return;
    }
    // The result of the write is ignored, so `then` also runs after a failed write; the upload
    // step notices that when it tries to read the file.
    writer.WhenWritten(path, [then = std::move(then)](const engine::FileResult&) { then(); });
}

}  // namespace

bool AmoebaSnapshots::IsAllowedUploadAddress(const std::string& address) {
    if (address.rfind("https://", 0) == 0) return true;
    // The prefixes end in a colon or a slash so that the host name must end there: a longer host
    // that merely begins with "localhost" matches none of them.
    for (const char* loopback : {"http://127.0.0.1:", "http://127.0.0.1/",
                                 "http://localhost:", "http://localhost/", "http://[::1]:", "http://[::1]/"})
        if (address.rfind(loopback, 0) == 0) return true;
    return false;
}

// ---- The amoeba's record

void AmoebaSnapshots::LoadValuesForAmoeba(AmoebaMaker& amoeba) {
    // An amoeba marked doNotSerialize skips the lookup and gets an empty record even if one is
    // stored under its GUID.
    if (!amoeba.doNotSerialize)
        if (auto loaded = AmoebaFile::LoadAmoebaSnapshotsData(amoeba.guid)) {
            // The pointer is replaced instead of the old record being refilled, so a callback
            // holding the former record weakly does not write into the new one.
            snapshotsData = std::make_shared<SnapshotsData>(std::move(*loaded));
            // The GUID is set from the amoeba whatever the loaded data says, since image paths and
            // later saves are derived from it.
            snapshotsData->amoebaGUID = amoeba.guid;
            return;
        }
    snapshotsData = std::make_shared<SnapshotsData>();
    snapshotsData->amoebaGUID = amoeba.guid;
}

void AmoebaSnapshots::InitializeValuesForAmoeba(AmoebaMaker& amoeba) {
    LoadValuesForAmoeba(amoeba);
}

void AmoebaSnapshots::SaveSnapshotData() const {
    if (snapshotsData) AmoebaFile::SaveAmoebaSnapshotsData(*snapshotsData, UploadPriority::Low);
}

// Works from the saved record, not from one in memory. New portraits are appended, so the last
// entry is the one added most recently; no sorting by date takes place here.
std::shared_ptr<engine::Texture2D> AmoebaSnapshots::LoadAmoebaSnapshot(const engine::Guid& amoebaGUID) {
    std::optional<SnapshotsData> data = AmoebaFile::LoadAmoebaSnapshotsData(amoebaGUID);
    if (!data || data->snapshots.empty()) return nullptr;
    return AmoebaFile::LoadAmoebaSnapshotImage(amoebaGUID, data->snapshots.back().originalFileName);
}

// Runs in up to three steps: the saved record and the files on this device are checked first, then
// the backend is asked for an address by upload id, then the file is downloaded from it. `fetched`
// may thus run before this returns, much later or not at all, and must not rely on the caller
// still being there.
void AmoebaSnapshots::FetchMissingSnapshot(const engine::Guid& amoebaGUID,
                                           std::function<void(std::shared_ptr<engine::Texture2D>)> fetched) {
    std::optional<SnapshotsData> data = AmoebaFile::LoadAmoebaSnapshotsData(amoebaGUID);
    if (!data || data->snapshots.empty()) return;
    const auto pathOf = [&](const SingleSnapshot& snapshot) {
        return AmoebaFile::GetAmoebaSnapshotImagePath(amoebaGUID, snapshot.originalFileName);
    };
    if (AmoebaFile::ImageFileExists(pathOf(data->snapshots.back()))) return;
    // The newest portrait the server holds: a newer one made just before the record was last
    // mirrored may never have been uploaded.
    auto uploaded = std::find_if(
        data->snapshots.rbegin(), data->snapshots.rend(),
        [](const SingleSnapshot& s) { return !s.uploadId.empty() && !s.originalFileName.empty(); });
    if (uploaded == data->snapshots.rend()) return;
    const std::string path = pathOf(*uploaded);
    if (AmoebaFile::ImageFileExists(path)) {
        if (auto texture = AmoebaFile::LoadAmoebaSnapshotImage(amoebaGUID, uploaded->originalFileName))
            if (fetched) fetched(std::move(texture));
        return;
    }
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client) return;
    // The path and `fetched` are captured by value because the reply outlives this call; `pathOf`
    // refers to the caller's GUID and is used only before the return.
    client->GetUploadedUrl(uploaded->uploadId, [path, fetched](const BackendEventResponse& reply) {
        const std::string url = engine::JsonUtil::StringOr(reply.ScriptData, "url", "");
        BrickClientManager* now = BrickClientManager::Manager();
        if (reply.HasErrors || url.empty() || !now) {
            Log::Warning("Could not get the address of a portrait to restore: " +
                         engine::JsonUtil::ToText(reply.Errors));
            return;
        }
        engine::WebRequestOptions options;
        // Limits how much of a response is accepted, as the whole body is held in memory before it
        // is decoded.
        options.maxResponseBytes = maxRestoredPortraitBytes;
        now->GetUploadedFile(
            url,
            [path, fetched](const engine::WebResponse& response) {
                if (!response.ok) {
                    Log::Warning("Could not fetch a portrait to restore: " + response.error);
                    return;
                }
                // Decoding comes before writing, so a body that is not a readable picture does not
                // end up under the portrait's name, where a later call would take it for the
                // restored file.
                std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::FromImageBytes(response.body);
                if (!texture || !AmoebaFile::WriteAllBytes(path, response.body)) return;
                if (fetched) fetched(std::move(texture));
            },
            std::move(options));
    });
}

// ---- Adding and uploading

void AmoebaSnapshots::AddSnapshot(const Record& record, const std::shared_ptr<engine::Texture2D>& texture,
                                  PathCallback callback) {
    if (!record) return;
    SingleSnapshot snapshot;
    snapshot.snapshotGUID = engine::Guid::NewGuid();
    snapshot.snapshotDate = engine::DateTime::Now();
    record->snapshots.push_back(snapshot);
    const engine::Guid snapshotGUID = snapshot.snapshotGUID;
    AmoebaFile::SaveAmoebaSnapshotImage(
        record->amoebaGUID, snapshotGUID, texture, false,
        [record, snapshotGUID, callback = std::move(callback)](const std::string& path) {
            // The entry is looked up again by GUID, since the list may have grown or shrunk
            // meanwhile and an index or iterator kept from before could point elsewhere.
            auto found =
                std::find_if(record->snapshots.begin(), record->snapshots.end(),
                             [&](const SingleSnapshot& s) { return s.snapshotGUID == snapshotGUID; });
            if (found != record->snapshots.end()) {
                found->originalFileName = engine::Files::FileName(path);
                UploadSnapshot(record, *found);
            }
            // This save also stores the file name just set. A record with the empty GUID belongs
            // to no saved amoeba, so it stays in memory only.
            if (!record->amoebaGUID.IsEmpty())
                AmoebaFile::SaveAmoebaSnapshotsData(*record, UploadPriority::Low);
            if (callback) callback(path);
        });
}

// Only the file name, path and date are taken from `snapshot`, all before the request is sent, so
// the reference may point into the record's list and need not outlive the call.
void AmoebaSnapshots::UploadSnapshot(const Record& record, const SingleSnapshot& snapshot) {
    BrickClientManager* client = BrickClientManager::Manager();
    if (!record || !client) return;
    const std::string fileName = snapshot.originalFileName;
    if (!AmoebaFile::IsSafePathPiece(fileName)) {
        Log::Error("Refused to upload a portrait whose file name is not one safe name: " + fileName);
        return;
    }
    const std::string path = AmoebaFile::GetAmoebaSnapshotImagePath(record->amoebaGUID, fileName);
    // The date is converted to universal time before "Z" is appended, since that suffix declares
    // it to be UTC.
    const nlohmann::json uploadData = {
        {"fileType", uploadFileType},
        {"amoebaGUID", record->amoebaGUID.ToString()},
        {"fileDate", snapshot.snapshotDate.ToUniversalTime().ToString("s") + "Z"}};
    std::weak_ptr<SnapshotsData> weak = record;
    client->GetUploadUrl(uploadData, [weak, path, fileName](const BackendEventResponse& reply) {
        const std::string url = engine::JsonUtil::StringOr(reply.ScriptData, "url", "");
        if (reply.HasErrors || url.empty()) {
            Log::Error("Could not get upload url");
            return;
        }
        // A portrait made a moment ago may still be on its way to the disk: its bytes are read
        // once it is there, so that the frame neither encodes it nor waits for the writer.
        WhenOnDisk(path, [weak, path, fileName, url] {
            // Locked only once the file's pending write is over, so a record released during the
            // wait ends the upload here, before anything is read or posted.
            Record held = weak.lock();
            BrickClientManager* poster = BrickClientManager::Manager();
            if (!held || !poster) return;
            const std::string address = poster->ResolveAddress(url);
            if (!address.empty() && !IsAllowedUploadAddress(address)) {
                Log::Error("Refused to upload a portrait to an address that is not https: " + address);
                return;
            }
            std::optional<std::vector<uint8_t>> bytes = AmoebaFile::ReadImageFileBytes(path);
            if (!bytes) {
                Log::Error("Could not read bytes from image file: " + path);
                return;
            }
            // Listening starts before the post, so a completion message that comes quickly is not
            // missed. The returns above need no EndUpload, because nothing has been counted yet.
            BeginUpload(held);
            engine::MultipartFile file;
            file.fieldName = "file";
            file.fileName = fileName;
            file.contentType = "image/png";
            file.bytes = std::move(*bytes);
            // Success changes nothing here: the completion message carries the upload id, and
            // UploadComplete does the counting down.
            poster->PostUploadFile(url, std::move(file), [weak](const engine::WebResponse& response) {
                if (response.ok) return;
                // A failed post brings no completion: the record stops listening for it.
                Log::Error("Could not upload the portrait: " + response.error);
                if (Record posted = weak.lock()) EndUpload(posted);
            });
        });
    });
}

void AmoebaSnapshots::UploadNewestSnapshot(const Record& record) {
    if (!record) return;
    auto [uploaded, notUploaded] = GetSortedUploadedAndNotUploadedSnapshots(record->snapshots);
    if (notUploaded.empty()) return;
    // Uploaded portraits of days 1 and 3 with one of day 2 waiting send nothing; one of day 4
    // waiting is sent.
    if (uploaded.empty() || OlderFirst(uploaded.back(), notUploaded.back()))
        UploadSnapshot(record, notUploaded.back());
}

// Returns copies, so sorting leaves the record's own order alone and changes to the results do not
// reach the record. The stable sort keeps list order among equal dates, which puts the one added
// later last.
std::pair<std::vector<SingleSnapshot>, std::vector<SingleSnapshot>>
AmoebaSnapshots::GetSortedUploadedAndNotUploadedSnapshots(const std::vector<SingleSnapshot>& snapshots) {
    std::vector<SingleSnapshot> uploaded, notUploaded;
    for (const SingleSnapshot& snapshot : snapshots)
        (snapshot.uploadId.empty() ? notUploaded : uploaded).push_back(snapshot);
    std::stable_sort(uploaded.begin(), uploaded.end(), OlderFirst);
    std::stable_sort(notUploaded.begin(), notUploaded.end(), OlderFirst);
    return {std::move(uploaded), std::move(notUploaded)};
}

// ---- Completions

void AmoebaSnapshots::BeginUpload(const Record& record) {
    BrickClientManager* client = BrickClientManager::Manager();
    if (!record || !client) return;
    ++record->uploadCount;
    std::weak_ptr<SnapshotsData> weak = record;
    record->uploadListeners.push_back(
        client->AddMessageListener([weak](const std::string&, const nlohmann::json& data) {
            if (engine::JsonUtil::StringOr(data, "type", "") != BrickClientManager::uploadCompleteMessageType)
                return;
            if (Record listening = weak.lock()) UploadComplete(listening, data);
        }));
}

// Takes the listener added last, whichever upload has ended; they are interchangeable, as
// BeginUpload ties them all to the same record. The count stops at zero.
void AmoebaSnapshots::EndUpload(const Record& record) {
    if (!record) return;
    if (record->uploadCount > 0) --record->uploadCount;
    if (record->uploadListeners.empty()) return;
    const int listener = record->uploadListeners.back();
    record->uploadListeners.pop_back();
    if (BrickClientManager* client = BrickClientManager::Manager()) client->RemoveListener(listener);
}

void AmoebaSnapshots::UploadComplete(const Record& record, const nlohmann::json& message) {
    if (!record) return;
    const std::string uploadId = engine::JsonUtil::StringOr(message, "uploadId", "");
    std::string fileName, origFileName;
    if (const nlohmann::json* data = engine::JsonUtil::GetObject(message, "uploadData")) {
        fileName = engine::JsonUtil::StringOr(*data, "fileName", "");
        origFileName = engine::JsonUtil::StringOr(*data, "origFileName", "");
    }
    // An incomplete message is dropped before anything changes, so the upload stays counted and
    // its listener stays in place.
    if (uploadId.empty() || fileName.empty() || origFileName.empty()) return;
    auto found = std::find_if(record->snapshots.begin(), record->snapshots.end(),
                              [&](const SingleSnapshot& s) { return s.originalFileName == origFileName; });
    // Another record's portrait.
    if (found == record->snapshots.end()) return;
    // The id must be set before DeleteOldSnapshots runs, which sorts by it and also saves the
    // record; otherwise the portrait just uploaded would count as not uploaded.
    found->uploadId = uploadId;
    EndUpload(record);
    DeleteOldSnapshots(record);
}

// ---- Deleting superseded portraits

void AmoebaSnapshots::RemoveSnapshot(SnapshotsData& data, size_t index) {
    AmoebaFile::DeleteAmoebaSnapshotImage(data.amoebaGUID, data.snapshots[index].originalFileName);
    data.snapshots.erase(data.snapshots.begin() + std::ptrdiff_t(index));
}

// Example: uploaded portraits of days 1 and 3, others of days 2 and 4. Day 4 is newer than day 3
// and is spared, day 2 is removed at once, and the server is asked to delete day 1. Days 3 and 4
// remain once it has confirmed.
void AmoebaSnapshots::DeleteOldSnapshots(const Record& record) {
    if (!record) return;
    auto [uploaded, notUploaded] = GetSortedUploadedAndNotUploadedSnapshots(record->snapshots);
    if (!notUploaded.empty() && (uploaded.empty() || OlderFirst(uploaded.back(), notUploaded.back())))
        notUploaded.pop_back();
    for (const SingleSnapshot& gone : notUploaded)
        for (size_t i = 0; i < record->snapshots.size(); ++i)
            if (record->snapshots[i].snapshotGUID == gone.snapshotGUID) {
                RemoveSnapshot(*record, i);
                break;
            }
    AmoebaFile::SaveAmoebaSnapshotsData(*record, UploadPriority::Low);
    if (uploaded.size() < 2) return;
    // The newest uploaded portrait leaves this working copy so that its id is not sent for
    // deletion; the record still holds it.
    uploaded.pop_back();
    std::string ids;
    for (const SingleSnapshot& old : uploaded) {
        if (!ids.empty()) ids += ",";
        ids += old.uploadId;
    }
    std::weak_ptr<SnapshotsData> weak = record;
    LogEventRequest_DeleteAmoebaSnapshots()
        .Set_amoebaGuid(record->amoebaGUID.ToString())
        .Set_snapshotUploadIDs(ids)
        .Send([weak](const BackendEventResponse& reply) {
            if (reply.HasErrors) {
                Log::Error("Could not delete snapshots: " + engine::JsonUtil::ToText(reply.Errors));
                return;
            }
            Record held = weak.lock();
            const std::string deleted = engine::JsonUtil::StringOr(reply.ScriptData, "deletedSnapshots", "");
            if (!held || deleted.empty()) return;
            // Splits the comma-separated ids. For "a,,b" it takes "a", skips the empty piece and
            // takes "b"; `start` then becomes 5, past the size of 4, and the loop ends. Ids the
            // record does not hold are passed over.
            for (size_t start = 0; start <= deleted.size();) {
                size_t comma = deleted.find(',', start);
                if (comma == std::string::npos) comma = deleted.size();
                const std::string id = deleted.substr(start, comma - start);
                start = comma + 1;
                if (id.empty()) continue;
                for (size_t i = 0; i < held->snapshots.size(); ++i)
                    if (held->snapshots[i].uploadId == id) {
                        RemoveSnapshot(*held, i);
                        break;
                    }
            }
            AmoebaFile::SaveAmoebaSnapshotsData(*held, UploadPriority::Low);
        });
}
