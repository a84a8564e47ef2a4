// The 2048 board in the real playground after the first pond (tools/input_scripts/2048.txt): the
// player buys it in the store with the starting coins and the game puts it down; the amoebas come
// to it by themselves and start its first game; the player's swipes merge tiles and score, ten
// seconds later a tap beside the tiles calls an amoeba that slides, and on the smallest size the
// player swipes on until no slide is left; the best score is still there after a restart of the
// program. The game puts the board down at a free place of its choosing, so the test aims the
// script's touches on the board at where it stands, and closes the hints that come meanwhile.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/toys/boardgames/two048_item.h"
#include "aim_at_items.h"
#include "base/records/single_owned_item_instance.h"
#include "base/shell/screens/dialog_box.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "buy_from_play.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/guid.h"
#include "engine/core/number_format.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "script_steps.h"
#include "startup/launch_payload.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/food_item.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_placement.h"
#include "world/playground/playground_placement_item.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

int TilesOn(const Two048Item& board) {
    int tiles = 0;
    for (const Two048Item::TileEntry* tile : board.gameTileEntries) tiles += tile ? 1 : 0;
    return tiles;
}

// The board's cells, row by row: each tile's value, 0 for an empty cell.
std::vector<int> TileValues(const Two048Item& board) {
    std::vector<int> values;
    for (const Two048Item::TileEntry* tile : board.gameTileEntries)
        values.push_back(tile ? tile->value() : 0);
    return values;
}

// The swipes of a round of the script, one text each, from its "# Swipe N." steps.
std::vector<std::string> SwipesOf(const std::string& round) {
    std::vector<std::string> swipes;
    for (size_t at = round.find("# Swipe "); at != std::string::npos;) {
        const size_t next = round.find("\n# Swipe ", at);
        swipes.push_back(round.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
        at = next == std::string::npos ? next : next + 1;
    }
    return swipes;
}

// The fewest points that make the tiles `values`: a tile of 8 or more is at best merged up from
// fours that came as they are, 8 from two of them for 8 points, 16 from two such eights for
// 16 + 2 * 8, and so on; twos and fours may have come as they are.
int LeastPointsFor(const std::vector<int>& values) {
    int points = 0;
    for (int value : values)
        for (int part = value, copies = 1; part >= 8; part /= 2, copies *= 2) points += part * copies;
    return points;
}

Two048Item* BoardInPlay() {
    for (Two048Item* board : engine::GameObject::FindObjectsOfType<Two048Item>())
        if (board->IsInPlaygroundMode()) return board;
    return nullptr;
}

// The middle of the board's play area, in view pixels: where the script's swipes start.
Vector2 PlayAreaPixel(const Two048Item& board) {
    return game_run::PixelOf(Vector3(board.playArea->bounds().center(), board.transform().position().z));
}

// A point of the board's frame beside its tiles, half-way between the play area's left edge and
// the frame's, in view pixels.
Vector2 BesideTheTilesPixel(Two048Item& board) {
    const engine::Bounds2D area = board.playArea->bounds();
    const engine::BoxCollider2D* frame = board.GetComponent<engine::BoxCollider2D>();
    const float left = frame ? frame->bounds().min.x : area.min.x - 2;
    return game_run::PixelOf(
        Vector3((left + area.min.x) / 2, area.center().y, board.transform().position().z));
}

// A tap at a view pixel.
std::string TapAt(Vector2 pixel) {
    return "down 0 " + game_run::ScriptPixel(pixel.x, pixel.y) + "\nwait 3\nup 0\nwait 30\n";
}

// The button labelled `label` of the hint shown over the playground in front, or null.
engine::ui::Button* HintButton(const std::string& label) {
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
    if (!panel) return nullptr;
    for (engine::ui::Button* button : panel->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
        if (DialogBox::LabelOf(button) == label) return button;
    return nullptr;
}

// Closes the hint shown over the playground in front by its Hide button, or by the OK button of a
// hint without one (a level reached). A hint slides in from the edge of the view: the player taps
// the button once it shows whole and stands still, and again when the hint stayed. False when
// the hint did not go.
bool CloseTheHint(GameRun& run) {
    for (int tries = 0; tries < 4; ++tries) {
        const char* label = HintButton("Hide") ? "Hide" : HintButton("OK") ? "OK" : nullptr;
        if (!label) return true;
        std::optional<engine::Rect> last;
        for (int waited = 0; waited < 300; waited += 10) {
            engine::ui::Button* button = HintButton(label);
            if (!button) break;
            const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(button->gameObject()));
            if (last && last->x == box.x && last->y == box.y && game_run::Seen(button->gameObject(), 0.95f)) {
                if (!run.Play("down 0 " +
                              game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                              "\nwait 3\nup 0\nwait 60\n"))
                    return false;
                break;
            }
            last = box;
            run.Frames(10);
        }
    }
    return !HintButton("Hide") && !HintButton("OK");
}

// Frames until `done` holds, at most `frames`, closing each hint that comes over the playground.
bool UntilClosingHints(GameRun& run, const std::function<bool()>& done, int frames) {
    for (int waited = 0; waited < frames && !done(); waited += 30) {
        CloseTheHint(run);
        run.FramesUntil(done, 30);
    }
    return done();
}

TEST(Two048InPlay, ABoughtBoardIsPlayedByThePlayerAndAnAmoebaAndKeepsItsBestScore) {
    GameRun run;
    // The purchase with the new player's 250 coins: the board arrives in the playground.
    ASSERT_TRUE(run.StartAfterFirstPond());
    game_run::ScriptSteps steps("2048.txt", "");
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# 2048: chosen"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"2048"}, true));
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The player's game"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    run.Frames(30);
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 50);
    const engine::Guid enclosure = PlaygroundInFront()->GetEnclosure()->enclosureMetaData.enclosureGUID();
    Two048Item* board = BoardInPlay();
    ASSERT_NE(board, nullptr) << "the board stands in the playground";
    ASSERT_NE(board->ownedInstance, nullptr);
    EXPECT_EQ(board->ownedInstance->sku, "item_2048");
    EXPECT_EQ(board->ownedInstance->ContainedInEnclosureGUID(), enclosure);
    // The amoebas come to the new board by themselves and start its first game. They choose it
    // among everything they may do, and one that has grown hungry looks for food first (at a
    // hunger of a tenth, eating weighs half as much as all play) and, with none in the enclosure,
    // rests instead of playing: the player, waiting for them a minute at a time, buys a 10-coin
    // apple for them from the coins left when one has grown hungry and no food lies about.
    const auto started = [board] { return !board->users.empty() && !board->GameEnded(); };
    const auto foodLiesAbout = [] {
        for (FoodItem* food : engine::GameObject::FindObjectsOfType<FoodItem>(false))
            if (food->gameObject().activeInHierarchy() && food->IsInPlaygroundMode()) return true;
        return false;
    };
    for (int minute = 0; minute < 5 && !UntilClosingHints(run, started, 3600); ++minute) {
        const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
        if (!foodLiesAbout() && IAPManager::Manager()->NumberOfCoins() >= 10 &&
            std::any_of(amoebas.begin(), amoebas.end(), [](AmoebaMaker* amoeba) {
                return amoeba->stateDynamics->GetStateValue("hun") >= 0.1f;
            })) {
            ASSERT_TRUE(game_run::BuyFromThePlayground(run, "Apple"));
        }
    }
    EXPECT_TRUE(started()) << game_run::Doings();
    EXPECT_FALSE(board->users.empty());
    EXPECT_FALSE(board->GameEnded());

    // The player's swipes slide and merge; only the player's slide sets the freeze.
    game_run::ScriptSteps script("2048.txt", "# The player's game");
    // A hint that came while the amoebas came (a level reached) would hold the touches.
    ASSERT_TRUE(CloseTheHint(run));
    // The swipes one after the other, all moved alike: the points of the first ones may bring the
    // notice of a new level, which is closed before the next swipe as the player would.
    const std::string playerSwipes = script.TextUpTo("# Ten seconds after");
    const Vector2 swipesBy =
        PlayAreaPixel(*board) - game_run::FirstTouch(playerSwipes).value_or(Vector2(0.0f));
    for (size_t at = playerSwipes.find("\ndown "); at != std::string::npos;) {
        const size_t next = playerSwipes.find("\ndown ", at + 1);
        const std::string swipe =
            playerSwipes.substr(at + 1, next == std::string::npos ? std::string::npos : next - at);
        ASSERT_TRUE(CloseTheHint(run));
        ASSERT_TRUE(run.Play(game_run::Shifted(swipe, swipesBy)));
        at = next;
    }
    ASSERT_TRUE(script.SkipTo("# Ten seconds after"));
    EXPECT_GT(board->currentScore(), 0);
    EXPECT_GE(TilesOn(*board), 2);
    EXPECT_GT(board->userInteractionFreezeTime, run.Now());
    EXPECT_FALSE(board->CanUse(*game_run::LiveAmoebas().at(0))) << "the player's slide keeps amoebas off";

    // Ten seconds on, the tap beside the tiles calls the closest amoeba, which slides.
    const int score = board->currentScore();
    const std::string tenSecondsOn = script.TextUpTo("# The playground's hint");
    const size_t tap = tenSecondsOn.find("\ndown ");
    ASSERT_NE(tap, std::string::npos);
    // The wait before the tap (a script's closing wait), then the tap where the board stands.
    run.Frames(game_run::ScriptSteps::ClosingWait(tenSecondsOn.substr(0, tap + 1)));
    ASSERT_TRUE(CloseTheHint(run));
    const std::string tapAndAfter =
        game_run::AimedAt(tenSecondsOn.substr(tap + 1), BesideTheTilesPixel(*board));
    const size_t lifted = tapAndAfter.find("up 0\n");
    ASSERT_NE(lifted, std::string::npos);
    ASSERT_TRUE(run.Play(tapAndAfter.substr(0, lifted + 5)));
    EXPECT_FALSE(board->users.empty()) << game_run::Doings();
    ASSERT_TRUE(run.Play(tapAndAfter.substr(lifted + 5)));
    ASSERT_TRUE(script.SkipTo("# The playground's hint"));
    EXPECT_GT(board->currentScore(), score) << "the amoeba's slides merge too";

    // The size button's dialog (a hint that came meanwhile hidden first): the smallest board
    // starts a new game.
    ASSERT_TRUE(CloseTheHint(run));
    ASSERT_TRUE(run.Play(TapAt(game_run::PixelOf(board->difficultyButton->transform().position()))));
    // The smallest board: the script's tap on the dialog's "3x3" button, wherever the dialog lays it.
    run.Frames(10);
    ASSERT_NE(dynamic_cast<DialogBox*>(game_run::ScreenInFront()), nullptr);
    ASSERT_TRUE(script.SkipTo("# The smallest board"));
    ASSERT_TRUE(script.PlayUpTo(run, "# The player swipes on"));
    EXPECT_EQ(board->currentDifficultyIndex, 0);
    EXPECT_EQ(board->Dim(), 3);

    // Swiped on, round and round, until no slide is left: the game ends with its banner. The tiles
    // that come are the run's, so the player keeps to the script's first swipe and takes the next
    // of its round only when a swipe moved nothing; the script's last swipe then shows the end.
    const std::vector<std::string> round = SwipesOf(script.TextUpTo("# Swipe 4."));
    ASSERT_EQ(round.size(), 4u);
    const std::optional<Vector2> roundStart = game_run::FirstTouch(round[0]);
    ASSERT_TRUE(roundStart);
    const Vector2 swipes = PlayAreaPixel(*board) - *roundStart;
    for (int played = 0; played < 600 && !board->GameEnded();)
        for (const std::string& swipe : round) {
            const std::vector<int> before = TileValues(*board);
            // A hint that came (a level reached) would take the swipe: it is closed first.
            ASSERT_TRUE(CloseTheHint(run));
            ASSERT_TRUE(run.Play(game_run::Shifted(swipe, swipes)));
            ++played;
            if (TileValues(*board) != before) break;
        }
    ASSERT_TRUE(script.SkipTo("# Swipe 64."));
    while (!script.AtEnd()) {
        ASSERT_TRUE(CloseTheHint(run));
        ASSERT_TRUE(script.PlayStepShiftedBy(run, swipes));
    }
    ASSERT_TRUE(board->GameEnded()) << game_run::Doings();
    // A hint that came with the last points is closed: the player reads the banner.
    ASSERT_TRUE(CloseTheHint(run));
    // The game ended with the board full and its points at least what its tiles took to make.
    const int best = board->currentScore();
    const std::vector<int> end = TileValues(*board);
    EXPECT_EQ(TilesOn(*board), 9);
    EXPECT_GT(best, 0);
    EXPECT_GE(best, LeastPointsFor(end)) << ::testing::PrintToString(end);
    EXPECT_TRUE(board->gameEndedOverlay->activeInHierarchy());
    const std::string banner = board->gameEndedText->text();
    EXPECT_TRUE(banner == "New Record!" || banner == "Game Over!") << banner;
    // The banner reads clear of the tiles' numbers under the overlay: all of it is seen, with
    // nothing drawn over it.
    EXPECT_TRUE(game_run::Legible(*board->gameEndedText.get(), 0.95f));
    const game_run::TextSight shown = game_run::Look(*board->gameEndedText.get());
    EXPECT_TRUE(shown.over.empty()) << shown.Report();
    EXPECT_EQ(board->bestScoreText->text(), engine::StringFormat("{0:n0}", best));
    game_run::KeepPictures(run, "2048_");

    // The next start shows the same best score on the same size.
    run.Quit();
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    run.Frames(30);
    Two048Item* again = BoardInPlay();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->currentDifficultyIndex, 0);
    EXPECT_EQ(again->bestScoreText->text(), engine::StringFormat("{0:n0}", best));
}

}  // namespace
