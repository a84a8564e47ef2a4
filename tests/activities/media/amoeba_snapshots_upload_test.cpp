// Portraits on the real backend at 127.0.0.1: a new portrait is written and posted at once, and
// the pushed upload id lands in its record. The first upload deletes nothing; the second sends the
// first one's id in "DeleteAmoebaSnapshots" and the first goes once the reply lists it; a refused
// delete keeps both; an older portrait whose upload never completed goes on this device at once;
// a completion for another amoeba's file changes nothing; a post the server refuses ends its
// upload, so the record stops listening; and portraits go over https only, or to this machine.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "activities/media/amoeba_snapshots.h"
#include "activities/online/account_manager.h"
#include "backend/backend_service.h"
#include "backend/http_server.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/background_writer.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Record = AmoebaSnapshots::Record;

// Runs the client's upload code against a backend server started inside the test process, with an
// SQLite file in the test's data folder. SetUp brings up network state, server, client and account
// in that order and returns once the account is signed in; TearDown undoes it and restores the
// static settings. Uploads finish on other threads and are reported back through game steps, so
// tests step until a condition holds, or step for a fixed time to show that nothing happens.
// Records are passed as shared pointers, so the upload code and the test see the same list change.
class SnapshotUploads : public ::testing::Test {
protected:
    void SetUp() override {
        // The render device belongs to the process, not to the fixture, so one opened by an
        // earlier test is used again.
        if (!engine::RenderDevice::IsOpen()) {
            ASSERT_TRUE(engine::RenderDevice::OpenHeadless(64, 64));
        }
        game.engine().RequireModule<engine::RenderModule>();
        engine::Preferences::ResetForTests();
        // A static setting: with a wait of one second a live poll still open at the end holds up
        // the shutdown only briefly. TearDown sets it back to 15.
        BrickClientManager::livePollWaitSeconds = 1;
        AccountManager::restartMainScene = [] {};
        SetOnline(true);
        std::string error;
        service =
            backend::BackendService::Open(engine::Files::Combine(game.dataFolder().path(), "server.sqlite"),
                                          backend::BackendSettings{}, error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        // Port 0 lets the system pick a free one, so runs side by side do not collide. The real
        // number is known only after Start, which is why the transport is built later.
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        root = &engine::GameObject::Create("Managers");
        client = &root->AddComponent<BrickClientManager>();
        client->SetTransport(std::make_unique<engine::HttpBackendTransport>(
            engine::Services::Get().web(), "http://127.0.0.1:" + std::to_string(server->port())));
        account = &root->AddComponent<AccountManager>();
        game.Step();
        // Uploads need a signed-in account, so no test body starts until signing in has succeeded
        // and is no longer under way.
        ASSERT_TRUE(StepUntil([&] { return account->isAuthenticated() && !account->isAuthenticating; }));
    }
    void TearDown() override {
        // The managers go first, with two steps to wind down, while the server can still answer
        // them. Only then are saves flushed and the server stopped.
        engine::Destroy(*root);
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
        server->Stop();
        SetOnline(std::nullopt);
        BrickClientManager::livePollWaitSeconds = 15;
        AccountManager::restartMainScene = {};
        engine::Preferences::ResetForTests();
    }
    // True and false force the reported network state; an empty value takes the override away.
    // Without a desktop device the call does nothing.
    static void SetOnline(std::optional<bool> online) {
        if (auto* device = engine::Services::Get().desktopDevice())
            device->ForceReachabilityForTests(
                online ? std::optional(*online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                               : engine::NetworkReachability::NotReachable)
                       : std::nullopt);
    }
    // The short sleep gives the network and writer threads time to work between steps. With the
    // default of 3000 frames it waits at least three seconds before giving up, and the condition
    // is checked once more after the last step.
    bool StepUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // For showing that something does not happen: there is no condition to wait for, so a fixed
    // number of frames is let pass.
    void Settle(int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static std::shared_ptr<engine::Texture2D> Solid(uint8_t red) {
        auto texture = engine::Texture2D::Create(8, 8);
        texture->Fill(engine::Color32(red, 40, 40, 255));
        texture->Apply();
        return texture;
    }
    // The record exists only in memory, under a new guid. Anything later found on disk for it was
    // saved by the code under test.
    static Record NewRecord() {
        auto record = std::make_shared<SnapshotsData>();
        record->amoebaGUID = engine::Guid::NewGuid();
        return record;
    }
    // Adds a portrait and waits until its upload is confirmed; its entry's upload id.
    std::string AddAndUpload(const Record& record, uint8_t red) {
        AmoebaSnapshots::AddSnapshot(record, Solid(red), {});
        // The new entry is remembered by its guid, not by position or address, since a finished
        // upload can remove older entries and shift the list.
        const engine::Guid added = record->snapshots.back().snapshotGUID;
        auto find = [&]() -> const SingleSnapshot* {
            for (const SingleSnapshot& s : record->snapshots)
                if (s.snapshotGUID == added) return &s;
            return nullptr;
        };
        EXPECT_TRUE(StepUntil([&] { return find() && !find()->uploadId.empty(); }));
        // Empty when the upload was not confirmed in time; callers check for that before going on.
        return find() ? find()->uploadId : std::string();
    }
    // A portrait file listed in the record with the upload id, `seconds` from now.
    static SingleSnapshot Portrait(const Record& record, const std::string& uploadId, double seconds) {
        SingleSnapshot snapshot;
        snapshot.snapshotGUID = engine::Guid::NewGuid();
        snapshot.originalFileName = "amoebasnapshot-" + snapshot.snapshotGUID.ToString() + ".png";
        snapshot.uploadId = uploadId;
        // The date decides which portrait counts as older: -60 puts it a minute back, 1 puts it a
        // second ahead.
        snapshot.snapshotDate = engine::DateTime::Now() + engine::TimeSpan::FromSeconds(seconds);
        const std::string path =
            AmoebaFile::GetAmoebaSnapshotImagePath(record->amoebaGUID, snapshot.originalFileName);
        engine::Files::CreateDirectory(engine::Files::ParentFolder(path));
        engine::Files::WriteAllBytes(path, Solid(90)->EncodeToPNG());
        // The file is written directly and the entry is listed in memory only; no upload is
        // started and no record is saved.
        record->snapshots.push_back(snapshot);
        return snapshot;
    }
    // A portrait's file reaches the disk on the writer's thread: the test waits for it.
    static bool FileOf(const Record& record, const SingleSnapshot& snapshot) {
        engine::BackgroundWriter::Shared().Wait();
        return engine::Files::FileExists(
            AmoebaFile::GetAmoebaSnapshotImagePath(record->amoebaGUID, snapshot.originalFileName));
    }
    // Looks in the server's own store, so the answer does not depend on what the client believes.
    bool OnServer(const std::string& uploadId) {
        return service->WithStore(
            [&](backend::BackendStore& store) { return store.FindUpload(uploadId).has_value(); });
    }

    engine_test::HeadlessEngine game;
    std::unique_ptr<backend::BackendService> service;
    // Built on the service and declared after it, so it is destroyed first, since members go in
    // reverse order.
    std::unique_ptr<backend::BackendHttpServer> server;
    engine::GameObject* root = nullptr;
    BrickClientManager* client = nullptr;
    AccountManager* account = nullptr;
};

TEST_F(SnapshotUploads, TheSecondUploadDeletesTheFirstOnceTheServerHasDeletedIt) {
    Record record = NewRecord();
    const std::string first = AddAndUpload(record, 200);
    ASSERT_FALSE(first.empty());
    // An unwanted deletion would need a trip to the server, so it is given time to happen before
    // the list is checked.
    Settle(50);
    ASSERT_EQ(record->snapshots.size(), 1u) << "nothing to delete after the first upload";
    // A copy, because the entry itself leaves the list later and its file name is still needed to
    // look for the file.
    const SingleSnapshot firstSnapshot = record->snapshots[0];
    EXPECT_TRUE(FileOf(record, firstSnapshot));
    EXPECT_EQ(firstSnapshot.originalFileName,
              "amoebasnapshot-" + firstSnapshot.snapshotGUID.ToString() + ".png");
    EXPECT_TRUE(record->uploadListeners.empty()) << "the record stops listening once its upload is matched";
    EXPECT_EQ(record->uploadCount, 0);
    EXPECT_TRUE(OnServer(first));

    const std::string second = AddAndUpload(record, 100);
    ASSERT_FALSE(second.empty());
    // The second id is recorded before the server has answered the delete, so both entries may
    // still be listed here for a while.
    ASSERT_TRUE(StepUntil([&] { return record->snapshots.size() == 1; })) << "the first goes after the reply";
    EXPECT_EQ(record->snapshots[0].uploadId, second);
    EXPECT_FALSE(FileOf(record, firstSnapshot));
    EXPECT_FALSE(OnServer(first));
    EXPECT_TRUE(OnServer(second));
    AmoebaFile::FlushPendingSaves();
    // Reads the record back from disk: the removal has to be saved, not just made in memory, or
    // the first portrait would be listed again at the next load.
    const std::optional<SnapshotsData> saved = AmoebaFile::LoadAmoebaSnapshotsData(record->amoebaGUID);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->snapshots.size(), 1u);
    EXPECT_EQ(saved->snapshots[0].uploadId, second);
}

// Holds the writer before it renames a portrait's file into place, until Open (or ten seconds).
class HeldPortraits {
public:
    // The hook is called on the writer's thread with the path about to be put in place. Returning
    // true lets the write go on, and names without the portrait prefix pass at once.
    HeldPortraits() {
        engine::Files::SetCrashHookForTests([this](const std::string& target) {
            if (engine::Files::FileName(target).rfind("amoebasnapshot-", 0) != 0) return true;
            std::unique_lock lock(mutex_);
            held_ = true;
            // Waiting releases the mutex, so the test thread can still call held and Open. The
            // time limit keeps a failed test from blocking the writer for good.
            opened_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
            return true;
        });
    }
    // The order matters: the writer is let go, then waited for, and only then is the hook removed,
    // because the hook uses this object's mutex and flags.
    ~HeldPortraits() {
        Open();
        engine::BackgroundWriter::Shared().Wait();
        engine::Files::SetCrashHookForTests(nullptr);
    }
    void Open() {
        {
            // The flag is set under the lock and tested again by the waiting side, so an Open that
            // comes before the wait begins is not lost.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    bool held() {
        std::lock_guard lock(mutex_);
        return held_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false, held_ = false;
};

// A portrait still on its way to the disk when its upload address arrives is posted once the
// writer has put it there, not from the bytes on their way, which the frame would have to make.
TEST_F(SnapshotUploads, APortraitOnItsWayIsPostedOnceItIsOnTheDisk) {
    Record record = NewRecord();
    std::string path;
    {
        // The inner block ends the hold: leaving it, even through a failed assertion, releases the
        // writer.
        HeldPortraits writer;
        AmoebaSnapshots::AddSnapshot(record, Solid(150), {});
        path = AmoebaFile::GetAmoebaSnapshotImagePath(record->amoebaGUID,
                                                      record->snapshots.back().originalFileName);
        // Makes sure the writer has reached the portrait and is stopped there; otherwise the
        // checks below might pass merely because nothing had begun.
        ASSERT_TRUE(StepUntil([&] { return writer.held(); }));
        // Leaves 300 frames for the upload address to arrive and for a post that should not happen
        // yet.
        Settle(300);
        EXPECT_FALSE(engine::Files::FileExists(path));
        EXPECT_EQ(record->uploadCount, 0) << "nothing is posted while the file is on its way";
        EXPECT_TRUE(record->snapshots.back().uploadId.empty());
        writer.Open();
        EXPECT_TRUE(StepUntil([&] { return !record->snapshots.back().uploadId.empty(); }));
    }
    EXPECT_TRUE(engine::Files::FileExists(path));
    EXPECT_TRUE(OnServer(record->snapshots.back().uploadId));
}

TEST_F(SnapshotUploads, ARefusedDeleteKeepsEveryUploadedPortrait) {
    // Two portraits marked uploaded under ids the server does not take.
    Record record = NewRecord();
    // Dates a second apart make the first the older one, the candidate for deletion. Both carry an
    // id, so the server has to be asked before anything is removed.
    Portrait(record, "not-an-id-1", 0);
    Portrait(record, "not-an-id-2", 1);
    AmoebaSnapshots::DeleteOldSnapshots(record);
    // Time for the request to go out and be refused; the entry and file of the older portrait must
    // survive that answer.
    Settle();
    ASSERT_EQ(record->snapshots.size(), 2u);
    for (const SingleSnapshot& snapshot : record->snapshots) EXPECT_TRUE(FileOf(record, snapshot));
}

TEST_F(SnapshotUploads, AnOlderPortraitWhoseUploadNeverCompletedGoesAtOnce) {
    Record record = NewRecord();
    // An empty upload id marks an upload that never completed. The server has nothing to delete
    // for it, so no reply has to be waited for.
    const SingleSnapshot unfinished = Portrait(record, "", -60);
    const std::string uploaded = AddAndUpload(record, 60);
    ASSERT_FALSE(uploaded.empty());
    // Checked without stepping any further: the old entry has to be gone by the time the new one's
    // id is seen.
    ASSERT_EQ(record->snapshots.size(), 1u);
    EXPECT_EQ(record->snapshots[0].uploadId, uploaded);
    EXPECT_FALSE(FileOf(record, unfinished));
}

TEST_F(SnapshotUploads, ACompletionForAnotherAmoebasFileChangesNothing) {
    Record record = NewRecord();
    SingleSnapshot waiting;
    waiting.snapshotGUID = engine::Guid::NewGuid();
    waiting.originalFileName = "amoebasnapshot-" + waiting.snapshotGUID.ToString() + ".png";
    waiting.snapshotDate = engine::DateTime::Now();
    record->snapshots.push_back(waiting);
    // The event is handed over directly, with no server involved. Its original file name carries a
    // guid made on the spot, so it cannot match the one waiting entry.
    AmoebaSnapshots::UploadComplete(
        record, {{"type", "uploadComplete"},
                 {"uploadId", "0123456789abcdef0123456789abcdef"},
                 {"uploadData",
                  {{"fileName", "0123456789abcdef0123456789abcdef"},
                   {"origFileName", "amoebasnapshot-" + engine::Guid::NewGuid().ToString() + ".png"}}}});
    ASSERT_EQ(record->snapshots.size(), 1u);
    EXPECT_TRUE(record->snapshots[0].uploadId.empty());
    // The test never saves this record, so finding one would mean the unmatched event had caused a
    // save.
    EXPECT_FALSE(AmoebaFile::LoadAmoebaSnapshotsData(record->amoebaGUID)) << "nothing saved";
}

TEST_F(SnapshotUploads, APostTheServerRefusesEndsItsUpload) {
    Record record = NewRecord();
    // Written first as a proper picture, then overwritten with 64 equal bytes. The file exists and
    // can be read, so the upload gets as far as the server.
    SingleSnapshot damaged = Portrait(record, "", 0);
    // Not a picture: the server turns the form away.
    engine::Files::WriteAllBytes(
        AmoebaFile::GetAmoebaSnapshotImagePath(record->amoebaGUID, damaged.originalFileName),
        std::vector<uint8_t>(64, 7));
    engine::LogCapture log;
    AmoebaSnapshots::UploadSnapshot(record, damaged);
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Could not upload the portrait"); }));
    // A refusal has to undo the bookkeeping of the upload, both the count and the listener, while
    // the entry stays listed without an id.
    EXPECT_EQ(record->uploadCount, 0);
    EXPECT_TRUE(record->uploadListeners.empty());
    ASSERT_EQ(record->snapshots.size(), 1u);
    EXPECT_TRUE(record->snapshots[0].uploadId.empty());
}

TEST(SnapshotUploadAddresses, OnlyHttpsOrThisMachine) {
    struct Case {
        const char* address;
        bool allowed;
    };
    // The host has to match as a whole: two of the refused names merely begin with a local name or
    // address and belong to other machines, so comparing only the beginning would let them
    // through. Another scheme, a scheme in capitals with a remote host, and an empty string are
    // refused as well.
    for (const Case c :
         {Case{"https://backend.example.com/v1/uploads", true},
          Case{"http://127.0.0.1:8080/v1/uploads", true}, Case{"http://localhost:8080/v1/uploads", true},
          Case{"http://[::1]:8080/v1/uploads", true}, Case{"http://backend.example.com/v1/uploads", false},
          Case{"http://127.0.0.1.example.com/v1/uploads", false},
          Case{"http://localhost.example.com/v1/uploads", false},
          Case{"ftp://backend.example.com/v1/uploads", false}, Case{"HTTP://backend.example.com/", false},
          Case{"", false}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(AmoebaSnapshots::IsAllowedUploadAddress(c.address), c.allowed);
    }
}

}  // namespace
