// The television in the running game (tools/input_scripts/toys_3_tv.txt): a player with 500 coins
// on the account buys it in the store and the game puts it down in the playground; a tap on it
// switches its clip on and calls every amoeba, which line up below the screen and watch it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/toys/activity/television/tv_behavior.h"
#include "activities/toys/activity/television/tv_item.h"
#include "backend/sql_database.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;

using game_run::Ledger;

TVItem* PlacedTV() {
    for (TVItem* item : engine::GameObject::FindObjectsOfType<TVItem>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

// Plays the lines of the script from the one starting with `from` (the start when empty) to the
// one before `to` (the end when empty), with the frames of a closing wait.
bool PlaySection(GameRun& run, const std::string& name, const std::string& from, const std::string& to) {
    const std::string whole = engine::Files::ReadAllText(game_run::InputScriptPath(name)).value_or("");
    const size_t start = from.empty() ? 0 : game_run::InputScriptUpTo(name, from).size();
    const size_t end = to.empty() ? whole.size() : game_run::InputScriptUpTo(name, to).size();
    if (start >= end) return false;
    const std::string section = whole.substr(start, end - start);
    if (!run.Play(section)) return false;
    // The last command: a closing wait plays no frames of its own.
    size_t last = section.find_last_not_of("\n");
    const size_t lineStart = section.rfind('\n', last);
    const std::string line = section.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    if (line.rfind("wait ", 0) == 0) run.Frames(std::stoi(line.substr(5)));
    return true;
}

TEST(TVInPlay, TheBoughtTelevisionIsSwitchedOnByATapAndTheAmoebasWatchIt) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 500");
    run.Start();

    // Bought in the store for its 500 coins; it stands dark in the playground.
    const std::string name = "toys_3_tv.txt";
    ASSERT_TRUE(PlaySection(run, name, "", "# A tap on the television"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases"),
              std::vector<std::string>{"item_tv"});
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 0);
    TVItem* tv = PlacedTV();
    ASSERT_NE(tv, nullptr);
    ASSERT_NE(tv->ownedInstance, nullptr);
    EXPECT_EQ(tv->ownedInstance->sku, "item_tv");
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<TVBehavior>()->tvItems.size(), 1u);

    // The tap switches the clip on and calls both amoebas, which line up and watch.
    ASSERT_TRUE(PlaySection(run, name, "# A tap on the television", ""));
    EXPECT_TRUE(tv->videoPlayer->isPlaying());
    EXPECT_GE(tv->videoPlayer->frame(), 0);
    EXPECT_NE(tv->screenRenderer->sprite, nullptr);
    std::vector<TVBehavior*> watchers;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (auto* b = amoeba->behaviorManager()->GetActiveBehavior<TVBehavior>(); b && b->IsRunning())
            watchers.push_back(b);
    ASSERT_EQ(watchers.size(), 2u);
    for (TVBehavior* watcher : watchers) {
        EXPECT_EQ(watcher->currentState, TVBehavior::TVState::Watch);
    }
    EXPECT_EQ(tv->NumberInUse(), 2);
    game_run::KeepPictures(run, "tv_");
}

}  // namespace
