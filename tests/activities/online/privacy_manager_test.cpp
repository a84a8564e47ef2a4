// The privacy choice and region: the gates, the saved record and its repair, and the report to the
// real backend on 127.0.0.1 (a temporary database).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "activities/online/account_manager.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/remote_update_manager.h"
#include "backend/backend_service.h"
#include "backend/http_server.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;
using Type = PrivacyType;

// The order of the fields matters: GatesOf and the table of cases fill them by position. The first
// five are true when a feature is allowed, while internalAds is true when the choice demands
// internal ads.
struct Gates {
    bool social, push, videos, analytics, gif, internalAds;
};

// Takes a snapshot, so a result does not change when the test alters the region or type
// afterwards.
Gates GatesOf(const PrivacyManager& m) {
    return {m.PrivacyAllowsSocialInfoStorage(),
            m.PrivacyAllowsPushNotifications(),
            m.PrivacyAllowsRewardedVideos(),
            m.PrivacyAllowsAnalytics(),
            m.PrivacyAllowsGif(),
            m.PrivacyTypeRequiresInternalAds()};
}

// Runs the privacy manager with a real server behind it. Tests change the choice on the manager,
// then wait until the server's row and the manager's own send state agree that the report is
// finished. The component pointers are valid only after StartGame, and privacy only after
// AddPrivacy.
class PrivacyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        backend::BackendSettings settings;
        std::string error;
        service = backend::BackendService::Open(
            engine::Files::Combine(game.dataFolder().path(), "server.sqlite"), settings, error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        AccountManager::restartMainScene = [] {};
    }
    void TearDown() override {
        AccountManager::restartMainScene = {};
        server->Stop();
        engine::Preferences::ResetForTests();
    }
    // Passing false leaves the privacy manager out, so a test can put a saved record in place
    // before the manager first loads it.
    void StartGame(bool withPrivacy = true) {
        auto& root = engine::GameObject::Create("Managers");
        client = &root.AddComponent<BrickClientManager>();
        client->SetTransport(std::make_unique<engine::HttpBackendTransport>(
            engine::Services::Get().web(), "http://127.0.0.1:" + std::to_string(server->port())));
        account = &root.AddComponent<AccountManager>();
        root.AddComponent<RemoteUpdateManager>();
        if (withPrivacy) AddPrivacy();
        game.Step();
    }
    // Attaches to the account manager's object, so StartGame must have run before it.
    void AddPrivacy() { privacy = &account->gameObject().AddComponent<PrivacyManager>(); }
    bool StepUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // The user id is read anew at each call because it is filled in by the login. The result is
    // empty until the server has stored a report for that user.
    std::optional<backend::PrivacyRow> Reported() {
        std::string id = account->userId;
        return service->WithStore([&](auto& s) { return s.FindPrivacySettings(id); });
    }
    // Steps until the server holds a report with that level and region and its reply has come back.
    bool WaitForReport(int64_t level, const std::string& region) {
        return StepUntil([&] {
            auto row = Reported();
            // A matching row alone is not enough: the server stores it before its reply reaches
            // the game. The cleared mark and the reset attempt time show that the reply was
            // handled, so a test can make its next change without an old reply arriving in
            // between.
            return row && row->level == level && row->region == region &&
                   !privacy->privacySettings.requiresSendPrivacyType &&
                   privacy->privacySettings.nextSendAttempt == engine::DateTime::MinValue();
        });
    }

    engine_test::HeadlessEngine game;
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
    BrickClientManager* client = nullptr;
    AccountManager* account = nullptr;
    PrivacyManager* privacy = nullptr;
};

TEST_F(PrivacyManagerTest, AFreshAccountHasEveryGateClosedAndReportsLevelZero) {
    StartGame();
    EXPECT_TRUE(privacy->IsUnknownRegion());
    EXPECT_EQ(privacy->RegionOrUnknown(), "Unknown");
    EXPECT_EQ(privacy->DescriptivePrivacyType(), "Not Specified");
    Gates g = GatesOf(*privacy);
    // The gates are joined with "or", so a single open one fails the check.
    EXPECT_FALSE(g.social || g.push || g.videos || g.analytics || g.gif);
    EXPECT_TRUE(g.internalAds);
    ASSERT_TRUE(WaitForReport(0, ""));
    EXPECT_EQ(Reported()->message, "");
    EXPECT_EQ(Reported()->version, 1);
    // The reply cleared the mark in the saved record too.
    auto saved = AmoebaFile::LoadPrivacySettings<PrivacySettings>();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->requiresSendPrivacyType);
}

TEST_F(PrivacyManagerTest, NorthAmericaOpensTheGatesAndEuropeAfterItKeepsTheType) {
    StartGame();
    ASSERT_TRUE(WaitForReport(0, ""));
    // SetRegion returns true when the player still has to choose a type, as for Europe below. For
    // North America it returns false and sets Personalized itself, which opens the gates.
    EXPECT_FALSE(privacy->SetRegion("North America"));
    EXPECT_EQ(privacy->UserPrivacyType(), Type::Personalized);
    Gates g = GatesOf(*privacy);
    EXPECT_TRUE(g.social && g.push && g.videos && g.analytics && g.gif);
    EXPECT_FALSE(g.internalAds);
    ASSERT_TRUE(WaitForReport(1, "North America"));
    EXPECT_EQ(Reported()->message, "");

    // Moving to Europe asks for a choice but does not wipe the earlier one, so Personalized stands
    // until the player picks something else.
    EXPECT_TRUE(privacy->SetRegion("Europe"));
    EXPECT_EQ(privacy->UserPrivacyType(), Type::Personalized);
    EXPECT_TRUE(privacy->IsEEA());
    auto saved = AmoebaFile::LoadPrivacySettings<PrivacySettings>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->region, "Europe");
}

TEST_F(PrivacyManagerTest, TheGatesFollowTheTypeInEuropeAndInAnUnknownRegion) {
    StartGame();
    struct Case {
        const char* region;
        Type type;
        Gates expected;
        bool nonPersonalizedAds;
    };
    // An empty region follows the type just as Europe does. Oceania opens the five feature gates
    // whatever the type, but the ad columns still follow it: with Essential, social to gif are
    // true, internal ads are still required, and non-personalized ads are not.
    const Case cases[] = {
        {"Europe", Type::None, {false, false, false, false, false, true}, true},
        {"Europe", Type::Personalized, {true, true, true, true, true, false}, false},
        {"Europe", Type::NonPersonalized, {false, true, true, true, true, false}, true},
        {"Europe", Type::Essential, {false, false, false, false, false, true}, false},
        {"", Type::NonPersonalized, {false, true, true, true, true, false}, true},
        {"Oceania", Type::Essential, {true, true, true, true, true, true}, false},
        {"Oceania", Type::None, {true, true, true, true, true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.region) + " " + PrivacyManager::GetDescriptivePrivacyType(c.type));
        // Written straight into the settings, because SetRegion would bring in a type of its own
        // outside Europe. The type under test is set right after.
        privacy->privacySettings.region = c.region;
        privacy->SetPrivacyInfo(c.type, "");
        Gates g = GatesOf(*privacy);
        EXPECT_EQ(g.social, c.expected.social);
        EXPECT_EQ(g.push, c.expected.push);
        EXPECT_EQ(g.videos, c.expected.videos);
        EXPECT_EQ(g.analytics, c.expected.analytics);
        EXPECT_EQ(g.gif, c.expected.gif);
        EXPECT_EQ(g.internalAds, c.expected.internalAds);
        EXPECT_EQ(privacy->PrivacyRequiresNonPersonalizedAds(), c.nonPersonalizedAds);
    }
    EXPECT_EQ(PrivacyManager::GetDescriptivePrivacyType(Type::NonPersonalized), "Non-Personalized");
    EXPECT_EQ(PrivacyManager::GetDescriptivePrivacyType(Type::Essential), "Essential Only");
}

TEST_F(PrivacyManagerTest, TheRegionsAreSortedAndAnUnknownNameBecomesEmpty) {
    StartGame();
    const std::vector<std::string> sorted = {"Africa",        "Asia Pacific", "Central America",
                                             "Europe",        "India",        "Middle East",
                                             "North America", "Oceania",      "South America"};
    EXPECT_EQ(privacy->regions, sorted);
    EXPECT_FALSE(privacy->SetRegion("Atlantis"));
    EXPECT_EQ(privacy->Region(), "");
    // A name outside the list leaves the region empty, yet the type is still set to Personalized,
    // as for a listed region outside Europe.
    EXPECT_EQ(privacy->UserPrivacyType(), Type::Personalized);
}

TEST_F(PrivacyManagerTest, ADamagedRecordLoadsAsUnspecifiedAndIsReportedAgain) {
    PrivacySettings stored;
    // Both type and region are damaged: 5 is not one of the levels 0, 1, 10 and 20 accepted in
    // these tests, and the region is not in the list. The send mark is off, so a report can only
    // come from the repair turning it on again.
    stored.privacyType = static_cast<Type>(5);
    stored.requiresSendPrivacyType = false;
    stored.region = "Narnia";
    stored.privacyMessage = "old";
    StartGame(false);
    ASSERT_TRUE(AmoebaFile::SavePrivacySettings(stored));
    // The record is loaded and repaired while the component is being added; the checks below run
    // without a frame in between.
    AddPrivacy();
    EXPECT_EQ(privacy->UserPrivacyType(), Type::None);
    EXPECT_TRUE(privacy->IsUnknownRegion());
    EXPECT_EQ(privacy->Region(), "");
    ASSERT_TRUE(WaitForReport(0, ""));
    // The repair resets the type and region but keeps the message, which goes out with the new
    // report.
    EXPECT_EQ(Reported()->message, "old");
}

TEST_F(PrivacyManagerTest, ChangingToPersonalizedInEuropeSendsTheSocialProfileAgain) {
    StartGame();
    ASSERT_TRUE(privacy->SetRegion("Europe"));
    privacy->SetPrivacyInfo(Type::NonPersonalized, "Only what is needed");
    // NonPersonalized travels as level 10, Personalized as 1 and Essential as 20.
    ASSERT_TRUE(WaitForReport(10, "Europe"));
    EXPECT_EQ(Reported()->message, "Only what is needed");
    EXPECT_FALSE(privacy->resendSocialProfileAfterPrivacyUpdate);
    privacy->SetPrivacyInfo(Type::Personalized, "Everything");
    // The mark is set at once by the change to Personalized, before any reply. WaitForReport does
    // not look at it, so its clearing is awaited separately below.
    EXPECT_TRUE(privacy->resendSocialProfileAfterPrivacyUpdate);
    ASSERT_TRUE(WaitForReport(1, "Europe"));
    EXPECT_TRUE(StepUntil([&] { return !privacy->resendSocialProfileAfterPrivacyUpdate; }));
}

TEST_F(PrivacyManagerTest, TheServerRefusesLevelsAndRegionsOutsideTheLists) {
    StartGame();
    ASSERT_TRUE(WaitForReport(0, ""));
    struct Case {
        // Held as JSON so that a row can send a level of the wrong type, such as the string "1".
        Json level;
        const char* region;
        bool accepted;
    };
    // The lists are matched exactly: the number 1 is a level but the string "1" is refused, and
    // "europe" fails because of its case.
    const Case cases[] = {{0, "", true},    {20, "Oceania", true},  {2, "", false},      {21, "", false},
                          {"1", "", false}, {1, "Atlantis", false}, {1, "europe", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.dump() + " " + c.region);
        // A refusal is a reply too, so arrival needs a flag of its own; reply.HasErrors says
        // nothing until the callback has run.
        bool done = false;
        BackendEventResponse reply;
        // Sent through the client directly, since the manager would turn an unknown region into an
        // empty one before reporting it.
        client->SendEvent({{"eventKey", "SetUserPrivacySettings"},
                           {"privacySettingsVersion", 1},
                           {"privacyLevel", c.level},
                           {"privacyMessage", ""},
                           {"privacyRegion", c.region}},
                          false, [&](const BackendEventResponse& r) {
                              reply = r;
                              done = true;
                          });
        ASSERT_TRUE(StepUntil([&] { return done; }));
        EXPECT_EQ(!reply.HasErrors, c.accepted);
    }
}

TEST_F(PrivacyManagerTest, AnErrorReplyIsRetriedAfterTenSeconds) {
    StartGame();
    ASSERT_TRUE(WaitForReport(0, ""));
    // A level the server refuses (only a damaged memory could hold one).
    privacy->privacySettings.privacyType = static_cast<Type>(5);
    // Set by hand, because writing the field directly does not pass through SetPrivacyInfo, which
    // asks for a report.
    privacy->privacySettings.requiresSendPrivacyType = true;
    // The mark alone is already on before the event is sent. An attempt time in the future shows
    // that the error reply has come back.
    ASSERT_TRUE(StepUntil([&] {
        return privacy->privacySettings.requiresSendPrivacyType &&
               privacy->privacySettings.nextSendAttempt > engine::DateTime::Now();
    }));
    double seconds = (privacy->privacySettings.nextSendAttempt - engine::DateTime::Now()).TotalSeconds();
    // The time is set when the reply is handled and measured a little later, so it is at most ten
    // seconds; the lower bound allows up to one second of delay.
    EXPECT_GT(seconds, 9.0);
    EXPECT_LE(seconds, 10.0);
    EXPECT_EQ(Reported()->level, 0);
    auto saved = AmoebaFile::LoadPrivacySettings<PrivacySettings>();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->requiresSendPrivacyType);
    // Nothing goes out before the ten seconds are up; then the corrected choice does.
    privacy->privacySettings.privacyType = Type::Essential;
    game.Step(20);
    EXPECT_EQ(Reported()->level, 0);
    // The next attempt is a date compared with the device clock, so that clock is moved rather
    // than thousands of frames run. 10.5 s passes the ten-second wait with half a second to spare.
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(10.5));
    ASSERT_TRUE(WaitForReport(20, ""));
}

}  // namespace
