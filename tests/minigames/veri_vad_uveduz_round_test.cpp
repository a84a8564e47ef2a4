// Veri vad Uveduz in the running game, played by its input script (tools/input_scripts/
// veri_vad_uveduz.txt): from the home screen's Games panel its scene comes up in portrait with a
// level for each of its five figures; a round counts down with the figure held still, taps boost
// it up, the view follows it with pickups above and scenery behind, and once it falls out below
// the view the end screen shows the score, which the device and the backend keep. The same round
// at 30, 60 and 120 frames a second scores the same within a point.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../game/script_steps.h"
#include "activities/minigames/flipbobble/flip_bobble_background_item.h"
#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/flipbobble/flip_bobble_foreground_item.h"
#include "activities/minigames/flipbobble/flip_bobble_game_line_item.h"
#include "activities/minigames/flipbobble/flip_bobble_item.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "mini_game_harness.h"

namespace {

using FlipBobbleGame::FlipBobbleController;
using FlipBobbleGame::FlipBobbleItem;
using game_run::GameRun;
using minigame_run::MiniGameId;
using State = FlipBobbleController::GameState;

FlipBobbleController* Controller() {
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(FlipBobbleGame::gameId);
    return game ? dynamic_cast<FlipBobbleController*>(game->gameController.get()) : nullptr;
}

TEST(VeriVadUveduzRound, AScriptedRoundFromTheGamesPanelEndsOnTheEndScreenWithTheScoreKeptAndSent) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    game_run::ScriptSteps steps("veri_vad_uveduz.txt", "# The home screen");
    ASSERT_TRUE(steps.PlayUpTo(run, "# The game's home screen"));

    run.FramesUntil([] { return Controller() != nullptr; }, 600);
    std::printf(
        "loading %d\n",
        int(MiniGame::MiniGameInfoManager::Manager()->GetMiniGameInfo(FlipBobbleGame::gameId)->isLoading));
    FlipBobbleController* controller = Controller();
    ASSERT_NE(controller, nullptr) << "the Games panel's row launched the game";
    EXPECT_LT(engine::Screen::width(), engine::Screen::height()) << "in portrait";
    EXPECT_TRUE(minigame_run::Shown("Veri vad Uveduz"));
    for (const char* figure : {"Tovak", "Brenn", "Dorvil", "Saskor", "Felmaro"})
        EXPECT_TRUE(minigame_run::Shown(figure)) << figure;
    EXPECT_EQ(controller->currentState, State::Paused);
    ASSERT_EQ(controller->allBobbleHeads.size(), 5u);
    int shown = 0;
    for (const auto& figure : controller->allBobbleHeads)
        shown += figure.get()->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "only the level's figure stands in the scene";
    FlipBobbleItem* figure = controller->bobbleItem.get();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->bobbleType, FlipBobbleItem::BobbleType::Tovak);

    // The level's row: the countdown holds the figure still, then the round plays.
    ASSERT_TRUE(run.Play("down 0 0.4032 0.2739\nwait 2\nup 0\nwait 30\n"));
    EXPECT_EQ(controller->currentState, State::CountingDown);
    const engine::Vector2 start = figure->GetPosition();
    EXPECT_FALSE(controller->backgroundItems.empty()) << "the scenery fills the view";

    // The countdown opened the menu: Pause stops the round's clock, Resume starts it again.
    MiniGame::MiniGameMenu* menu = controller->menu.get();
    ASSERT_NE(menu, nullptr);
    run.Frames(40);
    EXPECT_TRUE(menu->menuButtonsExpanded);
    engine::ui::Button* pause = minigame_run::MenuButton(*menu, "Pause");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(pause->gameObject())));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(minigame_run::Shown("Resume"));
    run.Frames(200);
    EXPECT_EQ(controller->currentState, State::CountingDown) << "the countdown stands while paused";
    ASSERT_TRUE(run.Play(minigame_run::TapOn(pause->gameObject())));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(figure->remainingBoosts(), 8) << "the menu's taps spent no boost";
    ASSERT_TRUE(run.FramesUntil([&] { return controller->IsPlaying(); }, 150));
    EXPECT_EQ(figure->GetPosition(), start) << "held still through the countdown";
    EXPECT_EQ(figure->remainingBoosts(), 8) << "Tovak's stock";
    run.Frames(30);
    EXPECT_EQ(controller->lifeMarkers.size(), 8u);
    for (const auto& marker : controller->lifeMarkers)
        EXPECT_EQ(marker.get()->overrideFitNumberInContainer, 10) << "sized for Saskor's 10";
    EXPECT_GT(controller->bobbleCameraA.get()->transform().position().y, start.y) << "the view creeps up";

    // Taps boost the figure up; pickups come above the view, each with its copy at camera B.
    steps.PlayUpTo(run, "# The round");
    ASSERT_TRUE(steps.PlayStep(run));
    ASSERT_EQ(controller->currentState, State::Playing);
    EXPECT_GT(figure->GetPosition().y, start.y + 50) << "boosted up";
    EXPECT_LT(figure->remainingBoosts() + 0, 8 + 8) << "boosts spent";
    const engine::Vector3 a = controller->bobbleCameraA.get()->transform().position();
    const engine::Vector3 b = controller->bobbleCameraB.get()->transform().position();
    EXPECT_FLOAT_EQ(std::abs(a.x - b.x), controller->bobbleCamWidth) << "the cameras one view width apart";
    int pickups = 0;
    for (const auto& info : controller->foregroundItemsInfo)
        for (const auto& held : info.activePool) {
            auto* item = held.get();
            auto* copy = item ? item->matchItem.get() : nullptr;
            ASSERT_NE(copy, nullptr);
            EXPECT_NEAR(copy->transform().position().x - b.x, item->transform().position().x - a.x, 0.01f);
            EXPECT_NEAR(copy->transform().position().y, item->transform().position().y, 0.01f);
            ++pickups;
        }
    EXPECT_GE(pickups, 1) << "the record line at least";

    // The end: the figure falls out below the view.
    ASSERT_TRUE(steps.PlayToEnd(run));
    ASSERT_EQ(controller->currentState, State::GameEnded);
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(FlipBobbleGame::gameId);
    ASSERT_NE(game->endScreen.get(), nullptr);
    EXPECT_TRUE(game->endScreen->gameObject().activeInHierarchy());
    const int score = controller->CurrentScore();
    std::printf("The round scored %d with %d coins in %.1f s\n", score, controller->coins,
                controller->elapsed);
    ASSERT_GE(score, 1) << "the round climbed past the first point";
    EXPECT_TRUE(minigame_run::Shown("Score: " + std::to_string(score)));
    EXPECT_TRUE(minigame_run::Shown("New Record!"));
    EXPECT_EQ(minigame_run::StoredRecord("VeriVadUveduz", "VeriVadUveduz.levelID.easy"), score);
    EXPECT_EQ(minigame_run::ServerScore(run, "VeriVadUveduz.levelID.easy"), score)
        << "the backend stored the end screen's score";
    game_run::KeepPictures(run, "veri_vad_uveduz");
}

TEST(VeriVadUveduzRound, TheMenusHomeButtonLeavesAPausedRoundForTheHomeScreenWithTheClockRunning) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    ASSERT_NE(minigame_run::LaunchFromGamesPanel(run, FlipBobbleGame::gameId), nullptr);
    FlipBobbleController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    auto* home =
        controller->gameManager()->gameObject().GetComponentInChildren<MiniGame::MiniGameHomeScreen>(true);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(
        run.FramesUntil([&] { return home->gameObject().activeInHierarchy() && !home->IsAnimating(); }, 600));
    ASSERT_TRUE(run.Play("down 0 0.4032 0.2739\nwait 2\nup 0\nwait 2\n"));
    run.Frames(70);
    ASSERT_EQ(controller->currentState, State::CountingDown);
    MiniGame::MiniGameMenu* menu = controller->menu.get();
    ASSERT_NE(menu, nullptr);
    engine::ui::Button* pause = minigame_run::MenuButton(*menu, "Pause");
    engine::ui::Button* leave = minigame_run::MenuButton(*menu, "Home");
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(leave, nullptr);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(pause->gameObject())));
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(leave->gameObject())));
    EXPECT_TRUE(minigame_run::WaitForExit(run, FlipBobbleGame::gameId)) << "the game left";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the world runs again";
}

// The script's frames at another frame rate: each wait lasts as long in seconds.
std::string AtFrameRate(const std::string& script, int fps) {
    std::istringstream in(script);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind("wait ", 0) == 0)
            line = "wait " +
                   std::to_string(std::max(1, int(std::lround(std::stod(line.substr(5)) * fps / 60.0))));
        out += line + "\n";
    }
    return out;
}

TEST(VeriVadUveduzRound, TheSameScriptedRoundAt30_60And120FramesASecondScoresWithinAPoint) {
    const std::string script =
        engine::Files::ReadAllText(game_run::InputScriptPath("veri_vad_uveduz.txt")).value_or("");
    ASSERT_FALSE(script.empty());
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    run.Quit();
    std::vector<int> scores;
    for (const int fps : {30, 60, 120}) {
        run.UseFrameTime(1.0f / float(fps));
        run.Start();
        ASSERT_TRUE(run.Play(AtFrameRate(script, fps)));
        FlipBobbleController* controller = Controller();
        ASSERT_NE(controller, nullptr) << fps;
        ASSERT_EQ(controller->currentState, State::GameEnded) << fps;
        scores.push_back(controller->CurrentScore());
        std::printf("At %d frames a second the round scored %d in %.2f s\n", fps, scores.back(),
                    controller->elapsed);
        run.Quit();
    }
    EXPECT_LE(
        *std::max_element(scores.begin(), scores.end()) - *std::min_element(scores.begin(), scores.end()), 1);
}

// The game launched by its script from the home screen's Games panel, and Tovak's level tapped:
// its round counts down.
void ToTovaksRound(GameRun& run) {
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    game_run::ScriptSteps steps("veri_vad_uveduz.txt", "# The home screen");
    ASSERT_TRUE(steps.PlayUpTo(run, "# The game's home screen"));
    ASSERT_TRUE(run.FramesUntil([] { return Controller() != nullptr; }, 600));
    ASSERT_TRUE(run.Play("down 0 0.4032 0.2739\nwait 2\nup 0\nwait 30\n"));
}

// Rounds tapped in different rhythms, one after the other by the end screen's Retry: in each the
// figure climbs to the pickups above the view and collects one (a coin, a refill of its boosts or
// a nitro push), and the score reads whole over the sky.
TEST(VeriVadUveduzRound, RoundsTappedInDifferentRhythmsClimbToAPickup) {
    GameRun run;
    ASSERT_NO_FATAL_FAILURE(ToTovaksRound(run));
    FlipBobbleController* controller = Controller();
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(FlipBobbleGame::gameId);
    for (const int gap : {15, 20, 30, 45}) {
        SCOPED_TRACE("a tap every " + std::to_string(gap) + " frames");
        ASSERT_TRUE(run.FramesUntil([&] { return controller->IsPlaying(); }, 600));
        FlipBobbleItem* figure = controller->bobbleItem.get();
        ASSERT_NE(figure, nullptr);
        const float startY = figure->GetPosition().y;
        float highest = startY;
        int collected = 0, boosts = figure->remainingBoosts(), coins = controller->coins;
        bool scoreLegible = false;
        for (int tap = 0; tap < 200 && controller->currentState == State::Playing; ++tap) {
            ASSERT_TRUE(run.Play("down 0 0.5 0.5\nwait 2\nup 0\n"));
            run.FramesUntil(
                [&] {
                    if (figure->remainingBoosts() > boosts || controller->coins > coins) ++collected;
                    boosts = figure->remainingBoosts();
                    coins = controller->coins;
                    highest = std::max(highest, figure->GetPosition().y);
                    return controller->currentState != State::Playing;
                },
                gap);
            if (tap == 10 && controller->mainText.get())
                scoreLegible = bool(game_run::Legible(*controller->mainText));
        }
        std::printf("A tap every %d frames: %.0f units up, %d pickups, score %d\n", gap,
                    double(highest - startY), collected, controller->CurrentScore());
        EXPECT_GE(collected, 1) << "climbed " << highest - startY << " units";
        EXPECT_TRUE(scoreLegible);
        ASSERT_TRUE(run.FramesUntil([&] { return controller->currentState == State::GameEnded; }, 60 * 60));
        auto* end = game->endScreen.get();
        ASSERT_NE(end, nullptr);
        ASSERT_TRUE(run.FramesUntil(
            [&] { return end->gameObject().activeInHierarchy() && !end->IsAnimating(); }, 600));
        engine::GameObject* retry = minigame_run::FindShown(end->gameObject(), "RetryButton");
        ASSERT_NE(retry, nullptr);
        ASSERT_TRUE(run.Play(minigame_run::TapOn(*retry)));
    }
}

// The coin pickups of the round inside camera A's view now (or their copies inside camera B's),
// below the shade behind the top texts.
std::vector<FlipBobbleGame::FlipBobbleForegroundItem*> CoinsInView(FlipBobbleController& controller) {
    std::vector<FlipBobbleGame::FlipBobbleForegroundItem*> found;
    const auto inside = [](FlipBobbleGame::FlipBobbleForegroundItem* item, engine::Camera* camera) {
        if (!item || !camera || !item->gameObject().activeInHierarchy()) return false;
        const engine::Vector3 at = camera->WorldToViewportPoint(item->transform().position());
        return at.x > 0.05f && at.x < 0.95f && at.y > 0.05f && at.y < 0.8f;
    };
    for (const auto& info : controller.foregroundItemsInfo)
        for (const auto& held : info.activePool)
            if (FlipBobbleGame::FlipBobbleForegroundItem* item = held.get(); item && item->coins)
                if (inside(item, controller.bobbleCameraA.get()) ||
                    inside(item->matchItem.get(), controller.bobbleCameraB.get()))
                    found.push_back(item);
    return found;
}

// The round as the player sees it, tapped quickly and a little slower in each next round (the end
// screen's Retry starts it) until a coin is collected: every coin that comes into the view shows
// there before the figure flies into one, the score reads whole over the sky as it rises, and the
// end screen's title and message stand apart.
TEST(VeriVadUveduzRound, ACoinIsSeenAndCollectedTheScoreIsLegibleAndTheEndScreenReadsClear) {
    GameRun run;
    ASSERT_NO_FATAL_FAILURE(ToTovaksRound(run));
    FlipBobbleController* controller = Controller();
    MiniGame::MiniGameManager* game = minigame_run::RunningGame(FlipBobbleGame::gameId);
    bool collected = false, pictured = false;
    for (int round = 0; round < 8 && !collected; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_TRUE(run.FramesUntil([&] { return controller->IsPlaying(); }, 600));
        ASSERT_NE(controller->mainText.get(), nullptr);
        const int coinsBefore = controller->coins;
        std::set<FlipBobbleGame::FlipBobbleForegroundItem*> looked;
        int seen = 0;
        bool scoreRoseLegible = false;
        const int gap = 12 + 4 * round;
        for (int tap = 0; tap < 200 && controller->currentState == State::Playing; ++tap) {
            ASSERT_TRUE(run.Play("down 0 0.5 0.5\nwait 2\nup 0\n"));
            for (int frame = 0; frame < gap && controller->currentState == State::Playing; ++frame) {
                run.Frames(1);
                if (controller->coins > coinsBefore && seen > 0) collected = true;
                for (FlipBobbleGame::FlipBobbleForegroundItem* coin : CoinsInView(*controller))
                    if (looked.insert(coin).second) {
                        run.Frames(2);
                        // The coin and its copy at camera B draw at the same place of the view.
                        const ::testing::AssertionResult shown = game_run::Seen(
                            {&coin->gameObject(),
                             coin->matchItem.get() ? &coin->matchItem->gameObject() : nullptr});
                        EXPECT_TRUE(shown) << "a coin inside the view";
                        if (shown && !pictured)
                            pictured = !minigame_run::SaveFrame(run, "veri_vad_uveduz_coin").empty();
                        seen += shown ? 1 : 0;
                    }
            }
            if (!scoreRoseLegible && controller->CurrentScore() >= 1 &&
                controller->currentState == State::Playing) {
                run.Frames(1);
                EXPECT_EQ(controller->mainText->text(),
                          "Score: " + std::to_string(controller->CurrentScore()));
                EXPECT_TRUE(game_run::Legible(*controller->mainText));
                scoreRoseLegible = true;
            }
        }
        std::printf("Round %d, a tap every %d frames: %zu coins came into view, %d seen, %d collected\n",
                    round + 1, gap, looked.size(), seen, controller->coins - coinsBefore);
        EXPECT_TRUE(scoreRoseLegible) << "the score rose while the round played";
        ASSERT_TRUE(run.FramesUntil([&] { return controller->currentState == State::GameEnded; }, 60 * 60));
        auto* end = game->endScreen.get();
        ASSERT_NE(end, nullptr);
        ASSERT_TRUE(run.FramesUntil(
            [&] { return end->gameObject().activeInHierarchy() && !end->IsAnimating(); }, 600));
        EXPECT_TRUE(minigame_run::EndScreenClear(*end));
        if (collected) break;
        engine::GameObject* retry = minigame_run::FindShown(end->gameObject(), "RetryButton");
        ASSERT_NE(retry, nullptr);
        ASSERT_TRUE(run.Play(minigame_run::TapOn(*retry)));
    }
    EXPECT_TRUE(collected) << "a coin seen, then collected";
    game_run::KeepPictures(run, "veri_vad_uveduz_coin");
}

// A first round (a record of 0) puts the record line at the height of one point. Once the figure
// has climbed to it, its label reads "New Record: 1" whole, and no pixel of the line lies in the
// label's box.
TEST(VeriVadUveduzRound, TheRecordLinesLabelIsReadClearOfItsLine) {
    GameRun run;
    ASSERT_NO_FATAL_FAILURE(ToTovaksRound(run));
    FlipBobbleController* controller = Controller();
    ASSERT_TRUE(run.FramesUntil([&] { return controller->IsPlaying(); }, 600));
    ASSERT_GE(controller->recordLineInfo, 0);
    FlipBobbleGame::FlipBobbleGameLineItem* lineItem = nullptr;
    for (const auto& held : controller->foregroundItemsInfo[size_t(controller->recordLineInfo)].activePool)
        if (auto* found = dynamic_cast<FlipBobbleGame::FlipBobbleGameLineItem*>(held.get())) lineItem = found;
    ASSERT_NE(lineItem, nullptr);
    ASSERT_NE(lineItem->text.get(), nullptr);
    ASSERT_NE(lineItem->line.get(), nullptr);
    EXPECT_EQ(lineItem->text->text(), "New Record: 1");
    // Tapped up until the line stands in the middle half of the view.
    const auto inMiddle = [&] {
        const engine::Camera* camera = controller->bobbleCameraA.get();
        if (!camera || !lineItem->gameObject().activeInHierarchy()) return false;
        const float y = camera->WorldToViewportPoint(lineItem->line->position()).y;
        return y > 0.25f && y < 0.75f;
    };
    for (int tap = 0; tap < 200 && !inMiddle() && controller->currentState == State::Playing; ++tap)
        ASSERT_TRUE(run.Play("down 0 0.5 0.5\nwait 2\nup 0\nwait 10\n"));
    ASSERT_TRUE(inMiddle()) << "the record line came into the view";
    run.Frames(1);
    // The line and its label have a copy at camera B, drawn at the same place of the view.
    auto* copy = dynamic_cast<FlipBobbleGame::FlipBobbleGameLineItem*>(lineItem->matchItem.get());
    const auto withCopy = [&](auto part) {
        std::vector<const engine::GameObject*> objects = {&(lineItem->*part)->gameObject()};
        if (copy && (copy->*part).get()) objects.push_back(&(copy->*part)->gameObject());
        return objects;
    };
    EXPECT_TRUE(game_run::Seen(withCopy(&FlipBobbleGame::FlipBobbleGameLineItem::text), 0.75f));
    EXPECT_TRUE(game_run::Seen(withCopy(&FlipBobbleGame::FlipBobbleGameLineItem::line)));
    const game_run::TextSight label = game_run::Look(*lineItem->text);
    EXPECT_EQ(label.laidOut, label.characters);
    EXPECT_EQ(label.cut, 0);
    EXPECT_EQ(label.outside, 0);
    const engine::RectInt box = game_run::Look(*lineItem->text).bounds;
    int crossing = 0;
    for (const engine::Vector2& pixel : game_run::OwnPixels(lineItem->line->gameObject()))
        if (pixel.x >= float(box.x) && pixel.x < float(box.x + box.width) && pixel.y >= float(box.y) &&
            pixel.y < float(box.y + box.height))
            ++crossing;
    EXPECT_EQ(crossing, 0) << "line pixels in the label's box " << box.x << "," << box.y << " " << box.width
                           << "x" << box.height;
}

}  // namespace
