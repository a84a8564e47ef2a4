// The pachinko board, the punching bag and the rotating cube and gate in the running game: bought
// in the store with the coins on the player's account and put down in the playground
// (tools/input_scripts/toys_4_a.txt), then used: a touch on the board that calls an amoeba and
// drops the ball, which the amoeba waits for below the board; the bag pulled aside, which the
// nearest amoeba punches; a tap on the cube that steps its way of turning, saves it and sends an
// amoeba to explore it.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "activities/toys/activity/pachinko/pachinko_ball_item.h"
#include "activities/toys/activity/pachinko/pachinko_behavior.h"
#include "activities/toys/activity/pachinko/pachinko_item.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_behavior.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_item.h"
#include "activities/toys/aquarium/rotating/rotating_cube_item.h"
#include "activities/toys/aquarium/rotating/rotating_gate_item.h"
#include "backend/sql_database.h"
#include "base/records/rotating_toy_records.h"
#include "base/shell/screens/screen_base.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/item_behaviors.h"

namespace {

using game_run::GameRun;

using game_run::Ledger;

// The lines of toys_4_a.txt from the one starting with `from` to the one before `to` (the end
// without one).
std::string ScriptBetween(const std::string& from, const std::string& to) {
    const std::string whole =
        engine::Files::ReadAllText(game_run::InputScriptPath("toys_4_a.txt")).value_or("");
    const size_t start = game_run::InputScriptUpTo("toys_4_a.txt", from).size();
    const size_t end = to.empty() ? whole.size() : game_run::InputScriptUpTo("toys_4_a.txt", to).size();
    return start < end ? whole.substr(start, end - start) : std::string();
}

// The frames of the waits after a section's last action, which a section played on its own
// leaves out.
int TrailingWaitFrames(const std::string& section) {
    int frames = 0;
    size_t at = 0;
    while (at < section.size()) {
        size_t end = section.find('\n', at);
        if (end == std::string::npos) end = section.size();
        const std::string line = section.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("wait ", 0) == 0)
            frames += std::stoi(line.substr(5));
        else
            frames = 0;
    }
    return frames;
}

// A section of the script as the whole script would play it.
bool PlaySection(GameRun& run, const std::string& from, const std::string& to) {
    const std::string section = ScriptBetween(from, to);
    if (section.empty() || !run.Play(section)) return false;
    run.Frames(std::max(0, TrailingWaitFrames(section) - 1));
    return true;
}

template <class Item>
Item* PlacedToy() {
    for (Item* item : engine::GameObject::FindObjectsOfType<Item>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

template <class Behavior>
Behavior* RunningBehavior() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (Behavior* b = manager->GetActiveBehavior<Behavior>(); b && b->IsRunning()) return b;
    return nullptr;
}

TEST(PachinkoBagAndRotatingToys, TheToysAreBoughtPutDownAndUsed) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 1000");
    run.Start();

    // ---- Bought in the store and standing in the playground.
    ASSERT_TRUE(PlaySection(run, "", "# The pachinko board in play"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_pachinko", "item_pokerbag", "item_rotatingcube",
                                        "item_rotatinggate"}));
    PachinkoItem* board = PlacedToy<PachinkoItem>();
    PunchingBagItem* bag = PlacedToy<PunchingBagItem>();
    RotatingCubeItem* cube = PlacedToy<RotatingCubeItem>();
    RotatingGateItem* gate = PlacedToy<RotatingGateItem>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(gate, nullptr);
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<PachinkoBehavior>()->allPachinkoItems.size(), 1u);
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<PunchingBagBehavior>()->pokeItems.size(), 1u);
    }
    EXPECT_FALSE(board->IsOn());

    // ---- The pachinko board: the touch calls an amoeba and drops the ball inside the board.
    ASSERT_TRUE(PlaySection(run, "# The pachinko board in play", "# The amoeba comes"));
    PachinkoBehavior* player = RunningBehavior<PachinkoBehavior>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->pachinkoItem.get(), board);
    EXPECT_TRUE(board->IsOn());
    EXPECT_TRUE(board->IsBallShown());
    EXPECT_TRUE(board->ball.get()->BallIsInside());
    // Within two seconds it stands below the board and waits there in one of its moods.
    ASSERT_TRUE(PlaySection(run, "# The amoeba comes", "# The ball dropped again"));
    ASSERT_TRUE(player->IsRunning());
    EXPECT_NE(player->currentState, PachinkoBehavior::State::Approach);
    EXPECT_GE(player->useRemain, 0.0f) << "the use time runs from the arrival";
    // The ball dropped again falls through the pins while the amoeba waits.
    ASSERT_TRUE(PlaySection(run, "# The ball dropped again", "# The punching bag in play"));
    EXPECT_TRUE(player->IsRunning());
    EXPECT_TRUE(board->IsBallShown());
    EXPECT_TRUE(board->ball.get()->BallIsInside());
    EXPECT_LT(board->transform().InverseTransformPoint(board->ball.get()->transform().position()).y, 9.0f)
        << "falling";
    // An amoeba at the board catches it with its head: it is less hungry at once and keeps still; the ball is
    // back at the top of the board two seconds later.
    std::vector<std::pair<AmoebaMaker*, float>> hunger;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        hunger.emplace_back(amoeba, amoeba->stateDynamics->GetStateValue("hun"));
    ASSERT_TRUE(run.FramesUntil([&] { return !board->IsBallShown(); }, 60 * 10));
    AmoebaMaker* catcher = nullptr;
    for (auto& [amoeba, before] : hunger) {
        auto* pachinko = amoeba->behaviorManager()->GetActiveBehavior<PachinkoBehavior>();
        if (pachinko && pachinko->IsRunning() &&
            pachinko->currentState == PachinkoBehavior::State::WaitMotionless) {
            catcher = amoeba;
            EXPECT_LT(amoeba->stateDynamics->GetStateValue("hun"), before);
        }
    }
    EXPECT_NE(catcher, nullptr);
    int hidden = 0;
    ASSERT_TRUE(run.FramesUntil([&] { return ++hidden && board->IsBallShown(); }, 150));
    EXPECT_GE(hidden, 115) << "back after 2 s";
    EXPECT_GT(board->transform().InverseTransformPoint(board->ball.get()->transform().position()).y, 9.0f);

    // ---- The punching bag: pulled aside, it calls the closest amoeba, which comes to punch it.
    const engine::Vector3 hangsAt = bag->transform().position();
    ASSERT_TRUE(PlaySection(run, "# The punching bag in play", "# The amoeba strikes the bag"));
    PunchingBagBehavior* puncher = RunningBehavior<PunchingBagBehavior>();
    ASSERT_NE(puncher, nullptr);
    EXPECT_EQ(puncher->currentItem.get(), bag);
    EXPECT_EQ(bag->springJoint.get()->connectedAnchor(), engine::Vector2(hangsAt));
    ASSERT_TRUE(PlaySection(run, "# The amoeba strikes the bag", "# The rotating cube tapped"));
    EXPECT_TRUE(puncher->hasFirstHit) << "the head has struck the bag";
    EXPECT_LT(glm::length(engine::Vector2(bag->transform().position() - hangsAt)), 40.0f);

    // ---- The rotating cube: a tap steps it to its fast clockwise turning, saved with the placed
    // item on this device, and the closest amoeba comes to explore it.
    ASSERT_NE(cube->ownedInstance, nullptr);
    ASSERT_TRUE(PlaySection(run, "# The rotating cube tapped", "# The amoeba at the turning cube"));
    EXPECT_EQ(cube->stateInfo.rotateType, RotatingCubeItem::RotateType::FastClockwise);
    EXPECT_FLOAT_EQ(cube->hingeJoint.get()->motor().motorSpeed, 160.0f);
    AmoebaFile::FlushPendingSaves();
    const auto saved = AmoebaFile::LoadPlaygroundItemState(cube->ownedInstance->guid);
    ASSERT_TRUE(saved.has_value());
    ASSERT_NE(std::any_cast<RotatingCubeStateInfo>(&*saved), nullptr);
    EXPECT_EQ(std::any_cast<RotatingCubeStateInfo>(&*saved)->rotateType,
              RotatingCubeItem::RotateType::FastClockwise);
    ExploreItemBehavior* explorer = RunningBehavior<ExploreItemBehavior>();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->currentSessionInfo()->parameters.playgroundItemParam.get(), cube);
    ASSERT_TRUE(PlaySection(run, "# The amoeba at the turning cube", ""));
    EXPECT_NE(cube->transform().eulerAngles().z, 0.0f) << "turning on its hinge";

    EXPECT_EQ(run.shots().size(), 4u + 3u) << "the first pond's pictures and the three toys'";
    game_run::KeepPictures(run, "pachinko");
    game_run::KeepPictures(run, "punchingbag");
    game_run::KeepPictures(run, "rotatingcube");
}

}  // namespace
