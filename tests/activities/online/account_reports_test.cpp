// What the account manager reports once logged in: offline coins and points, account info, the
// start-up registration, and the launch record.

#include <gtest/gtest.h>

#include "activities/economy/iap_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/remote_update_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/records/tutorials_info.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;

// Logs in every device; answers events at once, or holds them until released, or fails them.
class ScriptedTransport : public engine::BackendTransport {
public:
    // The two login paths get an account and are not recorded. Everything else counts as an event
    // and is stored before its fate is decided, so Sent also finds events that failed or are still
    // held. The callback never runs inside Post; it is queued for the main thread, so callers see
    // the answer later, as with a real backend.
    void Post(const std::string& path, const engine::Json& body, const std::string&, Callback done) override {
        engine::BackendTransportReply reply;
        // The status stays 200 even for a failing key: the failure is carried by the error member
        // of the body.
        reply.status = 200;
        if (path == "/v1/auth/device" || path == "/v1/auth/social") {
            reply.body = {{"authToken", std::string(64, 'a')},
                          {"userId", "u1"},
                          {"displayName", "Server Name"},
                          {"newPlayer", true}};
        } else {
            std::string key = body.value("eventKey", "");
            events.push_back(body);
            if (failing.count(key))
                reply.body = {{"error", {{"server", "busy"}}}};
            else
                reply.body = {{"scriptData", {{"NewNumberOfCoins", 42}}}};
            // The reply is fixed when the event arrives. Changing the failing set afterwards does
            // not alter an answer that is already held.
            if (holding.count(key)) {
                // Callback and reply are captured by value because they have to outlive this call.
                held.push_back([done, reply] { done(reply); });
                return;
            }
        }
        engine::Services::Get().mainThread().Post([done, reply] { done(reply); });
    }
    std::string Describe() const override { return "a scripted backend"; }
    // Returns copies in the order of posting, so the first element is the earliest send of that
    // key.
    std::vector<Json> Sent(const std::string& key) const {
        std::vector<Json> found;
        for (const Json& e : events)
            if (e.value("eventKey", "") == key) found.push_back(e);
        return found;
    }
    // The list is moved out and emptied before the replies are queued, and they run on a later
    // frame. Release leaves the holding set alone, so tests clear it first; otherwise the next
    // event with that key would be held again.
    void Release() {
        auto replies = std::move(held);
        held.clear();
        for (auto& r : replies) engine::Services::Get().mainThread().Post(r);
    }
    std::vector<Json> events;
    // Both sets hold event keys and are consulted at the moment of posting, so a test can change
    // them between frames.
    std::set<std::string> failing, holding;
    std::vector<std::function<void()>> held;
};

// Tests build their managers through StartGame instead of SetUp, because several must store
// preferences, files or a name before the first frame runs.
class AccountReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        // A log-out calls this hook, so an empty function takes its place unless a test counts the
        // restarts. It is static, which is why TearDown resets it.
        AccountManager::restartMainScene = [] {};
    }
    void TearDown() override {
        AccountManager::restartMainScene = {};
        engine::Preferences::ResetForTests();
    }
    // The script is installed before the account manager is added, so the very first login already
    // reaches it. No frame runs in here; a test can still change things before anything is sent.
    void StartGame(bool newDevice = false) {
        auto& root = engine::GameObject::Create("Managers");
        client = &root.AddComponent<BrickClientManager>();
        auto owned = std::make_unique<ScriptedTransport>();
        // The client takes over ownership on the next line, so a plain pointer is kept for
        // inspection. It must not be used once the client is gone.
        transport = owned.get();
        client->SetTransport(std::move(owned));
        iap = &root.AddComponent<IAPManager>();
        score = &root.AddComponent<ScoreManager>();
        account = &root.AddComponent<AccountManager>();
        root.AddComponent<RemoteUpdateManager>();
        if (newDevice) account->CheckForNewDeviceAccount();
    }
    engine_test::HeadlessEngine game;
    BrickClientManager* client = nullptr;
    ScriptedTransport* transport = nullptr;
    IAPManager* iap = nullptr;
    ScoreManager* score = nullptr;
    AccountManager* account = nullptr;
};

// A new device account is reported even though nothing was earned: the amounts are 0 and
// newDeviceAccount is 1.
TEST_F(AccountReportsTest, AFreshDeviceAccountSendsZeroAmountsWithItsGuid) {
    StartGame(true);
    game.Step(5);
    auto sent = transport->Sent("UnauthenticatedData");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(engine::Guid::Parse(sent[0]["deviceAccountGUID"].get<std::string>()));
    // dataA is JSON text inside a string member, so it needs a parse of its own.
    Json dataA = Json::parse(sent[0]["dataA"].get<std::string>());
    EXPECT_EQ(dataA["coins"], 0);
    EXPECT_EQ(dataA["newDeviceAccount"], 1);
    EXPECT_FALSE(account->HasUnauthenticatedData());
    // 42 is the scripted reply's NewNumberOfCoins, which shows that the balance is taken from the
    // answer and not from the amount sent.
    EXPECT_EQ(iap->NumberOfCoins(), 42);
}

TEST_F(AccountReportsTest, CoinsEarnedWhileASendIsInFlightGoNext) {
    StartGame();
    account->AddUnauthenticatedData(3, 10);
    // Held from before the first frame, so the first send leaves within five frames and then waits
    // unanswered.
    transport->holding.insert("UnauthenticatedData");
    game.Step(5);
    ASSERT_EQ(transport->Sent("UnauthenticatedData").size(), 1u);
    // These 2 coins must neither join the send already on its way nor be wiped out when its answer
    // arrives.
    account->AddUnauthenticatedData(2, 0);  // earned meanwhile
    // Cleared before the release so that the follow-up send is answered and the pending data can
    // reach zero.
    transport->holding.clear();
    transport->Release();
    game.Step(3);
    auto sent = transport->Sent("UnauthenticatedData");
    ASSERT_EQ(sent.size(), 2u);
    Json first = Json::parse(sent[0]["dataA"].get<std::string>());
    Json second = Json::parse(sent[1]["dataA"].get<std::string>());
    EXPECT_EQ(first["coins"], 3);
    // The second send carries 2 and not 5, so the first 3 coins are not reported twice. Its own
    // transactionId marks it as a new transaction and not a repeat.
    EXPECT_EQ(second["coins"], 2);
    EXPECT_NE(first["transactionId"], second["transactionId"]);
    EXPECT_FALSE(account->HasUnauthenticatedData());
}

TEST_F(AccountReportsTest, AccountInfoIsTriedAgainNoSoonerThanASecondAfterAnError) {
    StartGame();
    game.Step(5);
    ASSERT_TRUE(account->isAuthenticated());
    // The key keeps failing for the whole test, so the counts below are attempts and not
    // successes.
    transport->failing.insert("UpdateAccountInfo");
    account->SetDisplayName("Ann", true);
    game.Step(2);
    ASSERT_EQ(transport->Sent("UpdateAccountInfo").size(), 1u);
    // Two frames and 0.9 s come to about 0.93 s, still inside the second of waiting; the next 0.2
    // s brings the total to about 1.13 s and lets one more attempt out.
    game.Advance(0.9, 0.05f);
    EXPECT_EQ(transport->Sent("UpdateAccountInfo").size(), 1u);
    game.Advance(0.2, 0.05f);
    EXPECT_EQ(transport->Sent("UpdateAccountInfo").size(), 2u);
}

TEST_F(AccountReportsTest, ANameSetOfflineIsKeptThroughTheLoginAndSent) {
    StartGame();
    // No frame has run yet, so this name is there before the login answer arrives with a name of
    // its own. It is cut from 30 to 25 characters at once, not when it is sent.
    account->SetDisplayName(std::string(30, 'x'), true);  // before the first login
    EXPECT_EQ(account->DisplayName, std::string(25, 'x'));
    game.Step(6);
    ASSERT_TRUE(account->isAuthenticated());
    EXPECT_EQ(account->DisplayName, std::string(25, 'x'));  // not the server's name
    auto sent = transport->Sent("UpdateAccountInfo");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["displayName"], std::string(25, 'x'));
    // The flag records that the name has gone out; exactly one send above shows that it is not
    // repeated.
    EXPECT_TRUE(account->accountInfo().hasSentDisplayName);
}

TEST_F(AccountReportsTest, AStartupErrorIsSentAgainAfterAPause) {
    transport = nullptr;
    StartGame();
    transport->failing.insert("RegisterStartup");
    game.Step(5);
    // How many sends the first frames hold is left open, so the later checks compare with this
    // number instead of a fixed one.
    size_t first = transport->Sent("RegisterStartup").size();
    EXPECT_GE(first, 1u);
    // Five more frames are about 0.08 s. An error that was retried each frame would raise the
    // count here.
    game.Step(5);  // within the pause nothing more goes out
    EXPECT_EQ(transport->Sent("RegisterStartup").size(), first);
    transport->failing.clear();
    // 1.5 s is enough to outlast the pause, and with the failure lifted the new attempt can
    // succeed.
    game.Advance(1.5, 0.05f);
    EXPECT_GT(transport->Sent("RegisterStartup").size(), first);
}

// Restarting in the middle of an upload would cut it off, so the request is accepted at once but
// carried out when the push has ended.
TEST_F(AccountReportsTest, ALogOutDuringAPushWaitsForThePushThenRestartsAsADevice) {
    int restarts = 0;
    AccountManager::restartMainScene = [&] { ++restarts; };
    StartGame();
    game.Step(5);
    ASSERT_TRUE(account->isAuthenticated());
    account->loginType = LoginType::Facebook;  // as after a social login
    auto* queue = RemoteUpdateManager::Manager();
    // With the upload's answer held back, the push stays in flight for as long as the test needs.
    transport->holding.insert("UploadAndDeleteGameData");
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(TutorialsInfo{}, "tutorials.dat", UploadPriority::High));
    ASSERT_TRUE(queue->PushToServer(UploadPriority::Low));
    game.Step(3);
    ASSERT_TRUE(queue->pushingToServer());
    ASSERT_TRUE(account->RequestFacebookLogout(false));
    // Ten frames pass with the answer outstanding: the wanted login type is remembered as deferred
    // and no restart has happened.
    game.Step(10);
    EXPECT_EQ(account->deferredLogin(), LoginType::Device);
    EXPECT_EQ(restarts, 0);
    // The hold is lifted first so that a further upload would not be caught; the released answer
    // then ends the push and lets the deferred log-out through.
    transport->holding.clear();
    transport->Release();
    game.Step(3);
    EXPECT_FALSE(queue->pushingToServer());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(account->loginType, LoginType::Device);
    // The user id is emptied as well, so the restart does not carry on with the old account.
    EXPECT_TRUE(account->userId.empty());
}

TEST_F(AccountReportsTest, AHighPriorityFileGoesUpWithTheNextPushTenSecondsAfterTheLast) {
    StartGame();
    game.Step(5);
    ASSERT_TRUE(account->isAuthenticated());
    account->loginType = LoginType::Facebook;  // a mirrored account
    game.Step(3);
    auto* queue = RemoteUpdateManager::Manager();
    ASSERT_TRUE(queue->PushToServer(UploadPriority::High));  // the push timers start again here
    // Saved after the push above, since a record saved earlier could have gone up with it and left
    // nothing to time.
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(TutorialsInfo{}, "tutorials.dat", UploadPriority::High));
    // 9.8 s brings no upload; the further 0.3 s passes the 10 s mark and brings exactly one.
    game.Advance(9.8, 0.05f);
    EXPECT_TRUE(transport->Sent("UploadAndDeleteGameData").empty()) << "9.8 s after the last push";
    game.Advance(0.3, 0.05f);
    EXPECT_EQ(transport->Sent("UploadAndDeleteGameData").size(), 1u) << "10.1 s after the last push";
}

TEST_F(AccountReportsTest, TheSocialProfileWaitsWhileThePrivacyChoiceForbidsIt) {
    // The identity and the stored login are written before StartGame, because the account manager
    // must find them when it starts. The stored user id matches the one the scripted login
    // returns.
    engine::Files::WriteAllText(engine::Files::Combine(game.dataFolder().path(), "social_identities.json"),
                                R"({"identities": [{"id": "10001", "name": "Ann Example"}]})");
    engine::Preferences::SetString("logintype", "Facebook");
    engine::Preferences::SetString("loginuserid", "u1");
    StartGame();
    // Added before the first frame, so the refusal is in force by the time the login completes.
    auto& privacy = account->gameObject().AddComponent<PrivacyManager>();
    privacy.privacySettings.region = "Europe";
    privacy.privacySettings.privacyType = PrivacyManager::PrivacyType::None;
    game.Step(10);
    ASSERT_TRUE(account->isAuthenticated());
    EXPECT_EQ(account->loginType, LoginType::Facebook);
    // The login itself succeeds; what the privacy choice holds back is the profile alone.
    EXPECT_TRUE(transport->Sent("UpdateSocialProfileInformation").empty());
    // Changing the choice is enough to release the waiting profile, with no new login.
    privacy.SetPrivacyInfo(PrivacyManager::PrivacyType::Personalized, "");
    game.Step(5);
    auto sent = transport->Sent("UpdateSocialProfileInformation");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["socialInfo"]["name"], "Ann Example");
}

// Each pass of the loop plays one launch: a new account manager on the same preferences, which are
// cleared once at the start and carry the counts over. The second pass expects 2 launches but
// still 1 day.
TEST(LaunchCounting, TwoLaunchesOnOneDayAreTwoLaunchesOnOneDay) {
    engine_test::HeadlessEngine game;
    engine::Preferences::ResetForTests();
    BrickClientManager::offline = true;
    for (int launch = 1; launch <= 2; ++launch) {
        auto& root = engine::GameObject::Create("Managers");
        auto& account = root.AddComponent<AccountManager>();
        game.Step();
        EXPECT_EQ(account.NumberOfLaunches, launch);
        EXPECT_EQ(account.NumberOfUniqueDayLaunches, 1);
        // Destroyed at once instead of at the end of a frame, so that the old manager is gone
        // before the next launch creates its own.
        engine::DestroyImmediate(root);
    }
    BrickClientManager::offline = false;
    engine::Preferences::ResetForTests();
}

}  // namespace

namespace {

// With Play services, the push token that comes once the game has fully loaded is registered
// with the backend, once; without them nothing listens for one.
TEST_F(AccountReportsTest, APushTokenAfterTheFullLoadIsRegisteredOnce) {
    // The destructor puts the availability back to 1 even when a failed ASSERT leaves the test
    // early, so the following tests again run without Play services.
    struct PlayServices {
        explicit PlayServices(int result) { PlayServicesManager::googlePlayServicesAvailability = result; }
        ~PlayServices() { PlayServicesManager::googlePlayServicesAvailability = 1; }
    } available(0);
    StartGame();
    engine::GameObject::Create("Loader").AddComponent<SingletonManager>();
    // Up to 600 frames, 10 s, are allowed for the load; the assertion below tells a finished load
    // from a wait that ran out.
    for (int i = 0; i < 600 && !account->hasInitializedPush(); ++i) game.Step();
    ASSERT_TRUE(account->hasInitializedPush());
    // Raised only after the push set-up, since a token that came earlier would find no listener.
    engine::Services::Get().push().tokenReceived.Raise("device-token");
    game.Step(5);
    EXPECT_EQ(account->pushToken(), "device-token");
    std::vector<Json> registrations;
    // Registrations are recognised by their pushId member and not by an event key, so one sent
    // under a different key would be counted too.
    for (const Json& e : transport->events)
        if (e.contains("pushId")) registrations.push_back(e);
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0]["pushId"], "device-token");
    EXPECT_TRUE(account->hasSentPushRegistration());
    // More frames with the token still set would reveal a registration that is sent over and over.
    game.Step(5);
    size_t again = 0;
    for (const Json& e : transport->events) again += e.contains("pushId");
    EXPECT_EQ(again, 1u);
}

// Runs with the availability left at 1, the value the guard above restores.
TEST_F(AccountReportsTest, WithoutPlayServicesNoPushTokenIsTaken) {
    StartGame();
    engine::GameObject::Create("Loader").AddComponent<SingletonManager>();
    for (int i = 0; i < 600 && !account->hasInitializedPush(); ++i) game.Step();
    // The flag turns true here as well: it means that the set-up step has been done, not that a
    // token is being listened for.
    ASSERT_TRUE(account->hasInitializedPush());
    engine::Services::Get().push().tokenReceived.Raise("device-token");
    game.Step(5);
    EXPECT_EQ(account->pushToken(), "");
}

}  // namespace
