// The microscope looked through twice in one run (tools/input_scripts/microscope.txt): after the
// colony is left and the playground's hint hidden again, a second tap on the microscope, wherever
// and however it was left lying, sends an amoeba to it, which lifts it to its eyes and looks.

#include <gtest/gtest.h>

#include <string>

#include "activities/toys/aquarium/microscope/microscope_behavior.h"
#include "activities/toys/aquarium/microscope/microscope_item.h"
#include "aim_at_items.h"
#include "engine/core/game_object.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using game_run::GameRun;
using game_run::Ledger;

MicroscopeBehavior* RunningLook() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (auto* b = manager->GetActiveBehavior<MicroscopeBehavior>(); b && b->IsRunning()) return b;
    return nullptr;
}

TEST(MicroscopeSecondLook, AfterTheColonyIsLeftASecondTapSendsAnAmoebaToLookAgain) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 600");
    run.Start();
    // The script, its tap on the microscope aimed at where the amoeba holds it; an amoeba that has
    // not come to it by itself is called by a tap first.
    game_run::ScriptSteps script("microscope.txt", "");
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# A tap on the microscope while"));
    MicroscopeItem* held = nullptr;
    for (MicroscopeItem* item : engine::GameObject::FindObjectsOfType<MicroscopeItem>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) held = item;
    ASSERT_NE(held, nullptr);
    const auto looking = [] { return RunningLook() && RunningLook()->IsAmoebaLooking(); };
    if (!looking()) {
        if (const std::string hide = game_run::TapOnHintsHide(); !hide.empty()) ASSERT_TRUE(run.Play(hide));
        const engine::Vector2 on = game_run::PixelOnItem(*held);
        ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPixel(on.x, on.y) + "\nwait 3\nup 0\n"));
        ASSERT_TRUE(run.FramesUntil(looking, 60 * 20)) << "the tap calls an amoeba to look";
    }
    ASSERT_TRUE(script.PlayUpToAsWholeAimedAt(run, "# The colony's first egg", game_run::PixelOnItem(*held)));
    ASSERT_TRUE(script.PlayToEndAsWhole(run));
    run.Frames(600);
    ASSERT_TRUE(game_run::InPlay());
    MicroscopeItem* microscope = nullptr;
    for (MicroscopeItem* item : engine::GameObject::FindObjectsOfType<MicroscopeItem>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) microscope = item;
    ASSERT_NE(microscope, nullptr);
    // Whatever the amoebas did by themselves meanwhile, none is left on its way to the microscope.
    ASSERT_TRUE(run.FramesUntil([] { return RunningLook() == nullptr; }, 60 * 60));

    // The playground's hint, when it is shown again on the way back: Hide. Then a tap on the
    // microscope, where it lies.
    if (const std::string hide = game_run::TapOnHintsHide(); !hide.empty()) ASSERT_TRUE(run.Play(hide));
    const engine::Vector2 on = game_run::PixelOnItem(*microscope);
    const std::string at = game_run::ScriptPixel(on.x, on.y);
    ASSERT_TRUE(run.Play("down 0 " + at + "\nwait 3\nup 0\nwait 2\n"));
    MicroscopeBehavior* look = RunningLook();
    ASSERT_NE(look, nullptr) << "the tap at " << at << " sends an amoeba";
    EXPECT_TRUE(microscope->IsInUseByAmoeba(*look->amoebaMaker()));
    ASSERT_TRUE(run.FramesUntil([&] { return look->IsAmoebaLooking() || !look->IsRunning(); }, 60 * 30));
    EXPECT_TRUE(look->IsAmoebaLooking()) << "it lifts the microscope to its eyes and looks";
    EXPECT_TRUE(microscope->poweredOn);
}

}  // namespace
