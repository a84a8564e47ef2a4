// The game's account, client and upload queue against the real backend on 127.0.0.1 (a temporary
// database), and against a backend that stays silent.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "backend/backend_service.h"
#include "backend/http_server.h"
#include "base/online_events/brick_client_manager.h"
#include "base/records/pending_offline_data.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;

// The social login test expects this name again as the account's display name, so the two must
// agree.
constexpr const char* kIdentities =
    R"({"signingKey": "a test key of the game's own", "loginAs": "10001",
        "identities": [{"id": "10001", "name": "Ann Example"}]})";

// Each test runs the game's managers against its own backend, whose database lies in the game's
// temporary data folder. The component pointers are borrowed from game objects. Members are
// destroyed in reverse order, so the server goes before the service it was built on, and the
// engine goes last.
class OnlineBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences outlive a fixture: a "loginuserid" left by one test would make the next
        // start as a returning player. They are cleared here and again in TearDown.
        engine::Preferences::ResetForTests();
        engine::Files::WriteAllText(
            engine::Files::Combine(game.dataFolder().path(), "social_identities.json"), kIdentities);
        backend::BackendSettings settings;
        std::string error;
        ASSERT_TRUE(settings.LoadSocialIdentities(
            engine::Files::Combine(game.dataFolder().path(), "social_identities.json"), error))
            << error;
        service = backend::BackendService::Open(
            engine::Files::Combine(game.dataFolder().path(), "server.sqlite"), settings, error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        // Port 0 lets the system pick a free port, so runs side by side do not collide. StartGame
        // asks the server which port it got.
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        // The hook is static and captures this fixture, so TearDown has to clear it before the
        // fixture is gone. It only counts; no scene is rebuilt, and the same managers carry on
        // after a "restart".
        AccountManager::restartMainScene = [this] { ++restarts; };
    }
    void TearDown() override {
        AccountManager::restartMainScene = {};
        server->Stop();
        engine::Preferences::ResetForTests();
    }
    // The managers as the main scene makes them, the client talking to the server over HTTP.
    void StartGame() {
        // The client gets its transport before the account manager is added and the first frame
        // runs, so the first login already has a way to the server.
        auto& root = engine::GameObject::Create("Managers");
        client = &root.AddComponent<BrickClientManager>();
        client->SetTransport(std::make_unique<engine::HttpBackendTransport>(
            engine::Services::Get().web(), "http://127.0.0.1:" + std::to_string(server->port())));
        account = &root.AddComponent<AccountManager>();
        queue = &root.AddComponent<RemoteUpdateManager>();
        game.Step();
    }
    // Frames until the condition holds; replies come from the server's threads meanwhile.
    bool StepUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    engine_test::HeadlessEngine game;
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
    BrickClientManager* client = nullptr;
    AccountManager* account = nullptr;
    RemoteUpdateManager* queue = nullptr;
    int restarts = 0;
};

TEST_F(OnlineBackendTest, AFreshInstallLogsInByDeviceWithoutARestart) {
    StartGame();
    EXPECT_EQ(account->loginType, LoginType::Device);
    EXPECT_TRUE(account->userId.empty());
    ASSERT_TRUE(StepUntil([&] { return account->isAuthenticated() && !account->isAuthenticating; }));
    EXPECT_EQ(account->loginType, LoginType::Device);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(engine::Preferences::GetString("loginuserid"), account->userId);
    // The start-up registration is durable and reaches the server once.
    std::string id = account->userId;
    ASSERT_TRUE(
        StepUntil([&] { return service->WithStore([&](auto& s) { return s.StartupCount(id); }) == 1; }));
    // The device credential is the owner's only.
    auto perms =
        std::filesystem::status(engine::Files::Combine(game.dataFolder().path(), "device_credential.json"))
            .permissions();
    // The mask drops bits beyond the nine read, write and execute ones, and the comparison is
    // exact: the mode must be 0600, so a missing owner bit fails as well as an extra group bit.
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(OnlineBackendTest, ATestIdentitysSocialLoginMirrorsItsSaves) {
    StartGame();
    ASSERT_TRUE(StepUntil([&] { return account->isAuthenticated() && !account->isAuthenticating; }));
    // Copied, because the social login replaces userId and the old value is compared further down.
    std::string deviceId = account->userId;
    ASSERT_TRUE(account->RequestFacebookLogin());
    // A new linked account: the device account moves into it, then the game restarts.
    ASSERT_TRUE(StepUntil([&] { return restarts == 1; }));
    EXPECT_EQ(account->loginType, LoginType::Facebook);
    EXPECT_FALSE(account->isAuthenticating);
    EXPECT_EQ(account->DisplayName, "Ann Example");
    EXPECT_TRUE(account->ShouldAskForDisplayName());
    EXPECT_NE(account->userId, deviceId);
    EXPECT_EQ(AccountManager::previousUsedPlayerId, deviceId);

    // The linked account's saves go to the server.
    ASSERT_TRUE(StepUntil([&] { return account->isAuthenticated(); }));
    PendingOfflineData note;
    note.transactionGUID = "mirrored";
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(note, "note.dat", UploadPriority::High));
    queue->PushToServer(UploadPriority::High);
    std::string id = account->userId;
    // The record is saved as "note.dat" but the server lists it as "note". A missing result counts
    // as "not there yet", so the wait goes on. The GUID tells this record from others of the
    // account.
    auto noteOnServer = [&] {
        auto records = service->WithStore([&](auto& s) { return s.Records(id, "userinfo"); });
        if (!records) return false;
        for (const auto& record : *records)
            if (record.file == "note") return Json::parse(record.data)["transactionGUID"] == "mirrored";
        return false;
    };
    // The record can be on the server before the queue has heard the reply, so both are awaited.
    // Only then must the list of entries be empty.
    ASSERT_TRUE(StepUntil([&] { return !queue->pushingToServer() && noteOnServer(); }));
    EXPECT_TRUE(queue->updateEntries().empty());
}

// A backend that answers logins and nothing else.
class SilentTransport : public engine::BackendTransport {
public:
    // The count belongs to the test, which can read it after the transport has been moved into the
    // client.
    explicit SilentTransport(int* events) : events_(events) {}
    void Post(const std::string& path, const engine::Json&, const std::string&, Callback done) override {
        // Posts to other paths are counted and their callback is dropped without a call, which is
        // what the client sees of a server that never answers.
        if (path != "/v1/auth/device") {
            ++*events_;
            return;
        }
        engine::BackendTransportReply reply;
        reply.status = failLogins ? 500 : 200;
        if (failLogins)
            reply.body = {{"error", {{"server", "down"}}}};
        else
            reply.body = {{"authToken", std::string(64, 'a')}, {"userId", "u1"}, {"newPlayer", false}};
        // The callback and the reply are captured by value, because the posted task may run after
        // this function's locals are gone.
        engine::Services::Get().mainThread().Post([done, reply] { done(reply); });
        ++logins;
    }
    std::string Describe() const override { return "a silent backend"; }
    // Read at each login, so a test can let the server fail and recover in the middle of a run.
    bool failLogins = false;
    int logins = 0;

private:
    int* events_;
};

TEST_F(OnlineBackendTest, ASilentServerEndsThePushAfterThirtySeconds) {
    auto& root = engine::GameObject::Create("Managers");
    client = &root.AddComponent<BrickClientManager>();
    int events = 0;
    client->SetTransport(std::make_unique<SilentTransport>(&events));
    // Deadlines keep the wall's time; this test's clock is the engine's, which it advances.
    client->SetClock([] { return engine::Time::realtimeSinceStartup(); });
    AccountManager plainAccount;  // no login of its own
    plainAccount.userId = "u1";
    plainAccount.loginType = LoginType::Facebook;
    queue = &root.AddComponent<RemoteUpdateManager>();
    bool authenticated = false;
    // No account manager component runs here to log in, so the test does it through the client.
    // Without a login the push below would not test the deadline alone.
    client->DeviceAuthentication("", Json::object(),
                                 [&](const AuthenticationResponse& r) { authenticated = !r.HasErrors; });
    game.Step(2);
    ASSERT_TRUE(authenticated);
    PendingOfflineData note;
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(note, "note.dat", UploadPriority::High));
    ASSERT_TRUE(queue->PushToServer(UploadPriority::High));
    game.Step(3);
    EXPECT_TRUE(queue->pushingToServer());
    EXPECT_EQ(events, 1);
    // 29 s in steps of 0.1 s stay below the thirty-second limit; the 1.5 s that follow bring the
    // total to about 30.5 s, just past it.
    game.Advance(29.0, 0.1f);
    EXPECT_TRUE(queue->pushingToServer());
    game.Advance(1.5, 0.1f);
    EXPECT_FALSE(queue->pushingToServer());
    ASSERT_EQ(queue->updateEntries().size(), 1u);  // back in the queue for the next push
}

TEST_F(OnlineBackendTest, FailedLoginsBackOffFromATenthOfASecondToAMinute) {
    auto& root = engine::GameObject::Create("Managers");
    client = &root.AddComponent<BrickClientManager>();
    int events = 0;
    auto transport = std::make_unique<SilentTransport>(&events);
    // Taken before the move: the client owns the transport afterwards, and the test still needs to
    // switch failures off and read the count.
    SilentTransport* silent = transport.get();
    silent->failLogins = true;
    client->SetTransport(std::move(transport));
    account = &root.AddComponent<AccountManager>();
    game.Step();
    // Waits of 0.1, 0.2, 0.4, 0.8, 1.6 and 3.2 s: seven tries in the first ten seconds.
    game.Advance(10.0, 0.05f);
    // The six waits add up to 6.3 s and the next one, 6.4 s, would end at 12.7 s. The range of 6
    // to 8 leaves room for waits rounded up to whole frames.
    EXPECT_GE(silent->logins, 6);
    EXPECT_LE(silent->logins, 8);
    game.Advance(600.0, 0.5f);
    // Doubling reaches 51.2 s after about 102 s in all; the next step would be 102.4 s and is held
    // at 60. The 600 s are ample to get there.
    EXPECT_FLOAT_EQ(account->loginRetryDelay(), 60.0f);
    silent->failLogins = false;
    // One second more than the longest wait, so at least one try falls after the recovery. Its
    // success also puts the delay back to the first step.
    game.Advance(61.0, 0.5f);
    EXPECT_TRUE(account->isAuthenticated());
    EXPECT_FLOAT_EQ(account->loginRetryDelay(), 0.1f);
}

}  // namespace
