// The microscope looked through twice in one run (tools/input_scripts/microscope.txt): after the
// colony is left and the playground's hint hidden again, a second tap on the microscope, wherever
// and however it was left lying, sends an amoeba to it, which lifts it to its eyes and looks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/microscope/microscope_screen.h"
#include "activities/toys/aquarium/microscope/microscope_behavior.h"
#include "activities/toys/aquarium/microscope/microscope_item.h"
#include "aim_at_items.h"
#include "engine/core/files.h"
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
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 600));
    // The microscope bought and put down; the first look opens its colony, wherever the amoeba
    // that came to it by itself holds it.
    game_run::ScriptSteps steps("microscope.txt", "");
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The microscope's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Microscope"}, true));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    MicroscopeItem* microscope = nullptr;
    for (MicroscopeItem* item : engine::GameObject::FindObjectsOfType<MicroscopeItem>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) microscope = item;
    ASSERT_NE(microscope, nullptr);
    ASSERT_TRUE(run.FramesUntil(
        [] {
            MicroscopeBehavior* first = RunningLook();
            return first && first->IsAmoebaLooking();
        },
        60 * 60));
    // The middle of its body: the eyepieces at its top stand in front of the amoeba's eyes.
    ASSERT_NE(microscope->body.get(), nullptr);
    const std::string held = game_run::ScriptPoint(microscope->body->bounds().center);
    ASSERT_TRUE(run.Play("down 0 " + held + "\nwait 3\nup 0\nwait 90\n"));
    ASSERT_NE(dynamic_cast<MicroscopeScreen*>(game_run::ScreenInFront()), nullptr) << "the colony opens";
    // The rest of the script as it plays on from there: the colony tended, then left.
    const std::string script =
        engine::Files::ReadAllText(game_run::InputScriptPath("microscope.txt")).value_or("");
    ASSERT_TRUE(run.Play(
        script.substr(game_run::InputScriptUpTo("microscope.txt", "# The colony's first egg").size())));
    run.Frames(600);
    ASSERT_TRUE(game_run::InPlay());
    // Whatever the amoebas did by themselves meanwhile, none is left on its way to the microscope.
    ASSERT_TRUE(run.FramesUntil([] { return RunningLook() == nullptr; }, 60 * 60));

    // The playground's hint, when it is shown again on the way back: Hide. The insects that came
    // meanwhile are squashed and the poos tapped away, as a player tidies up, so that none calls
    // the amoeba off its way. Then a tap on the microscope, where it lies.
    if (const std::string hide = game_run::TapOnHintsHide(); !hide.empty()) {
        ASSERT_TRUE(run.Play(hide));
    }
    const std::vector<const PlaygroundItem*> keepOff{microscope};
    for (int taps = 0; taps < 30 && game_run::SomethingToTidy(keepOff); ++taps)
        ASSERT_TRUE(game_run::TidyOnce(run, keepOff));
    // An amoeba whose head cannot reach the foot where the microscope stands gives up (pushing it
    // aside as it tries): the player taps again.
    // Both amoebas may be busy with what they cannot leave, or a hint may have come over the view
    // and taken the tap: the player closes the hint and taps again a moment later.
    MicroscopeBehavior* look = nullptr;
    std::string unanswered;
    for (int taps = 0; taps < 6 && !(look && look->IsAmoebaLooking()); ++taps) {
        game_run::CloseShownHints(run);
        const engine::Vector2 on = game_run::PixelOnItem(*microscope);
        const std::string at = game_run::ScriptPixel(on.x, on.y);
        ASSERT_TRUE(run.Play("down 0 " + at + "\nwait 3\nup 0\nwait 2\n"));
        look = RunningLook();
        if (!look) {
            unanswered += "\n  the tap at " + at + " sent no amoeba:" + game_run::Doings();
            run.Frames(60);
            continue;
        }
        EXPECT_TRUE(microscope->IsInUseByAmoeba(*look->amoebaMaker()));
        game_run::FramesUntilTidying(
            run, [&] { return look->IsAmoebaLooking() || !look->IsRunning(); }, 60 * 30, keepOff);
    }
    ASSERT_NE(look, nullptr) << "a tap sends an amoeba" << unanswered;
    EXPECT_TRUE(look->IsAmoebaLooking()) << "it lifts the microscope to its eyes and looks" << unanswered;
    EXPECT_TRUE(microscope->poweredOn);
}

}  // namespace
