// The spinning ride and the snails in the running game. A player with coins on the account buys a
// snail and the ride in the store, which puts each down in the playground
// (tools/input_scripts/toys_4_b.txt): a tap on the snail calls an amoeba, which plays with it while
// the snail looks back; two taps on the ride send both amoebas into its seats, it spins, and both
// get out again. The daily events' snails are the same snails: Habiba leads, the mini snail
// follows, and each keeps the shell it was given.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/toys/aquarium/ride/spinning_ride_behavior.h"
#include "activities/toys/aquarium/ride/spinning_ride_item.h"
#include "activities/toys/aquarium/snail/snail_behavior.h"
#include "activities/toys/aquarium/snail/snail_item.h"
#include "backend/sql_database.h"
#include "base/shell/screens/dialog_box.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "script_steps.h"
#include "startup/launch_payload.h"
#include "visit_again.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;
using game_run::VisitAgain;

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
    std::unique_ptr<backend::SqlDatabase> db;
};

// The lines of toys_4_b.txt from the one starting with `from` to the one before `to` (the end when
// empty).
std::string ScriptBetween(const std::string& from, const std::string& to) {
    const std::string whole =
        engine::Files::ReadAllText(game_run::InputScriptPath("toys_4_b.txt")).value_or("");
    const size_t start = from.empty() ? 0 : game_run::InputScriptUpTo("toys_4_b.txt", from).size();
    const size_t end = to.empty() ? whole.size() : game_run::InputScriptUpTo("toys_4_b.txt", to).size();
    return start < end ? whole.substr(start, end - start) : std::string();
}

std::vector<SnailItem*> SnailsInPlay() {
    AmoebaPlayground* playground = PlaygroundInFront();
    Enclosure* enclosure = playground ? playground->GetEnclosure() : nullptr;
    std::vector<SnailItem*> snails;
    if (enclosure)
        for (SnailItem* snail : enclosure->GetItemsInEnclosure<SnailItem>())
            if (snail->IsInPlaygroundMode() && snail->gameObject().activeInHierarchy())
                snails.push_back(snail);
    return snails;
}

SpinningRideItem* RideInPlay() {
    for (SpinningRideItem* ride : engine::GameObject::FindObjectsOfType<SpinningRideItem>(false))
        if (ride->IsInPlaygroundMode() && ride->gameObject().activeInHierarchy()) return ride;
    return nullptr;
}

std::string SkuOf(PlaygroundItem& item) {
    PlaygroundItemContainer* box = item.container.get();
    return box ? box->sku() : std::string();
}

engine::GameObject& HeadOf(AmoebaMaker& amoeba) {
    return amoeba.amoebaController()->head.get()->gameObject();
}

TEST(RideAndSnailInPlay, ASnailAndTheRideAreBoughtPutDownAndUsed) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 1000");
    run.Start();

    // ---- The snail: bought, standing in the playground with the shell it was given.
    ASSERT_TRUE(run.Play(ScriptBetween("", "# A tap on the snail")));
    ASSERT_TRUE(InPlay());
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases"),
              std::vector<std::string>{"item_snail"});
    std::vector<SnailItem*> snails = SnailsInPlay();
    ASSERT_EQ(snails.size(), 1u);
    SnailItem& snail = *snails.front();
    EXPECT_EQ(SkuOf(snail), "item_snail");
    EXPECT_FALSE(snail.isMasterSnail());
    ASSERT_GE(snail.shellIndex, 0);
    ASSERT_NE(snail.ownedInstance, nullptr);
    EXPECT_EQ(snail.ownedInstance->ConfigString(), "shell=" + std::to_string(snail.shellIndex));
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<SnailBehavior>()->allSnails.size(), 1u);

    // The tap calls an amoeba, which bobs its head at the snail while the snail looks back.
    ASSERT_TRUE(run.Play(ScriptBetween("# A tap on the snail", "# ---- The spinning ride")));
    SnailBehavior* player = nullptr;
    AmoebaMaker* playing = nullptr;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (auto* b = amoeba->behaviorManager()->GetActiveBehavior<SnailBehavior>(); b && b->IsRunning()) {
            player = b;
            playing = amoeba;
        }
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->currentSnail.get(), &snail);
    EXPECT_EQ(player->currentState, SnailBehavior::SnailState::BobAtSnail);
    EXPECT_EQ(snail.lookAtObject.get(), &HeadOf(*playing)) << "the snail looks back";
    EXPECT_FLOAT_EQ(player->awardUnitsPerSecondGoodMultiplier, 2.5f) << "the player called it";

    // ---- The ride: bought and standing beside the snail.
    ASSERT_TRUE(run.Play(ScriptBetween("# ---- The spinning ride", "# Two taps on the ride")));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY sku"),
              (std::vector<std::string>{"item_snail", "item_spinningride"}));
    SpinningRideItem* ride = RideInPlay();
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(ride->lights.size(), 12u);
    ASSERT_NE(ride->audioSource.get(), nullptr);
    ASSERT_NE(ride->audioSource.get()->clip(), nullptr);
    EXPECT_NEAR(ride->audioSource.get()->clip()->length(), 19.5f, 1.0f);

    // Two taps send both amoebas into its seats; it spins with its lights chasing round.
    ASSERT_TRUE(run.Play(ScriptBetween("# Two taps on the ride", "")));
    ASSERT_TRUE(ride->IsTurning()) << int(ride->currentState);
    std::vector<AmoebaMaker*> riders;
    for (const auto& seat : ride->ridingAmoebas) {
        ASSERT_NE(seat.amoeba(), nullptr);
        EXPECT_TRUE(seat.readyToRide);
        EXPECT_TRUE(seat.doorClosed);
        riders.push_back(seat.amoeba());
        auto* b = seat.amoeba()->behaviorManager()->GetActiveBehavior<SpinningRideBehavior>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->currentState, SpinningRideBehavior::RideState::Riding);
    }
    EXPECT_NE(riders[0], riders[1]);
    int lit = 0;
    for (const auto& light : ride->lights) lit += light.IsLit();
    EXPECT_GE(lit, 1);
    game_run::KeepPictures(run, "snail");
    game_run::KeepPictures(run, "ride");

    // The ride ends, opens its doors and lets both out: they walk through their doors, out of the
    // ride's circle, well before the ride would have to let a wedged body go.
    ASSERT_TRUE(run.FramesUntil([&] { return ride->currentState == SpinningRideItem::RideState::ExitRide; },
                                60 * 30));
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            if (ride->currentState != SpinningRideItem::RideState::Stationary) return false;
            for (AmoebaMaker* amoeba : riders)
                if (auto* b = amoeba->behaviorManager()->GetActiveBehavior<SpinningRideBehavior>();
                    b && b->IsRunning())
                    return false;
            return true;
        },
        60 * 5));
    for (AmoebaMaker* amoeba : riders) {
        EXPECT_EQ(ride->SeatOf(amoeba), nullptr);
        EXPECT_FALSE(amoeba->HasAmoebaOverlap(*ride->mainCollider.get())) << "out of the ride's circle";
    }
}

TEST(RideAndSnailInPlay, TheDailyEventsBringHabibaAndTheMiniSnailThatFollowsHerEachInItsShell) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    const engine::Guid enclosureGUID = PlaygroundInFront()->enclosureGUID;
    // The special visitors of the day come a minute or so after the start; at most three a day.
    const auto bothSnails = [] { return SnailsInPlay().size() == 2; };
    for (int day = 0; day < 3 && !bothSnails(); ++day) {
        if (day > 0) {
            engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1));
            ASSERT_TRUE(VisitAgain(run, enclosureGUID)) << online_play::Stack();
        }
        run.PassTime(600, 1);
        run.Frames(30);
    }
    ASSERT_TRUE(bothSnails());
    SnailItem* habiba = nullptr;
    SnailItem* mini = nullptr;
    for (SnailItem* snail : SnailsInPlay()) (SkuOf(*snail) == "item_habibasnail" ? habiba : mini) = snail;
    ASSERT_NE(habiba, nullptr);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(SkuOf(*mini), "item_snail");
    EXPECT_TRUE(habiba->isMasterSnail());
    EXPECT_FALSE(mini->isMasterSnail());
    const int habibaShell = habiba->shellIndex, miniShell = mini->shellIndex;
    for (SnailItem* snail : {habiba, mini}) {
        ASSERT_NE(snail->ownedInstance, nullptr);
        EXPECT_EQ(snail->ownedInstance->ConfigString(), "shell=" + std::to_string(snail->shellIndex));
        EXPECT_TRUE(snail->hasPathFinder);
    }

    // The next visit: both come back in their shells, and the mini snail heads for the point
    // behind Habiba.
    ASSERT_TRUE(VisitAgain(run, enclosureGUID)) << online_play::Stack();
    run.Frames(10);
    habiba = mini = nullptr;
    for (SnailItem* snail : SnailsInPlay()) (SkuOf(*snail) == "item_habibasnail" ? habiba : mini) = snail;
    ASSERT_NE(habiba, nullptr);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(habiba->shellIndex, habibaShell);
    EXPECT_EQ(mini->shellIndex, miniShell);
    EXPECT_EQ(mini->masterSnail.get(), habiba);
    const engine::Vector3 follow = habiba->GetChildFollowPosition(mini);
    const engine::Vector3 aim = mini->CalculateTargetPosition();
    EXPECT_NEAR(aim.x, follow.x, 1e-3f);
    EXPECT_NEAR(aim.y, follow.y, 1e-3f);
}

}  // namespace
