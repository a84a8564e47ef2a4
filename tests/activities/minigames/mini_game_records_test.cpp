// A mini game's records on the device: the best kept or replaced per leaderboard id, the file read
// into the levels when the game starts (an entry for a level that is gone stays in the file), and
// a level button's texts following the record.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/minigames/mini_game_level_populator.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/online/account_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine_test/headless_engine.h"

namespace {

using MiniGame::MiniGameLevelInfo;
using MiniGame::MiniGameLocalLeaderboardData;
using MiniGame::MiniGameManager;

TEST(MiniGameLocalRecords, TheBestStaysUnlessTheBackendsValueIsTaken) {
    MiniGameLocalLeaderboardData data;
    data.AddScore("Fish.levelID.easy", int64_t(5), true);
    ASSERT_EQ(data.entries.size(), 1u);
    EXPECT_EQ(data.GetLongScore("Fish.levelID.easy"), 5);
    data.AddScore("Fish.levelID.easy", int64_t(3), true);
    EXPECT_EQ(data.GetLongScore("Fish.levelID.easy"), 5);
    data.AddScore("Fish.levelID.easy", int64_t(3), false);
    EXPECT_EQ(data.GetLongScore("Fish.levelID.easy"), 3);
    EXPECT_EQ(data.entries.size(), 1u) << "one entry per id";
    EXPECT_EQ(data.GetLongScore("Fish.levelID.hard"), 0);
    EXPECT_EQ(data.GetEntry("fish.levelID.easy"), nullptr) << "ids match exactly";
    data.AddScore("Fish.levelID.hard", 2.5, true);
    EXPECT_DOUBLE_EQ(data.GetDoubleScore("Fish.levelID.hard"), 2.5);
    EXPECT_EQ(data.entries.size(), 2u);
}

class MiniGameRecords : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        BrickClientManager::offline = true;
        AccountManager::restartMainScene = [] {};
        accountObject = &engine::GameObject::Create("Managers");
        accountObject->AddComponent<AccountManager>();
        game.Step(1);
    }
    void TearDown() override {
        engine::Destroy(*accountObject);
        if (gameObject) engine::Destroy(*gameObject);
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
        BrickClientManager::offline = false;
        AccountManager::restartMainScene = {};
    }
    // A game scene's manager with two levels, and a level button for the second.
    MiniGameManager& StartGame(const std::string& whenNotLoaded) {
        gameObject = &engine::GameObject::Create("FishGame");
        gameObject->SetActive(false);
        auto& manager = gameObject->AddComponent<MiniGameManager>();
        manager.leaderboardGameID = "StupidFish";
        for (const char* key : {"easy", "hard"}) {
            auto level = std::make_shared<MiniGameLevelInfo>();
            level->setLeaderboardKey(key);
            level->setTitle(std::string(key) + " pond");
            level->setLevelNumber(int(manager.gameLevels.size()));
            manager.gameLevels.push_back(level);
        }
        auto& button = engine::GameObject::Create("HardButton", &gameObject->transform());
        auto& text = engine::GameObject::Create("Record", &button.transform());
        engine::ui::RectTransform::Of(text);
        populator = &button.AddComponent<MiniGame::MiniGameLevelPopulator>();
        populator->levelNumber = 1;
        populator->recordWhenNotLoaded = whenNotLoaded;
        populator->userRecord = &text.AddComponent<engine::ui::Text>();
        gameObject->SetActive(true);
        game.Step(1);
        return manager;
    }
    std::string RecordShown() { return populator->userRecord->text(); }

    engine_test::HeadlessEngine game;
    engine::GameObject* accountObject = nullptr;
    engine::GameObject* gameObject = nullptr;
    MiniGame::MiniGameLevelPopulator* populator = nullptr;
};

TEST_F(MiniGameRecords, TheDevicesRecordsFillTheLevelsAndTheButtonFollows) {
    MiniGameLocalLeaderboardData stored;
    stored.AddScore("StupidFish.levelID.hard", int64_t(12345), true);
    stored.AddScore("StupidFish.levelID.gone", int64_t(7), true);
    ASSERT_TRUE(AmoebaFile::SaveLocalLeaderboardData(stored, "StupidFish"));
    AmoebaFile::FlushPendingSaves();

    MiniGameManager& manager = StartGame("Not played yet");
    EXPECT_FALSE(manager.GetLevelInfo(0)->hasLoadedUserRecord);
    EXPECT_TRUE(manager.GetLevelInfo(1)->hasLoadedUserRecord);
    EXPECT_EQ(manager.GetLevelInfo(1)->userRecord, 12345);
    EXPECT_EQ(RecordShown(), "12,345");
    EXPECT_EQ(manager.localLeaderboardData.GetLongScore("StupidFish.levelID.gone"), 7) << "kept, unread";
    EXPECT_EQ(manager.GetLevelInfo(2), nullptr);
    EXPECT_EQ(manager.ConcatGameLevelsTitleStrings(), "easy pondhard pond");

    manager.GetLevelInfo(1)->userRecord = 20000;
    game.Step(1);
    EXPECT_EQ(RecordShown(), "20,000") << "followed within a frame";
}

TEST_F(MiniGameRecords, BeforeARecordIsKnownTheButtonShowsItsTextOrZero) {
    StartGame("Not played yet");
    EXPECT_EQ(RecordShown(), "Not played yet");
    populator->levelInfo->hasLoadedUserRecord = true;
    populator->levelInfo->userRecord = 12;
    game.Step(1);
    EXPECT_EQ(RecordShown(), "12");
}

TEST_F(MiniGameRecords, WithoutATextForNoRecordTheButtonShowsZero) {
    StartGame("");
    EXPECT_EQ(RecordShown(), "0");
}

}  // namespace
