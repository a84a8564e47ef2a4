#pragma once
// Boards from the game's own templates in a walled playground on real physics (the behaviour
// fixture), with a fixed seed and the test clock.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "../../../world/amoeba/behaviour/behaviour_fixture.h"
#include "activities/toys/boardgames/board_game_items.h"
#include "activities/toys/boardgames/card_match_item.h"
#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"

namespace board_test {

class BoardTest : public behaviour_test::BehaviourTest {
protected:
    void SetUp() override {
        BoardGameItems::Register();
        behaviour_test::BehaviourTest::SetUp();
        engine::Random::InitState(4711);
    }
    // A board from its template, placed in the enclosure at `at`.
    template <class Board>
    Board& MakeBoard(std::string_view templateName, engine::Vector3 at = {0, 0, 0},
                     std::shared_ptr<SingleOwnedItemInstance> owned = nullptr) {
        engine::GameObject* root = engine::Templates::Instantiate(templateName, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        Board* board = root->GetComponentInChildren<Board>(true);
        EXPECT_NE(board, nullptr);
        if (owned) board->SetOwnedInstance(owned);
        root->SetActive(true);
        game.Step();
        // Placed as the objects bar places an item: the enclosure tells its listeners.
        enclosure->AddTransientPlaygroundItem(*board, std::string(templateName), at, false);
        game.Step();
        return *board;
    }
    TicTacToeItem& MakeTicTacToe(engine::Vector3 at = {0, 0, 0}) {
        return MakeBoard<TicTacToeItem>(BoardGameItems::TicTacToeTemplate, at);
    }
    CardMatchItem& MakeCardMatch(engine::Vector3 at = {0, 0, 0},
                                 std::shared_ptr<SingleOwnedItemInstance> owned = nullptr) {
        return MakeBoard<CardMatchItem>(BoardGameItems::CardMatchTemplate, at, std::move(owned));
    }
};

// Counted marks as a game would have left them: columns of "XO." text, row by row from the top.
inline void SetCells(TicTacToeItem& board, std::initializer_list<const char*> rows) {
    board.ClearMarks();
    int j = 0;
    for (const char* row : rows) {
        for (int i = 0; i < 3; ++i) {
            const char c = row[i];
            if (c == 'X') board.AddMark(TicTacToeItem::SymbolId::X, i, j, true);
            if (c == 'O') board.AddMark(TicTacToeItem::SymbolId::O, i, j, true);
        }
        ++j;
    }
}

}  // namespace board_test
