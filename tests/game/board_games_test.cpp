// The board toys in the running game (tools/input_scripts/boards.txt): a player with 400 coins
// on the account buys the tic-tac-toe and card match boards in the store, which puts both down in
// the playground; the amoebas play the boards by themselves, and the player taps the tic-tac-toe
// board and plays it cell by cell against the amoeba the tap called.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

TEST(BoardGames, BothBoardsAreBoughtInTheStoreAndPlayed) {
    GameRun run;
    NewPlayerBuysBothBoards(run, "# The amoebas");
    run.Frames(30);
    TicTacToeItem* ticTacToe = PlacedBoard<TicTacToeItem>();
    CardMatchItem* cardMatch = PlacedBoard<CardMatchItem>();
    ASSERT_NE(ticTacToe, nullptr);
    ASSERT_NE(cardMatch, nullptr);
    EXPECT_EQ(cardMatch->cards.size(), 16u);
    // Both boards stand in the enclosure and the amoebas' games know them.
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<TicTacToeBehavior>()->allBoards.size(), 1u);
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<CardMatchBehavior>()->allBoards.size(), 1u);
    }

    // The two amoebas play each other at card match: cards turn and the first pairs are found.
    game_run::ScriptSteps script("boards.txt", "# The amoebas");
    ASSERT_TRUE(script.PlayUpTo(run, "# The player at tic-tac-toe"));
    ASSERT_NE(cardMatch->PlayerAt(0)->amoeba(), nullptr);
    ASSERT_NE(cardMatch->PlayerAt(1)->amoeba(), nullptr);
    for (int seat = 0; seat < 2; ++seat) {
        auto* behavior =
            cardMatch->PlayerAt(seat)->amoeba()->behaviorManager()->GetActiveBehavior<CardMatchBehavior>();
        ASSERT_NE(behavior, nullptr);
        EXPECT_TRUE(behavior->isAgainstOtherAmoeba);
    }
    EXPECT_GE(cardMatch->NumberOfFlips, 4);

    // The player's tap on the idle tic-tac-toe board, aimed at its middle cell where the board
    // stands, calls the closest amoeba: O against X.
    ASSERT_TRUE(script.PlayUpToAimedAt(
        run, "# Cell 0.",
        game_run::PixelOf(
            ticTacToe->gridArea.get()->transform().TransformPoint(ticTacToe->MarkPosAtCell(1, 1)))));
    const engine::Vector2 onBoard = script.shift();
    ASSERT_TRUE(ticTacToe->IsPlaying());
    TicTacToePlayerInfo* user =
        ticTacToe->PlayerAt(0)->IsUser() ? ticTacToe->PlayerAt(0) : ticTacToe->PlayerAt(1);
    TicTacToePlayerInfo* amoeba =
        user == ticTacToe->PlayerAt(0) ? ticTacToe->PlayerAt(1) : ticTacToe->PlayerAt(0);
    ASSERT_TRUE(user->IsUser());
    ASSERT_NE(amoeba->amoeba(), nullptr);
    EXPECT_EQ(user->symbolId(), TicTacToeItem::SymbolId::X);
    EXPECT_EQ(amoeba->symbolId(), TicTacToeItem::SymbolId::O);

    // The player's taps, one cell after another, moved with the board: each tap in the player's
    // turn on a free cell draws an X there; the others draw nothing. The game ends on the
    // player's last mark.
    int userMarks = 0;
    while (!script.AtEnd()) {
        const int xs = Marks(*ticTacToe, TicTacToeItem::SymbolId::X);
        const bool usersTurn = !ticTacToe->IsFinished() && ticTacToe->currentPlayer() == user;
        const bool onACell = script.NextStep().rfind("# Cell", 0) == 0;
        ASSERT_TRUE(onACell ? script.PlayStepShiftedBy(run, onBoard) : script.PlayStep(run));
        const int drawn = Marks(*ticTacToe, TicTacToeItem::SymbolId::X) - xs;
        EXPECT_LE(drawn, usersTurn ? 1 : 0);
        userMarks += drawn;
    }
    EXPECT_GE(userMarks, 3);
    ASSERT_TRUE(ticTacToe->IsFinished());
    const std::string result = ticTacToe->resultsText.get()->text();
    EXPECT_TRUE(result == "Tie!" || result.ends_with(" wins!")) << result;
    EXPECT_TRUE(ticTacToe->resultsText.get()->gameObject().activeInHierarchy());
    EXPECT_EQ(run.shots().size(), 4u + 4u) << "the first pond's and the boards' pictures";
    game_run::KeepPictures(run, "boards_");

    // The card match board's button offers the three levels; "Easy" lays out a 3 x 3 grid.
    const engine::Vector3 button = cardMatch->difficultyButton.get()->transform().position();
    ASSERT_TRUE(run.Play(TapAt(button)));
    DialogBox* dialog = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            for (DialogBox* shown : engine::GameObject::FindObjectsOfType<DialogBox>(false))
                if (shown->messageText.get() &&
                    shown->messageText.get()->text() == "Select Your Card Match Difficulty Level")
                    dialog = shown;
            return dialog != nullptr;
        },
        60));
    std::vector<std::string> levels;
    std::string easy;
    for (engine::ui::Button* choice :
         dialog->buttonContainer.get()->gameObject().GetComponentsInChildren<engine::ui::Button>(false)) {
        levels.push_back(DialogBox::LabelOf(choice));
        if (levels.back() == "Easy") easy = TapOn(engine::ui::RectTransform::Of(choice->gameObject()));
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"Easy", "Medium", "Hard"}));
    ASSERT_FALSE(easy.empty());
    ASSERT_TRUE(run.Play(easy));
    run.Frames(10);
    EXPECT_EQ(cardMatch->cards.size(), 9u);
    EXPECT_EQ(cardMatch->difficultyText.get()->text(), "Easy");
}

}  // namespace
