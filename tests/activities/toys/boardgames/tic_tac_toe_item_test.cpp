/*
 * Checks the board's own rules: seating, turns, marks, results, restarts and the positions it
 * gives to amoebas. Some tests seat a user against an amoeba by a tap and let the game run; others
 * call AddInUse and make the moves themselves, without stepping, so that no behaviour interferes.
 * SetCells lays out a position, SetCurrentPlayer hands over the turn, and UserMoveAtLocalPoint
 * then plays the deciding mark. An amoeba's move takes two calls, AddMarkAtCurrentTurnPosition to
 * draw and FinishedTurn to let the other side go on.
 */
#include "activities/toys/boardgames/tic_tac_toe_item.h"

#include <gtest/gtest.h>

#include "activities/toys/boardgames/tic_tac_toe_behavior.h"
#include "board_fixture.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using Symbol = TicTacToeItem::SymbolId;
using Side = TicTacToeItem::BoardPosition;
using board_test::SetCells;
using engine::Vector2;
using engine::Vector3;

// Cells are given as (i, j) with i the column and j the row, row 0 at the top, while SetCells
// takes its strings row by row. Cell (2, 0) is thus the last character of the first string.
class TicTacToeBoardTest : public board_test::BoardTest {
protected:
    // An ended touch that names no object and no particular cell. It suits taps on the board as a
    // whole; moves are made with a point instead.
    static TouchHandler::TouchInfo Tap() {
        return TouchHandler::TouchInfo(1, Vector2(0.0f), engine::TouchPhase::Ended, nullptr,
                                       TouchHandler::TouchType::PlaygroundItem, nullptr);
    }
    // The centre of cell (i, j) in the grid area's own frame.
    static Vector2 CellPoint(TicTacToeItem& board, int i, int j) {
        // The depth is dropped because a user's move is given as a flat point.
        const Vector3 p = board.MarkPosAtCell(i, j);
        return {p.x, p.y};
    }
    // The user and one amoeba, seated as a tap on the idle board seats them.
    AmoebaMaker& UserAgainstAmoeba(TicTacToeItem& board) {
        // The board must be idle, and this amoeba must be the closest one, since the board chooses
        // whom to seat while the caller gets this one back. The two frames give its behaviour time
        // to become active.
        AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0});
        TouchHandler::TouchInfo tap = Tap();
        board.HandleSingleTap(tap);
        game.Step(2);
        return amoeba;
    }
    // Slot 1 is returned without a check when slot 0 is not the user's, so call this only while
    // the user is seated.
    static TicTacToePlayerInfo& UserSlot(TicTacToeItem& board) {
        return board.PlayerAt(0)->IsUser() ? *board.PlayerAt(0) : *board.PlayerAt(1);
    }
    static Vector3 Head(AmoebaMaker& amoeba) {
        return amoeba.amoebaController()->head.get()->transform().position();
    }
};

TEST_F(TicTacToeBoardTest, ATapOnAnIdleBoardSeatsTheClosestAmoebaAgainstTheUser) {
    TicTacToeItem& board = MakeTicTacToe();
    // This amoeba is about 64 from the origin and the other one 45. It is made first, so the
    // choice cannot rest on the order of creation.
    MakeAmoebaAt({50, 40, 0});
    AmoebaMaker& near = UserAgainstAmoeba(board);
    ASSERT_TRUE(board.IsPlaying());
    TicTacToePlayerInfo* amoebaSlot = board.GetPlayerInfo(near);
    ASSERT_NE(amoebaSlot, nullptr);
    EXPECT_EQ(amoebaSlot->symbolId(), Symbol::O);
    EXPECT_EQ(UserSlot(board).symbolId(), Symbol::X);
    EXPECT_EQ(UserSlot(board).PlayerName(), "User");
    EXPECT_NE(near.behaviorManager()->GetActiveBehavior<TicTacToeBehavior>(), nullptr);
    // The board's first game starts with slot 0, whoever holds it.
    EXPECT_EQ(board.currentPlayer(), board.PlayerAt(0));
    EXPECT_EQ(board.turnNumber(), 0);
}

TEST_F(TicTacToeBoardTest, TheUsersTouchesAreRefusedOnFullCellsInTheAmoebasTurnAndAfterTheEnd) {
    TicTacToeItem& board = MakeTicTacToe();
    AmoebaMaker& amoeba = UserAgainstAmoeba(board);
    // Either side may hold slot 0 and open. If it is the amoeba, its move is played here by hand,
    // so that the rest starts on the user's turn in both cases.
    if (board.currentPlayer() != &UserSlot(board)) {
        // The amoeba's turn: the user's touch draws nothing.
        EXPECT_FALSE(board.UserMoveAtLocalPoint(CellPoint(board, 0, 0)));
        board.AddMarkAtCurrentTurnPosition();
        board.FinishedTurn(amoeba);
    }
    ASSERT_EQ(board.currentPlayer(), &UserSlot(board));
    const int before = board.turnNumber();
    // At most one mark is on the grid, so the search along row 0 stops at column 0 or 1.
    int i = 0, j = 0;
    while (board.GetMark(i, j).HasSymbol()) ++i;
    EXPECT_TRUE(board.UserMoveAtLocalPoint(CellPoint(board, i, j)));
    EXPECT_EQ(board.SymbolInCell(i, j), Symbol::X);
    EXPECT_EQ(board.turnNumber(), before + 1);
    EXPECT_EQ(board.currentPlayer(), board.GetPlayerInfo(amoeba));
    // Outside the play area: nothing.
    EXPECT_FALSE(board.UserMoveAtLocalPoint({100, 0}));
    // The amoeba plays, then the user touches an occupied cell: nothing, the turn stays.
    board.AddMarkAtCurrentTurnPosition();
    board.FinishedTurn(amoeba);
    ASSERT_EQ(board.currentPlayer(), &UserSlot(board));
    EXPECT_FALSE(board.UserMoveAtLocalPoint(CellPoint(board, i, j)));
    EXPECT_EQ(board.currentPlayer(), &UserSlot(board));
    // A finished game takes no touch.
    SetCells(board, {"XXX", "OO.", "..."});
    // Laying out the cells does not judge the position, so the win has to be looked for
    // explicitly.
    board.CheckWinnerAndUpdate();
    ASSERT_TRUE(board.IsFinished());
    // The user gets the turn so that only the finished game can be the reason for the refusal.
    board.SetCurrentPlayer(&UserSlot(board));
    const int marks = board.turnNumber();
    TouchHandler::TouchInfo touch = Tap();
    board.HandleTouchDown(touch);
    EXPECT_EQ(board.turnNumber(), marks);
}

TEST_F(TicTacToeBoardTest, TouchesOnTheEdgeOfTheGridGoToTheNearestCell) {
    TicTacToeItem& board = MakeTicTacToe();
    UserAgainstAmoeba(board);
    // An empty grid and the user's turn rule out the other reasons for refusing a touch.
    board.ClearMarks();
    board.SetCurrentPlayer(&UserSlot(board));
    // The grid's frame has its origin in the centre, so half the size is the corner, and one unit
    // more lies outside. Up is positive y, while rows count downward, so the top right is cell (2,
    // 0).
    const Vector2 corner =
        board.gridArea.get()->size() * 0.5f + Vector2(1.0f, 1.0f);  // past the grid's top right
    EXPECT_TRUE(board.UserMoveAtLocalPoint(corner));
    EXPECT_EQ(board.SymbolInCell(2, 0), Symbol::X);
}

TEST_F(TicTacToeBoardTest, ALineThatFillsTheGridWinsAndTheFirstOfTwoLinesFlashes) {
    TicTacToeItem& board = MakeTicTacToe();
    UserAgainstAmoeba(board);
    // The last X completes row 2 and fills the grid.
    SetCells(board, {"XOX", "OOX", "XX."});
    board.SetCurrentPlayer(&UserSlot(board));
    ASSERT_TRUE(board.UserMoveAtLocalPoint(CellPoint(board, 2, 2)));
    EXPECT_TRUE(board.HasWinner());
    // The grid is full as well, so the line has to take precedence over the tie.
    EXPECT_FALSE(board.IsTied);
    EXPECT_EQ(board.winner(), Symbol::X);
    EXPECT_EQ(board.winnerRow, 2);
    EXPECT_EQ(board.resultsText.get()->text(), "User wins!");
    EXPECT_FALSE(board.playingPanel.get()->activeSelf());
    // Row 0 and column 0 at once: the row is the line.
    SetCells(board, {".XX", "XO.", "XO."});
    board.SetCurrentPlayer(&UserSlot(board));
    ASSERT_TRUE(board.UserMoveAtLocalPoint(CellPoint(board, 0, 0)));
    EXPECT_EQ(board.winnerRow, 0);
    // The mark completes column 0 too, but one line alone is reported; -1 stands for no column.
    EXPECT_EQ(board.winnerColumn, -1);
    // Marks are stored column by column, index = 3 * i + j. Row 0 therefore holds (0, 0), (1, 0)
    // and (2, 0) at 0, 3 and 6.
    EXPECT_EQ(board.winnerMarks, (std::vector<int>{0, 3, 6}));
    // The line flashes between 0.25 and 1.
    float lowest = 1, highest = 0;
    // Ninety frames are 1.5 s, long enough for the flash to reach both ends. Mark 0 belongs to the
    // winning line, so its alpha stands for the whole line.
    for (int n = 0; n < 90; ++n) {
        game.Step();
        const float a = board.marks[0].symbolUI.get()->color.a;
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    // The comparison allows for rounding alone, so the alpha must really reach 0.25 and 1, not
    // just come near.
    EXPECT_FLOAT_EQ(lowest, 0.25f);
    EXPECT_FLOAT_EQ(highest, 1.0f);
    // A full grid without a line is a tie.
    SetCells(board, {"XOX", "XOO", "OX."});
    // The last X leaves row 2 as O X X, and column 2 and the diagonal as X O X, so no line arises.
    board.SetCurrentPlayer(&UserSlot(board));
    ASSERT_TRUE(board.UserMoveAtLocalPoint(CellPoint(board, 2, 2)));
    EXPECT_TRUE(board.IsTied);
    EXPECT_EQ(board.resultsText.get()->text(), "Tie!");
}

TEST_F(TicTacToeBoardTest, TapsAreIgnoredForOneAndAHalfSecondsThenTheOtherSlotOpens) {
    TicTacToeItem& board = MakeTicTacToe();
    UserAgainstAmoeba(board);
    SetCells(board, {"XX.", "OO.", "..."});
    board.SetCurrentPlayer(&UserSlot(board));
    ASSERT_TRUE(board.UserMoveAtLocalPoint(CellPoint(board, 2, 0)));
    ASSERT_TRUE(board.IsFinished());
    TouchHandler::TouchInfo tap = Tap();
    // 1.4 s and then 1.6 s enclose the limit. Both are well below the 5 s after which the amoeba
    // gives up waiting for a restart, so it is still seated.
    game.Advance(1.4);
    board.HandleSingleTap(tap);
    EXPECT_TRUE(board.IsFinished());
    game.Advance(0.2);
    board.HandleSingleTap(tap);
    EXPECT_FALSE(board.IsFinished());
    EXPECT_EQ(board.turnNumber(), 0);
    // Slot 0 opened the first game, so slot 1 opens this one.
    EXPECT_EQ(board.currentPlayer(), board.PlayerAt(1));
}

TEST_F(TicTacToeBoardTest, TheTurnLockHoldsTheSecondAmoebaUntilTheFirstHasBackedOff) {
    TicTacToeItem& board = MakeTicTacToe();
    AmoebaMaker& a = MakeAmoebaAt({-45, 0, 0});
    AmoebaMaker& b = MakeAmoebaAt({45, 0, 0});
    // The order of these calls decides the symbols, whereas the sides agree with where the amoebas
    // stand.
    board.AddInUse(a);
    board.AddInUse(b);
    ASSERT_TRUE(board.IsPlaying());
    // Of two amoebas the first seated is O and the second X; they never share a side.
    EXPECT_EQ(board.GetPlayerInfo(a)->symbolId(), Symbol::O);
    EXPECT_EQ(board.GetPlayerInfo(b)->symbolId(), Symbol::X);
    EXPECT_EQ(board.GetPlayerInfo(a)->boardPosition, Side::Left);
    EXPECT_EQ(board.GetPlayerInfo(b)->boardPosition, Side::Right);
    // The test does not assume which amoeba opens; it takes the roles from the board.
    AmoebaMaker& first = board.currentPlayer()->amoeba() == &a ? a : b;
    AmoebaMaker& second = &first == &a ? b : a;
    EXPECT_TRUE(board.IsCurrentTurn(first));
    board.AddMarkAtCurrentTurnPosition();
    EXPECT_EQ(board.turnNumber(), 1);
    EXPECT_EQ(board.currentPlayer(), board.GetPlayerInfo(second));
    // The turn has already passed on, but the first amoeba still holds the lock, so the second
    // must not approach yet. The first is refused as well, because its turn is over. For this
    // moment neither may move.
    EXPECT_FALSE(board.IsCurrentTurn(second));
    EXPECT_FALSE(board.IsCurrentTurn(first));
    board.FinishedTurn(first);
    EXPECT_TRUE(board.IsCurrentTurn(second));
}

TEST_F(TicTacToeBoardTest, AStaleChosenCellStillGivesOneLegalMarkAndOneTurnChange) {
    TicTacToeItem& board = MakeTicTacToe();
    AmoebaMaker& a = MakeAmoebaAt({-45, 0, 0});
    AmoebaMaker& b = MakeAmoebaAt({45, 0, 0});
    board.AddInUse(a);
    board.AddInUse(b);
    // The chosen cell is spoilt in two ways, first by filling it and then by setting it outside
    // the grid. Each round starts from an empty grid.
    for (const bool unset : {false, true}) {
        board.Restart();
        TicTacToePlayerInfo* mover = board.currentPlayer();
        const Symbol symbol = mover->symbolId();
        // X and O have opposite numeric values, so negating the mover's symbol gives the
        // opponent's.
        if (unset) {
            board.iPositionForCurrentTurn = -1;
            board.jPositionForCurrentTurn = 7;
        } else {
            // Filled since the choice (by a mark of the other symbol).
            board.AddMark(TicTacToeItem::SymbolId(-int(symbol)), board.iPositionForCurrentTurn,
                          board.jPositionForCurrentTurn, true);
        }
        // Read after the planted mark, so the difference counts the mover's own mark alone.
        const int before = board.turnNumber();
        engine::LogCapture log;
        // The board has to find a free cell by itself here. If it drew nothing, the turn would
        // never change and both amoebas would wait forever.
        board.AddMarkAtCurrentTurnPosition();
        EXPECT_EQ(board.turnNumber(), before + 1) << unset;
        EXPECT_NE(board.currentPlayer(), mover) << unset;
        EXPECT_FALSE(log.Contains("Attempt to add mark at bad position")) << unset;
        int count = 0;
        // The planted mark has the other symbol, so exactly one mark of the mover's means one
        // drawn in this call.
        for (auto& mark : board.marks) count += mark.symbolId == symbol;
        EXPECT_EQ(count, 1) << unset;
        EXPECT_EQ(board.amoebaLocked.get(), mover->amoeba());
        // Releases the lock, which the null check at the end of the test relies on.
        board.FinishedTurn(*mover->amoeba());
    }
    // Not an amoeba's turn (the user's slot): nothing is drawn.
    board.RemoveInUse(b);
    board.SetOtherPlayerAsHuman(a);
    board.SetCurrentPlayer(&UserSlot(board));
    const int before = board.turnNumber();
    board.AddMarkAtCurrentTurnPosition();
    EXPECT_EQ(board.turnNumber(), before);
    EXPECT_EQ(board.currentPlayer(), &UserSlot(board));
    EXPECT_EQ(board.amoebaLocked.get(), nullptr);
}

TEST_F(TicTacToeBoardTest, AnAmoebaOnTheLeftPlaysFromTheLeftEdge) {
    TicTacToeItem& board = MakeTicTacToe({5, 3, 0});
    AmoebaMaker& a = MakeAmoebaAt({-45, 3, 0});
    board.AddInUse(a);
    ASSERT_EQ(board.GetPlayerInfo(a)->boardPosition, Side::Left);
    // The play position depends on the head's size, so the radius is read from the amoeba.
    const float head = a.amoebaController()->head.get()->Radius();
    // The play area is 36 x 36 around (5, 3).
    const float left = 5 - 18;
    // The left edge is at 5 - 18 = -13, so the approach point is at x = -25 and the backup point
    // at x = -113. The height stays that of the board, 3.
    EXPECT_NEAR(board.GetApproachPosition(a).x, left - 12, 1e-3f);
    EXPECT_NEAR(board.GetPlayPosition(a).x, left - 2 * head, 1e-3f);
    EXPECT_NEAR(board.GetBackupPosition(a).x, left - 100, 1e-3f);
    EXPECT_NEAR(board.GetApproachPosition(a).y, 3, 1e-3f);
    EXPECT_EQ(board.GetFaceDirection(a), Vector2(1, 0));
    // The limit is the play position itself: a head counts as outside while it is further left
    // than that.
    EXPECT_EQ(board.HeadOutsideBoard(a), Head(a).x < left - 2 * head);
    // An amoeba without a slot gets the neutral answers.
    AmoebaMaker& stranger = MakeAmoebaAt({45, 40, 0});
    engine::LogCapture log;
    // A zero vector is also a possible position, so the logged message is what tells the misuse
    // apart.
    EXPECT_EQ(board.GetApproachPosition(stranger), Vector2(0.0f));
    EXPECT_TRUE(
        log.Contains("GetApproachPosition called with amoeba that is not using tic-tac-toe, call AddInUse"));
    EXPECT_TRUE(board.HeadOutsideBoard(stranger));
    EXPECT_FALSE(board.SetOtherPlayerAsHuman(stranger));
}

TEST_F(TicTacToeBoardTest, AThirdAmoebaIsRefusedAndLeavingClearsSlots) {
    TicTacToeItem& board = MakeTicTacToe();
    AmoebaMaker& a = MakeAmoebaAt({-45, 0, 0});
    AmoebaMaker& b = MakeAmoebaAt({45, 0, 0});
    AmoebaMaker& c = MakeAmoebaAt({0, -45, 0});
    board.AddInUse(a);
    board.AddInUse(b);
    engine::LogCapture log;
    // Both slots are taken. The refusal is logged and leaves the third amoeba without a seat.
    board.AddInUse(c);
    EXPECT_TRUE(log.Contains("Could not add amoeba to tic-tac-toe:  "));
    EXPECT_FALSE(board.IsInUseByAmoeba(c));
    // One of two leaves: only its slot is cleared, the marks stay.
    board.AddMarkAtCurrentTurnPosition();
    board.RemoveInUse(a);
    EXPECT_EQ(board.GetPlayerInfo(a), nullptr);
    EXPECT_NE(board.GetPlayerInfo(b), nullptr);
    // Play stops as soon as one seat is empty, though the mark drawn before still counts.
    EXPECT_FALSE(board.IsPlaying());
    EXPECT_EQ(board.turnNumber(), 1);
    // The last leaves: the user's slot goes too.
    board.SetUserPlayer(board.PlayerIndex(board.GetPlayerInfo(b)) == 0 ? 1 : 0);
    board.RemoveInUse(b);
    EXPECT_FALSE(board.PlayerAt(0)->HasPlayer());
    EXPECT_FALSE(board.PlayerAt(1)->HasPlayer());
}

TEST_F(TicTacToeBoardTest, TheTemplateFillsBothPoolsWithFiveSprites) {
    TicTacToeItem& board = MakeTicTacToe();
    // Nine cells filled in turn take five marks of one symbol and four of the other, so five
    // sprites of each are enough for a game.
    EXPECT_EQ(board.inactiveSymbolXPool.size(), 5u);
    EXPECT_EQ(board.inactiveSymbolOPool.size(), 5u);
    ASSERT_EQ(board.players.size(), 2u);
    // A mark fills 0.7 of its cell.
    TicTacToeItem::Mark* mark = board.AddMark(Symbol::X, 1, 1, true);
    ASSERT_NE(mark, nullptr);
    // The grid has three columns, so a cell is a third of its width.
    const float cell = board.gridArea.get()->size().x / 3;
    EXPECT_NEAR(mark->symbolUI.get()->transform().localScale().x, cell * 0.7f, 1e-4f);
    // A drawn mark takes its sprite out of the pool of its symbol.
    EXPECT_EQ(board.inactiveSymbolXPool.size(), 4u);
    engine::LogCapture log;
    // Columns run from 0 to 2, so 3 is refused with a null result and a message that names the
    // cell.
    EXPECT_EQ(board.AddMark(Symbol::O, 3, 0, true), nullptr);
    EXPECT_TRUE(log.Contains("Attempt to add mark at bad position 3,0"));
}

}  // namespace
