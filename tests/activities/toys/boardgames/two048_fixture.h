#pragma once
// A 2048 board made from the game's own template in a headless scene, with helpers that lay out a
// position and read it back. The board stands on its own: no playground, no account manager.

#include <gtest/gtest.h>

#include <vector>

#include "activities/toys/boardgames/two048_item.h"
#include "activities/toys/boardgames/two048_templates.h"
#include "activities/toys/boardgames/two048_tile.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine_test/headless_engine.h"

class Two048Test : public engine_test::EngineTest {
protected:
    void SetUp() override {
        Two048Templates::Register();
        engine::Random::InitState(7);
        board = MakeBoard();
        ASSERT_NE(board, nullptr);
    }
    void TearDown() override { engine::Templates::Clear(); }

    Two048Item* MakeBoard() {
        engine::GameObject* root = engine::Templates::Instantiate(Two048Templates::ItemTemplate);
        Two048Item* made = root ? root->GetComponentInChildren<Two048Item>(true) : nullptr;
        game.Step(1);
        return made;
    }

    // An empty board of `dim` (no game running yet or a game restarted), then the given rows from
    // the top, 0 for an empty cell.
    void Lay(const std::vector<std::vector<int>>& rows) {
        const int dim = int(rows.size());
        for (int index = 0; index < int(board->difficultyInfo.size()); ++index)
            if (board->difficultyInfo[size_t(index)].dim == dim) board->SelectDifficulty(index);
        board->RestartGame();
        for (Two048Item::TileEntry*& slot : board->gameTileEntries)
            if (auto* tile = dynamic_cast<Two048Tile*>(slot)) {
                tile->gameObject().SetActive(false);
                board->inactiveGameTiles.push_back(tile);
                slot = nullptr;
            }
        for (int j = 0; j < dim; ++j)
            for (int i = 0; i < dim; ++i)
                if (rows[size_t(j)][size_t(i)] != 0) board->AddGameTile(i, j, rows[size_t(j)][size_t(i)]);
        game.Step(30);
    }

    // The value each cell holds or takes when its merge ends; 0 for empty.
    std::vector<std::vector<int>> Cells() const {
        const int dim = board->Dim();
        std::vector<std::vector<int>> rows(size_t(dim), std::vector<int>(size_t(dim), 0));
        for (int j = 0; j < dim; ++j)
            for (int i = 0; i < dim; ++i)
                if (const Two048Item::TileEntry* tile = board->EntryAtIndex(i, j))
                    rows[size_t(j)][size_t(i)] =
                        tile->valueWhenTargetReached() > 0 ? tile->valueWhenTargetReached() : tile->value();
        return rows;
    }

    int TileCount() const {
        int count = 0;
        for (const Two048Item::TileEntry* tile : board->gameTileEntries) count += tile ? 1 : 0;
        return count;
    }

    // Frames until the slide has played out (a move is 0.1 s).
    void Settle() { game.Step(12); }

    Two048Item* board = nullptr;
};
