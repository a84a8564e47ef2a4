// The pictures of bought clothes on the real backend at 127.0.0.1: a purchase posts its picture
// at once and the pushed upload id lands in clothes.dat; passes wait for the connection and space
// themselves 30 s apart; uploaded ids without picture files download under their GUIDs; one
// upload-complete message ends every waiting upload; and a download that is no fitting picture
// stores nothing and is not asked again for 30 s.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "activities/clothes/amoeba_clothes.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/online/account_manager.h"
#include "backend/backend_service.h"
#include "backend/http_server.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "clothes_fixture.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/render/texture_2d.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"

namespace {

using Instance = AmoebaClothes::ClothesInstance;

// Runs the game against a server in the same process: the test's thread steps the game while the
// server answers on its own thread. Two kinds of time are at work. Device time moves when a test
// calls Later, and the 30 s waits are measured in it; real time passes in StepUntil, where the
// network gets its turn.
class ClothesSync : public clothes_test::ClothesPictures {
protected:
    // The order matters. AddBackendClient reads the port from `server`, so the server has to be
    // listening before the base SetUp builds the game objects. Reachability is forced before that
    // too, so the client finds itself online when it first looks.
    void SetUp() override {
        // The device's time stands still but for the test's own steps: a slow post on a loaded
        // machine must not use up the wait between passes.
        engine::DateTime::SetDeviceClock(
            std::make_shared<engine::ManualDeviceClock>(engine::DateTime::UtcNow()));
        // A static that outlives this test, so TearDown puts 15 back.
        BrickClientManager::livePollWaitSeconds = 1;
        SetOnline(true);
        std::string error;
        service =
            backend::BackendService::Open(engine::Files::Combine(game.dataFolder().path(), "server.sqlite"),
                                          backend::BackendSettings{}, error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        // Port 0 lets the system pick a free port, so runs side by side do not collide;
        // AddBackendClient asks for the number that was chosen.
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        // Not loaded: the test runs the passes itself.
        ASSERT_NO_FATAL_FAILURE(ClothesPictures::SetUp());
        account = managers->GetComponent<AccountManager>();
        // Test bodies start signed in. Without this wait the first post could be made before there
        // is an account to make it for.
        ASSERT_TRUE(StepUntil([&] { return account->isAuthenticated() && !account->isAuthenticating; }));
    }
    // The game goes down first, while the server can still answer it. The rest undoes process-wide
    // state (reachability, clock, poll wait, preferences) that would otherwise leak into the next
    // test.
    void TearDown() override {
        ClothesPictures::TearDown();
        // Null when SetUp stopped at an earlier assertion; gtest calls TearDown in that case as
        // well.
        if (server) server->Stop();
        SetOnline(std::nullopt);
        engine::DateTime::ResetDeviceClock();
        BrickClientManager::livePollWaitSeconds = 15;
        engine::Preferences::ResetForTests();
    }
    bool Offline() const override { return false; }
    // Needs a running server, since the address is built from its port. The game object owns the
    // component; `client` is a borrowed pointer for Upload.
    void AddBackendClient(engine::GameObject& object) override {
        client = &object.AddComponent<BrickClientManager>();
        client->SetTransport(std::make_unique<engine::HttpBackendTransport>(
            engine::Services::Get().web(), "http://127.0.0.1:" + std::to_string(server->port())));
    }
    // Three states: true forces a LAN connection, false forces none, and nullopt is handed on as
    // nullopt, which is how TearDown ends the forcing. Without a desktop device the call does
    // nothing.
    static void SetOnline(std::optional<bool> online) {
        if (auto* device = engine::Services::Get().desktopDevice())
            device->ForceReachabilityForTests(
                online ? std::optional(*online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                               : engine::NetworkReachability::NotReachable)
                       : std::nullopt);
    }
    // Steps until `done`, letting the server's thread answer in between.
    bool StepUntil(const std::function<bool()>& done, int frames = 3000) {
        // The limit counts frames, not device time: 3000 frames with a sleep of at least 1 ms come
        // to three seconds or more of real time before the wait is given up.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The last Step may have met the condition, so it is asked once more before reporting
        // failure.
        return done();
    }
    // Steps a while, for what must not happen.
    void Settle(int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static std::shared_ptr<engine::Texture2D> SolidTexture(engine::Color32 color, int width = 8,
                                                           int height = 8) {
        auto texture = engine::Texture2D::Create(width, height);
        texture->Fill(color);
        texture->Apply();
        return texture;
    }
    // An owned instance of the record, its picture in memory or not.
    std::shared_ptr<Instance> Own(std::shared_ptr<engine::Texture2D> picture) {
        // Puts the instance straight into the owned list. AddClothesVariant would post the picture
        // at once, and these tests want the first post to come from a pass.
        auto instance = std::make_shared<Instance>();
        instance->clothesId = "clothes_tophat";
        instance->variantId = "red";
        instance->guid = engine::Guid::NewGuid();
        instance->clothesTexture = std::move(picture);
        manager->amoebaClothes.ownedClothesInstances.push_back(instance);
        // Both flags are derived from the list, which was just changed by hand, so they are worked
        // out anew. A test that sets clothesUploadId afterwards has to call the download update
        // again.
        manager->amoebaClothes.UpdateRequiresClothesTextureUpload();
        manager->amoebaClothes.UpdateRequiresClothesTextureDownload();
        return instance;
    }
    // Posts bytes as the game's player through the game's client; the upload id.
    std::string Upload(const std::vector<uint8_t>& bytes) {
        // Turns the asynchronous post into a blocking call by stepping the game until the answer
        // comes. A refused post or an unreadable body gives an empty id, so callers assert that
        // the id is not empty before using it.
        engine::MultipartFile file;
        file.fileName = "fixture.png";
        file.contentType = "image/png";
        file.bytes = bytes;
        std::optional<engine::WebResponse> answer;
        client->PostUploadFile("/v1/uploads", std::move(file),
                               [&](const engine::WebResponse& r) { answer = r; });
        EXPECT_TRUE(StepUntil([&] { return answer.has_value(); }));
        if (!answer || !answer->ok) return {};
        auto body = engine::JsonUtil::Parse(answer->text());
        return body ? engine::JsonUtil::StringOr(*body, "uploadId", "") : std::string();
    }
    // Saves may still be pending in memory, so they are flushed first; otherwise the file could be
    // older than the state being checked.
    std::optional<AmoebaClothes> Saved() {
        AmoebaFile::FlushPendingSaves();
        return AmoebaFile::LoadAmoebaClothesFromDisk<AmoebaClothes>();
    }
    // Moves the device clock without any real waiting, which lets the tests stand at 29 s and 31 s
    // exactly.
    static void Later(double seconds) {
        engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromSeconds(seconds));
    }
    // The result speaks of uploads: a pass that starts nothing but downloads returns false, so
    // download tests look at IsDownloading instead.
    bool Pass() { return manager->amoebaClothes.UploadDownloadClothesTexturesIfRequired(); }

    // Declared before `server`, which was built on a reference to it: members are destroyed in
    // reverse, so the server goes first.
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
    BrickClientManager* client = nullptr;
    AccountManager* account = nullptr;
};

TEST_F(ClothesSync, APurchasePostsItsPictureAtOnceAndThePushedIdIsSaved) {
    ClothesInfo hat;
    hat.clothesId = "clothes_tophat";
    auto red = std::make_shared<ClothesInfo::ClothesVariant>(&hat);
    red->variantId = "red";
    red->ClothesSprite =
        engine::Sprite::Create(SolidTexture(engine::Color32(200, 0, 0, 255)), engine::Rect(0, 0, 8, 8),
                               {0.5f, 0.5f}, 1.0f, engine::SpriteMeshType::FullRect);
    auto bought = manager->amoebaClothes.AddClothesVariant(red.get(), engine::Guid::NewGuid(), 0, true);
    ASSERT_NE(bought, nullptr);
    // No frame has been stepped yet, so the post was started inside AddClothesVariant itself.
    EXPECT_TRUE(bought->IsUploading()) << "before any pass";
    ASSERT_TRUE(StepUntil([&] { return !bought->clothesUploadId.empty(); })) << "the pushed id";
    EXPECT_FALSE(bought->IsUploading());
    EXPECT_FALSE(manager->amoebaClothes.requiresClothesTextureUpload);
    const std::optional<AmoebaClothes> saved = Saved();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->ownedClothesInstances.size(), 1u);
    EXPECT_EQ(saved->ownedClothesInstances[0]->clothesUploadId, bought->clothesUploadId);
    // Looks the id up in the server's own store, which shows that it names a real upload and not
    // just something the client wrote down.
    EXPECT_TRUE(service->WithStore(
        [&](backend::BackendStore& store) { return store.FindUpload(bought->clothesUploadId).has_value(); }));

    // Uploaded, with its picture in memory: neither posted nor fetched again.
    Later(60);
    // 60 s is well past the 30 s wait, so false here means there was nothing to post, not that the
    // pass came too early.
    EXPECT_FALSE(Pass());
    EXPECT_FALSE(bought->IsUploading());
    EXPECT_FALSE(bought->IsDownloading());
}

TEST_F(ClothesSync, OfflinePassesStartNothingAndKeepTheirTime) {
    auto waiting = Own(SolidTexture(engine::Color32(0, 0, 200, 255)));
    SetOnline(false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Pass());
        game.Step();
    }
    // An offline pass must not use up the wait. If it moved this time, the first pass after
    // reconnecting would be held back for up to 30 s.
    EXPECT_EQ(manager->amoebaClothes.nextUploadDownloadAttempt, engine::DateTime::MinValue());
    EXPECT_FALSE(waiting->IsUploading());
    SetOnline(true);
    const engine::DateTime before = engine::DateTime::Now();
    EXPECT_TRUE(Pass());
    EXPECT_GE(manager->amoebaClothes.nextUploadDownloadAttempt, before + engine::TimeSpan::FromSeconds(30));
}

TEST_F(ClothesSync, UploadedIdsWithoutPictureFilesDownloadUnderTheirGuids) {
    // 16 by 12 differs from the default 8 by 8 and is not square, so the size checks below would
    // notice swapped sides or a picture from elsewhere.
    auto picture = SolidTexture(engine::Color32(0, 150, 0, 255), 16, 12);
    const std::string uploadId = Upload(picture->EncodeToPNG());
    ASSERT_FALSE(uploadId.empty());
    // The account restored on a new device: ids, no files.
    std::vector<std::shared_ptr<Instance>> restored = {Own(nullptr), Own(nullptr)};
    // Both share one upload id but have their own GUIDs, so one upload has to end up as two files.
    for (auto& instance : restored) instance->clothesUploadId = uploadId;
    // Own worked out the flag while the ids were still empty, so it is refreshed now that there is
    // something to fetch.
    manager->amoebaClothes.UpdateRequiresClothesTextureDownload();
    ASSERT_TRUE(manager->amoebaClothes.requiresClothesTextureDownload);
    EXPECT_FALSE(Pass()) << "downloads only";
    for (auto& instance : restored) EXPECT_TRUE(instance->IsDownloading());
    ASSERT_TRUE(StepUntil([&] { return !restored[0]->IsDownloading() && !restored[1]->IsDownloading(); }));
    for (auto& instance : restored) {
        ASSERT_TRUE(instance->HasCreatedTexture());
        EXPECT_EQ(instance->clothesTexture->width(), 16);
        EXPECT_EQ(instance->clothesTexture->height(), 12);
        EXPECT_TRUE(instance->hasClothesImageFile());
        EXPECT_TRUE(engine::Files::FileExists(AmoebaFile::GetClothesImagePath(instance->guid.ToString())));
    }
    // Cleared without another pass: the finished downloads bring the flag up to date.
    EXPECT_FALSE(manager->amoebaClothes.requiresClothesTextureDownload);
}

TEST_F(ClothesSync, AFailedPostIsPostedAgainOnlyAPassThirtySecondsLater) {
    // Wider than the backend takes (4096 pixels a side): the post is refused.
    auto waiting = Own(SolidTexture(engine::Color32(0, 0, 200, 255), 4097, 1));
    // This pass sets the 30 s wait that the next three calls are measured against, at 0 s, 29 s
    // and 29 + 2 = 31 s.
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(waiting->IsUploading());
    ASSERT_TRUE(StepUntil([&] { return !waiting->IsUploading(); })) << "the refused post ends the attempt";
    EXPECT_TRUE(waiting->clothesUploadId.empty());
    EXPECT_FALSE(Pass());
    Later(29);
    EXPECT_FALSE(Pass());
    Later(2);
    EXPECT_TRUE(Pass());
    EXPECT_TRUE(waiting->IsUploading());
    // Lets the second refused post finish too, so no request is under way when TearDown starts.
    ASSERT_TRUE(StepUntil([&] { return !waiting->IsUploading(); }));
}

TEST_F(ClothesSync, OneUploadCompleteMessageEndsBothWaitingUploads) {
    std::vector<std::shared_ptr<Instance>> both = {Own(SolidTexture(engine::Color32(9, 9, 9, 255))),
                                                   Own(SolidTexture(engine::Color32(90, 90, 90, 255)))};
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(StepUntil([&] { return !both[0]->IsUploading() && !both[1]->IsUploading(); }));
    // Counts the ids instead of naming an instance, because the test does not rely on which of the
    // two posts the message belongs to.
    const int withIds = int(!both[0]->clothesUploadId.empty()) + int(!both[1]->clothesUploadId.empty());
    EXPECT_EQ(withIds, 1) << "the message names one picture";
    // The instance left without an id still has a picture to post, so the flag has to stay up for
    // the next pass.
    EXPECT_TRUE(manager->amoebaClothes.requiresClothesTextureUpload);

    Later(31);
    EXPECT_TRUE(Pass()) << "the other posts again";
    ASSERT_TRUE(
        StepUntil([&] { return !both[0]->clothesUploadId.empty() && !both[1]->clothesUploadId.empty(); }));
    EXPECT_NE(both[0]->clothesUploadId, both[1]->clothesUploadId);
    EXPECT_FALSE(manager->amoebaClothes.requiresClothesTextureUpload);
}

TEST_F(ClothesSync, ADownloadThatIsNoFittingPictureStoresNothing) {
    // The server checks a PNG's header only: what follows may be anything.
    auto header = SolidTexture(engine::Color32(1, 2, 3, 255))->EncodeToPNG();
    // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. Keeping
    // those and adding 200 filler bytes gives a file that the server accepts and the game cannot
    // decode.
    std::vector<uint8_t> garbage(header.begin(), header.begin() + 33);
    garbage.insert(garbage.end(), 200, 0x5a);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Both cases have to get past the server to test the game's own checks: 1025 pixels is one
    // over the game's limit but far below the 4096 the server takes.
    const Case cases[] = {
        {"bytes that do not decode", garbage},
        {"a picture wider than 1024 pixels",
         SolidTexture(engine::Color32(4, 5, 6, 255), 1025, 2)->EncodeToPNG()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string uploadId = Upload(c.bytes);
        ASSERT_FALSE(uploadId.empty());
        auto restored = Own(nullptr);
        restored->clothesUploadId = uploadId;
        // Calls the instance directly and not through a pass, so the wait tested below is the one
        // kept by the instance.
        ASSERT_TRUE(restored->DownloadClothesTexture());
        ASSERT_TRUE(StepUntil([&] { return !restored->IsDownloading(); }));
        EXPECT_FALSE(restored->HasCreatedTexture());
        EXPECT_FALSE(restored->hasClothesImageFile());
        EXPECT_FALSE(engine::Files::FileExists(AmoebaFile::GetClothesImagePath(restored->guid.ToString())));
        // Asked for every frame, the picture is not fetched again before 30 s.
        EXPECT_EQ(restored->LoadSprite(), nullptr);
        EXPECT_FALSE(restored->IsDownloading());
        Later(29);
        EXPECT_FALSE(restored->DownloadClothesTexture());
        Later(2);
        EXPECT_TRUE(restored->DownloadClothesTexture());
        ASSERT_TRUE(StepUntil([&] { return !restored->IsDownloading(); }));
        // Drops this case's instance so that the next case starts with an empty list.
        manager->amoebaClothes.ownedClothesInstances.clear();
    }
}

}  // namespace
