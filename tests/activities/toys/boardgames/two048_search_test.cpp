// The 2048 move search: the worked 3x3 example to the hundredth, the terms on their own rows,
// ties, no move, the cached direction, a pending merge copied into the scratch board, and the
// search on plain cells choosing as the scratch board scores.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "two048_fixture.h"

namespace {

using Direction = Two048Item::SlideDirection;

TEST_F(Two048Test, TheWorkedThreeByThreeExampleScoresEachDirectionAndPicksLeft) {
    Lay({{2, 2, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_NEAR(board->ScoreForSlide(Direction::Left, board->gameTileEntries, board->scratchEntries), 2053.68,
                0.01);
    EXPECT_NEAR(board->ScoreForSlide(Direction::Right, board->gameTileEntries, board->scratchEntries),
                2053.68, 0.01);
    EXPECT_EQ(board->ScoreForSlide(Direction::Up, board->gameTileEntries, board->scratchEntries),
              -std::numeric_limits<float>::infinity());
    EXPECT_NEAR(board->ScoreForSlide(Direction::Down, board->gameTileEntries, board->scratchEntries), 150.54,
                0.01);
    EXPECT_EQ(board->CalculateBestMove(), Direction::Left) << "Right ties and loses to the earlier direction";
    // The live board is untouched by the search.
    EXPECT_TRUE(board->animatingEntries.empty());
    EXPECT_EQ(board->EntryAtIndex(1, 0)->value(), 2);
}

TEST_F(Two048Test, ARowIsMonotoneUnlessItTurnsAfterItsFirstPair) {
    struct Case {
        int a, b, c;
        bool monotone;
    };
    // The row stands at the top wall; the slide Up only moves a 64 from the bottom row to the
    // middle row, so every other term is known: no merge, the inner tiles 64, b and c, five other
    // monotone lines and the border tiles a, b, c and the 64.
    for (const Case& row : {Case{2, 2, 4, false}, Case{4, 2, 2, true}, Case{2, 4, 4, true}}) {
        SCOPED_TRACE(std::to_string(row.a) + "," + std::to_string(row.b) + "," + std::to_string(row.c));
        Lay({{row.a, row.b, row.c}, {0, 0, 0}, {64, 0, 0}});
        const float expected =
            -14.9744f * float(64 + row.b + row.c) / 3 + (row.monotone ? 80.3042f : -133.5782f) / 3 +
            5 * 80.3042f / 3 +
            14.84121f * (std::log2(float(row.a)) + std::log2(float(row.b)) + std::log2(float(row.c)) + 6) / 3;
        EXPECT_NEAR(board->ScoreForSlide(Direction::Up, board->gameTileEntries, board->scratchEntries),
                    expected, 0.01);
    }
}

TEST_F(Two048Test, MergesWeighHalfAsMuchWithEveryDoubling) {
    // One merge on a 3x3 board, slid Left: the merge term less the slid board's other terms,
    // which are the same for a merged pair of 4s and of 8s apart from the inner and edge terms.
    auto slideLeft = [this](int value) {
        Lay({{value, value, 0}, {0, 0, 0}, {0, 0, 0}});
        const float score =
            board->ScoreForSlide(Direction::Left, board->gameTileEntries, board->scratchEntries);
        const float others =
            -14.9744f * float(value) / 3 + 6 * 80.3042f / 3 + 14.84121f * std::log2(float(value)) / 3;
        return score - others;
    };
    EXPECT_NEAR(slideLeft(2), 1898.104, 0.01);
    EXPECT_NEAR(slideLeft(4), 949.052, 0.01);
    EXPECT_NEAR(slideLeft(8), 474.526, 0.01);
}

TEST_F(Two048Test, NoMoveGivesNoneTwiceAndTheCachedDirectionOutlivesARestart) {
    Lay({{2, 4, 2}, {4, 2, 4}, {2, 4, 2}});
    EXPECT_EQ(board->CalculateBestMove(), Direction::None);
    EXPECT_EQ(board->CalculateBestMove(), Direction::None);

    Lay({{2, 2, 0}, {0, 0, 0}, {0, 0, 0}});
    ASSERT_EQ(board->CalculateBestMove(), Direction::Left);
    board->RestartGame();
    EXPECT_EQ(board->CalculateBestMove(), Direction::Left) << "only a live slide clears the cached direction";
    EXPECT_EQ(board->bestMove, Direction::Left);
    board->BeginSlide(Direction::Down);
    EXPECT_EQ(board->bestMove, Direction::None);
}

TEST_F(Two048Test, APendingMergeIsCopiedIntoTheScratchBoardAndCannotMergeAgain) {
    Lay({{2, 2, 4, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(board->BeginSlide(Direction::Left));  // 4 (pending) at the wall, then the 4
    board->CopyToScratchEntries(board->gameTileEntries, board->scratchEntries);
    const Two048Item::TileEntry* copied = board->EntryAtIndex(0, 0, &board->scratchEntries);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value(), 2);
    EXPECT_EQ(copied->valueWhenTargetReached(), 4);
    // Slid Left again on the scratch board the pending 4 does not take the 4 beside it.
    EXPECT_FALSE(board->BeginSlide(Direction::Left, &board->scratchEntries));
    ASSERT_NE(board->EntryAtIndex(1, 0, &board->scratchEntries), nullptr);
    EXPECT_EQ(board->EntryAtIndex(1, 0, &board->scratchEntries)->value(), 4);
    Settle();
}

TEST_F(Two048Test, TheScratchBoardReusesItsTilesOnceWarm) {
    Lay({{2, 2, 4, 8}, {4, 0, 2, 2}, {0, 8, 8, 0}, {2, 0, 0, 4}});
    board->bestMove = Direction::None;
    board->CalculateBestMove();
    const size_t pooled = board->unusedScratchEntries.size();
    const size_t slots = board->scratchEntries.size();
    for (int k = 0; k < 5; ++k) {
        board->bestMove = Direction::None;
        board->CalculateBestMove();
    }
    EXPECT_EQ(board->scratchEntries.size(), slots);
    EXPECT_EQ(board->unusedScratchEntries.size(), pooled);
}

}  // namespace

// The search's choice against the scratch board's scores of the four slides (ties to the earlier
// direction), on seeded boards of every size, sparse and crowded, some tiles waiting for a merge
// to end. Each size's full board is laid once; a round sets its tiles' values, takes some off
// their cells and marks some as merging, and puts everything back afterwards.
TEST_F(Two048Test, TheSearchChoosesTheSlideWithTheBestScratchBoardScore) {
    std::mt19937 random(2048);
    for (int dim = 3; dim <= 6; ++dim) {
        Lay(std::vector<std::vector<int>>(size_t(dim), std::vector<int>(size_t(dim), 2)));
        const Two048Item::Board full = board->gameTileEntries;
        for (int fill : {25, 60, 90})
            for (int round = 0; round < 40; ++round) {
                SCOPED_TRACE("dim " + std::to_string(dim) + " fill " + std::to_string(fill) + " round " +
                             std::to_string(round));
                for (size_t index = 0; index < size_t(dim * dim); ++index) {
                    full[index]->setValue(2 << (random() % 7));
                    full[index]->setValueWhenTargetReached(random() % 8 == 0 ? 2 * full[index]->value() : 0);
                    board->gameTileEntries[index] = int(random() % 100) < fill ? full[index] : nullptr;
                }
                Direction expected = Direction::None;
                float best = -std::numeric_limits<float>::infinity();
                for (Direction direction :
                     {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
                    const float score =
                        board->ScoreForSlide(direction, board->gameTileEntries, board->scratchEntries);
                    if (score > best) {
                        best = score;
                        expected = direction;
                    }
                }
                const std::vector<int> merges = board->mergesForSlide;
                board->bestMove = Direction::None;
                EXPECT_EQ(board->CalculateBestMove(), expected);
                EXPECT_EQ(board->mergesForSlide, merges)
                    << "the last slide's merges, as the scratch slide leaves them";
                EXPECT_FALSE(board->hadScoreThisTurn);
            }
        for (Two048Item::TileEntry* tile : full) tile->setValueWhenTargetReached(0);
        board->gameTileEntries = full;
    }
}

// Tiles far past a usual game (up to 2^29, whose merge still fits a tile's value) and values no
// tile takes in play (1, 3, 12, 1000): the search still chooses as the scratch board scores.
TEST_F(Two048Test, TheSearchChoosesAsTheScratchBoardForLargeAndOddValues) {
    std::mt19937 random(536870912);
    Lay(std::vector<std::vector<int>>(6, std::vector<int>(6, 2)));
    const Two048Item::Board full = board->gameTileEntries;
    const int odd[] = {1, 3, 12, 1000};
    for (bool withOdd : {false, true})
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(std::string(withOdd ? "odd" : "large") + " round " + std::to_string(round));
            for (size_t index = 0; index < full.size(); ++index) {
                int value = 2 << (random() % 29);
                if (withOdd && random() % 12 == 0) value = odd[random() % 4];
                full[index]->setValue(value);
                full[index]->setValueWhenTargetReached(random() % 8 == 0 ? value : 0);
                board->gameTileEntries[index] = random() % 100 < 70 ? full[index] : nullptr;
            }
            Direction expected = Direction::None;
            float best = -std::numeric_limits<float>::infinity();
            for (Direction direction : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
                const float score =
                    board->ScoreForSlide(direction, board->gameTileEntries, board->scratchEntries);
                if (score > best) {
                    best = score;
                    expected = direction;
                }
            }
            board->bestMove = Direction::None;
            EXPECT_EQ(board->CalculateBestMove(), expected);
        }
    for (Two048Item::TileEntry* tile : full) {
        tile->setValue(2);
        tile->setValueWhenTargetReached(0);
    }
    board->gameTileEntries = full;
}
