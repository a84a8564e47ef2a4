// The 2048 board's rules on the game's own board template: slides and merges in every direction,
// new tiles, the layout, the end of a game, the tap lock, sizes and a restart in mid-slide.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "two048_fixture.h"

namespace {

using Direction = Two048Item::SlideDirection;
using Rows = std::vector<std::vector<int>>;

// A line of four cells listed from the wall the tiles move towards, laid on the second line of
// a 4x4 board for the direction.
Rows LineOnBoard(const std::vector<int>& fromWall, Direction direction) {
    // Rows are indexed [j][i], row 0 on top. The line {2, 0, 2, 4} becomes row 1 = {2, 0, 2, 4}
    // for Left, but {4, 2, 0, 2} for Right, where the wall is at i = 3. Up and Down fill column 1
    // in the same way, so one table of cases serves four directions.
    Rows rows(4, std::vector<int>(4, 0));
    for (int k = 0; k < 4; ++k) {
        const int v = fromWall[size_t(k)];
        switch (direction) {
            case Direction::Left:
                rows[1][size_t(k)] = v;
                break;
            case Direction::Right:
                rows[1][size_t(3 - k)] = v;
                break;
            case Direction::Up:
                rows[size_t(k)][1] = v;
                break;
            // Down lands here: k = 0 goes to row 3, the bottom wall.
            default:
                rows[size_t(3 - k)][1] = v;
                break;
        }
    }
    return rows;
}

// The score is the sum of the values made by merging: {2, 2, 2, 2} gives 4 + 4 = 8. {4, 4, 8, 0}
// gives 8 and not 24, because the 8 just made may not merge again with the 8 behind it.
struct SlideCase {
    std::vector<int> line;      // from the wall
    std::vector<int> expected;  // from the wall
    int score;
};

TEST_F(Two048Test, SlidesMergeEachPairOnceInEveryDirectionAndScoreWhenTheMergesEnd) {
    const std::vector<SlideCase> cases = {
        {{2, 2, 2, 2}, {4, 4, 0, 0}, 8}, {{2, 2, 2, 0}, {4, 2, 0, 0}, 4}, {{0, 2, 2, 2}, {4, 2, 0, 0}, 4},
        {{4, 4, 8, 0}, {8, 8, 0, 0}, 8}, {{2, 0, 2, 4}, {4, 4, 0, 0}, 4},
    };
    for (Direction direction : {Direction::Left, Direction::Right, Direction::Up, Direction::Down})
        for (const SlideCase& c : cases) {
            SCOPED_TRACE("direction " + std::to_string(int(direction)) + ", line " +
                         std::to_string(c.line[0]) + std::to_string(c.line[1]) + std::to_string(c.line[2]) +
                         std::to_string(c.line[3]));
            Lay(LineOnBoard(c.line, direction));
            const int before = TileCount();
            ASSERT_TRUE(board->BeginSlide(direction));
            // The grid takes its final layout inside BeginSlide, before a frame has run, and a
            // pending merge has to show here with its merged value. The animation catches up
            // later.
            EXPECT_EQ(Cells(), LineOnBoard(c.expected, direction));
            EXPECT_EQ(board->currentScore(), 0) << "nothing is scored before the merges have played out";
            // Counted before Settle, because the new tile arrives when the slide ends. For {2, 2,
            // 2, 2} the counts run 4 before, 2 merged and 3 after.
            const int merged = TileCount();
            Settle();
            EXPECT_TRUE(board->animatingEntries.empty());
            EXPECT_EQ(board->currentScore(), c.score);
            EXPECT_EQ(TileCount(), merged + 1) << "one new tile after the slide";
            // Holds because each line in the table has at least one merge; a case that merely
            // moves tiles would fail here.
            EXPECT_LT(merged, before);
        }
}

TEST_F(Two048Test, ASlideThatMovesNothingAddsNoTileAndKeepsTheScore) {
    // Both rows are packed against the left wall and both columns against the top, with no equal
    // neighbours, so neither direction can move or merge a tile.
    Lay({{2, 4, 0, 0}, {8, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    EXPECT_FALSE(board->BeginSlide(Direction::Left));
    EXPECT_FALSE(board->BeginSlide(Direction::Up));
    // Gives a tile wrongly scheduled by a refused slide the time to appear before the count.
    Settle();
    EXPECT_EQ(TileCount(), 3);
    EXPECT_EQ(board->currentScore(), 0);
    EXPECT_TRUE(board->animatingEntries.empty());
}

TEST_F(Two048Test, ASlideIsRefusedWhileTilesMoveAndNoneDirectionIsRefused) {
    engine::LogCapture log;
    Lay({{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(board->BeginSlide(Direction::Right));
    // Down would be a legal move for this tile at rest, so the refusal can come from the running
    // animation alone.
    EXPECT_FALSE(board->BeginSlide(Direction::Down));
    EXPECT_TRUE(log.Contains("Tiles not finished animating in BeginSlide"));
    // Asked while the tile still moves: the None direction must log its own message even then.
    EXPECT_FALSE(board->BeginSlide(Direction::None));
    EXPECT_TRUE(log.Contains("Attempted to slide in None direction"));
    Settle();
    // The 2 now rests in the top right corner with three cells beneath it. The one new tile cannot
    // block them all, so this slide has something to move wherever that tile landed.
    EXPECT_TRUE(board->BeginSlide(Direction::Down));
}

TEST_F(Two048Test, AFullBoardWithOnePairIsNotOverAndTheLastTileDecides) {
    // The corner 4 equals its neighbours to the left and above, so a move remains on the full
    // board. The next layout changes that one cell to 2, which leaves no equal neighbours.
    Lay({{2, 4, 2}, {4, 2, 4}, {2, 4, 4}});
    EXPECT_FALSE(board->CheckGameEnded());
    Lay({{2, 4, 2}, {4, 2, 4}, {2, 4, 2}});
    EXPECT_TRUE(board->CheckGameEnded());
    // The slide leaves one free cell whose new tile (a 2 or a 4) has no equal neighbour.
    Lay({{2, 4, 2}, {8, 2, 8}, {32, 16, 0}});
    // The bottom row becomes {free, 32, 16}. The free corner touches 8 and 32, so a new 2 or 4
    // ends the game whatever the random draw gives.
    ASSERT_TRUE(board->BeginSlide(Direction::Right));
    // The end is judged after the new tile is placed, so it cannot be known while the tiles still
    // move.
    EXPECT_FALSE(board->GameEnded());
    Settle();
    EXPECT_TRUE(board->GameEnded());
    EXPECT_TRUE(board->gameEndedOverlay->activeSelf());
    EXPECT_EQ(board->gameEndedText->text(), "Game Over!");
    EXPECT_FALSE(board->CanAmoebaSlide());
}

TEST_F(Two048Test, ATapRestartsAFinishedGameOnlyAfterTheOneSecondLock) {
    Lay({{2, 4, 2}, {8, 2, 8}, {32, 16, 0}});
    ASSERT_TRUE(board->BeginSlide(Direction::Right));
    Settle();
    ASSERT_TRUE(board->GameEnded());
    TouchHandler::TouchInfo tap(0, {0, 0}, engine::TouchPhase::Ended, &board->gameObject(),
                                TouchHandler::TouchType::PlaygroundItem, nullptr);
    // The first tap comes 0.5 s after the slide has settled, the second after 0.5 + 0.6 = 1.1 s,
    // so the two stand on either side of the lock.
    game.Advance(0.5);
    board->HandleSingleTap(tap);
    EXPECT_TRUE(board->GameEnded()) << "within 1 s of game over a tap does nothing";
    game.Advance(0.6);
    board->HandleSingleTap(tap);
    EXPECT_FALSE(board->GameEnded());
    // Two tiles are what a fresh game starts with, which shows that the tap restarted the game and
    // did not merely clear the flag.
    EXPECT_EQ(TileCount(), 2);
    EXPECT_EQ(board->currentScore(), 0);
}

TEST_F(Two048Test, ARandomTileIsATwoNineTimesInTenAndTakesTheFirstFreeSlotAfterItsStart) {
    Lay({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    int twos = 0;
    const int draws = 10000;
    for (int k = 0; k < draws; ++k) {
        Two048Item::TileEntry* tile = board->AddRandomGameTile();
        ASSERT_NE(tile, nullptr);
        twos += tile->value() == 2 ? 1 : 0;
        // The tile is taken off the board by hand, so that each draw meets an empty board. Without
        // this the 16 cells would fill up and the 17th draw would return null.
        board->gameTileEntries[size_t(board->TileIndex(tile->i(), tile->j()))] = nullptr;
        auto* visible = dynamic_cast<Two048Tile*>(tile);
        visible->gameObject().SetActive(false);
        // Handing the hidden tile back to the pool lets later draws reuse it instead of leaving
        // 10000 tiles behind.
        board->inactiveGameTiles.push_back(visible);
    }
    // With a chance of 0.9 the share of twos over 10000 draws has a standard deviation of sqrt(0.9
    // * 0.1 / 10000) = 0.003, so 0.01 leaves room for more than three of them.
    EXPECT_NEAR(double(twos) / draws, 0.9, 0.01);

    // One free cell: wherever the draw starts, the tile lands there.
    for (int round = 0; round < 20; ++round) {
        Lay({{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 0, 4}, {4, 2, 4, 2}});
        Two048Item::TileEntry* tile = board->AddRandomGameTile();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->i(), 2);
        EXPECT_EQ(tile->j(), 2);
        EXPECT_EQ(board->AddRandomGameTile(), nullptr) << "nothing on a full board";
    }
}

TEST_F(Two048Test, AGridIndexInvertsTheTilePositionOfEveryCellOfEachSize) {
    for (int index = 0; index < 4; ++index) {
        // Indices 0 to 3 stand for sizes 3 to 6. A board starts at size 4, so going through them
        // in order makes each call a real change.
        board->SelectDifficulty(index);
        const int dim = board->Dim();
        for (int j = 0; j < dim; ++j)
            for (int i = 0; i < dim; ++i) {
                const engine::Vector3 local = board->TileLocalPosition(i, j, true);
                const engine::Vector3 world = board->playArea->transform().TransformPoint(local);
                // Starts at -1, which is no cell, so an output left unwritten cannot pass for cell
                // 0.
                int gi = -1, gj = -1;
                ASSERT_TRUE(board->WorldToGridIndex(world, gi, gj));
                EXPECT_EQ(gi, i);
                EXPECT_EQ(gj, j);
                EXPECT_FLOAT_EQ(local.z, -0.001f);
                EXPECT_FLOAT_EQ(board->TileLocalPosition(i, j, false).z, 0.0f);
            }
        // Row 0 is the top row; dim tiles and dim + 1 gaps fill the play area.
        EXPECT_GT(board->TileLocalPosition(0, 0, true).y, board->TileLocalPosition(0, dim - 1, true).y);
        // The area is 50 units wide and a gap is 5% of a tile. For dim 4 a tile is 50 / 4.25 =
        // 11.765, a gap 0.588, and the first centre lies at -25 + 0.588 + 5.882 = -18.53.
        const float tile = 50.0f / (float(dim) + float(dim) * 0.05f + 0.05f);
        EXPECT_NEAR(board->TileLocalPosition(0, 0, true).x, -25.0f + tile * 0.05f + tile / 2, 1e-4f);
        int gi = 0, gj = 0;
        // x = 40 is beyond the half width of 25, so there is no cell to find.
        EXPECT_FALSE(
            board->WorldToGridIndex(board->playArea->transform().TransformPoint({40, 0, 0}), gi, gj));
    }
}

TEST_F(Two048Test, CellsOutsideTheBoardHaveNoIndex) {
    board->SelectDifficulty(0);
    // The index is j * dim + i, here 1 * 3 + 2 = 5.
    EXPECT_EQ(board->TileIndex(2, 1), 5);
    // Without a range check on i this would give 3, the valid index of cell (0, 1).
    EXPECT_EQ(board->TileIndex(3, 0), -1);
    EXPECT_EQ(board->TileIndex(0, -1), -1);
    EXPECT_EQ(board->EntryAtIndex(-1, 0), nullptr);
    int i = 0, j = 0;
    EXPECT_TRUE(board->TileIndexToCoords(7, i, j));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 2);
    // 9 is the first index past a 3x3 board. Both outputs must be reset to -1, not keep the 1 and
    // 2 of the call before.
    EXPECT_FALSE(board->TileIndexToCoords(9, i, j));
    EXPECT_EQ(i, -1);
    EXPECT_EQ(j, -1);
}

TEST_F(Two048Test, ANewBoardWaitsWithoutTilesOnItsMediumSize) {
    // A board that has not been started counts as ended, but shows the start overlay and not the
    // one for a finished game.
    EXPECT_TRUE(board->GameEnded());
    EXPECT_TRUE(board->startOverlay->activeSelf());
    EXPECT_FALSE(board->gameEndedOverlay->activeSelf());
    EXPECT_EQ(board->Dim(), 4);
    EXPECT_EQ(board->difficultyText->text(), "4x4");
    EXPECT_EQ(TileCount(), 0);
    EXPECT_EQ(Two048Item::DimensionsString(6), "6x6");
}

TEST_F(Two048Test, TheScoreGroupsItsDigits) {
    board->setCurrentScore(12345);
    EXPECT_EQ(board->currentScoreText->text(), "12,345");
}

TEST_F(Two048Test, TheSizeButtonCyclesWithoutADialogAndChoosingTheCurrentSizeIsRefused) {
    board->showDialogForDifficultySelection = false;
    // Index 1 is the current 4x4 and index 4 is past the last size; both are refused.
    EXPECT_FALSE(board->SelectDifficulty(1));
    EXPECT_FALSE(board->SelectDifficulty(4));
    board->OnDifficultyPressed();
    EXPECT_EQ(board->Dim(), 5);
    EXPECT_FALSE(board->GameEnded());
    EXPECT_EQ(TileCount(), 2);
    EXPECT_FALSE(board->CanAmoebaSlide()) << "a press of the size button keeps the amoebas off for 10 s";
    // Two more presses go from 5 to 6 and then wrap round to 3.
    board->OnDifficultyPressed();
    board->OnDifficultyPressed();
    EXPECT_EQ(board->Dim(), 3);
    EXPECT_EQ(board->difficultyText->text(), "3x3");
}

TEST_F(Two048Test, ARestartInMidSlideBringsEveryTileToRestAndNoOldTileReportsLater) {
    Lay({{2, 2, 4, 4}, {8, 8, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    // The tiles on the board and in the pool together are all that exist. The sum is taken before
    // the slide, since a merge takes tiles off the grid while they are in neither place.
    const size_t made = board->inactiveGameTiles.size() + size_t(TileCount());
    ASSERT_TRUE(board->BeginSlide(Direction::Left));
    // Short enough to stop the three merges half way; the next line makes sure of it.
    game.Advance(0.05);
    ASSERT_FALSE(board->animatingEntries.empty());
    engine::LogCapture log;
    board->OnRestartButtonPressed();
    EXPECT_TRUE(board->animatingEntries.empty());
    EXPECT_EQ(board->currentScore(), 0);
    EXPECT_EQ(TileCount(), 2);
    Settle();
    // Extra frames in which a late report from the old slide would show, as a score of up to 4 + 8
    // + 16 = 28 or as a third tile.
    game.Step(30);
    EXPECT_EQ(board->currentScore(), 0) << "no merge of the old game is scored";
    EXPECT_EQ(TileCount(), 2) << "no late tile from the old game's slide";
    EXPECT_FALSE(log.Contains("reached animation target but not in animating list"));
    // Every tile is either on the board or once in the pool, hidden.
    std::vector<Two048Tile*> pool = board->inactiveGameTiles;
    // Sorting brings equal pointers together, so adjacent_find detects a tile that was returned to
    // the pool twice.
    std::sort(pool.begin(), pool.end());
    EXPECT_EQ(std::adjacent_find(pool.begin(), pool.end()), pool.end());
    for (Two048Tile* tile : pool) EXPECT_FALSE(tile->gameObject().activeSelf());
    EXPECT_EQ(pool.size() + size_t(TileCount()), made) << "no tile lost, none made anew";
    // Play goes on normally.
    Lay({{2, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(board->BeginSlide(Direction::Left));
    Settle();
    EXPECT_EQ(board->currentScore(), 4);
}

}  // namespace
