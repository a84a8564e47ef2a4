// The pictures of bought clothes on the backend: the periodic pass, the upload attempt (address,
// multipart post, then the upload-complete message) and the download attempt (address by upload
// id, GET, decode, save).

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "activities/clothes/amoeba_clothes.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/online/account_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"
#include "engine/services/net/web_client.h"
#include "engine/services/services.h"

using Instance = AmoebaClothes::ClothesInstance;

namespace {

// A missing account manager counts as not logged in, so callers need no check of their own.
bool OnlineAndLoggedIn() {
    if (!engine::Services::Get().device().isInternetReachable()) return false;
    const AccountManager* account = AccountManager::Manager();
    return account && account->isAuthenticated();
}

// The pixel size a PNG's header gives; none for other bytes.
bool PngSize(const std::vector<uint8_t>& bytes, uint32_t& width, uint32_t& height) {
    static constexpr uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24) return false;
    for (size_t i = 0; i < sizeof signature; ++i)
        if (bytes[i] != signature[i]) return false;
    // PNG numbers have their highest byte first: 00 00 02 00 gives 512. Each byte is widened
    // before the shift, since a byte of 0x80 or more moved up by 24 would not fit a signed int.
    auto big = [&](size_t at) {
        return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) |
               (uint32_t(bytes[at + 2]) << 8) | uint32_t(bytes[at + 3]);
    };
    width = big(16);
    height = big(20);
    return true;
}

// An answer that comes in a later frame, for a routine to wait on frame by frame (a wait whose
// condition holds a shared reference would be destroyed twice when the routine is stopped).
template <class Reply>
struct Awaited {
    bool done = false;
    Reply reply;
};

}  // namespace

// ---- The record's pass

bool AmoebaClothes::UploadDownloadClothesTexturesIfRequired() {
    if (!requiresClothesTextureUpload && !requiresClothesTextureDownload) return false;
    if (!OnlineAndLoggedIn()) return false;
    const engine::DateTime now = engine::DateTime::Now();
    if (now < nextUploadDownloadAttempt) return false;
    bool uploading = false, downloading = false;
    // A copy: an attempt may change the list (a save, a restored record).
    const InstanceList instances = ownedClothesInstances;
    for (const auto& instance : instances) {
        if (!instance) continue;
        // Both attempts are offered to each instance, but at most one can start: an upload needs
        // an empty upload id and a picture, a download needs an id and no picture.
        if (instance->BeginUploadClothesTexture()) uploading = true;
        if (instance->DownloadClothesTexture()) downloading = true;
    }
    // When nothing started, the time is not moved, so the next call may try again at once.
    if (!uploading && !downloading) return false;
    nextUploadDownloadAttempt = now + engine::TimeSpan::FromSeconds(timeBetweenUploadDownloadAttempts);
    return uploading;
}

// ---- One instance

Instance::SyncState::~SyncState() {
    StopListening();
}

// Zero stands for no listener, so a second call does nothing. The id is cleared even if the client
// is gone, as there is then nothing left to remove it from.
void Instance::SyncState::StopListening() {
    if (!uploadCompleteListener) return;
    if (BrickClientManager* client = BrickClientManager::Manager())
        client->RemoveListener(uploadCompleteListener);
    uploadCompleteListener = 0;
}

// The name comes from the instance's guid, which lets UploadComplete tell its own picture from
// those of other instances.
std::string Instance::ClothesImageFileName() const {
    return AmoebaFile::GetClothesImageFileName(guid.ToString());
}

// A stored upload id marks the picture as already uploaded. The check for the manager also covers
// BeginUploadClothesTexture, which uses it without another test.
bool Instance::CanUploadClothesTexture() const {
    return clothesUploadId.empty() && HasCreatedTexture() && OnlineAndLoggedIn() && ClothesManager::Manager();
}

bool Instance::CanDownloadClothesTexture() const {
    return !clothesUploadId.empty() && !HasCreatedTexture() && OnlineAndLoggedIn() &&
           ClothesManager::Manager();
}

// Returns true only if a new attempt began; one that is already running gives false. The instance
// has to be owned by a shared_ptr, or the weak pointer is expired and nothing starts.
bool Instance::BeginUploadClothesTexture() {
    if (sync_.uploading || !CanUploadClothesTexture()) return false;
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client) return false;
    std::weak_ptr<Instance> weak = weak_from_this();
    if (weak.expired()) return false;
    // The flag and the attempt number are set before the listener and the routine exist, since the
    // routine checks both to see whether it is still wanted.
    sync_.uploading = true;
    const uint64_t attempt = ++sync_.uploadAttempt;
    // Every uploading instance hears every upload-complete message.
    sync_.uploadCompleteListener =
        client->AddMessageListener([weak](const std::string&, const nlohmann::json& data) {
            if (engine::JsonUtil::StringOr(data, "type", "") != BrickClientManager::uploadCompleteMessageType)
                return;
            if (std::shared_ptr<Instance> instance = weak.lock()) instance->UploadComplete(data);
        });
    sync_.uploadClothesTextureCoroutine =
        ClothesManager::Manager()->StartRoutine(UploadRoutine(weak, attempt));
    return true;
}

// Every end of an upload comes through here, good or bad, so that the listener goes and a later
// pass can begin again.
void Instance::FinishedUpload() {
    sync_.StopListening();
    sync_.uploading = false;
    sync_.uploadClothesTextureCoroutine = {};
}

// The message carries back the file name sent with the post, and only a match with this instance's
// own name lets it take the upload id.
void Instance::UploadComplete(const nlohmann::json& message) {
    const std::string uploadId = engine::JsonUtil::StringOr(message, "uploadId", "");
    std::string fileName;
    if (const nlohmann::json* data = engine::JsonUtil::GetObject(message, "uploadData"))
        fileName = engine::JsonUtil::StringOr(*data, "origFileName", "");
    if (!fileName.empty() && fileName == ClothesImageFileName()) {
        engine::Log::Info("Retrtieved upload Id for clothes image: " + uploadId);
        // The id is stored before the save so that the saved record contains it, and before the
        // update so that this instance no longer counts as waiting for an upload.
        clothesUploadId = uploadId;
        if (ClothesManager* manager = ClothesManager::Manager()) {
            manager->amoebaClothes.SaveToDisk();
            manager->amoebaClothes.UpdateRequiresClothesTextureUpload();
        }
    }
    FinishedUpload();
}

engine::Routine Instance::UploadRoutine(std::weak_ptr<Instance> weak, uint64_t attempt) {
    // The attempt goes on, or ends: the instance is gone, its conditions are lost, or a message
    // ended it already.
    auto stillOn = [&weak, attempt] {
        std::shared_ptr<Instance> instance = weak.lock();
        if (!instance || !instance->sync_.uploading || instance->sync_.uploadAttempt != attempt) return false;
        if (instance->CanUploadClothesTexture()) return true;
        instance->FinishedUpload();
        return false;
    };
    co_await engine::EndOfFrame();
    if (!stillOn()) co_return;
    // The client is looked up again after the wait, because the one that BeginUploadClothesTexture
    // saw may be gone by now.
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client) {
        if (auto instance = weak.lock()) instance->FinishedUpload();
        co_return;
    }
    auto address = std::make_shared<Awaited<BackendEventResponse>>();
    client->GetUploadUrl([address](const BackendEventResponse& reply) {
        address->reply = reply;
        address->done = true;
    });
    while (!address->done) {
        co_await engine::NextFrame();
        if (!stillOn()) co_return;
    }
    // The instance is held firmly from here until the post is handed over. There is no wait in
    // between, so this does not prolong its life across frames.
    std::shared_ptr<Instance> instance = weak.lock();
    if (!instance || !stillOn()) co_return;
    const std::string url = engine::JsonUtil::StringOr(address->reply.ScriptData, "url", "");
    // An answer without errors but with no url is treated as a failure too.
    if (address->reply.HasErrors || url.empty()) {
        engine::Log::Error("Error getting upload URL: " + engine::JsonUtil::ToText(address->reply.Errors));
        engine::Log::Error("Could not retrieve upload url for clothes texture");
        instance->FinishedUpload();
        co_return;
    }
    engine::Log::Info("Retrieved upload url for clothes texture: " + url);
    auto posted = std::make_shared<Awaited<engine::WebResponse>>();
    try {
        engine::MultipartFile file;
        file.fieldName = "file";
        file.fileName = instance->ClothesImageFileName();
        file.contentType = "image/png";
        file.bytes = instance->clothesTexture->EncodeToPNG();
        // Thrown so that a picture that cannot be encoded, a missing client and errors from the
        // calls themselves all end the attempt in the one handler below.
        if (file.bytes.empty()) throw std::runtime_error("the picture could not be encoded");
        BrickClientManager* poster = BrickClientManager::Manager();
        if (!poster) throw std::runtime_error("the backend client is gone");
        poster->PostUploadFile(url, std::move(file), [posted](const engine::WebResponse& response) {
            posted->reply = response;
            posted->done = true;
        });
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception trying to upload clothes texture: ") + error.what());
        instance->FinishedUpload();
        co_return;
    }
    // Let go before waiting; otherwise a slow post would keep alive an instance that everyone else
    // has dropped.
    instance.reset();
    while (!posted->done) co_await engine::NextFrame();
    instance = weak.lock();
    // Unlike the earlier checks, this one does not ask whether an upload is still possible. Once
    // the file is posted, only a lost instance or an attempt that has ended or been replaced makes
    // the answer irrelevant.
    if (!instance || !instance->sync_.uploading || instance->sync_.uploadAttempt != attempt) co_return;
    if (!posted->reply.ok) {
        engine::Log::Error("Error uploading clothes image: " + posted->reply.error);
        instance->FinishedUpload();
        co_return;
    }
    // The attempt stays open until an upload-complete message comes.
    engine::Log::Info("Uploaded clothes image: " + posted->reply.text());
}

// Can be called as often as the picture is wanted: a running attempt, unmet conditions or the hold
// after a failure each make it return false without starting anything.
bool Instance::DownloadClothesTexture() {
    if (sync_.downloading || !CanDownloadClothesTexture()) return false;
    // A failed attempt holds the next one back, however often the picture is asked for.
    if (engine::DateTime::Now() < sync_.nextDownloadAttempt) return false;
    std::weak_ptr<Instance> weak = weak_from_this();
    if (weak.expired() || !BrickClientManager::Manager()) return false;
    sync_.downloading = true;
    sync_.downloadClothesTextureCoroutine = ClothesManager::Manager()->StartRoutine(DownloadRoutine(weak));
    return true;
}

// Only a failure moves the time of the next attempt. A success or an attempt broken off by changed
// conditions leaves it as it was, so the latter can be retried as soon as the conditions return.
void Instance::FinishedDownload(bool failed) {
    sync_.downloading = false;
    sync_.downloadClothesTextureCoroutine = {};
    if (failed)
        sync_.nextDownloadAttempt =
            engine::DateTime::Now() +
            engine::TimeSpan::FromSeconds(AmoebaClothes::timeBetweenUploadDownloadAttempts);
}

// The checks go from cheap to costly: the byte count, the size in the header, the decoding, then
// the decoded size. Until all have passed, the instance's own texture is untouched, so a refused
// download changes nothing.
bool Instance::TakeDownloadedPicture(const std::vector<uint8_t>& bytes) {
    const int most = AmoebaClothes::maxDownloadedPictureSide;
    if (bytes.empty() || bytes.size() > AmoebaClothes::maxDownloadedPictureBytes) {
        engine::Log::Error("Error retrieving clothes texture: " + std::to_string(bytes.size()) +
                           " bytes are not a picture of at most 4 MB");
        return false;
    }
    // A PNG's header tells its size before anything is decoded.
    if (uint32_t width = 0, height = 0;
        PngSize(bytes, width, height) && (width > uint32_t(most) || height > uint32_t(most))) {
        engine::Log::Error("Error retrieving clothes texture: the picture is " + std::to_string(width) +
                           " x " + std::to_string(height) + " pixels");
        return false;
    }
    // The starting size of 2 x 2 is only a placeholder; the decoded picture brings its own.
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create(2, 2);
    if (!texture->LoadImage(bytes)) {
        texture->Destroy();
        engine::Log::Error("Error retrieving clothes texture: the downloaded bytes are not a picture");
        return false;
    }
    // Catches pictures in other formats, for which PngSize gave no answer before decoding.
    if (texture->width() > most || texture->height() > most) {
        engine::Log::Error("Error retrieving clothes texture: the picture is " +
                           std::to_string(texture->width()) + " x " + std::to_string(texture->height()) +
                           " pixels");
        texture->Destroy();
        return false;
    }
    if (clothesTexture) clothesTexture->Destroy();
    clothesTexture = std::move(texture);
    // The old sprite belongs to the texture just destroyed, so it is dropped before LoadSprite is
    // called.
    clothesSprite.reset();
    SaveTextureToDisk();
    LoadSprite();
    return true;
}

engine::Routine Instance::DownloadRoutine(std::weak_ptr<Instance> weak) {
    // Does nothing if the instance is gone; its sync state went with it.
    auto end = [&weak](bool failed) {
        if (std::shared_ptr<Instance> instance = weak.lock()) instance->FinishedDownload(failed);
    };
    std::string uploadId;
    // The id is copied out so that the request does not depend on the instance staying alive.
    if (auto instance = weak.lock()) uploadId = instance->clothesUploadId;
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client || uploadId.empty()) {
        end(true);
        co_return;
    }
    auto address = std::make_shared<Awaited<BackendEventResponse>>();
    client->GetUploadedUrl(uploadId, [address](const BackendEventResponse& reply) {
        address->reply = reply;
        address->done = true;
    });
    while (!address->done) {
        co_await engine::NextFrame();
        std::shared_ptr<Instance> instance = weak.lock();
        // The conditions are checked anew each frame. Losing them, for example by logging out, is
        // not counted as a failure, so no hold is set. The strong reference lasts only for this
        // turn of the loop and is gone before the next wait.
        if (!instance || !instance->CanDownloadClothesTexture()) {
            end(false);
            co_return;
        }
    }
    std::string url = engine::JsonUtil::StringOr(address->reply.ScriptData, "url", "");
    if (address->reply.HasErrors || url.empty()) {
        std::string name;
        if (auto instance = weak.lock()) name = instance->FullClothesId();
        engine::Log::Error("Error downloading clothes texture for " + name + ": " +
                           engine::JsonUtil::ToText(address->reply.Errors));
        engine::Log::Error("Could not get download URL for clothes texture");
        end(true);
        co_return;
    }
    auto fetched = std::make_shared<Awaited<engine::WebResponse>>();
    client = BrickClientManager::Manager();
    if (!client) {
        // A missing client is written up as a failed answer, so that it takes the same way out as
        // a network error below.
        fetched->reply.error = "The backend client is gone";
        fetched->done = true;
    } else {
        engine::WebRequestOptions options;
        // The same limit that TakeDownloadedPicture checks, set here as well so that it applies to
        // the transfer itself.
        options.maxResponseBytes = AmoebaClothes::maxDownloadedPictureBytes;
        client->GetUploadedFile(
            url,
            [fetched](const engine::WebResponse& response) {
                fetched->reply = response;
                fetched->done = true;
            },
            std::move(options));
    }
    while (!fetched->done) co_await engine::NextFrame();
    std::shared_ptr<Instance> instance = weak.lock();
    if (!instance) co_return;
    if (!fetched->reply.ok) {
        engine::Log::Error("WWW error downloading clothes texture " + fetched->reply.error);
        instance->FinishedDownload(true);
        co_return;
    }
    // Stays false if the call below throws, so an exception holds back the next attempt just as a
    // refused picture does.
    bool taken = false;
    try {
        taken = instance->TakeDownloadedPicture(fetched->reply.body);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Error retrieving clothes texture: ") + error.what());
    }
    instance->FinishedDownload(!taken);
    // The record's download flag is worked out again only after a success, since a failure leaves
    // this picture still to be fetched.
    if (taken)
        if (ClothesManager* manager = ClothesManager::Manager())
            manager->amoebaClothes.UpdateRequiresClothesTextureDownload();
}
