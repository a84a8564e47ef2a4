/*
 * Checks how the tic-tac-toe board picks a move for an amoeba, from a random draw to the chosen
 * cell. A normal draw becomes a level from 0 (best) to 3 (worst), and the level picks among
 * candidate choosers such as centre, corner, edge, winning line or fork. Most tests lay out a
 * position with SetCells, replace the board's random source with fixed draws, ask for a move and
 * compare the cell. The layout has to come before the request, as the choice depends on the marks
 * present. Cells are (i, j), with i the column and j the row of the drawn strings.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "base/ui/helpers/random_number.h"
#include "board_fixture.h"

namespace {

using Symbol = TicTacToeItem::SymbolId;
using Cell = std::pair<int, int>;
using board_test::SetCells;

// Gives the tests control over the board's draws and reads its choice back. The helpers hold no
// state of their own, so each test sets up its board and draws itself.
class MoveChoiceTest : public board_test::BoardTest {
protected:
    // Every normal draw answers the next of `values`, over and over.
    static void StubGaussian(TicTacToeItem& board, std::vector<float> values) {
        // The counter lives on the heap because the lambda is not mutable and its operator() may
        // not change a captured value. Copies of the stored function then also share one position
        // in the list.
        auto next = std::make_shared<size_t>(0);
        // The mean and deviation passed in are ignored, so skill has no influence on a stubbed
        // board. `values` must not be empty, since the index is taken modulo its size. With {0, 3}
        // the calls answer 0, 3, 0, 3; stubbing again starts over at the first value.
        board.randomGaussian = [values = std::move(values), next](float, float) {
            return values[(*next)++ % values.size()];
        };
    }
    // The cells `choose` answers over `draws` tries, counted.
    template <class Choose>
    static std::map<Cell, int> Tally(int draws, Choose choose) {
        std::map<Cell, int> seen;
        for (int n = 0; n < draws; ++n) {
            // Both start outside the board, so a chooser that fails without writing them is
            // counted under (-1, -1) and shows up as an extra key in the map.
            int i = -1, j = -1;
            choose(i, j);
            ++seen[{i, j}];
        }
        return seen;
    }
    // Reads the cell that GetMovePosition left in the board's fields, so it has a meaning only
    // after that call.
    static Cell Chosen(TicTacToeItem& board) {
        return {board.iPositionForCurrentTurn, board.jPositionForCurrentTurn};
    }
};

TEST(TicTacToePerformanceLevel, FollowsTheWholePartOfTheDrawsSize) {
    const std::vector<std::pair<float, int>> cases{{0.99f, 0}, {-0.99f, 0}, {1.0f, 1}, {-1.0f, 1},
                                                   {2.7f, 2},  {-2.7f, 2},  {9.0f, 3}, {-9.0f, 3}};
    for (const auto& [g, level] : cases) EXPECT_EQ(TicTacToeItem::LevelForGaussian(g), level) << g;
}

// Each row lists the expected shares of levels 0 to 3 for one skill. For skill 0.5 the deviation
// is (1 - 0.5) * 3 + 0.5 = 2, so level 0 needs a draw within half a deviation of zero, which has a
// chance of 0.383.
TEST(TicTacToePerformanceLevel, SharesOfEachLevelBySkill) {
    struct Row {
        float skill;
        std::array<double, 4> shares;
    };
    const std::vector<Row> rows{{1.0f, {0.954, 0.045, 0.000, 0.000}},
                                {0.75f, {0.576, 0.314, 0.093, 0.016}},
                                {0.5f, {0.383, 0.300, 0.184, 0.134}},
                                {0.25f, {0.284, 0.249, 0.192, 0.275}},
                                {0.0f, {0.225, 0.207, 0.176, 0.391}}};
    // A fixed seed makes the counts repeatable. With 200000 draws the standard error of a share is
    // at most about 0.0011, well inside the 0.01 allowed below.
    engine::Random::InitState(99);
    constexpr int draws = 200000;
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(TicTacToeItem::DeviationForSkill(row.skill), (1 - row.skill) * 3 + 0.5f);
        std::array<int, 4> counts{};
        for (int n = 0; n < draws; ++n)
            ++counts[size_t(TicTacToeItem::LevelForGaussian(
                RandomNumber::RandomGaussian(0.0f, TicTacToeItem::DeviationForSkill(row.skill))))];
        for (size_t level = 0; level < 4; ++level)
            EXPECT_NEAR(double(counts[level]) / draws, row.shares[level], 0.01) << row.skill << " L" << level;
    }
}

TEST_F(MoveChoiceTest, PositionTypesAndHashes) {
    using Type = TicTacToeItem::PositionType;
    EXPECT_EQ(TicTacToeItem::GetPositionType(1, 1), Type::Center);
    for (Cell c : {Cell{1, 0}, Cell{2, 1}, Cell{1, 2}, Cell{0, 1}})
        EXPECT_EQ(TicTacToeItem::GetPositionType(c.first, c.second), Type::Edge);
    for (Cell c : {Cell{0, 0}, Cell{2, 0}, Cell{0, 2}, Cell{2, 2}})
        EXPECT_EQ(TicTacToeItem::GetPositionType(c.first, c.second), Type::Corner);
    // The hash used here fits i + 4 * j: (2, 1) gives 2 + 4 = 6, and 9 splits back into i = 1 and
    // j = 2. A factor of 3 would give 5 and 7 instead.
    EXPECT_EQ(TicTacToeItem::PositionToHash(2, 1), 6);
    int i = 0, j = 0;
    TicTacToeItem::HashToPosition(9, i, j);
    EXPECT_EQ(Cell(i, j), Cell(1, 2));
}

TEST_F(MoveChoiceTest, CornersAndEdgesAreTriedInTheirCycleFromARandomStart) {
    TicTacToeItem& board = MakeTicTacToe();
    // (0,0) taken: starts at (0,0) and (2,0) both end on (2,0).
    SetCells(board, {"X..", "...", "..."});
    auto corners = Tally(4000, [&](int& i, int& j) { board.GetRandomEmptyCorner(Symbol::O, i, j); });
    // The size is checked before the lookups below, because operator[] on a map inserts a missing
    // cell with count 0 and would change the size.
    EXPECT_EQ(corners.size(), 3u);
    // Four equally likely starts give 0.25 each, and the start at the taken corner adds its share
    // to the next one. Over 4000 tries the standard error is about 0.008, so 0.04 leaves some five
    // of them.
    EXPECT_NEAR(corners[Cell(2, 0)] / 4000.0, 0.5, 0.04);
    EXPECT_NEAR(corners[Cell(0, 2)] / 4000.0, 0.25, 0.04);
    EXPECT_NEAR(corners[Cell(2, 2)] / 4000.0, 0.25, 0.04);
    // Edges (1,0) and (2,1) taken: three starts end on (1,2).
    SetCells(board, {".X.", "..O", "..."});
    auto edges = Tally(4000, [&](int& i, int& j) { board.GetRandomEmptyEdge(Symbol::O, i, j); });
    EXPECT_EQ(edges.size(), 2u);
    EXPECT_NEAR(edges[Cell(1, 2)] / 4000.0, 0.75, 0.04);
    EXPECT_NEAR(edges[Cell(0, 1)] / 4000.0, 0.25, 0.04);
    // All taken: nothing.
    SetCells(board, {"XOX", "O.O", "XOX"});
    int i = -1, j = -1;
    EXPECT_FALSE(board.GetRandomEmptyCorner(Symbol::O, i, j));
    EXPECT_FALSE(board.GetRandomEmptyEdge(Symbol::O, i, j));
    // The centre is the one empty cell left, so this succeeds on the same board where both other
    // choosers have just failed.
    EXPECT_TRUE(board.GetCenter(Symbol::O, i, j));
    EXPECT_EQ(Cell(i, j), Cell(1, 1));
}

TEST_F(MoveChoiceTest, WinInOneMoveScansRowsColumnsThenDiagonalsWithSkips) {
    TicTacToeItem& board = MakeTicTacToe();
    // X can complete row 0 at (2,0), column 0 at (0,2) and diagonal 0 at (2,2).
    SetCells(board, {"XX.", "XX.", "..O"});
    // The first number is how many winning lines to pass over before answering. X has four: rows 0
    // and 1, then columns 0 and 1. Skip 2 passes both rows and answers column 0 at (0, 2); skip 4
    // finds nothing more.
    const std::vector<std::pair<int, Cell>> expected{{0, {2, 0}}, {1, {2, 1}}, {2, {0, 2}}, {3, {1, 2}}};
    for (const auto& [skip, cell] : expected) {
        int i = -1, j = -1;
        ASSERT_TRUE(board.GetWinInOneMove(Symbol::X, skip, i, j)) << skip;
        EXPECT_EQ(Cell(i, j), cell) << skip;
    }
    int i = -1, j = -1;
    EXPECT_FALSE(board.GetWinInOneMove(Symbol::X, 4, i, j));
    EXPECT_FALSE(board.GetWinInOneMove(Symbol::O, 0, i, j));
    // Diagonal 1 runs (0,2)-(2,0).
    SetCells(board, {"..O", ".O.", "..X"});
    ASSERT_TRUE(board.GetWinInOneMove(Symbol::O, 0, i, j));
    EXPECT_EQ(Cell(i, j), Cell(0, 2));
}

TEST_F(MoveChoiceTest, ForksAndThreatsAreListedInScanOrder) {
    TicTacToeItem& board = MakeTicTacToe();
    // X in two corners and O in the centre: scanning i, then j.
    SetCells(board, {"X..", ".O.", "..X"});
    // Tries an X in each empty cell and sorts the cell by how many winning lines it opens. At (2,
    // 0) both row 0 and column 2 then lack one mark, so it is a fork; at (1, 0) only row 0 does,
    // as O holds the centre of column 1.
    board.CalculateSingleAndDoubleWinPositions(Symbol::X);
    auto cells = [](const std::vector<int>& hashes) {
        std::vector<Cell> out;
        for (int h : hashes) {
            int i = 0, j = 0;
            TicTacToeItem::HashToPosition(h, i, j);
            out.emplace_back(i, j);
        }
        return out;
    };
    // Comparing vectors checks the order too. With i as the outer loop (0, 2) comes before (2, 0);
    // with j outside it would be the other way round, and the general choice below would change.
    EXPECT_EQ(cells(board.doublePositions), (std::vector<Cell>{{0, 2}, {2, 0}}));
    EXPECT_EQ(cells(board.singlePositions), (std::vector<Cell>{{0, 1}, {1, 0}, {1, 2}, {2, 1}}));
    // The trial marks are gone again and counted nothing.
    EXPECT_EQ(board.NumberOfEmptyCells(), 6);
    // The turn number matches the three marks on the board. A trial mark left behind would shift
    // it, and the move rules depend on how many marks have been played.
    EXPECT_EQ(board.turnNumber(), 3);
    // The general choice takes the first fork.
    int i = -1, j = -1;
    EXPECT_TRUE(board.GetGeneralAlgPosition(Symbol::X, i, j));
    EXPECT_EQ(Cell(i, j), Cell(0, 2));
    // And blocking it is O taking the opponent's choice.
    EXPECT_TRUE(board.BlockGeneralAlgPosition(Symbol::O, i, j));
    EXPECT_EQ(Cell(i, j), Cell(0, 2));
}

TEST_F(MoveChoiceTest, SelectMoveTakesTheFirstPresentCandidateInTheLevelsOrder) {
    TicTacToeItem& board = MakeTicTacToe();
    SetCells(board, {"...", "...", "..."});
    using T = TicTacToeItem;
    // best: centre, average: corner, poor: edge, worst: none.
    const std::vector<std::pair<float, TicTacToeItem::PositionType>> cases{{0.5f, T::PositionType::Center},
                                                                           {1.5f, T::PositionType::Corner},
                                                                           {2.5f, T::PositionType::Edge},
                                                                           {3.5f, T::PositionType::Edge}};
    for (const auto& [g, type] : cases) {
        // One repeated draw fixes the level for the whole call: 1.5 is cut to level 1, whose first
        // candidate is the corner chooser.
        StubGaussian(board, {g});
        int i = -1, j = -1;
        // The choosers are passed from best to worst, and a null pointer means that level has no
        // candidate. Draw 3.5 gives level 3, finds null there and falls back to the poor choice,
        // the edge.
        ASSERT_TRUE(board.SelectMove(Symbol::O, i, j, &T::GetCenter, &T::GetRandomEmptyCorner,
                                     &T::GetRandomEmptyEdge, nullptr));
        EXPECT_EQ(T::GetPositionType(i, j), type) << g;
    }
}

// One position of the opening book: the rows from the top, the symbol to move, the stubbed draws
// in the order they are used, and the cells that may be chosen.
struct BookCase {
    const char* name;
    std::array<const char*, 3> rows;
    Symbol playing;
    std::vector<float> draws;
    std::vector<Cell> allowed;  // empty: any empty cell
};

TEST_F(MoveChoiceTest, OpeningBookRows) {
    const std::vector<Cell> corners{{0, 0}, {2, 0}, {0, 2}, {2, 2}}, edges{{1, 0}, {2, 1}, {1, 2}, {0, 1}};
    // Where two draws are given, the first sets the level that decides on an automatic block and
    // the second can grade the candidates. In "threat blocked at level 0" the first draw 0 blocks
    // column 0 at (0, 1), so the 3 after it has no effect.
    const std::vector<BookCase> cases{
        {"opens, best", {"...", "...", "..."}, Symbol::O, {0}, corners},
        {"opens, average", {"...", "...", "..."}, Symbol::O, {1}, {{1, 1}}},
        {"opens, poor", {"...", "...", "..."}, Symbol::O, {2}, edges},
        {"opens, worst falls to poor", {"...", "...", "..."}, Symbol::O, {3}, edges},
        {"edge opponent, best", {".X.", "...", "..."}, Symbol::O, {0}, {{0, 0}, {2, 0}}},
        {"left edge opponent, best", {"...", "X..", "..."}, Symbol::O, {0}, {{0, 0}, {0, 2}}},
        {"edge opponent, average", {".X.", "...", "..."}, Symbol::O, {1}, corners},
        {"edge opponent, poor", {".X.", "...", "..."}, Symbol::O, {2}, {{2, 1}, {1, 2}, {0, 1}}},
        {"corner opponent, best", {"X..", "...", "..."}, Symbol::O, {0}, {{1, 1}}},
        {"corner opponent, average", {"X..", "...", "..."}, Symbol::O, {1}, {{2, 0}, {0, 2}, {2, 2}}},
        {"corner opponent, poor", {"X..", "...", "..."}, Symbol::O, {2}, edges},
        {"centre opponent, best", {"...", ".X.", "..."}, Symbol::O, {0}, corners},
        {"centre opponent, average", {"...", ".X.", "..."}, Symbol::O, {1}, corners},
        {"centre opponent, poor", {"...", ".X.", "..."}, Symbol::O, {2}, {}},
        // Own second mark (T = 2).
        {"own edge, best: the first threat", {".O.", "...", "X.."}, Symbol::O, {0, 0}, {{0, 0}}},
        {"own centre, corner opponent, best", {"X..", ".O.", "..."}, Symbol::O, {0, 0}, {}},
        {"own centre, corner opponent, worst", {"X..", ".O.", "..."}, Symbol::O, {3, 3}, {}},
        {"own centre, edge opponent", {".X.", ".O.", "..."}, Symbol::O, {0, 2}, corners},
        {"own corner, centre opponent, best", {"O..", ".X.", "..."}, Symbol::O, {0, 0}, {{2, 2}}},
        {"own corner, centre opponent, poor", {"O..", ".X.", "..."}, Symbol::O, {0, 2}, {}},
        {"own corner, corner opponent, best", {"O.X", "...", "..."}, Symbol::O, {0, 0}, {{0, 2}, {2, 2}}},
        {"own corner, edge opponent, best", {"OX.", "...", "..."}, Symbol::O, {0, 1}, {{1, 1}}},
        // Answering (T = 3): the opponent has two marks.
        {"threat blocked at level 0", {"X..", ".O.", "X.."}, Symbol::O, {0, 3}, {{0, 1}}},
        {"own edge, no centre opponent", {".O.", "X..", "..X"}, Symbol::O, {3.5f, 0}, {{1, 1}}},
        {"own corner, centre opponent, best", {"O..", ".X.", ".X."}, Symbol::O, {0, 0}, {{1, 0}}},
        {"own centre, corner and edge", {"X..", ".O.", ".X."}, Symbol::O, {0, 0}, {{0, 2}}},
        {"own centre, two corners, best", {"X..", ".O.", "..X"}, Symbol::O, {0, 0}, edges},
        {"own centre, two edges, level 1", {".X.", "XO.", "..."}, Symbol::O, {1, 0}, {{0, 0}}},
    };
    TicTacToeItem& board = MakeTicTacToe();
    for (const BookCase& c : cases) {
        // Many rows allow several cells and the pick among them is random, so one try could miss a
        // wrong cell. Laying the board and stubbing again in each try puts the marks and the draw
        // sequence back to the start.
        for (int n = 0; n < 40; ++n) {
            SetCells(board, {c.rows[0], c.rows[1], c.rows[2]});
            StubGaussian(board, c.draws);
            ASSERT_TRUE(board.GetMovePosition(c.playing)) << c.name;
            const Cell cell = Chosen(board);
            // This assertion stops the test before an out-of-range cell reaches GetMark below.
            ASSERT_TRUE(cell.first >= 0 && cell.first < 3 && cell.second >= 0 && cell.second < 3) << c.name;
            // The chosen cell must still be empty afterwards, which also shows that
            // GetMovePosition picks a cell without placing the mark.
            EXPECT_FALSE(board.GetMark(cell.first, cell.second).HasSymbol()) << c.name;
            if (!c.allowed.empty()) {
                EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), cell), c.allowed.end())
                    << c.name << " chose " << cell.first << "," << cell.second;
            }
        }
    }
}

TEST_F(MoveChoiceTest, OwnCentreAgainstACornerPlaysAnyCellAtEveryLevel) {
    TicTacToeItem& board = MakeTicTacToe();
    for (float g : {0.0f, 1.5f, 2.5f, 3.5f}) {
        std::map<Cell, int> seen;
        for (int n = 0; n < 400; ++n) {
            SetCells(board, {"X..", ".O.", "..."});
            StubGaussian(board, {g});
            board.GetMovePosition(Symbol::O);
            ++seen[Chosen(board)];
        }
        // Nine cells less the two marked ones leave seven. If all are equally likely, the chance
        // of missing a given one in 400 tries is (6/7)^400, which is practically zero.
        EXPECT_EQ(seen.size(), 7u) << g;
    }
}

TEST_F(MoveChoiceTest, AFirstLevelOfThreeSkipsTheAutomaticBlock) {
    TicTacToeItem& board = MakeTicTacToe();
    // Own corner, the opponent threatens (2,2) on column 2, no opponent in the centre.
    const auto choose = [&](std::vector<float> draws) {
        // Each call lays the board anew and stubs fresh draws, so the first value is again the one
        // that decides on the block.
        SetCells(board, {"O.X", "..X", "..."});
        StubGaussian(board, std::move(draws));
        board.GetMovePosition(Symbol::O);
        return Chosen(board);
    };
    EXPECT_EQ(choose({0, 0}), Cell(2, 2));     // first level 0: the block
    EXPECT_EQ(choose({3.5f, 0}), Cell(1, 1));  // first level 3: the best candidate, the centre
}

TEST_F(MoveChoiceTest, OwnCentreAgainstTwoEdgesAtLevelZeroTakesTheOpponentsFork) {
    TicTacToeItem& board = MakeTicTacToe();
    // X on (1,0) and (0,1): its fork cell is (0,0).
    SetCells(board, {".X.", "XO.", "..."});
    StubGaussian(board, {0});
    board.GetMovePosition(Symbol::O);
    EXPECT_EQ(Chosen(board), Cell(0, 0));
    // Without an opponent fork it makes its own general choice: X on opposite edges.
    SetCells(board, {".X.", ".O.", ".X."});
    StubGaussian(board, {0});
    board.GetMovePosition(Symbol::O);
    const Cell cell = Chosen(board);
    // Only emptiness is checked here, so the test does not tie the general choice to one cell.
    EXPECT_FALSE(board.GetMark(cell.first, cell.second).HasSymbol());
}

TEST_F(MoveChoiceTest, FromTheFifthMarkABestLevelAmoebaWinsThenBlocks) {
    TicTacToeItem& board = MakeTicTacToe();
    // Stubbed once for both positions: a single value repeats without end, so every draw stays at
    // level 0.
    StubGaussian(board, {0});
    SetCells(board, {"OX.", "OX.", "X.."});
    board.GetMovePosition(Symbol::O);
    // X also threatens (2, 0) on the diagonal through (1, 1) and (0, 2). Columns are scanned
    // before diagonals, so the block goes to column 1.
    EXPECT_EQ(Chosen(board), Cell(1, 2));  // X's column 1 is blocked (O has no line of its own)
    SetCells(board, {"OX.", "OX.", ".X."});
    board.GetMovePosition(Symbol::O);
    EXPECT_EQ(Chosen(board), Cell(0, 2));  // its own column 0 first
}

}  // namespace
