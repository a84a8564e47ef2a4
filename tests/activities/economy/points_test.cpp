// Points, levels and badges, and the playground coin settings, against the real backend on a
// temporary database: what the game sends, how the backend's badges are merged and shown, and
// which cached coin settings are trusted.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../online/recording_transport.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "backend/backend_service.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/in_process_backend.h"
#include "base/records/object_hash.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;

// Follows points from AddScoreWithID through a merged upload to the total in the backend's store,
// and then the badges and coins that come back. StartGame builds the managers anew while the
// backend service and its database live as long as the test, so a test can quit and restart the
// game against the same player. The recording transport keeps what was sent and can give prepared
// answers. Tests that use the network wait for LoggedIn and then Settle before reading the
// traffic, and advance 16 seconds so that gathered points are uploaded. The badge and coin setting
// rules are also checked on their own, without a backend.
backend::BackendSettings SmallLevels() {
    backend::BackendSettings settings;
    settings.economy.levels = {{"Pond Visitor", "Pond", 10, 10},
                               {"Amoeba Sitter", "Droplet", 20, 20},
                               {"Amoeba Keeper", "Bubble", 30, 1000}};
    return settings;
}

class Points : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        // The account manager's scene restart is replaced by a function that does nothing, since
        // there is no main scene here to restart. The hook is static, so TearDown empties it
        // again.
        AccountManager::restartMainScene = [] {};
        std::string error;
        // The database lies in the engine's own data folder. Open returns null on failure and puts
        // the reason in the error string, which the assertion then prints.
        service = backend::BackendService::Open(
            engine::Files::Combine(game.dataFolder().path(), "points.sqlite"), SmallLevels(), error);
        ASSERT_TRUE(service) << error;
    }
    void TearDown() override {
        // The flag is static and several tests set it, so it is put back here, or the next test
        // would start offline.
        BrickClientManager::offline = false;
        AccountManager::restartMainScene = {};
        engine::Preferences::ResetForTests();
    }
    void StartGame() {
        // Can be called again after QuitGame. It replaces all the raw pointers and creates a new
        // transport, so the recorded requests start from none with each start of the game.
        root = &engine::GameObject::Create("Managers");
        client = &root->AddComponent<BrickClientManager>();
        auto owned = std::make_unique<RecordingTransport>(*service);
        // The client takes ownership on the next line. The raw pointer kept here is valid as long
        // as the client keeps this transport.
        transport = owned.get();
        client->SetTransport(std::move(owned));
        account = &root->AddComponent<AccountManager>();
        root->AddComponent<RemoteUpdateManager>();
        score = &root->AddComponent<ScoreManager>();
        iap = &root->AddComponent<IAPManager>();
        // Frames have to pass before the new components have started and can be used.
        game.Step(2);
    }
    void QuitGame() {
        // Destruction takes effect over the following frames, and the flush comes last so that
        // anything saved on the way out is on disk before the next start. The fixture's pointers
        // to the managers are stale from here until StartGame runs again. Preferences are left as
        // they are, as in a real restart.
        engine::Destroy(*root);
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
    }
    bool LoggedIn() {
        // Gives up after 300 frames and returns the state reached, so a login that does not come
        // fails the caller's assertion instead of hanging the test.
        for (int i = 0; i < 300 && !account->isAuthenticated(); ++i) game.Step(1);
        return account->isAuthenticated();
    }
    void Settle() {
        // Waits until no request is in flight, for at most 300 frames. The two frames after it
        // leave room for work that follows a reply.
        for (int i = 0; i < 300 && client->inFlightCount() > 0; ++i) game.Step(1);
        game.Step(2);
    }
    int64_t ServerPoints() {
        // Reads the total straight from the backend's store and not from the game. A player
        // without a total gives -1, which cannot be mistaken for 0 points.
        return service->WithStore([&](auto& s) { return s.Points(account->userId); }).value_or(-1);
    }

    // Declared first and so destroyed last, after the service whose database file lies in this
    // engine's data folder.
    engine_test::HeadlessEngine game;
    std::unique_ptr<backend::BackendService> service;
    engine::GameObject* root = nullptr;
    BrickClientManager* client = nullptr;
    RecordingTransport* transport = nullptr;
    ScoreManager* score = nullptr;
    IAPManager* iap = nullptr;
    AccountManager* account = nullptr;
};

TEST_F(Points, EntriesMergeByIdAndGoAsOneUploadWithZeroPoints) {
    StartGame();
    ASSERT_TRUE(LoggedIn());
    Settle();
    // Three calls with one id become a single entry whose multiplier is the sum, 3.0. Ids are
    // compared with their case, so the two spellings of amoeba stay apart.
    for (int i = 0; i < 3; ++i) score->AddScoreWithID("collectpoo", 1);
    score->AddScoreWithID("amoeba", 2.5f);
    score->AddScoreWithID("Amoeba", 1);
    game.Advance(16.0);
    Settle();
    const std::vector<Json> sent = transport->Sent("AddScore");
    ASSERT_FALSE(sent.empty());
    const Json& upload = sent.back();
    // The game sends ids and multipliers and leaves their worth to the backend, so the plain
    // points field stays 0.
    EXPECT_EQ(upload["points"], 0);
    // The entries are compared as an array, so their order counts too: it is the order in which
    // the ids were first used.
    const Json expected = Json::array({{{"scoreID", "collectpoo"}, {"scoreMultiplier", 3.0}},
                                       {{"scoreID", "amoeba"}, {"scoreMultiplier", 2.5}},
                                       {{"scoreID", "Amoeba"}, {"scoreMultiplier", 1.0}}});
    EXPECT_EQ(upload["scoreEntries"]["entries"], expected);
    // The gathered entries are cleared once uploaded, otherwise the next upload would count them
    // again.
    EXPECT_TRUE(score->accumulatedScoreEntries.empty());
    // 3 poos at 5 points and 2.5 at 1 point; an id of another case counts nothing.
    EXPECT_EQ(ServerPoints(), 17);
}

TEST_F(Points, ALevelReachedGivesItsBadgeOnceAndItsCoinsOnce) {
    StartGame();
    ASSERT_TRUE(LoggedIn());
    Settle();
    // The starting balance is checked first because the sums below build on it: 250 + 10 + 20 =
    // 280.
    ASSERT_EQ(iap->NumberOfCoins(), 250);
    score->AddScoreWithID("collectpoo", 4);  // 20 points: levels 1 and 2
    game.Advance(16.0);
    Settle();
    ASSERT_EQ(score->userBadges.badges.size(), 2u);
    EXPECT_EQ(score->userBadges.badges[0].levelTitle, "Pond Visitor");
    EXPECT_EQ(score->userBadges.badges[1].levelNumber, 2);
    EXPECT_TRUE(score->userBadges.badges[1].IsAwarded());
    // The next level is known although it has no badge in the list yet: the list holds the two
    // reached levels, and the third is kept apart from them.
    ASSERT_TRUE(score->HasNextLevel());
    EXPECT_EQ(score->NextLevelTitle(), "Amoeba Keeper");
    EXPECT_EQ(score->CurrentLevelTitle(), "Amoeba Sitter");
    EXPECT_EQ(score->CurrentLevelNumber(), 2);
    EXPECT_TRUE(score->HasReachedNewLevel());
    EXPECT_EQ(iap->NumberOfCoins(), 280) << "the badges' 10 and 20 coins, credited by the backend";

    bool told = false;
    ASSERT_TRUE(score->MarkAllLevelsNotified([&](bool ok) { told = ok; }));
    // The request is recorded before any frame has passed, so it goes out within the call itself.
    // The callback comes later, with the reply.
    EXPECT_EQ(transport->Sent("MarkLevelsNotified").back()["levels"], "1,2");
    Settle();
    EXPECT_TRUE(told);
    // The confirmed badges move to a list for the popup, and the coin figure is the sum for that
    // list, 10 + 20. Until the list is cleared, a further call returns false and sends nothing.
    EXPECT_EQ(score->NumberOfNewlyNotifiedBadges(), 2);
    EXPECT_EQ(score->NewlyNotifiedBadgesCoins(), 30);
    EXPECT_FALSE(score->MarkAllLevelsNotified({})) << "nothing more while the popup is pending";
    score->ClearNewlyNotifiedBadgesList();
    EXPECT_FALSE(score->userBadges.HasUnnotifiedBadges());

    // One more poo makes 25 points, which reaches no further level. The upload brings another
    // reply, and neither the badges nor their coins may be counted a second time.
    score->AddScoreWithID("collectpoo", 1);
    game.Advance(16.0);
    Settle();
    EXPECT_EQ(iap->NumberOfCoins(), 280) << "a level's coins come once";
    EXPECT_EQ(score->userBadges.badges.size(), 2u);
}

TEST_F(Points, APartialDownloadNamesTheHeldLevelsAndAStaleOneAsksForAll) {
    UserBadges held;
    for (int level = 1; level <= 3; ++level) {
        BadgeInfo badge;
        badge.levelNumber = level;
        badge.levelTitle = "Level";
        badge.iconName = "Pond";
        badge.notified = true;
        held.badges.push_back(badge);
    }
    // The age of the last full download decides what is asked for. At one day the held levels are
    // named, so that the backend can leave them out.
    held.lastFullPopulate = engine::DateTime::Now().AddDays(-1);
    // The badges are planted through a short offline run: saved while the game is up, flushed by
    // QuitGame, then loaded by the online start that follows. Being offline keeps the backend from
    // replacing them first.
    BrickClientManager::offline = true;
    StartGame();
    AmoebaFile::SaveUserBadges(held);
    QuitGame();

    BrickClientManager::offline = false;
    StartGame();
    ASSERT_TRUE(LoggedIn());
    Settle();
    // The transport is new since the last StartGame, so the single request belongs to this start.
    ASSERT_EQ(transport->Sent("GetUserBadges").size(), 1u);
    EXPECT_EQ(transport->Sent("GetUserBadges")[0]["known"], "1,2,3");
    EXPECT_EQ(score->userBadges.badges.size(), 3u) << "the held badges stay";
    QuitGame();

    // At three and a half days the held badges are too old to build on. The known list goes out
    // empty, and the reply replaces the local list instead of adding to it.
    held.lastFullPopulate = engine::DateTime::Now().AddDays(-3.5);
    BrickClientManager::offline = true;
    StartGame();
    AmoebaFile::SaveUserBadges(held);
    QuitGame();
    BrickClientManager::offline = false;
    StartGame();
    ASSERT_TRUE(LoggedIn());
    Settle();
    ASSERT_EQ(transport->Sent("GetUserBadges").size(), 1u);
    EXPECT_EQ(transport->Sent("GetUserBadges")[0]["known"], "");
    EXPECT_TRUE(score->userBadges.badges.empty()) << "rebuilt from the reply: this player has none";
}

TEST_F(Points, TheMarkedLevelsReplyIsReadPartByPart) {
    StartGame();
    ASSERT_TRUE(LoggedIn());
    Settle();
    for (int level : {1, 2, 5}) {
        BadgeInfo badge;
        badge.levelNumber = level;
        badge.levelTitle = "Level";
        badge.iconName = "Pond";
        score->AddBadgeInfo(badge);
    }
    // The transport gives this answer in place of the service. The empty part, the level 7 that
    // the player does not hold and the part that is no number are each skipped, without losing the
    // valid 5 and 2 around them.
    transport->answers["MarkLevelsNotified"] = {{"scriptData", {{"levels", "5,,2,7,x"}}}};
    bool told = false;
    ASSERT_TRUE(score->MarkAllLevelsNotified([&](bool ok) { told = ok; }));
    game.Step(2);
    EXPECT_TRUE(told);
    ASSERT_EQ(score->NumberOfNewlyNotifiedBadges(), 2);
    // The result follows the order of the held badges, 2 then 5, and not the order of the reply.
    EXPECT_EQ(score->newNotifiedBadges[0].levelNumber, 2);
    EXPECT_EQ(score->newNotifiedBadges[1].levelNumber, 5);
}

TEST_F(Points, PointsGatheredBeforeALoginSurviveARestart) {
    BrickClientManager::offline = true;
    StartGame();
    for (int i = 0; i < 3; ++i) score->AddScoreWithID("collectpoo", 1);
    score->AddScoreWithID("amoeba", 2.5f);
    // AddScore gathers plain points in accumulatedScore, apart from the entries with ids, so both
    // kinds have to survive the restart.
    score->AddScore("bonus", 4);
    // Long enough for an upload to fall due while offline. The points must not be dropped when
    // there is nowhere to send them.
    game.Advance(16.0);
    QuitGame();

    // Still offline, so what is read here can only have come from the disk.
    StartGame();
    EXPECT_FLOAT_EQ(score->ScoreWithID("collectpoo"), 3.0f);
    EXPECT_FLOAT_EQ(score->ScoreWithID("amoeba"), 2.5f);
    EXPECT_EQ(score->accumulatedScore, 4);
    QuitGame();

    BrickClientManager::offline = false;
    StartGame();
    ASSERT_TRUE(LoggedIn());
    game.Advance(16.0);
    Settle();
    // 15 for the poos, 2 for the amoeba entry with its half dropped, and 4 plain points: 21.
    EXPECT_EQ(ServerPoints(), 3 * 5 + 2 + 4);
    QuitGame();
    // A second restart shows that the cleared state was saved as well. Had the old entries stayed
    // on disk, they would be loaded and sent again.
    StartGame();
    EXPECT_TRUE(score->accumulatedScoreEntries.empty()) << "cleared once handed over";
}

// ---- Merging and reading badges

BadgeInfo Level(int level, bool notified) {
    BadgeInfo badge;
    badge.levelNumber = level;
    badge.levelTitle = "Level " + std::to_string(level);
    badge.iconName = "Pond";
    badge.notified = notified;
    return badge;
}

TEST(BadgeMerge, ALevelGoesBetweenItsNeighboursAndARepeatKeepsUnnotified) {
    ScoreManager score;
    // Added as 1, 3, 2 and held as 1, 2, 3, so badges may arrive in any order without upsetting
    // code that reads the list by level.
    score.AddBadgeInfo(Level(1, true));
    score.AddBadgeInfo(Level(3, false));
    score.AddBadgeInfo(Level(2, true));
    ASSERT_EQ(score.userBadges.badges.size(), 3u);
    EXPECT_EQ(score.userBadges.badges[1].levelNumber, 2);
    EXPECT_EQ(score.userBadges.badges[2].levelNumber, 3);
    // The repeat replaces the title but not the unnotified state: the held copy is unnotified and
    // the new one notified, and the result stays unnotified. A badge the player has not been told
    // about is thus not lost to a later download.
    BadgeInfo again = Level(3, true);
    again.levelTitle = "Again";
    score.AddBadgeInfo(again);
    ASSERT_EQ(score.userBadges.badges.size(), 3u);
    EXPECT_EQ(score.userBadges.badges[2].levelTitle, "Again");
    EXPECT_FALSE(score.userBadges.badges[2].notified) << "either copy unnotified keeps it unnotified";
}

TEST(BadgeMerge, ABadgeNeedsATitleAPictureALevelAndCoins) {
    const Json good = {{"LevelTitle", "Gold"}, {"Coins", 50},     {"IconName", "Gold Star"},
                       {"LevelNo", 3},         {"Percent", 45.9}, {"Date", "2026-05-04T10:30:00Z"}};
    struct Case {
        const char* what;
        const char* key;
        Json value;  // null: the key is left out
        bool valid;
        bool awarded;
    };
    // The last column is checked even where the badge is invalid. A badge without coins still has
    // its award date read, so IsAwarded alone does not say that a badge can be used.
    const Case cases[] = {
        {"complete", "", nullptr, true, true},
        {"no coins", "Coins", nullptr, false, true},
        {"empty picture", "IconName", "", false, true},
        {"no level", "LevelNo", nullptr, false, true},
        {"negative coins", "Coins", -1, false, true},
        {"a date that does not parse", "Date", "yesterday", true, false},
        {"no date", "Date", nullptr, true, false},
    };
    for (const Case& c : cases) {
        Json data = good;
        // An empty key leaves the complete data as it is. Otherwise the case changes one key
        // alone, so a failure points at that key.
        if (*c.key) {
            if (c.value.is_null())
                data.erase(c.key);
            else
                data[c.key] = c.value;
        }
        BadgeInfo badge;
        EXPECT_EQ(badge.ProcessData(data), c.valid) << c.what;
        EXPECT_EQ(badge.IsAwarded(), c.awarded) << c.what;
    }
    BadgeInfo badge;
    ASSERT_TRUE(badge.ProcessData(good));
    // The day is written without a leading zero, and the time of day is dropped.
    EXPECT_EQ(badge.DateAwardedString(), "4 May 2026");
    EXPECT_FLOAT_EQ(badge.percentComplete, 45.9f);
}

TEST(BadgeMerge, WithoutBadgesThePlayerIsABeginner) {
    ScoreManager score;
    // With no badge held, the current level is 0 while the next is -1, so "no level yet" and "no
    // next level known" stay distinct.
    EXPECT_EQ(score.CurrentLevelTitle(), "Beginner");
    EXPECT_EQ(score.CurrentLevelNumber(), 0);
    EXPECT_EQ(score.NextLevelTitle(), "");
    EXPECT_EQ(score.NextLevelNumber(), -1);
    EXPECT_FALSE(score.HasNextLevel());
}

// ---- The playground coin settings

BackendEventResponse SettingsReply(const Json& settings) {
    BackendEventResponse reply;
    reply.ScriptData = {{"playgroundCoinsSettings", settings}};
    return reply;
}

TEST_F(Points, WithoutSettingsACoinIsWorthFiveAndComesEveryFortyOrSixtySeconds) {
    BrickClientManager::offline = true;
    StartGame();
    EXPECT_EQ(score->PlaygroundCoinsValue(), 5);
    // The period changes between two and three amoebas, so the cases stand on both sides of that
    // step.
    const std::pair<int, float> periods[] = {{1, 40.0f}, {2, 40.0f}, {3, 60.0f}, {4, 60.0f}};
    for (const auto& [amoebas, period] : periods)
        EXPECT_FLOAT_EQ(score->PlaygroundCoinsPeriod(amoebas), period) << amoebas;
}

TEST_F(Points, TheBackendsCoinSettingsAreStoredWithAHashAndHoldAfterARestart) {
    BrickClientManager::offline = true;
    StartGame();
    score->ProcessPlaygroundCoinValueInfo(
        SettingsReply({{"coinValue", 8}, {"coinPeriod", 30}, {"coin3Period", 45}}));
    EXPECT_EQ(score->PlaygroundCoinsValue(), 8);
    EXPECT_FLOAT_EQ(score->PlaygroundCoinsPeriod(2), 30.0f);
    EXPECT_FLOAT_EQ(score->PlaygroundCoinsPeriod(3), 45.0f);
    QuitGame();
    // Read back through the storage layer after the game has quit, so this is the stored record
    // and not the manager's copy. The hash has to be stored with it, because the next start
    // discards settings without one.
    std::optional<PlaygroundCoinsInfo> stored = AmoebaFile::LoadPlaygroundCoinsInfo();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->hash.size(), 32u);

    StartGame();
    EXPECT_EQ(score->PlaygroundCoinsValue(), 8);
    // Within 0.01 s of the stored periods: nothing is written.
    score->ProcessPlaygroundCoinValueInfo(
        SettingsReply({{"coinValue", 8}, {"coinPeriod", 30.005}, {"coin3Period", 45}}));
    // 30.005 differs from 30 by 0.005, below the tolerance, so the old value stays. The comparison
    // is fine enough to notice if 30.005 had been taken over.
    EXPECT_FLOAT_EQ(score->PlaygroundCoinsPeriod(1), 30.0f);
    // Partial settings are ignored whole; periods of 0 or less take their defaults.
    score->ProcessPlaygroundCoinValueInfo(SettingsReply({{"coinValue", 9}, {"coinPeriod", 20}}));
    // The value 9 arrived without coin3Period, so neither it nor the new period is used.
    EXPECT_EQ(score->PlaygroundCoinsValue(), 8);
    // Here all three keys are present, so the value 9 is accepted, and the periods 0 and -2 become
    // 40 and 60 seconds.
    score->ProcessPlaygroundCoinValueInfo(
        SettingsReply({{"coinValue", 9}, {"coinPeriod", 0}, {"coin3Period", -2}}));
    EXPECT_EQ(score->PlaygroundCoinsValue(), 9);
    EXPECT_FLOAT_EQ(score->PlaygroundCoinsPeriod(1), 40.0f);
    EXPECT_FLOAT_EQ(score->PlaygroundCoinsPeriod(3), 60.0f);
    BackendEventResponse failed;
    // The settings in this reply are complete and would be accepted, so it is the error flag alone
    // that keeps them out.
    failed.HasErrors = true;
    failed.ScriptData = SettingsReply({{"coinValue", 1}, {"coinPeriod", 1}, {"coin3Period", 1}}).ScriptData;
    score->ProcessPlaygroundCoinValueInfo(failed);
    EXPECT_EQ(score->PlaygroundCoinsValue(), 9);
}

TEST(PlaygroundCoinSettings, OnlyARecordWithItsOwnUsersMatchingHashAndPositivePeriodsIsTrusted) {
    PlaygroundCoinsInfo stored;
    stored.coinValue = 8;
    stored.coinPeriod = 30;
    stored.coin3Period = 45;
    // The hash covers the record together with the user id, so a record copied from another user
    // does not match.
    stored.hash = ObjectHash::CalculateHash(stored, "user-1");
    EXPECT_EQ(ScoreManager::TrustedPlaygroundCoinsInfo(stored, "user-1").coinValue, 8);

    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*change)(PlaygroundCoinsInfo&);
        const char* user;
    };
    const Case cases[] = {
        {"another user", [](PlaygroundCoinsInfo&) {}, "user-2"},
        {"coin value edited", [](PlaygroundCoinsInfo& i) { i.coinValue = 9; }, "user-1"},
        {"no hash", [](PlaygroundCoinsInfo& i) { i.hash.clear(); }, "user-1"},
        {"a period of 0 with its hash",
         [](PlaygroundCoinsInfo& i) {
             // The hash is calculated again after the change, so it matches. This record can only
             // be refused for its period.
             i.coinPeriod = 0;
             i.hash = ObjectHash::CalculateHash(i, "user-1");
         },
         "user-1"},
    };
    for (const Case& c : cases) {
        PlaygroundCoinsInfo changed = stored;
        c.change(changed);
        const PlaygroundCoinsInfo used = ScoreManager::TrustedPlaygroundCoinsInfo(changed, c.user);
        // One fault discards the whole record: all three figures go back to the defaults,
        // including those that were not changed.
        EXPECT_EQ(used.coinValue, 5) << c.what;
        EXPECT_FLOAT_EQ(used.coinPeriod, 40.0f) << c.what;
        EXPECT_FLOAT_EQ(used.coin3Period, 60.0f) << c.what;
    }
    EXPECT_EQ(ScoreManager::TrustedPlaygroundCoinsInfo(std::nullopt, "user-1").coinValue, 5);
}

}  // namespace
