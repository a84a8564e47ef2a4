// The boombox in the running game (tools/input_scripts/toys_5.txt): a player with coins on the
// account buys it in the store at the foot of the list, the game puts it down in the playground,
// the player's tap starts its music, which lights its columns and calls every amoeba to dance,
// and a second tap stops the music and the dance.
//
// Loading the playground and the store takes as long as the machine needs, so the test waits for
// each screen between the script's steps; the taps after the purchase hold for the seeded run on
// the game's fixed clock, and the test checks that the boombox stands where they land.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/economy/store/store_items_list.h"
#include "activities/economy/store/store_screen.h"
#include "activities/toys/aquarium/boombox/boombox_item.h"
#include "activities/toys/aquarium/boombox/dance_behavior.h"
#include "backend/sql_database.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game_run/game_run.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;

// The game's own backend database in the run's data folder.
struct Ledger {
    explicit Ledger(const std::string& dataFolder) {
        std::string error;
        db = backend::SqlDatabase::OpenSqlite(dataFolder + "/backend.sqlite", error);
        EXPECT_TRUE(db) << error;
    }
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<backend::SqlRow> rows;
        std::string error;
        EXPECT_TRUE(db && db->Exec(sql, {}, &rows, error)) << error;
        std::vector<std::string> values;
        for (const auto& row : rows) values.push_back(!row.empty() && row[0] ? *row[0] : std::string());
        return values;
    }
    void GiveCoins(int64_t coins) { Column("UPDATE players SET coins = " + std::to_string(coins)); }
    std::unique_ptr<backend::SqlDatabase> db;
};

bool StoreFilled() {
    auto* store = dynamic_cast<StoreScreen*>(game_run::ScreenInFront());
    StoreItemsList* list = store ? store->digitalStoreItemsList.get() : nullptr;
    return list && !list->buttons.empty();
}

BoomboxItem* PlacedBoombox() {
    for (BoomboxItem* item : engine::GameObject::FindObjectsOfType<BoomboxItem>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

int Dancers(const BoomboxItem& boombox) {
    int dancers = 0;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (DanceBehavior* dance = amoeba->behaviorManager()->GetActiveBehavior<DanceBehavior>())
            dancers += dance->IsRunning() && dance->musicItem.get() == &boombox &&
                       dance->currentState == DanceBehavior::DanceState::Dance;
    return dancers;
}

TEST(ToysInPlay, TheBoomboxIsBoughtPutDownAndItsMusicMakesTheAmoebasDance) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).GiveCoins(250);
    run.Start();

    // The home screen's row into the playground, its store button, the rows to the foot.
    game_run::ScriptSteps script("toys_5.txt", "# The home screen");
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200));
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(StoreFilled, 1200));
    ASSERT_TRUE(script.PlayUpTo(run, "# Back to the playground"));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases"),
              std::vector<std::string>{"item_boombox"});
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 0);

    // Back in the playground the boombox stands where the script's taps land.
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200));
    BoomboxItem* boombox = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (boombox = PlacedBoombox()) != nullptr; }, 300));
    EXPECT_EQ(boombox->musicInfo.size(), 3u);
    EXPECT_EQ(boombox->leftLights.size(), 5u);
    EXPECT_EQ(game_run::ScriptPoint(boombox->transform().position()), "0.7182 0.2389");
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<DanceBehavior>()->boomboxItems.size(), 1u);

    // The tap starts the player's first track, the second of three; the lights light up and
    // every amoeba dances to it.
    ASSERT_TRUE(script.PlayUpTo(run, "# A second tap"));
    EXPECT_TRUE(boombox->IsPlaying());
    EXPECT_EQ(boombox->currentMusicIndex, 1);
    EXPECT_GT(boombox->ScaledVolume(), 0.3f);
    EXPECT_EQ(Dancers(*boombox), int(game_run::LiveAmoebas().size()));
    int lit = 0;
    for (const auto& light : boombox->leftLights) lit += light.get()->color.b < 0.2f;
    EXPECT_GE(lit, 2);
    ASSERT_FALSE(run.shots().empty());
    EXPECT_NE(run.shots().back().find("toys5_boombox.png"), std::string::npos);
    game_run::KeepPictures(run, "toys5_");

    // The second tap stops it: nobody dances on.
    ASSERT_TRUE(script.PlayToEnd(run));
    EXPECT_FALSE(boombox->IsPlaying());
    EXPECT_EQ(Dancers(*boombox), 0);
}

}  // namespace
