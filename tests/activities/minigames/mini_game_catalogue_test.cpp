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

#include "activities/minigames/mini_game_catalogue_settings.h"
#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/mini_game_manager.h"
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
    FishSettings settings;
    EXPECT_TRUE(settings.ProcessData(FishMember())) << "no version: nothing to read";
    EXPECT_EQ(settings.settingsVersion, 0);
    EXPECT_TRUE(settings.ProcessData(FishMember({{"settingsVersion", 7}})));
    EXPECT_EQ(settings.settingsVersion, 7);
    EXPECT_FALSE(settings.ProcessData(FishMember({{"settingsVersion", "8"}})));
    EXPECT_EQ(settings.settingsVersion, 7);
    EXPECT_EQ(settings.ClassName(), "StupidFishGame.StupidFishController+StupidFishSettings");
}

TEST(MiniGameSettingsData, NumberReadersTakeOnlyFiniteNumbersOfTheirType) {
    const nlohmann::json data = {{"f", 2.5},    {"i", 12},    {"big", int64_t(1) << 40},
                                 {"text", "3"}, {"nan", NAN}, {"half", 2.5},
                                 {"whole", 4.0}};
    float f = -1;
    EXPECT_TRUE(MiniGameSettings::GetFloat(data, "f", f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_FALSE(MiniGameSettings::GetFloat(data, "nan", f));
    EXPECT_FALSE(MiniGameSettings::GetFloat(data, "text", f));
    EXPECT_FALSE(MiniGameSettings::GetFloat(data, "missing", f));
    EXPECT_FLOAT_EQ(f, 2.5f) << "a failed read leaves the value";
    double d = -1;
    EXPECT_FALSE(MiniGameSettings::GetDouble(data, "nan", d));
    EXPECT_TRUE(MiniGameSettings::GetDouble(data, "i", d));
    EXPECT_DOUBLE_EQ(d, 12.0);
    int32_t i = -1;
    EXPECT_TRUE(MiniGameSettings::GetInt(data, "i", i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(MiniGameSettings::GetInt(data, "whole", i));
    EXPECT_EQ(i, 4);
    EXPECT_FALSE(MiniGameSettings::GetInt(data, "half", i));
    EXPECT_FALSE(MiniGameSettings::GetInt(data, "big", i)) << "past 32 bits";
    EXPECT_EQ(i, 4);
    int64_t l = -1;
    EXPECT_TRUE(MiniGameSettings::GetLong(data, "big", l));
    EXPECT_EQ(l, int64_t(1) << 40);
}

TEST(MiniGameSettingsData, ARangeIsExactlyTwoNumbersInTheirOrder) {
    const nlohmann::json data = {{"one", {1}}, {"two", {5, 2}}, {"three", {1, 2, 3}}, {"mixed", {1, "2"}}};
    float low = -1, high = -1;
    EXPECT_FALSE(MiniGameSettings::GetFloatRange(data, "one", low, high));
    EXPECT_FALSE(MiniGameSettings::GetFloatRange(data, "three", low, high));
    EXPECT_FALSE(MiniGameSettings::GetFloatRange(data, "mixed", low, high));
    EXPECT_EQ(low, -1.0f);
    EXPECT_TRUE(MiniGameSettings::GetFloatRange(data, "two", low, high));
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
    void SetUp() override {
        engine::Preferences::ResetForTests();
        AccountManager::restartMainScene = [] {};
    }
    void TearDown() override {
        if (root) engine::Destroy(*root);
        if (catalogueObject) engine::Destroy(*catalogueObject);
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
        BrickClientManager::offline = false;
        AccountManager::restartMainScene = {};
        engine::Preferences::ResetForTests();
    }
    // The backend's settings file, written before the game starts.
    void BackendSettings(const nlohmann::json& settings) {
        std::ofstream(engine::Files::DataFolder() + "/" + BrickClientManager::inProcessSettingsFile)
            << settings.dump();
    }
    void StartOnline() {
        root = &engine::GameObject::Create("Managers");
        client = &root->AddComponent<BrickClientManager>();
        account = &root->AddComponent<AccountManager>();
        root->AddComponent<RemoteUpdateManager>();
        game.Step(2);
        for (int i = 0; i < 300 && !account->isAuthenticated(); ++i) game.Step(1);
        ASSERT_TRUE(account->isAuthenticated());
    }
    MiniGameInfoManager& StartCatalogue() {
        // Built switched off and then switched on, as the game makes it from its template.
        catalogueObject = &engine::GameObject::Create("MiniGameInfoManager");
        catalogueObject->SetActive(false);
        MiniGameInfoManager::BuildTemplate(*catalogueObject);
        catalogueObject->SetActive(true);
        return *catalogueObject->GetComponent<MiniGameInfoManager>();
    }
    void Settle() {
        for (int i = 0; i < 300 && client->inFlightCount() > 0; ++i) game.Step(1);
        game.Step(2);
    }
    // A cached settings file with a hash made for `salt`.
    template <class Settings>
    void Cache(Id id, int64_t version, const std::string& salt) {
        Settings settings;
        settings.settingsVersion = version;
        settings.hash = ObjectHash::CalculateHash(settings, salt);
        AmoebaFile::SaveUserInfoRecord(
            settings, AmoebaFile::MiniGameFileName(MiniGameInfoManager::IdName(id)), UploadPriority::Never);
        AmoebaFile::FlushPendingSaves();
    }
    static bool Cached(Id id) { return MiniGameInfoManager::LoadMiniGameSettings(id) != nullptr; }

    engine_test::HeadlessEngine game;
    engine::GameObject* root = nullptr;
    engine::GameObject* catalogueObject = nullptr;
    BrickClientManager* client = nullptr;
    AccountManager* account = nullptr;
};

TEST_F(MiniGameCatalogue, StartUpKeepsOnlyRecordsAsNewAsTheBuildAndHashedForThisAccount) {
    StartOnline();
    const std::string me = account->userId;
    Cache<BobbleSettings>(Id::VeriVadUveduz, 2, me);
    Cache<FishSettings>(Id::StupidFish, 4, me);
    Cache<StupidFishGame::StupidFishController::StupidFishSettings>(Id::StupidFish, 4, me);
    Cache<DoduvavereGame::DoduvavereController::DoduvavereSettings>(Id::Doduvavere, 6, "another-player");
    MiniGameInfoManager& catalogue = StartCatalogue();
    EXPECT_FALSE(Cached(Id::VeriVadUveduz)) << "version 2 is older than this build's 3";
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(Id::VeriVadUveduz), 3);
    EXPECT_TRUE(Cached(Id::StupidFish));
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(Id::StupidFish), 4);
    EXPECT_FALSE(Cached(Id::Doduvavere)) << "hashed for another account";
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(Id::Doduvavere), 0);
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(Id::AlienOrganizer), 0);
}

TEST_F(MiniGameCatalogue, ARecordOfVersionThreeStaysForVeriVadUveduz) {
    StartOnline();
    Cache<BobbleSettings>(Id::VeriVadUveduz, 3, account->userId);
    MiniGameInfoManager& catalogue = StartCatalogue();
    EXPECT_TRUE(Cached(Id::VeriVadUveduz));
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(Id::VeriVadUveduz), 3);
}

TEST_F(MiniGameCatalogue, TheBackendSendsOnlyNewerSettingsAndEachIsCachedOnce) {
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
    game.Step(1);
    EXPECT_TRUE(catalogue.isRetrievingSettings);
    Settle();
    EXPECT_FALSE(catalogue.isRetrievingSettings);
    EXPECT_EQ(catalogue.nextSettingsRetrievalTime, engine::DateTime::MaxValue()) << "no second request";
    ASSERT_TRUE(Cached(Id::StupidFish));
    EXPECT_EQ(MiniGameInfoManager::LoadMiniGameSettings(Id::StupidFish)->settingsVersion, 4);
    EXPECT_TRUE(MiniGameInfoManager::LoadMiniGameSettings(Id::StupidFish)->IsValidHash());
    EXPECT_TRUE(Cached(Id::Doduvavere));
    EXPECT_FALSE(Cached(Id::VeriVadUveduz)) << "the client holds version 3 already";
    EXPECT_FALSE(Cached(Id::AlienOrganizer));
    EXPECT_EQ(catalogue.GetMiniGameSettingsVersion(Id::StupidFish), 0) << "a reply changes no entry";
}

TEST_F(MiniGameCatalogue, AFailedReplyIsAskedAgainTenSecondsLaterAndABadMemberKeepsItsFile) {
    BrickClientManager::offline = true;
    root = &engine::GameObject::Create("Managers");
    client = &root->AddComponent<BrickClientManager>();
    account = &root->AddComponent<AccountManager>();
    game.Step(2);
    MiniGameInfoManager& catalogue = StartCatalogue();
    game.Step(3);
    EXPECT_FALSE(catalogue.isRetrievingSettings) << "offline: no request";

    catalogue.isRetrievingSettings = true;
    const engine::DateTime before = engine::DateTime::Now();
    catalogue.ProcessSettingsReply(true, {{"error", "timeout"}}, nlohmann::json::object());
    EXPECT_FALSE(catalogue.isRetrievingSettings);
    EXPECT_GE(catalogue.nextSettingsRetrievalTime, before.AddSeconds(10));
    EXPECT_LE(catalogue.nextSettingsRetrievalTime, engine::DateTime::Now().AddSeconds(10));

    Cache<FishSettings>(Id::StupidFish, 1, "");
    catalogue.ProcessSettingsReply(false, {},
                                   {{"miniGameSettings",
                                     {{"StupidFish", {{"settingsVersion", "two"}}},
                                      {"AlienOrganizer",
                                       {{"settingsVersion", 5},
                                        {"level0Coins", 60},
                                        {"level1Coins", 70},
                                        {"level2Coins", 30},
                                        {"coinValue", 1}}}}}});
    AmoebaFile::FlushPendingSaves();
    ASSERT_TRUE(Cached(Id::StupidFish));
    EXPECT_EQ(MiniGameInfoManager::LoadMiniGameSettings(Id::StupidFish)->settingsVersion, 1)
        << "old file kept";
    ASSERT_TRUE(Cached(Id::AlienOrganizer));
    EXPECT_EQ(MiniGameInfoManager::LoadMiniGameSettings(Id::AlienOrganizer)->settingsVersion, 5);
}

// Launching: a test scene with a manager for one game, one without for another, none for a third.
class MiniGameLaunch : public MiniGameCatalogue {
protected:
    void SetUp() override {
        MiniGameCatalogue::SetUp();
        engine::SceneManager::Register("StupidFish", [](engine::Scene& scene) {
            auto& object = scene.CreateObject("StupidFishGame");
            object.SetActive(false);
            object.AddComponent<MiniGame::MiniGameManager>().miniGameId = Id::StupidFish;
            object.SetActive(true);
        });
        engine::SceneManager::Register("InsectSquasher",
                                       [](engine::Scene& scene) { scene.CreateObject("NoManagerHere"); });
        BrickClientManager::offline = true;
        catalogue = &StartCatalogue();
    }
    MiniGame::MiniGameManager* Running(Id id) {
        MiniGameInfoManager::MiniGameInfo* info = catalogue->GetMiniGameInfo(id);
        return info ? info->miniGameManager.get() : nullptr;
    }
    MiniGameInfoManager* catalogue = nullptr;
    std::vector<Id> exits;
    MiniGameInfoManager::MiniGameExited Record() {
        return [this](MiniGame::MiniGameManager*, Id id) { exits.push_back(id); };
    }
};

TEST_F(MiniGameLaunch, AGameLoadsOverTheMainSceneRunsAndUnloadsOnceItExits) {
    ASSERT_TRUE(catalogue->LaunchMiniGame(Id::StupidFish, Record()));
    EXPECT_TRUE(catalogue->GetMiniGameInfo(Id::StupidFish)->isLoading);
    EXPECT_FALSE(catalogue->LaunchMiniGame(Id::InsectSquasher, Record())) << "one game at a time";
    for (int i = 0; i < 20 && catalogue->GetMiniGameInfo(Id::StupidFish)->isLoading; ++i) game.Step(1);
    EXPECT_FALSE(catalogue->GetMiniGameInfo(Id::StupidFish)->isLoading);
    MiniGame::MiniGameManager* manager = Running(Id::StupidFish);
    ASSERT_NE(manager, nullptr) << "registered itself as its scene came up";
    ASSERT_NE(engine::SceneManager::GetSceneByName("StupidFish"), nullptr);
    EXPECT_FALSE(catalogue->LaunchMiniGame(Id::StupidFish, Record())) << "refused while it runs";

    engine::Time::setTimeScale(0.0f);  // the game paused
    manager->ExitGame();
    manager->ExitGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "leaving never leaves the playground frozen";
    game.Step(8);
    EXPECT_EQ(exits, std::vector<Id>{Id::StupidFish}) << "the launcher's callback once";
    EXPECT_EQ(Running(Id::StupidFish), nullptr);
    const engine::Scene* scene = engine::SceneManager::GetSceneByName("StupidFish");
    EXPECT_TRUE(scene == nullptr || !scene->isLoaded()) << "the scene is unloaded";
    EXPECT_TRUE(catalogue->LaunchMiniGame(Id::StupidFish, Record())) << "a new launch once it is gone";
    game.Step(10);
}

TEST_F(MiniGameLaunch, ALaunchThatCannotBringItsGameUpEndsCleanly) {
    EXPECT_FALSE(catalogue->LaunchMiniGame(Id::None, Record())) << "not in the catalogue";
    ASSERT_TRUE(catalogue->LaunchMiniGame(Id::InsectSquasher, Record()));
    game.Step(10);
    EXPECT_EQ(exits, std::vector<Id>{Id::InsectSquasher}) << "a scene without a manager";
    EXPECT_FALSE(catalogue->GetMiniGameInfo(Id::InsectSquasher)->isLoading);
    EXPECT_FALSE(catalogue->LaunchMiniGame(Id::AlienOrganizer, Record()))
        << "a scene the build does not have";
    game.Step(10);
    EXPECT_EQ(exits, std::vector<Id>{Id::InsectSquasher});
    EXPECT_TRUE(catalogue->LaunchMiniGame(Id::StupidFish, Record())) << "nothing is left running";
    game.Step(10);
}

TEST_F(MiniGameLaunch, ForceEndLeavesALoadingGameAloneAndClosesItOnceLoaded) {
    ASSERT_TRUE(catalogue->LaunchMiniGame(Id::StupidFish, Record()));
    catalogue->ForceEndMiniGames();
    EXPECT_TRUE(catalogue->GetMiniGameInfo(Id::StupidFish)->isLoading);
    for (int i = 0; i < 20 && catalogue->GetMiniGameInfo(Id::StupidFish)->isLoading; ++i) {
        game.Step(1);
        catalogue->ForceEndMiniGames();
    }
    game.Step(1);
    catalogue->ForceEndMiniGames();
    game.Step(8);
    EXPECT_EQ(exits, std::vector<Id>{Id::StupidFish});
    EXPECT_EQ(Running(Id::StupidFish), nullptr);
}

TEST_F(MiniGameLaunch, APortraitGameTurnsTheDesktopScreenAndTheLaunchSeesItAtOnce) {
    engine::SceneManager::Register("VeriVadUveduz", [](engine::Scene& scene) {
        auto& object = scene.CreateObject("VeriVadGame");
        object.SetActive(false);
        object.AddComponent<MiniGame::MiniGameManager>().miniGameId = Id::VeriVadUveduz;
        object.SetActive(true);
    });
    engine::Screen::SetResolution(1280, 720);
    auto& cameras = engine::GameObject::Create("Cameras");
    cameras.AddComponent<CameraManager>();
    game.Step(1);
    ASSERT_TRUE(catalogue->LaunchMiniGame(Id::VeriVadUveduz, Record()));
    int frames = 0;
    for (; frames < 200 && !Running(Id::VeriVadUveduz); ++frames) game.Step(1);
    EXPECT_LT(frames, 30) << "the turn is seen long before the two seconds' wait";
    EXPECT_EQ(engine::Screen::width(), 720);
    EXPECT_EQ(engine::Screen::height(), 1280);
    ASSERT_NE(Running(Id::VeriVadUveduz), nullptr);
    Running(Id::VeriVadUveduz)->ExitGame();
    game.Step(10);
    EXPECT_EQ(engine::Screen::width(), 1280) << "laid down again for the main scene";
    EXPECT_EQ(engine::Screen::height(), 720);
    engine::Destroy(cameras);
    engine::Screen::Reset();
}

}  // namespace
