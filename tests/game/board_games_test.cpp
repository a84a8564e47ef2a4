// The board toys in the running game (tools/input_scripts/boards.txt): a player with 400 coins
// on the account buys the tic-tac-toe and card match boards in the store, which puts both down in
// the playground; the amoebas play the boards by themselves, and the player taps the tic-tac-toe
// board and plays it cell by cell against the amoeba the tap called.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/toys/boardgames/card_match_behavior.h"
#include "activities/toys/boardgames/card_match_item.h"
#include "activities/toys/boardgames/tic_tac_toe_behavior.h"
#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "backend/sql_database.h"
#include "base/shell/screens/dialog_box.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_placement.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

// A tap in the middle of a UI rectangle.
std::string TapOn(const engine::ui::RectTransform& rect) {
    const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(rect);
    return "down 0 " + game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
           "\nwait 2\nup 0\n";
}

std::string TapAt(const engine::Vector3& world) {
    return "down 0 " + game_run::ScriptPoint(world) + "\nwait 2\nup 0\n";
}

using game_run::Ledger;

int Marks(const TicTacToeItem& board, TicTacToeItem::SymbolId symbol) {
    int count = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) count += board.SymbolInCell(i, j) == symbol;
    return count;
}

// The first pond, then a start with 400 coins on the account and boards.txt played up to
// `marker`: both boards bought in the store and put down in the playground.
void NewPlayerBuysBothBoards(GameRun& run, const std::string& marker) {
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).GiveCoins(400);
    run.Start();
    ASSERT_TRUE(run.Play(game_run::InputScriptUpTo("boards.txt", marker)));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_tictactoe", "item_cardmatch"}));
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 0);
}

template <class Board>
Board* PlacedBoard() {
    for (Board* board : engine::GameObject::FindObjectsOfType<Board>(false)) {
        PlaygroundItemContainer* box = board->container.get();
        if (box && board->IsInPlaygroundMode() && board->gameObject().activeInHierarchy()) return board;
    }
    return nullptr;
}

bool BothSeatsAmoebas(const TicTacToeItem& board) {
    return board.PlayerAt(0)->amoeba() && board.PlayerAt(1)->amoeba();
}
bool BothSeatsAmoebas(const CardMatchItem& board) {
    return board.PlayerAt(0)->amoeba() && board.PlayerAt(1)->amoeba();
}

// What the amoebas did by themselves at the boards, seen frame by frame.
struct AmoebaGames {
    TicTacToeItem* ticTacToe = nullptr;
    CardMatchItem* cardMatch = nullptr;
    int ticTacToeResults = 0, cardMatchResults = 0;
    std::string ticTacToeResult, cardMatchResult;
    bool ticTacToeFinished = false, cardMatchFinished = false;
    // A card match game of two amoebas ended on the frame just played.
    bool cardMatchJustFinished = false;
    int64_t frameSeen = -1;

    // Once a frame, however often asked.
    void Watch() {
        if (engine::Time::frameCount() == frameSeen) return;
        frameSeen = engine::Time::frameCount();
        const bool ticTacToeNow = BothSeatsAmoebas(*ticTacToe) && ticTacToe->IsFinished();
        if (ticTacToeNow && !ticTacToeFinished) {
            ++ticTacToeResults;
            ticTacToeResult = ticTacToe->resultsText.get()->text();
        }
        ticTacToeFinished = ticTacToeNow;
        const bool cardMatchNow =
            BothSeatsAmoebas(*cardMatch) && cardMatch->currentState == CardMatchItem::GameState::GameFinished;
        cardMatchJustFinished = cardMatchNow && !cardMatchFinished;
        if (cardMatchJustFinished) {
            ++cardMatchResults;
            cardMatchResult = cardMatch->resultText.get()->text();
        }
        cardMatchFinished = cardMatchNow;
    }
    // A turn of two amoebas at card match shown: both cards up, and a pair already found.
    bool CardMatchMidGame() const {
        const auto state = cardMatch->currentState;
        return BothSeatsAmoebas(*cardMatch) &&
               (state == CardMatchItem::GameState::WaitingToHideFailed ||
                state == CardMatchItem::GameState::WaitingToHideSuccess) &&
               cardMatch->PlayerAt(0)->Score() + cardMatch->PlayerAt(1)->Score() >= 1;
    }
};

// Frames until `done`, watching the amoebas' games on each; at most `maxFrames`.
bool WatchUntil(GameRun& run, AmoebaGames& games, const std::function<bool()>& done, int maxFrames) {
    return run.FramesUntil(
        [&] {
            games.Watch();
            return done();
        },
        maxFrames);
}

TEST(BoardGames, BothBoardsAreBoughtInTheStoreAndPlayed) {
    GameRun run;
    NewPlayerBuysBothBoards(run, "# Card match's level");
    run.Frames(30);
    TicTacToeItem* ticTacToe = PlacedBoard<TicTacToeItem>();
    CardMatchItem* cardMatch = PlacedBoard<CardMatchItem>();
    ASSERT_NE(ticTacToe, nullptr);
    ASSERT_NE(cardMatch, nullptr);
    EXPECT_EQ(cardMatch->cards.size(), 16u) << "a new board: 4 x 4";
    // Both boards stand in the enclosure and the amoebas' games know them. The ten minutes on
    // the home screen grew the babies to five spheres: no growth ends a game for hours.
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<TicTacToeBehavior>()->allBoards.size(), 1u);
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<CardMatchBehavior>()->allBoards.size(), 1u);
        EXPECT_EQ(amoeba->numberOfSpheres(), 5);
    }

    // The card match board's button offers the three levels where the script taps them.
    game_run::ScriptSteps script("boards.txt", "# Card match's level");
    ASSERT_EQ(game_run::ScriptPoint(cardMatch->difficultyButton.get()->transform().position()),
              "0.3416 0.4823")
        << "the script's tap on the level button";
    ASSERT_TRUE(script.PlayStep(run));
    DialogBox* dialog = nullptr;
    for (DialogBox* shown : engine::GameObject::FindObjectsOfType<DialogBox>(false))
        if (shown->messageText.get() &&
            shown->messageText.get()->text() == "Select Your Card Match Difficulty Level")
            dialog = shown;
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> levels;
    std::string easy;
    for (engine::ui::Button* choice :
         dialog->buttonContainer.get()->gameObject().GetComponentsInChildren<engine::ui::Button>(false)) {
        levels.push_back(DialogBox::LabelOf(choice));
        if (levels.back() == "Easy") easy = TapOn(engine::ui::RectTransform::Of(choice->gameObject()));
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"Easy", "Medium", "Hard"}));
    EXPECT_EQ(easy, "down 0 0.5000 0.7423\nwait 2\nup 0\n") << "the script's tap on Easy";
    ASSERT_TRUE(script.PlayUpTo(run, "# The amoebas play each other"));
    EXPECT_EQ(cardMatch->cards.size(), 9u);
    EXPECT_EQ(cardMatch->difficultyText.get()->text(), "Easy");

    // The amoebas choose the boards by themselves and play each other, tic-tac-toe and card
    // match, each to a result, in the order their choices take them. The test waits for what the
    // script's waits held in this run: a card match turn mid-game (both cards up, a pair found)
    // and a card match result for the pictures, and a tic-tac-toe result, after which the
    // amoebas leave the tic-tac-toe board for the player.
    AmoebaGames games{ticTacToe, cardMatch};
    ASSERT_TRUE(script.SkipTo("# The playground's hint"));
    bool midGameShot = false, resultShot = false;
    int framesLeft = 30000;
    while (games.ticTacToeResults == 0 || !resultShot || ticTacToe->IsPlaying()) {
        const int before = int(engine::Time::frameCount());
        ASSERT_TRUE(WatchUntil(
            run, games,
            [&] {
                return (!midGameShot && games.CardMatchMidGame()) ||
                       (midGameShot && !resultShot && games.cardMatchJustFinished) ||
                       (resultShot && games.ticTacToeResults > 0 && !ticTacToe->IsPlaying());
            },
            framesLeft))
            << "tic-tac-toe results " << games.ticTacToeResults << ", card match results "
            << games.cardMatchResults;
        framesLeft -= int(engine::Time::frameCount()) - before;
        if (!midGameShot && games.CardMatchMidGame()) {
            for (int seat = 0; seat < 2; ++seat) {
                auto* behavior = cardMatch->PlayerAt(seat)
                                     ->amoeba()
                                     ->behaviorManager()
                                     ->GetActiveBehavior<CardMatchBehavior>();
                ASSERT_NE(behavior, nullptr);
                EXPECT_TRUE(behavior->isAgainstOtherAmoeba);
            }
            ASSERT_TRUE(run.Play("shot boards_cardmatch.png\n"));
            midGameShot = true;
        } else if (midGameShot && !resultShot && games.cardMatchJustFinished) {
            EXPECT_TRUE(games.cardMatchResult == "Tie!" || games.cardMatchResult.ends_with(" wins!"))
                << games.cardMatchResult;
            ASSERT_TRUE(run.Play("shot boards_cardmatch_result.png\n"));
            EXPECT_TRUE(cardMatch->resultText.get()->gameObject().activeInHierarchy());
            resultShot = true;
        }
    }
    EXPECT_TRUE(games.ticTacToeResult == "Tie!" || games.ticTacToeResult.ends_with(" wins!"))
        << games.ticTacToeResult;

    // The hint the playground showed meanwhile, which the script hides.
    AmoebaPlayground* playground = PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    ASSERT_NE(playground->currentTutorialPanel.get(), nullptr);
    ASSERT_TRUE(script.PlayUpTo(run, "# The player at tic-tac-toe"));
    EXPECT_EQ(playground->currentTutorialPanel.get(), nullptr);
    // The script's taps on the cells, the middle one first, are where the board was put down.
    const auto cellOnScreen = [&](int i, int j) {
        return game_run::ScriptPoint(
            ticTacToe->gridArea.get()->transform().TransformPoint(ticTacToe->MarkPosAtCell(i, j)));
    };
    EXPECT_EQ(cellOnScreen(1, 1), "0.3371 0.7097");
    EXPECT_EQ(cellOnScreen(0, 0), "0.3058 0.6542");

    // The player's tap on the idle tic-tac-toe board calls the closest amoeba: O against X.
    ASSERT_TRUE(script.PlayUpTo(run, "# Cell 0."));
    ASSERT_TRUE(ticTacToe->IsPlaying());
    TicTacToePlayerInfo* user =
        ticTacToe->PlayerAt(0)->IsUser() ? ticTacToe->PlayerAt(0) : ticTacToe->PlayerAt(1);
    TicTacToePlayerInfo* amoeba =
        user == ticTacToe->PlayerAt(0) ? ticTacToe->PlayerAt(1) : ticTacToe->PlayerAt(0);
    ASSERT_TRUE(user->IsUser());
    ASSERT_NE(amoeba->amoeba(), nullptr);
    EXPECT_EQ(user->symbolId(), TicTacToeItem::SymbolId::X);
    EXPECT_EQ(amoeba->symbolId(), TicTacToeItem::SymbolId::O);

    // The player's taps, one cell after another: each tap in the player's turn on a free cell
    // draws an X there; the others draw nothing. The game ends on the player's last mark.
    int userMarks = 0;
    while (!script.AtEnd()) {
        const int xs = Marks(*ticTacToe, TicTacToeItem::SymbolId::X);
        const bool usersTurn = !ticTacToe->IsFinished() && ticTacToe->currentPlayer() == user;
        ASSERT_TRUE(script.PlayStep(run));
        const int drawn = Marks(*ticTacToe, TicTacToeItem::SymbolId::X) - xs;
        EXPECT_LE(drawn, usersTurn ? 1 : 0);
        userMarks += drawn;
    }
    EXPECT_GE(userMarks, 3);
    ASSERT_TRUE(ticTacToe->IsFinished());
    const std::string result = ticTacToe->resultsText.get()->text();
    EXPECT_TRUE(result == "Tie!" || result.ends_with(" wins!")) << result;
    EXPECT_TRUE(ticTacToe->resultsText.get()->gameObject().activeInHierarchy());
    EXPECT_EQ(run.shots().size(), 4u + 5u) << "the first pond's and the boards' pictures";
    game_run::KeepPictures(run, "boards_");
}

}  // namespace
