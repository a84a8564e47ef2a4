// The mini games' tutorials as a player meets them on a first round: from the Games panel each
// game with a tutorial is launched in turn and its first level picked; every step's box shows the
// step's message and button text whole, with its button seen, and the button moves on until the
// box has glided away and the round begins; the menu's Home button then leaves for the next game.

#include <gtest/gtest.h>

#include <string>

#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "mini_game_harness.h"

namespace {

using game_run::GameRun;
using minigame_run::MiniGameId;

struct GameWithTutorial {
    MiniGameId id;
    const char* name;
    // The menu's button that pauses the round first (none: the leaving button leaves at once), and
    // the one that leaves for the home screen.
    const char* pause;
    const char* leave;
};

TEST(MiniGameTutorialScreens, EveryStepReadsWholeAndItsButtonMovesOnToTheRound) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    for (const GameWithTutorial& game :
         {GameWithTutorial{StupidFishGame::gameId, "Vevidi Zaru", "Pause", "Home"},
          GameWithTutorial{InsectSquasherGame::gameId, "Dovora Rarezava", "Pause", "Home"},
          GameWithTutorial{AlienOrganizerGame::gameId, "Zorev Oderudidu", nullptr, "Exit"},
          GameWithTutorial{DoduvavereGame::gameId, "Doduvavere", "Pause", "Home"}}) {
        SCOPED_TRACE(game.name);
        MiniGame::MiniGameManager* manager = minigame_run::LaunchFromGamesPanel(run, game.id);
        ASSERT_NE(manager, nullptr);
        auto* home = manager->gameObject().GetComponentInChildren<MiniGame::MiniGameHomeScreen>(true);
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(run.FramesUntil(
            [&] { return home->gameObject().activeInHierarchy() && !home->IsAnimating(); }, 600));
        EXPECT_FALSE(manager->HasSeenTutorial());
        engine::GameObject* level = minigame_run::FindShown(home->gameObject(), "LevelButton0");
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(run.Play(minigame_run::TapOn(*level)));

        auto* tutorial = manager->gameObject().GetComponentInChildren<MiniGame::MiniGameTutorialScreen>(true);
        ASSERT_NE(tutorial, nullptr);
        MiniGame::MiniGameTutorialBox* box = tutorial->tutorialBox.get();
        ASSERT_NE(box, nullptr);
        ASSERT_GE(tutorial->allInfo.size(), 1u);
        for (size_t step = 0; step < tutorial->allInfo.size(); ++step) {
            SCOPED_TRACE("step " + std::to_string(step + 1));
            MiniGame::MiniGameTutorialInfo* info = tutorial->allInfo[step].get();
            ASSERT_NE(info, nullptr);
            ASSERT_TRUE(run.FramesUntil(
                [&] {
                    return box->currentInfo.get() == info && !box->transitioning && !tutorial->IsAnimating();
                },
                600));
            run.Frames(10);
            EXPECT_EQ(box->messageText->text(), info->tutorialMessage);
            EXPECT_TRUE(game_run::Legible(*box->messageText));
            EXPECT_EQ(box->buttonText->text(), info->buttonText);
            EXPECT_TRUE(game_run::Legible(*box->buttonText));
            EXPECT_TRUE(game_run::Seen(box->button->gameObject()));
            ASSERT_TRUE(run.Play(minigame_run::TapOn(box->button->gameObject())));
        }
        ASSERT_TRUE(run.FramesUntil([&] { return manager->HasSeenTutorial(); }, 600))
            << "the last step's button ends the tutorial";
        ASSERT_TRUE(run.FramesUntil(
            [&] { return !tutorial->gameObject().activeInHierarchy() || !tutorial->IsAnimating(); }, 600));

        // The round has begun: its menu leaves it for the home screen.
        auto* menu = manager->gameObject().GetComponentInChildren<MiniGame::MiniGameMenu>(true);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(run.FramesUntil([&] { return menu->menuButtonsExpanded; }, 600));
        run.Frames(40);
        if (game.pause) {
            engine::ui::Button* pause = minigame_run::MenuButton(*menu, game.pause);
            ASSERT_NE(pause, nullptr);
            ASSERT_TRUE(run.Play(minigame_run::TapOn(pause->gameObject())));
            ASSERT_EQ(engine::Time::timeScale(), 0.0f);
        }
        engine::ui::Button* leave = minigame_run::MenuButton(*menu, game.leave);
        ASSERT_NE(leave, nullptr);
        ASSERT_TRUE(run.Play(minigame_run::TapOn(leave->gameObject())));
        ASSERT_TRUE(minigame_run::WaitForExit(run, game.id, 600));
        run.Frames(30);
    }
}

}  // namespace
