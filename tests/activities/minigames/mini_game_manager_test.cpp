// The mini-game manager during and after a round: the local best and the score event of
// SubmitScore, the backend's records taken into the levels (a lower one too, unless the level's
// score event is still waiting to be delivered), the tutorial flag across a restart, the sound
// pool, the ad hook without an ad, and the banner's padding of the game camera.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/ads/advertising_manager.h"
#include "activities/economy/iap_manager.h"
#include "activities/minigames/alienorganizer/alien_organizer_controller.h"
#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/insectsquasher/insect_squasher_controller.h"
#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/stupidfish/stupid_fish_controller.h"
#include "activities/minigames/stupidfish/stupid_fish_scene.h"
#include "activities/online/account_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/records/object_hash.h"
#include "base/storage/amoeba_file.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/core/templates.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_build.h"
#include "engine_test/headless_engine.h"

namespace {

using MiniGame::MiniGameLevelInfo;
using MiniGame::MiniGameManager;

// A controller that counts what the manager tells it.
class CountingController : public MiniGame::MiniGameController {
public:
    // The camera itself is ignored; the count lets the banner test check that the controller is
    // told exactly once.
    int cameraChanges = 0;
    void GameCameraChanged(engine::Camera*) override { ++cameraChanges; }
};

class MiniGameManagerTest : public ::testing::Test {
protected:
    // Preferences and the static members set here outlive a single test, so they are put into a
    // known state before any component is created. Being offline keeps score events in the
    // client's durable queue, where the tests can look at them.
    void SetUp() override {
        engine::Preferences::ResetForTests();
        BrickClientManager::offline = true;
        AccountManager::restartMainScene = [] {};
        managers = &engine::GameObject::Create("Managers");
        managers->AddComponent<AccountManager>();
        // A client is added only when none exists yet, so that there are never two managers to
        // choose from.
        if (!BrickClientManager::Manager()) managers->AddComponent<BrickClientManager>();
        MiniGame::MiniGameList::Add(StupidFishGame::ListEntry());
        game.Step(1);
    }
    // The game goes before the managers it works with, and the steps let both be torn down while
    // the statics still hold their test values. Pending saves are flushed so that none is left to
    // be written during a later test.
    void TearDown() override {
        MiniGame::MiniGameList::Remove(StupidFishGame::gameId);
        // The pointer is null when a test never called StartGame.
        if (gameObject) engine::Destroy(*gameObject);
        engine::Destroy(*managers);
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
        BrickClientManager::offline = false;
        AccountManager::restartMainScene = {};
        engine::Screen::Reset();
    }
    // A game's scene: the manager with the levels "easy" and "hard" (and one without a key when
    // asked), a controller with three sound players, and a camera of its own.
    MiniGameManager& StartGame(bool withKeylessLevel = false) {
        gameObject = &engine::GameObject::Create("FishGame");
        // The object stays inactive while it is put together, so that its components start only
        // once the levels, controller, sound players and camera are all in place.
        gameObject->SetActive(false);
        auto& manager = gameObject->AddComponent<MiniGameManager>();
        manager.leaderboardGameID = "StupidFish";
        manager.hasSeenTutorialKey = "StupidFish.seentutorial";
        std::vector<std::string> keys{"easy", "hard"};
        // The keyless level goes last, which gives it index 2 and leaves "easy" at 0 and "hard" at
        // 1.
        if (withKeylessLevel) keys.push_back("");
        for (const std::string& key : keys) {
            auto level = std::make_shared<MiniGameLevelInfo>();
            level->setLeaderboardKey(key);
            // The size is read before the push, so each level's number equals its own index: 0, 1,
            // 2.
            level->setLevelNumber(int(manager.gameLevels.size()));
            manager.gameLevels.push_back(level);
        }
        auto& controllerObject = engine::GameObject::Create("Controller", &gameObject->transform());
        // These three sources are the ones the controller later lists in audioSources, which the
        // sound tests rely on.
        for (int i = 0; i < 3; ++i) controllerObject.AddComponent<engine::AudioSource>();
        controller = &controllerObject.AddComponent<CountingController>();
        auto& cameraObject = engine::GameObject::Create("GameCamera", &gameObject->transform());
        manager.camera = cameraObject.AddComponent<engine::Camera>();
        gameObject->SetActive(true);
        game.Step(1);
        return manager;
    }
    // The score events the backend client still holds for a level.
    std::vector<nlohmann::json> HeldScoreEvents(const std::string& key) {
        std::vector<nlohmann::json> held;
        BrickClientManager::Manager()->HoldsDurable([&](const nlohmann::json& request) {
            // Reading with a default lets requests of other kinds, which may lack these members,
            // be passed over instead of throwing.
            if (request.value("eventKey", std::string()) == "SubmitStupidFishScore" &&
                request.value("levelID", std::string()) == key)
                held.push_back(request);
            // The predicate never reports a match, so the search runs on through the whole queue
            // and held collects every matching event, not just the first.
            return false;
        });
        return held;
    }
    // A clip holds 48000 samples for each second, so the default of 2 gives 96000. The length
    // matters because a clip must still be playing when a test looks for an idle player.
    std::shared_ptr<engine::AudioClip> Clip(const char* name, int seconds = 2) {
        return engine::AudioClip::FromSamples(name, std::vector<float>(size_t(48000 * seconds), 0.1f), 1,
                                              48000);
    }

    engine_test::HeadlessEngine game;
    engine::GameObject* managers = nullptr;
    engine::GameObject* gameObject = nullptr;
    CountingController* controller = nullptr;
};

TEST_F(MiniGameManagerTest, ALowerScoreKeepsTheRecordButIsStillSentWithItsRound) {
    MiniGameManager& manager = StartGame();
    manager.SubmitScore(0, 40, 3, 12.5);
    // The 25 is below the record of 40, so the record and the local score must both stay at 40
    // while a second event is still queued.
    manager.SubmitScore(0, 25, 1, 7.25);
    EXPECT_EQ(manager.GetLevelInfo(0)->userRecord, 40);
    EXPECT_EQ(manager.localLeaderboardData.GetLongScore("StupidFish.levelID.easy"), 40);
    // Saves are written later, so they are flushed before the file is read back.
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(AmoebaFile::LoadLocalLeaderboardData("StupidFish")->GetLongScore("StupidFish.levelID.easy"),
              40);

    const std::vector<nlohmann::json> sent = HeldScoreEvents("easy");
    ASSERT_EQ(sent.size(), 2u) << "both rounds wait in the durable queue";
    // The events come back in the order they were submitted, so index 1 is the lower round.
    EXPECT_EQ(sent[1]["score"], 25);
    EXPECT_EQ(sent[1]["coins"], 1);
    EXPECT_EQ(sent[1]["duration"], "7.25") << "the duration goes as text";
    EXPECT_EQ(sent[0]["duration"], "12.5");
}

TEST_F(MiniGameManagerTest, ALevelWithoutALeaderboardKeyKeepsItsRecordAndSendsNothing) {
    MiniGameManager& manager = StartGame(true);
    // The count is compared with its value at the start instead of with zero, so events queued
    // earlier do not matter.
    const size_t before = BrickClientManager::Manager()->durableCount();
    manager.SubmitScore(2, 9, 2, 3.0);
    EXPECT_EQ(manager.GetLevelInfo(2)->userRecord, 9);
    // The local entry uses the usual prefix with nothing after it, so the record is kept under
    // "StupidFish.levelID." even without a key.
    EXPECT_EQ(manager.localLeaderboardData.GetLongScore("StupidFish.levelID."), 9);
    EXPECT_EQ(BrickClientManager::Manager()->durableCount(), before);

    // Level 0 does have a key, so the empty game id alone is what stops its score from being sent.
    manager.leaderboardGameID = "";
    manager.SubmitScore(0, 5, 0, 1.0);
    EXPECT_EQ(BrickClientManager::Manager()->durableCount(), before) << "no game id: nothing sent either";
}

// The backend's best for "easy" after a local best of 50, with or without a score event still
// waiting for delivery.
struct ServerRecordCase {
    const char* name;
    const char* pendingLevel;  // the level whose score event waits, or none
    int64_t serverScore;
    int expectedRecord;
};

// The suite joins the shared fixture with the parameter interface, so each case runs with a newly
// set up game.
class ServerRecords : public MiniGameManagerTest, public ::testing::WithParamInterface<ServerRecordCase> {};

TEST_P(ServerRecords, TheBackendsBestReplacesTheLocalOneUnlessItsScoreIsStillOnItsWay) {
    const ServerRecordCase& c = GetParam();
    MiniGameManager& manager = StartGame();
    // The local best is written directly instead of through SubmitScore, so that no event waits
    // unless the case asks for one.
    manager.localLeaderboardData.AddScore("StupidFish.levelID.easy", int64_t(50), true);
    manager.GetLevelInfo(0)->userRecord = 50;
    // The submitted 50 only equals the best of "easy", so it does not move that record. For "hard"
    // it queues an event that must not protect "easy".
    if (c.pendingLevel) manager.SubmitScore(std::string(c.pendingLevel) == "easy" ? 0 : 1, 50, 0, 1.0);
    manager.ProcessLeaderboardEntriesResponse(
        "StupidFish.levelID.easy", {{"StupidFish.levelID.easy", {{"score", c.serverScore}, {"rank", 4}}}});
    EXPECT_EQ(manager.GetLevelInfo(0)->userRecord, c.expectedRecord);
    EXPECT_EQ(manager.localLeaderboardData.GetLongScore("StupidFish.levelID.easy"), c.expectedRecord);
    // The rank is taken from the reply in all cases, even where the backend's score of 30 is
    // turned down in favour of the local 50.
    EXPECT_EQ(manager.GetLevelInfo(0)->rank, 4);
    EXPECT_TRUE(manager.GetLevelInfo(0)->hasLoadedUserRecord);
}

// With nothing waiting, or only "hard" waiting, the backend's 30 replaces the local 50. With
// "easy" waiting, the higher of the two stands: 50 against 30, and 80 against 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerRecords,
    ::testing::Values(ServerRecordCase{"LowerWithNothingWaiting", nullptr, 30, 30},
                      ServerRecordCase{"LowerWhileThisLevelsScoreWaits", "easy", 30, 50},
                      ServerRecordCase{"LowerWhileAnotherLevelsScoreWaits", "hard", 30, 30},
                      ServerRecordCase{"HigherWhileThisLevelsScoreWaits", "easy", 80, 80}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MiniGameManagerTest, AReplyWithoutRankOrWithoutTheLevelIsTakenAsThePartSays) {
    MiniGameManager& manager = StartGame();
    manager.ProcessLeaderboardEntriesResponse("StupidFish.levelID.hard",
                                              {{"StupidFish.levelID.hard", {{"score", 7}}}});
    EXPECT_EQ(manager.GetLevelInfo(1)->userRecord, 7);
    EXPECT_EQ(manager.GetLevelInfo(1)->rank, -1) << "no rank in the reply";
    manager.ProcessLeaderboardEntriesResponse("StupidFish.levelID.easy",
                                              {{"StupidFish.levelID.hard", {{"score", 9}}}});
    EXPECT_FALSE(manager.GetLevelInfo(0)->hasLoadedUserRecord) << "no member for the level: nothing changes";
    // An id that belongs to no level is ignored, and no local entry is created for it.
    manager.UpdateLeaderboardEntryFromServer("StupidFish.levelID.gone", 3, 1);
    EXPECT_EQ(manager.localLeaderboardData.GetEntry("StupidFish.levelID.gone"), nullptr);
}

TEST_F(MiniGameManagerTest, TheTutorialFlagSurvivesARestart) {
    MiniGameManager& manager = StartGame();
    EXPECT_FALSE(manager.HasSeenTutorial());
    manager.SetHasSeenTutorial(true);
    // Saving and then reloading makes the flag come from the stored preferences and not from
    // values still in memory.
    engine::Preferences::Save();
    engine::Preferences::Reload();
    // The old game is destroyed before StartGame replaces the gameObject pointer, since TearDown
    // destroys only the one it points to.
    engine::Destroy(*gameObject);
    game.Step(1);
    EXPECT_TRUE(StartGame().HasSeenTutorial());
    EXPECT_EQ(engine::Preferences::GetInt("StupidFish.seentutorial"), 1);
}

TEST_F(MiniGameManagerTest, TheSoundGoesToAnIdlePlayerElseToTheOneFurthestIntoItsClip) {
    StartGame();
    std::vector<engine::Ref<engine::AudioSource>>& players = controller->audioSources;
    ASSERT_EQ(players.size(), 3u);
    const auto longClip = Clip("long", 4);
    // This overload names its player, which lets the test start the first two at known times; the
    // controller's own method, used further down, has to choose one.
    MiniGameManager::PlaySoundEffect(longClip, players[0].get(), 1.0f);
    game.Step(30);
    MiniGameManager::PlaySoundEffect(longClip, players[1].get(), 1.0f);
    game.Step(10);
    const auto hit = Clip("hit");
    controller->PlaySoundEffect(hit, 0.5f);
    EXPECT_EQ(players[2]->clip(), hit) << "the idle one";
    EXPECT_FLOAT_EQ(players[2]->volume(), 0.5f);
    // By now the players are 45, 15 and 5 steps into their clips and none has finished, so the
    // next sound has to interrupt one, and player 0 is the furthest in.
    game.Step(5);
    const auto bell = Clip("bell");
    controller->PlaySoundEffect(bell, 1.0f);
    EXPECT_EQ(players[0]->clip(), bell) << "all playing: the one that has played longest";
    EXPECT_EQ(players[1]->clip(), longClip);
    EXPECT_EQ(players[2]->clip(), hit);
}

TEST_F(MiniGameManagerTest, ADelayedSoundPicksItsPlayerWhenTheDelayEnds) {
    StartGame();
    const auto chirp = Clip("chirp");
    controller->PlaySoundEffectWithDelay(chirp, 0.5f, 1.0f);
    // Twenty steps fall short of the half-second delay, so no player may hold the clip yet; the
    // fifteen after the loop take it past the end.
    game.Step(20);
    for (const auto& player : controller->audioSources) EXPECT_NE(player->clip(), chirp);
    game.Step(15);
    // Every player is idle when the delay ends, and the first of them is taken.
    EXPECT_EQ(controller->audioSources[0]->clip(), chirp);
    EXPECT_TRUE(controller->audioSources[0]->isPlaying());
}

TEST_F(MiniGameManagerTest, WithoutAnAdServiceOrWithNoAdDueTheRoundStartsAtOnce) {
    MiniGameManager& manager = StartGame();
    std::vector<AdvertisingManager::AdShowResult> heard;
    // The return value is false without an advertising manager, yet the callback has already run
    // with Failed, so a caller must not start the round a second time on seeing false.
    EXPECT_FALSE(
        controller->LaunchAdIfRequired([&](AdvertisingManager::AdShowResult r) { heard.push_back(r); }));
    ASSERT_EQ(heard.size(), 1u) << "called before the hook returned";
    EXPECT_EQ(heard[0], AdvertisingManager::AdShowResult::Failed);

    managers->AddComponent<AdvertisingManager>();
    game.Step(1);
    ASSERT_NE(AdvertisingManager::Manager(), nullptr);
    // With a manager present but no ad shown, the return value is true, and the callback still
    // runs exactly once before the call returns.
    EXPECT_TRUE(manager.LaunchAdIfRequired([&](AdvertisingManager::AdShowResult r) {
        heard.push_back(r);
        EXPECT_TRUE(controller->gameObject().activeInHierarchy()) << "the game is never hidden";
    }));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], AdvertisingManager::AdShowResult::Failed);
    EXPECT_TRUE(manager.camera->enabled());
}

TEST_F(MiniGameManagerTest, ABannerOf150PixelsOnA1500PixelViewLeavesTheCameraNineTenths) {
    MiniGameManager& manager = StartGame();
    // Without the main scene's camera the game camera's own height is the reference.
    manager.camera->targetTexture = engine::RenderTexture::Create(1000, 1500);
    ASSERT_EQ(manager.camera->pixelHeight(), 1500);
    // The banner takes 150 / 1500 = 0.1 of the height, which leaves 0.9. With y still at 0 the
    // free strip lies at the top, and the width is untouched.
    manager.PadTop(150);
    EXPECT_FLOAT_EQ(manager.camera->rect.height, 0.9f);
    EXPECT_FLOAT_EQ(manager.camera->rect.y, 0.0f);
    EXPECT_FLOAT_EQ(manager.camera->rect.width, 1.0f);
    EXPECT_EQ(controller->cameraChanges, 1);
}

// The cached settings a controller takes: of its game's class and hashed for this account, else
// its defaults, and the cached file goes.
TEST_F(MiniGameManagerTest, AControllerTakesItsCachedSettingsOnlyWithAValidHash) {
    using Settings = StupidFishGame::StupidFishController::StupidFishSettings;
    MiniGameManager& manager = StartGame();
    // StartGame leaves this id unset, and both the controller and the direct load below find the
    // cached settings by it.
    manager.miniGameId = StupidFishGame::gameId;
    const auto cache = [](int64_t version, const std::string& salt) {
        Settings settings;
        settings.settingsVersion = version;
        // The hash is calculated after the version is set, because it covers the settings'
        // contents together with the salt.
        settings.hash = ObjectHash::CalculateHash(settings, salt);
        AmoebaFile::SaveUserInfoRecord(settings, AmoebaFile::MiniGameFileName("StupidFish"),
                                       UploadPriority::Never);
        AmoebaFile::FlushPendingSaves();
    };
    // The account's own user id is the salt that the controller accepts, so version 7 is loaded
    // and the file stays.
    cache(7, AccountManager::Manager()->userId);
    EXPECT_EQ(controller->LoadSettings<Settings>().settingsVersion, 7);
    EXPECT_NE(MiniGame::MiniGameInfoManager::LoadMiniGameSettings(manager.miniGameId), nullptr);

    // Only the salt makes this hash wrong for the account: version 8 is refused, and the
    // controller falls back to version 0.
    cache(8, "another player");
    EXPECT_EQ(controller->LoadSettings<Settings>().settingsVersion, 0) << "the defaults";
    // Pending file work is finished before the load checks that the cached settings are gone.
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(MiniGame::MiniGameInfoManager::LoadMiniGameSettings(manager.miniGameId), nullptr) << "deleted";
}

TEST_F(MiniGameManagerTest, CoinsOfARoundRaiseTheBalanceAndNoneOrFewerChangeNothing) {
    auto& iap = managers->AddComponent<IAPManager>();
    game.Step(1);
    MiniGameManager& manager = StartGame();
    manager.miniGameId = StupidFishGame::gameId;
    // The balance is measured against its starting value, so the test does not depend on how many
    // coins a new account has.
    const int before = iap.NumberOfCoins();
    controller->AwardCoins(0);
    controller->AwardCoins(-3);
    EXPECT_EQ(iap.NumberOfCoins(), before);
    // A single coin is an award too.
    controller->AwardCoins(1);
    EXPECT_EQ(iap.NumberOfCoins(), before + 1);
    controller->AwardCoins(4);
    // Both awards add up from the starting balance: 1 + 4 = 5.
    EXPECT_EQ(iap.NumberOfCoins(), before + 5);
}

TEST_F(MiniGameManagerTest, AWaitPanelComesInFrontOfTheGamesCanvasWithItsText) {
    // A minimal panel is registered under a test name, which the manager later instantiates
    // through waitPanelPrefab.
    engine::Templates::Register("Test.WaitPanel", [](engine::GameObject& panelRoot) {
        engine::ui::Fill(panelRoot);
        auto& panel = panelRoot.AddComponent<MiniGame::MiniGameWaitPanel>();
        // The label starts empty, so the text found later can only have come from ShowWaitPanel.
        panel.waitText = engine::ui::AddLabel(engine::ui::FillChild(panelRoot, "Text"), "");
        panel.contents = engine::ui::RectTransform::Of(panelRoot);
    });
    MiniGameManager& manager = StartGame();
    auto& canvasObject = engine::GameObject::Create("Canvas", &gameObject->transform());
    manager.mainCanvas = canvasObject.AddComponent<engine::ui::Canvas>();
    // A child is already on the canvas, so being last among the children really does place the
    // panel in front of something.
    engine::GameObject::Create("Board", &canvasObject.transform());
    manager.waitPanelPrefab = "Test.WaitPanel";
    MiniGame::MiniGameWaitPanel* panel = manager.ShowWaitPanel("Loading scores");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->waitText->text(), "Loading scores");
    // No step has run since the panel was shown, so its entry animation must already be under way
    // when ShowWaitPanel returns.
    EXPECT_TRUE(panel->IsAnimatingIn());
    // Later siblings are drawn over earlier ones, so the last child index, childCount() - 1, is
    // the frontmost place.
    EXPECT_EQ(canvasObject.transform().GetChild(canvasObject.transform().childCount() - 1),
              &panel->transform())
        << "in front of the game's other UI";
}

}  // namespace
