// The microscope in the running game (tools/input_scripts/toys_2_microscope.txt): a player with
// 600 coins on the account buys it in the store and the game puts it down in the playground; an
// amoeba comes to it, crawls under its foot, lifts it to its eyes and looks through it with the
// lamp lit; a tap while it looks opens the microscope's screen on this microscope's colony, and
// the screen's back button closes it again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/microscope/microscope_screen.h"
#include "activities/toys/aquarium/microscope/microscope_behavior.h"
#include "activities/toys/aquarium/microscope/microscope_item.h"
#include "backend/sql_database.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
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

MicroscopeItem* PlacedMicroscope() {
    for (MicroscopeItem* item : engine::GameObject::FindObjectsOfType<MicroscopeItem>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

MicroscopeBehavior* Looker() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (MicroscopeBehavior* b = manager->GetActiveBehavior<MicroscopeBehavior>(); b && b->IsRunning())
                return b;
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

std::string TapOn(const engine::ui::RectTransform& rect) {
    const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(rect);
    return "down 0 " + game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
           "\nwait 2\nup 0\nwait 30\n";
}

TEST(MicroscopeInPlay, TheBoughtMicroscopeIsLiftedToAnAmoebasEyesAndATapOpensItsScreen) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 600");
    run.Start();

    // Bought in the store for its 600 coins; it stands in the playground.
    const std::string name = "toys_2_microscope.txt";
    ASSERT_TRUE(PlaySection(run, name, "", "# An amoeba comes"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases"),
              std::vector<std::string>{"item_microscope"});
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 0);
    MicroscopeItem* microscope = PlacedMicroscope();
    ASSERT_NE(microscope, nullptr);
    ASSERT_NE(microscope->ownedInstance, nullptr);
    EXPECT_EQ(microscope->ownedInstance->sku, "item_microscope");
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<MicroscopeBehavior>()->microscopeItems.size(), 1u);

    // An amoeba comes to the new microscope and lifts it to its eyes: the lamp lights, the look
    // outline takes over and the eyepieces stand as far apart as the amoeba's eyes.
    ASSERT_TRUE(PlaySection(run, name, "# An amoeba comes", "# A tap on the microscope while"));
    MicroscopeBehavior* looker = Looker();
    ASSERT_NE(looker, nullptr);
    ASSERT_TRUE(looker->IsAmoebaLooking()) << int(looker->currentState);
    EXPECT_TRUE(microscope->poweredOn);
    EXPECT_EQ(microscope->powerLight->color, engine::Color(1, 0.9215686f, 0.0156863f, 1));
    EXPECT_FALSE(microscope->fullCollider->enabled());
    EXPECT_TRUE(microscope->lookCollider->enabled());
    EXPECT_NE(microscope->EyeSeparation(), microscope->initialEyeSeparation);
    EXPECT_TRUE(microscope->rb->isKinematic());

    // The tap while it looks opens the screen of this microscope's colony.
    ASSERT_TRUE(PlaySection(run, name, "# A tap on the microscope while", ""));
    auto* screen = dynamic_cast<MicroscopeScreen*>(game_run::ScreenInFront());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->microscopeGUID, microscope->ownedInstance->guid);
    EXPECT_EQ(screen->startedWithGUID, microscope->ownedInstance->guid);
    game_run::KeepPictures(run, "microscope_");

    // Its back button leads back into the playground.
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(screen->backButton->gameObject()))));
    EXPECT_TRUE(run.FramesUntil(InPlay, 120));
}

}  // namespace
