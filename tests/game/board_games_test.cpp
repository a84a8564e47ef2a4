// The board toys in the running game: a player who owns the tic-tac-toe and card match boards
// places them from the edit mode's objects bar, taps the tic-tac-toe board, plays it cell by cell
// against the amoeba the tap called, and amoebas play the boards by themselves.
//
// The boards come as owned items that a previous session saved (the inventory's own records);
// buying them is the store's.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "activities/toys/boardgames/card_match_behavior.h"
#include "activities/toys/boardgames/card_match_item.h"
#include "activities/toys/boardgames/tic_tac_toe_behavior.h"
#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "base/records/single_owned_item_instance.h"
#include "base/shell/screens/dialog_box.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/core/guid.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "startup/launch_payload.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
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

// The first pond, and the two boards in the inventory as a previous session saved them.
void NewPlayerOwningBothBoards(GameRun& run) {
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(30);
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
    for (const char* sku : {"item_tictactoe", "item_cardmatch"}) {
        SingleOwnedItemInstance owned;
        owned.guid = engine::Guid::NewGuid();
        owned.sku = sku;
        owned.buyDate = run.Now();
        ASSERT_TRUE(AmoebaFile::SaveOwnedInstance(owned, UploadPriority::Medium, false));
    }
    run.Quit();
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
}

template <class Board>
Board* PlacedBoard() {
    for (Board* board : engine::GameObject::FindObjectsOfType<Board>(false)) {
        PlaygroundItemContainer* box = board->container.get();
        if (box && board->IsInPlaygroundMode() && board->gameObject().activeInHierarchy()) return board;
    }
    return nullptr;
}

// In edit mode, drags the entry of `sku` from the objects bar to `to` in the world.
bool PlaceFromBar(GameRun& run, const std::string& sku, const engine::Vector3& to) {
    AmoebaPlayground* playground = PlaygroundInFront();
    Enclosure* home = playground ? playground->GetEnclosure() : nullptr;
    PlaygroundPlacement* placement = home ? home->placement.get() : nullptr;
    if (!placement || !placement->objectsBarCamera.get()) return false;
    for (const auto& entry : placement->onBarItems) {
        engine::GameObject* object = entry ? entry->item.get() : nullptr;
        auto* box = object ? object->GetComponent<PlaygroundItemContainer>() : nullptr;
        if (!box || box->sku() != sku) continue;
        const engine::Vector3 onBar =
            placement->objectsBarCamera.get()->WorldToScreenPoint(object->transform().position());
        const engine::Vector3 target = engine::Camera::main()->WorldToScreenPoint(to);
        std::string drag = "down 0 " + game_run::ScriptPixel(onBar.x, onBar.y) + "\nwait 5\n";
        for (int step = 1; step <= 12; ++step) {
            const float f = float(step) / 12.0f;
            drag += "move 0 " +
                    game_run::ScriptPixel(onBar.x + (target.x - onBar.x) * f,
                                          onBar.y + (target.y - onBar.y) * f) +
                    "\nwait 2\n";
        }
        drag += "wait 5\nup 0\nwait 30\n";
        return run.Play(drag);
    }
    return false;
}

TEST(BoardGames, BothBoardsArePlacedFromTheObjectsBarAndTheUserPlaysTicTacToe) {
    GameRun run;
    NewPlayerOwningBothBoards(run);
    ASSERT_TRUE(run.Play(TapOn(*PlaygroundInFront()->editButton)));
    ASSERT_TRUE(
        run.FramesUntil([] { return PlaygroundInFront() && PlaygroundInFront()->IsInEditMode(); }, 300));
    run.Frames(30);
    ASSERT_TRUE(PlaceFromBar(run, "item_tictactoe", {-60, 20, 0}));
    ASSERT_TRUE(PlaceFromBar(run, "item_cardmatch", {60, 20, 0}));
    ASSERT_TRUE(
        run.Play(TapOn(engine::ui::RectTransform::Of(PlaygroundInFront()->doneButton->gameObject()))));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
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
    engine::ui::RectTransform* easy = nullptr;
    for (engine::ui::Button* choice :
         dialog->buttonContainer.get()->gameObject().GetComponentsInChildren<engine::ui::Button>(false)) {
        levels.push_back(DialogBox::LabelOf(choice));
        if (levels.back() == "Easy") easy = &engine::ui::RectTransform::Of(choice->gameObject());
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"Easy", "Medium", "Hard"}));
    ASSERT_NE(easy, nullptr);
    ASSERT_TRUE(run.Play(TapOn(*easy)));
    run.Frames(10);
    EXPECT_EQ(cardMatch->cards.size(), 9u);
    EXPECT_EQ(cardMatch->difficultyText.get()->text(), "Easy");

    // A tap on the idle board calls the closest amoeba to play the user.
    ASSERT_TRUE(run.Play(TapAt(ticTacToe->transform().position())));
    ASSERT_TRUE(run.FramesUntil([&] { return ticTacToe->IsPlaying(); }, 120));
    TicTacToePlayerInfo* user =
        ticTacToe->PlayerAt(0)->IsUser() ? ticTacToe->PlayerAt(0) : ticTacToe->PlayerAt(1);
    EXPECT_EQ(user->symbolId(), TicTacToeItem::SymbolId::X);
    // The user marks free cells by touch whenever it is the user's turn, until the game ends.
    int userMarks = 0;
    for (int turn = 0; turn < 9 && !ticTacToe->IsFinished(); ++turn) {
        ASSERT_TRUE(run.FramesUntil(
            [&] { return ticTacToe->IsFinished() || ticTacToe->currentPlayer() == user; }, 60 * 40))
            << "the amoeba makes its mark";
        if (ticTacToe->IsFinished()) break;
        int i = 0, j = 0;
        for (int index = 0; index < 9; ++index)
            if (!ticTacToe->marks[size_t(index)].HasSymbol()) {
                TicTacToeItem::MarkIndexToCell(index, i, j);
                break;
            }
        const engine::Vector3 cell =
            ticTacToe->gridArea.get()->transform().TransformPoint(ticTacToe->MarkPosAtCell(i, j));
        const int before = ticTacToe->turnNumber();
        ASSERT_TRUE(run.Play(TapAt(cell)));
        EXPECT_EQ(ticTacToe->SymbolInCell(i, j), TicTacToeItem::SymbolId::X);
        EXPECT_EQ(ticTacToe->turnNumber(), before + 1);
        ++userMarks;
    }
    ASSERT_TRUE(ticTacToe->IsFinished());
    EXPECT_GE(userMarks, 2);
    const std::string result = ticTacToe->resultsText.get()->text();
    EXPECT_TRUE(result == "Tie!" || result.ends_with(" wins!")) << result;
    EXPECT_TRUE(ticTacToe->resultsText.get()->gameObject().activeInHierarchy());

    // Left to themselves, the amoebas come to play a board with each other.
    const auto twoAmoebas = [&] {
        return (ticTacToe->PlayerAt(0)->amoeba() && ticTacToe->PlayerAt(1)->amoeba()) ||
               (cardMatch->PlayerAt(0)->amoeba() && cardMatch->PlayerAt(1)->amoeba());
    };
    EXPECT_TRUE(run.FramesUntil(twoAmoebas, 60 * 300));
}

}  // namespace
