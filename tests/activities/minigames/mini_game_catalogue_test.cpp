// The mini-game catalogue: the time formatter, the settings record's readers and hash, the
// settings kept or deleted at start-up and fetched from the real backend on a temporary
// database, and the launch of a game's scene on top of the main scene and its unloading.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/alienorganizer/alien_organizer_controller.h"
#include "activities/minigames/alienorganizer/alien_organizer_scene.h"
#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/doduvavere/doduvavere_scene.h"
#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/flipbobble/flip_bobble_scene.h"
#include "activities/minigames/insectsquasher/insect_squasher_controller.h"
#include "activities/minigames/insectsquasher/insect_squasher_scene.h"
#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/stupidfish/stupid_fish_controller.h"
#include "activities/minigames/stupidfish/stupid_fish_scene.h"
#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/records/object_hash.h"
#include "base/shell/input/camera_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine_test/headless_engine.h"

namespace {

using MiniGame::MiniGameController;
using MiniGame::MiniGameInfoManager;
using MiniGame::MiniGameSettings;
using Id = MiniGameInfoManager::MiniGameId;
using FishSettings = StupidFishGame::StupidFishController::StupidFishSettings;

// Vevidi Zaru's whole settings member as the backend sends it, with `extra` merged in.
nlohmann::json FishMember(const nlohmann::json& extra = nlohmann::json::object()) {
    // Levels 0 to 3 get the same schedule, and no version is set unless `extra` brings one. The
    // merge comes last and works on top-level keys, so a key in `extra` replaces the one built
    // here, as a version given as text does in the tests below.
    nlohmann::json member = nlohmann::json::object();
    for (int level = 0; level < 4; ++level) {
        const std::string n = "level" + std::to_string(level);
        member[n + "FirstCoin"] = {3, 4};
        member[n + "StartCoin"] = {1.5, 2.25};
        member[n + "EndCoin"] = {1, 2};
        member[n + "EndCoinTime"] = 30;
    }
    member["coinValue"] = 1;
    member["maxCoins"] = 200;
    member.update(extra);
    return member;
}
using BobbleSettings = FlipBobbleGame::FlipBobbleController::FlipBobbleSettings;

TEST(MiniGameTimeString, SpansReadAsMinutesHoursAndDaysWithTenthsCut) {
    // Tenths are cut and not rounded, so 59.99 stays 59.9 and does not turn into a minute. Larger
    // units appear only once they are reached, and those after the first are padded: 90061.2 s is
    // one day, one hour, one minute and 1.2 s, or 1.01:01:01.2. The double for 5.1 lies slightly
    // below 5.1 and must still not be cut to 5.0.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {83.46, "1:23.4"},
        {5.09, "5.0"},
        {0.99, "0.9"},
        {3725.3, "1:02:05.3"},
        {90061.2, "1.01:01:01.2"},
        {5.1, "5.1"},
        {59.99, "59.9"},
        {60.0, "1:00.0"},
        {3600.0, "1:00:00.0"},
        {86400.0, "1.00:00:00.0"},
        {0.0, "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MiniGameController::TimeString(engine::TimeSpan::FromSeconds(c.seconds)), c.text)
            << c.seconds << " s";
}

TEST(MiniGameSettingsData, TheVersionIsReadWhenItIsANumberAndTextFails) {
    // One record is used throughout, so each check also shows what the reply before it left
    // behind.
    FishSettings settings;
    EXPECT_TRUE(settings.ProcessData(FishMember())) << "no version: nothing to read";
    EXPECT_EQ(settings.settingsVersion, 0);
    EXPECT_TRUE(settings.ProcessData(FishMember({{"settingsVersion", 7}})));
    EXPECT_EQ(settings.settingsVersion, 7);
    // A digit in quotes is still text. The refusal leaves the 7 from the last good reply in place.
    EXPECT_FALSE(settings.ProcessData(FishMember({{"settingsVersion", "8"}})));
    EXPECT_EQ(settings.settingsVersion, 7);
    EXPECT_EQ(settings.ClassName(), "StupidFishGame.StupidFishController+StupidFishSettings");
}

TEST(MiniGameSettingsData, NumberReadersTakeOnlyFiniteNumbersOfTheirType) {
    // Not-a-number counts as a number by its JSON type when it is held in memory, so the readers
    // need a check for finite values besides the one for the type. The value of "big" is 2 to the
    // power of 40, about 1.1 million million, far above the 32-bit limit of about 2.1 thousand
    // million.
    const nlohmann::json data = {{"f", 2.5},    {"i", 12},    {"big", int64_t(1) << 40},
                                 {"text", "3"}, {"nan", NAN}, {"half", 2.5},
                                 {"whole", 4.0}};
    // The outputs start at -1, a value that is not in the data, so an output left unwritten can be
    // told from one that was read.
    float f = -1;
    EXPECT_TRUE(MiniGameSettings::GetFloat(data, "f", f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_FALSE(MiniGameSettings::GetFloat(data, "nan", f));
    EXPECT_FALSE(MiniGameSettings::GetFloat(data, "text", f));
    EXPECT_FALSE(MiniGameSettings::GetFloat(data, "missing", f));
    EXPECT_FLOAT_EQ(f, 2.5f) << "a failed read leaves the value";
    double d = -1;
    EXPECT_FALSE(MiniGameSettings::GetDouble(data, "nan", d));
    // A whole number in the data is accepted where a double is wanted.
    EXPECT_TRUE(MiniGameSettings::GetDouble(data, "i", d));
    EXPECT_DOUBLE_EQ(d, 12.0);
    int32_t i = -1;
    EXPECT_TRUE(MiniGameSettings::GetInt(data, "i", i));
    EXPECT_EQ(i, 12);
    // Stored as 4.0 but without a fraction, so it is accepted as an integer; 2.5 below is refused
    // and not cut to 2.
    EXPECT_TRUE(MiniGameSettings::GetInt(data, "whole", i));
    EXPECT_EQ(i, 4);
    EXPECT_FALSE(MiniGameSettings::GetInt(data, "half", i));
    EXPECT_FALSE(MiniGameSettings::GetInt(data, "big", i)) << "past 32 bits";
    // Still the 4 from "whole": neither refusal wrote to the output.
    EXPECT_EQ(i, 4);
    int64_t l = -1;
    EXPECT_TRUE(MiniGameSettings::GetLong(data, "big", l));
    EXPECT_EQ(l, int64_t(1) << 40);
}

TEST(MiniGameSettingsData, ARangeIsExactlyTwoNumbersInTheirOrder) {
    // Only "two" fits. The others have too few numbers, too many, or text in second place.
    const nlohmann::json data = {{"one", {1}}, {"two", {5, 2}}, {"three", {1, 2, 3}}, {"mixed", {1, "2"}}};
    float low = -1, high = -1;
    EXPECT_FALSE(MiniGameSettings::GetFloatRange(data, "one", low, high));
    EXPECT_FALSE(MiniGameSettings::GetFloatRange(data, "three", low, high));
    EXPECT_FALSE(MiniGameSettings::GetFloatRange(data, "mixed", low, high));
    // "mixed" begins with a usable 1, so the -1 shows that the first output is not written before
    // the second number has been accepted.
    EXPECT_EQ(low, -1.0f);
    EXPECT_TRUE(MiniGameSettings::GetFloatRange(data, "two", low, high));
    // The pair is not sorted: {5, 2} is read as a low of 5 and a high of 2, and putting them in
    // order is left to the caller.
    EXPECT_EQ(low, 5.0f) << "the first stays first even when larger";
    EXPECT_EQ(high, 2.0f);
    int32_t a = -1, b = -1;
    EXPECT_FALSE(MiniGameSettings::GetIntRange(data, "one", a, b));
    EXPECT_TRUE(MiniGameSettings::GetIntRange(data, "two", a, b));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 2);
}

// The game's managers in its order, logged in to the in-process backend on the test's data folder.
class MiniGameCatalogue : public ::testing::Test {
protected:
    // The list of games and the restart hook are static, so they are filled here and undone in
    // TearDown. The empty hook lets the account manager ask for a restart of the main scene
    // without one being loaded. Entries must be in the list before StartCatalogue runs.
    void SetUp() override {
        engine::Preferences::ResetForTests();
        AccountManager::restartMainScene = [] {};
        for (const auto& entry : Games()) MiniGame::MiniGameList::Add(entry);
    }
    // Objects are destroyed only if the test made them, and two frames let that take effect.
    // Pending saves are written before the flags and preferences are put back, so nothing of this
    // test is left waiting for the next.
    void TearDown() override {
        for (const auto& entry : Games()) MiniGame::MiniGameList::Remove(entry.id);
        if (root) engine::Destroy(*root);
        if (catalogueObject) engine::Destroy(*catalogueObject);
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
        BrickClientManager::offline = false;
        AccountManager::restartMainScene = {};
        engine::Preferences::ResetForTests();
    }
    // The five games' lines of the list, without their scenes.
    static std::vector<MiniGame::MiniGameEntry> Games() {
        return {StupidFishGame::ListEntry(), FlipBobbleGame::ListEntry(), InsectSquasherGame::ListEntry(),
                AlienOrganizerGame::ListEntry(), DoduvavereGame::ListEntry()};
    }
    // The backend's settings file, written before the game starts.
    void BackendSettings(const nlohmann::json& settings) {
        // The stream is a temporary and closes at the end of the statement, so the whole file is
        // on disk when this returns.
        std::ofstream(engine::Files::DataFolder() + "/" + BrickClientManager::inProcessSettingsFile)
            << settings.dump();
    }
    void StartOnline() {
        root = &engine::GameObject::Create("Managers");
        client = &root->AddComponent<BrickClientManager>();
        account = &root->AddComponent<AccountManager>();
        root->AddComponent<RemoteUpdateManager>();
        game.Step(2);
        // Logging in takes several frames, and the 300 bound the wait. Tests read userId after
        // this, and a hash made for the account needs the id of the logged-in player.
        for (int i = 0; i < 300 && !account->isAuthenticated(); ++i) game.Step(1);
        ASSERT_TRUE(account->isAuthenticated());
    }
    MiniGameInfoManager& StartCatalogue() {
        // Built switched off and then switched on, as the game makes it from its template.
        catalogueObject = &engine::GameObject::Create("MiniGameInfoManager");
        // Switched off before the template is built, so the catalogue wakes with its entries
        // filled in. Its start-up check looks at the cached files, so a test that wants a file
        // judged has to call Cache before this method.
        catalogueObject->SetActive(false);
        MiniGameInfoManager::BuildTemplate(*catalogueObject);
        catalogueObject->SetActive(true);
        return *catalogueObject->GetComponent<MiniGameInfoManager>();
    }
    void Settle() {
        // Waits for requests that are already on their way, then gives the reply two frames to be
        // handled. Called before a request has gone out, it sees a count of 0 and returns after
        // those two frames, so step a frame first.
        for (int i = 0; i < 300 && client->inFlightCount() > 0; ++i) game.Step(1);
        game.Step(2);
    }
    // A cached settings file with a hash made for `salt`.
    template <class Settings>
    void Cache(Id id, int64_t version, const std::string& salt) {
        // The version is set before the hash is worked out, because a later change to the record
        // would no longer match it. The flush puts the file on disk at once, where the catalogue
        // looks for it, and the record is marked not to be uploaded.
        Settings settings;
        settings.settingsVersion = version;
        settings.hash = ObjectHash::CalculateHash(settings, salt);
        AmoebaFile::SaveUserInfoRecord(
            settings, AmoebaFile::MiniGameFileName(MiniGameInfoManager::IdName(id)), UploadPriority::Never);
        AmoebaFile::FlushPendingSaves();
    }
    // A record counts as cached if it can be loaded back.
    static bool Cached(Id id) { return MiniGameInfoManager::LoadMiniGameSettings(id) != nullptr; }

    engine_test::HeadlessEngine game;
    // Null until a test builds them. The components below belong to `root` and go when TearDown
    // destroys it.
    engine::GameObject* root = nullptr;
    engine::GameObject* catalogueObject = nullptr;
    BrickClientManager* client = nullptr;
    AccountManager* account = nullptr;
};

TEST_F(MiniGameCatalogue, StartUpKeepsOnlyRecordsAsNewAsTheBuildAndHashedForThisAccount) {
    StartOnline();
    // The player's id is the salt of the hash, which ties a cached record to one account.
    const std::string me = account->userId;
    Cache<BobbleSettings>(FlipBobbleGame::gameId, 2, me);
    Cache<FishSettings>(StupidFishGame::gameId, 4, me);
    Cache<StupidFishGame::StupidFishController::StupidFishSettings>(StupidFishGame::gameId, 4, me);
    // Version 6 is newer than the build's 0, so only the foreign hash can be the reason for its
    // removal.
    Cache<DoduvavereGame::DoduvavereController::DoduvavereSettings>(DoduvavereGame::gameId, 6,
                                                                    "another-player");
    MiniGameInfoManager& catalogue = StartCatalogue();
    EXPECT_FALSE(Cached(FlipBobbleGame::gameId)) << "version 2 is older than this build's 3";
    // With the file gone, the version falls back to the one built in. The kept fish record below
    // reports its own 4 instead.
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(FlipBobbleGame::gameId), 3);
    EXPECT_TRUE(Cached(StupidFishGame::gameId));
    // This 4 comes from the cached file; the build's own version for this game is 0.
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(StupidFishGame::gameId), 4);
    EXPECT_FALSE(Cached(DoduvavereGame::gameId)) << "hashed for another account";
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(DoduvavereGame::gameId), 0);
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(AlienOrganizerGame::gameId), 0);
}

TEST_F(MiniGameCatalogue, ARecordOfVersionThreeStaysForVeriVadUveduz) {
    StartOnline();
    // The limit case: a record exactly as old as the build's own 3 is kept. The version reads 3
    // with or without the file, so the check that the file is there is the one that decides.
    Cache<BobbleSettings>(FlipBobbleGame::gameId, 3, account->userId);
    MiniGameInfoManager& catalogue = StartCatalogue();
    EXPECT_TRUE(Cached(FlipBobbleGame::gameId));
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(FlipBobbleGame::gameId), 3);
}

TEST_F(MiniGameCatalogue, TheBackendSendsOnlyNewerSettingsAndEachIsCachedOnce) {
    // Each game stands for one case: the fish's 4 and Doduvavere's 2 are above the client's 0,
    // VeriVadUveduz's 3 only equals what the client has, and the alien game has no settings on the
    // backend at all.
    BackendSettings({{"miniGameSettings",
                      {{"StupidFish", FishMember({{"settingsVersion", 4}})},
                       {"Doduvavere",
                        {{"settingsVersion", 2},
                         {"level0FirstCoin", {5.5, 6.5}},
                         {"level0StartCoin", {6, 7}},
                         {"level0EndCoin", {5, 6}},
                         {"level0EndCoinTime", 120},
                         {"level1FirstCoin", {3, 4}},
                         {"level1StartCoin", {2.5, 3.5}},
                         {"level1EndCoin", {1.5, 2.5}},
                         {"level1EndCoinTime", 120},
                         {"level2FirstCoin", {2.5, 3.5}},
                         {"level2StartCoin", {2, 3}},
                         {"level2EndCoin", {1, 1.75}},
                         {"level2EndCoinTime", 120},
                         {"coinValue", 1},
                         {"maxCoins", 200}}},
                       {"VeriVadUveduz", {{"settingsVersion", 3}}}}}});
    StartOnline();
    MiniGameInfoManager& catalogue = StartCatalogue();
    // One frame lets the catalogue send its request. Settle needs that, since it waits only for
    // requests already under way.
    game.Step(1);
    EXPECT_TRUE(catalogue.isRetrievingSettings);
    Settle();
    EXPECT_FALSE(catalogue.isRetrievingSettings);
    // The largest possible date means that no further retrieval is due.
    EXPECT_EQ(catalogue.nextSettingsRetrievalTime, engine::DateTime::MaxValue()) << "no second request";
    ASSERT_TRUE(Cached(StupidFishGame::gameId));
    EXPECT_EQ(MiniGameInfoManager::LoadMiniGameSettings(StupidFishGame::gameId)->settingsVersion, 4);
    // The hash is made anew on saving, so the record will pass the start-up check for this
    // account.
    EXPECT_TRUE(MiniGameInfoManager::LoadMiniGameSettings(StupidFishGame::gameId)->IsValidHash());
    EXPECT_TRUE(Cached(DoduvavereGame::gameId));
    EXPECT_FALSE(Cached(FlipBobbleGame::gameId)) << "the client holds version 3 already";
    EXPECT_FALSE(Cached(AlienOrganizerGame::gameId));
    // The new version 4 is in the file only. The running catalogue goes on with the 0 it found at
    // start-up.
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(StupidFishGame::gameId), 0) << "a reply changes no entry";
}

TEST_F(MiniGameCatalogue, AFailedReplyIsAskedAgainTenSecondsLaterAndABadMemberKeepsItsFile) {
    // Offline, the catalogue sends nothing of its own, so the replies below can be handed to it
    // directly. The managers are built here and not by StartOnline, which insists on a login.
    BrickClientManager::offline = true;
    root = &engine::GameObject::Create("Managers");
    client = &root->AddComponent<BrickClientManager>();
    account = &root->AddComponent<AccountManager>();
    game.Step(2);
    MiniGameInfoManager& catalogue = StartCatalogue();
    game.Step(3);
    EXPECT_FALSE(catalogue.isRetrievingSettings) << "offline: no request";

    // Set by hand as if a request were under way, so that the reply can be seen to clear it.
    catalogue.isRetrievingSettings = true;
    // The retry time is worked out inside the call, at a moment between this reading and the one
    // taken afterwards. Ten seconds on each gives the lower and the upper limit.
    const engine::DateTime before = engine::DateTime::Now();
    catalogue.ProcessSettingsReply(true, {{"error", "timeout"}}, nlohmann::json::object());
    EXPECT_FALSE(catalogue.isRetrievingSettings);
    EXPECT_GE(catalogue.nextSettingsRetrievalTime, before.AddSeconds(10));
    EXPECT_LE(catalogue.nextSettingsRetrievalTime, engine::DateTime::Now().AddSeconds(10));

    // Written after the start-up check has run, so it is there for the reply to find. Its version
    // 1 is what shows later that the file was left alone.
    Cache<FishSettings>(StupidFishGame::gameId, 1, "");
    // The fish's version is text and is refused, while the alien game's member is complete. One
    // refused member must neither damage its old file nor keep the other from being saved.
    catalogue.ProcessSettingsReply(false, {},
                                   {{"miniGameSettings",
                                     {{"StupidFish", {{"settingsVersion", "two"}}},
                                      {"AlienOrganizer",
                                       {{"settingsVersion", 5},
                                        {"level0Coins", 60},
                                        {"level1Coins", 70},
                                        {"level2Coins", 30},
                                        {"coinValue", 1}}}}}});
    // The checks read from disk, so the save just queued has to be written first.
    AmoebaFile::FlushPendingSaves();
    ASSERT_TRUE(Cached(StupidFishGame::gameId));
    EXPECT_EQ(MiniGameInfoManager::LoadMiniGameSettings(StupidFishGame::gameId)->settingsVersion, 1)
        << "old file kept";
    ASSERT_TRUE(Cached(AlienOrganizerGame::gameId));
    EXPECT_EQ(MiniGameInfoManager::LoadMiniGameSettings(AlienOrganizerGame::gameId)->settingsVersion, 5);
}

// Launching: a test scene with a manager for one game, one without for another, none for a third.
class MiniGameLaunch : public MiniGameCatalogue {
protected:
    // The base set-up comes first, because the catalogue started at the end needs the list of
    // games. The scenes are only registered here; their contents are made when a launch loads
    // them.
    void SetUp() override {
        MiniGameCatalogue::SetUp();
        engine::SceneManager::Register("StupidFish", [](engine::Scene& scene) {
            auto& object = scene.CreateObject("StupidFishGame");
            // Kept switched off until the id is set, since the manager registers itself with the
            // catalogue under that id when it wakes.
            object.SetActive(false);
            object.AddComponent<MiniGame::MiniGameManager>().miniGameId = StupidFishGame::gameId;
            object.SetActive(true);
        });
        engine::SceneManager::Register("InsectSquasher",
                                       [](engine::Scene& scene) { scene.CreateObject("NoManagerHere"); });
        BrickClientManager::offline = true;
        catalogue = &StartCatalogue();
    }
    MiniGame::MiniGameManager* Running(Id id) {
        // Null both for a game the catalogue does not know and for one that is not running.
        MiniGameInfoManager::MiniGameInfo* info = catalogue->GetMiniGameInfo(id);
        return info ? info->miniGameManager.get() : nullptr;
    }
    MiniGameInfoManager* catalogue = nullptr;
    // One id per callback, in order, so a callback made twice shows up as a second entry.
    std::vector<Id> exits;
    MiniGameInfoManager::MiniGameExited Record() {
        // The callback keeps a pointer to the fixture, so it must not be called after the test is
        // over.
        return [this](MiniGame::MiniGameManager*, Id id) { exits.push_back(id); };
    }
};

TEST_F(MiniGameLaunch, AGameLoadsOverTheMainSceneRunsAndUnloadsOnceItExits) {
    ASSERT_TRUE(catalogue->LaunchMiniGame(StupidFishGame::gameId, Record()));
    // True at once, before any frame has passed, and this is what blocks the second launch below.
    EXPECT_TRUE(catalogue->GetMiniGameInfo(StupidFishGame::gameId)->isLoading);
    EXPECT_FALSE(catalogue->LaunchMiniGame(InsectSquasherGame::gameId, Record())) << "one game at a time";
    // Loading ends some frames after the launch; the limit of 20 keeps a load that hangs from
    // hanging the test.
    for (int i = 0; i < 20 && catalogue->GetMiniGameInfo(StupidFishGame::gameId)->isLoading; ++i)
        game.Step(1);
    EXPECT_FALSE(catalogue->GetMiniGameInfo(StupidFishGame::gameId)->isLoading);
    MiniGame::MiniGameManager* manager = Running(StupidFishGame::gameId);
    ASSERT_NE(manager, nullptr) << "registered itself as its scene came up";
    ASSERT_NE(engine::SceneManager::GetSceneByName("StupidFish"), nullptr);
    EXPECT_FALSE(catalogue->LaunchMiniGame(StupidFishGame::gameId, Record())) << "refused while it runs";

    // Leaving is tried from a paused game, and twice in the same frame. The time scale has to be
    // back at 1 before another frame runs, and the second call must not lead to a second callback.
    engine::Time::setTimeScale(0.0f);  // the game paused
    manager->ExitGame();
    manager->ExitGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "leaving never leaves the playground frozen";
    game.Step(8);
    EXPECT_EQ(exits, std::vector<Id>{StupidFishGame::gameId}) << "the launcher's callback once";
    EXPECT_EQ(Running(StupidFishGame::gameId), nullptr);
    // Either answer will do: the scene may be gone by name or still be known but no longer loaded.
    const engine::Scene* scene = engine::SceneManager::GetSceneByName("StupidFish");
    EXPECT_TRUE(scene == nullptr || !scene->isLoaded()) << "the scene is unloaded";
    EXPECT_TRUE(catalogue->LaunchMiniGame(StupidFishGame::gameId, Record()))
        << "a new launch once it is gone";
    // Lets the new launch come up before TearDown takes the catalogue away.
    game.Step(10);
}

TEST_F(MiniGameLaunch, ALaunchThatCannotBringItsGameUpEndsCleanly) {
    // Refused at once, so the launcher gets false and no callback.
    EXPECT_FALSE(catalogue->LaunchMiniGame(Id::None, Record())) << "not in the catalogue";
    // This launch is accepted, since the scene exists. That no manager registers shows only after
    // loading, so the launcher learns of it through the callback and no longer through the return
    // value.
    ASSERT_TRUE(catalogue->LaunchMiniGame(InsectSquasherGame::gameId, Record()));
    game.Step(10);
    EXPECT_EQ(exits, std::vector<Id>{InsectSquasherGame::gameId}) << "a scene without a manager";
    EXPECT_FALSE(catalogue->GetMiniGameInfo(InsectSquasherGame::gameId)->isLoading);
    EXPECT_FALSE(catalogue->LaunchMiniGame(AlienOrganizerGame::gameId, Record()))
        << "a scene the build does not have";
    game.Step(10);
    // Still the one entry from before: a launch refused with false does not call back as well.
    EXPECT_EQ(exits, std::vector<Id>{InsectSquasherGame::gameId});
    EXPECT_TRUE(catalogue->LaunchMiniGame(StupidFishGame::gameId, Record())) << "nothing is left running";
    game.Step(10);
}

TEST_F(MiniGameLaunch, ForceEndLeavesALoadingGameAloneAndClosesItOnceLoaded) {
    ASSERT_TRUE(catalogue->LaunchMiniGame(StupidFishGame::gameId, Record()));
    // Asked to end in the middle of loading, the catalogue leaves the game as it is, because there
    // is no manager yet to close.
    catalogue->ForceEndMiniGames();
    EXPECT_TRUE(catalogue->GetMiniGameInfo(StupidFishGame::gameId)->isLoading);
    // The request is repeated on every frame so that one of them falls on the moment when loading
    // ends. None may break the load.
    for (int i = 0; i < 20 && catalogue->GetMiniGameInfo(StupidFishGame::gameId)->isLoading; ++i) {
        game.Step(1);
        catalogue->ForceEndMiniGames();
    }
    // One more frame and request cover a game that came up on the loop's last step; the frames
    // after that are for unloading. However many requests were made, the callback must come once.
    game.Step(1);
    catalogue->ForceEndMiniGames();
    game.Step(8);
    EXPECT_EQ(exits, std::vector<Id>{StupidFishGame::gameId});
    EXPECT_EQ(Running(StupidFishGame::gameId), nullptr);
}

TEST_F(MiniGameLaunch, APortraitGameTurnsTheDesktopScreenAndTheLaunchSeesItAtOnce) {
    engine::SceneManager::Register("VeriVadUveduz", [](engine::Scene& scene) {
        auto& object = scene.CreateObject("VeriVadGame");
        // As in SetUp, the id is set before the manager wakes.
        object.SetActive(false);
        object.AddComponent<MiniGame::MiniGameManager>().miniGameId = FlipBobbleGame::gameId;
        object.SetActive(true);
    });
    // Starts in landscape, so that a portrait game has something to turn.
    engine::Screen::SetResolution(1280, 720);
    auto& cameras = engine::GameObject::Create("Cameras");
    cameras.AddComponent<CameraManager>();
    game.Step(1);
    ASSERT_TRUE(catalogue->LaunchMiniGame(FlipBobbleGame::gameId, Record()));
    int frames = 0;
    // The limit of 200 frames is longer than the two seconds' wait, which is about 120 frames. A
    // launch that sat the wait out would still come up and then fail the limit of 30, which tells
    // a slow launch from a broken one.
    for (; frames < 200 && !Running(FlipBobbleGame::gameId); ++frames) game.Step(1);
    EXPECT_LT(frames, 30) << "the turn is seen long before the two seconds' wait";
    // Width and height have changed places: 1280 by 720 has become 720 by 1280.
    EXPECT_EQ(engine::Screen::width(), 720);
    EXPECT_EQ(engine::Screen::height(), 1280);
    ASSERT_NE(Running(FlipBobbleGame::gameId), nullptr);
    Running(FlipBobbleGame::gameId)->ExitGame();
    game.Step(10);
    EXPECT_EQ(engine::Screen::width(), 1280) << "laid down again for the main scene";
    EXPECT_EQ(engine::Screen::height(), 720);
    // The fixture does not know this object, and the screen size is static, so both are put right
    // here and not in TearDown.
    engine::Destroy(cameras);
    engine::Screen::Reset();
}

}  // namespace
