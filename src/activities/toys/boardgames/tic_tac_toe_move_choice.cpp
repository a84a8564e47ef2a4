// The tic-tac-toe board's choice of the cell an amoeba plays: an opening book for each side's
// first two marks, a win / block / fork search after that, and at every decision up to four
// candidate strategies of which a performance level drawn from the amoeba's skill picks one.

#include <algorithm>
#include <cmath>

#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

using SymbolId = TicTacToeItem::SymbolId;
using PositionType = TicTacToeItem::PositionType;

TicTacToeItem::PositionType TicTacToeItem::GetPositionType(int i, int j) {
    if (i == 1 && j == 1) return PositionType::Center;
    // The centre test has to come first, because (1, 1) would also pass this one. Cells with
    // exactly one coordinate equal to 1 are edges, and the four that remain are corners.
    if (i == 1 || j == 1) return PositionType::Edge;
    return PositionType::Corner;
}

// Folds a signed draw into a level from 0 (best) to 3 (worst). The sign is dropped and the
// fraction cut off, so -1.7 gives 1 and 0.4 gives 0. The clamp keeps far draws inside the four
// rows of SelectMove's table: 4.2 gives 3.
int TicTacToeItem::LevelForGaussian(float g) {
    return std::clamp(int(std::floor(std::abs(g))), 0, 3);
}

// With nobody in the current slot, the middling skill 0.5 is used.
float TicTacToeItem::CurrentPlayerSkill() const {
    const TicTacToePlayerInfo* slot = currentPlayer();
    return slot ? slot->skillLevel() : 0.5f;
}

// Each call makes a new draw, so two calls within one decision can give different levels. The
// wider the deviation, the more often a draw lands beyond 1 and leaves level 0.
int TicTacToeItem::PerformanceLevel() {
    return LevelForGaussian(randomGaussian(0.0f, DeviationForSkill(CurrentPlayerSkill())));
}

// Turns a level into one strategy. A null argument means no strategy of that quality, and the row
// for the level names what to try instead. With worst null, level 3 falls through to poor.
bool TicTacToeItem::SelectMove(SymbolId symbolId, int& i, int& j, GetPositionFunc best,
                               GetPositionFunc average, GetPositionFunc poor, GetPositionFunc worst) {
    const int level = PerformanceLevel();
    GetPositionFunc order[4][4] = {{best, average, poor, worst},
                                   {average, best, poor, worst},
                                   {poor, average, best, worst},
                                   {worst, poor, average, best}};
    // The first candidate that is not null decides alone. If it returns false, that is the result
    // and the rest of the row is not tried.
    for (GetPositionFunc candidate : order[level])
        if (candidate) return (this->*candidate)(symbolId, i, j);
    return false;
}

// Scans with a as the outer index and stops at the first match, so with several marks the one with
// the lowest a, then the lowest b, is reported. Without a match i and j keep their values.
bool TicTacToeItem::GetSymbolPosition(SymbolId symbolId, int& i, int& j) const {
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (SymbolInCell(a, b) == symbolId) {
                i = a;
                j = b;
                return true;
            }
    return false;
}

PositionType TicTacToeItem::GetSymbolPositionType(SymbolId symbolId) const {
    int i = 0, j = 0;
    return GetSymbolPosition(symbolId, i, j) ? GetPositionType(i, j) : PositionType::None;
}

int TicTacToeItem::GetCountAtPositionType(SymbolId symbolId, PositionType type) const {
    int count = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (SymbolInCell(a, b) == symbolId && GetPositionType(a, b) == type) ++count;
    return count;
}

// The symbol does not matter here. The parameter is there so that the method fits GetPositionFunc
// and can be handed to SelectMove.
bool TicTacToeItem::GetCenter(SymbolId, int& i, int& j) {
    if (GetMark(1, 1).HasSymbol()) return false;
    i = 1;
    j = 1;
    return true;
}

// Starts at a random entry and walks round the list, so a free cell is found whenever one of the
// four is free. Start 3 tries entries 3, 0, 1, 2. A free cell that follows taken ones is picked
// more often than the others.
bool TicTacToeItem::ScanFrom(const std::array<std::pair<int, int>, 4>& cells, int& i, int& j) const {
    const int start = engine::Random::Range(0, 4);
    for (int n = 0; n < 4; ++n) {
        const auto [a, b] = cells[size_t((start + n) % 4)];
        if (!GetMark(a, b).HasSymbol()) {
            i = a;
            j = b;
            return true;
        }
    }
    return false;
}

bool TicTacToeItem::GetRandomEmptyCorner(SymbolId, int& i, int& j) {
    return ScanFrom({{{0, 0}, {2, 0}, {0, 2}, {2, 2}}}, i, j);
}

bool TicTacToeItem::GetRandomEmptyEdge(SymbolId, int& i, int& j) {
    return ScanFrom({{{1, 0}, {2, 1}, {1, 2}, {0, 1}}}, i, j);
}

// The same wrapping walk over all nine marks. It returns false on a full board.
bool TicTacToeItem::GetRandomEmptyPosition(SymbolId, int& i, int& j) {
    const int start = engine::Random::Range(0, 9);
    for (int n = 0; n < 9; ++n) {
        const int index = (start + n) % 9;
        if (!marks[size_t(index)].HasSymbol()) {
            MarkIndexToCell(index, i, j);
            return true;
        }
    }
    return false;
}

// Expects the opponent's single mark on an edge, as in the reply to an opening move, when both
// neighbouring corners are still empty. An opponent at (0, 1) gives (0, 0) or (0, 2), and one at
// (1, 2) gives (0, 2) or (2, 2).
bool TicTacToeItem::GetCornerNextToEdgeOpponent(SymbolId symbolId, int& i, int& j) {
    // With no opponent mark these stay -1, fail both tests below and end at the log message.
    int a = -1, b = -1;
    GetSymbolPosition(Opponent(symbolId), a, b);
    const int side = engine::Random::Range(0, 2) == 0 ? 0 : 2;
    if (a == 0 || a == 2) {
        i = a;
        j = side;
        return true;
    }
    if (b == 0 || b == 2) {
        i = side;
        j = b;
        return true;
    }
    engine::Log::Error("Opponent is not on edge in GetCornerNextToEdgeOpponent: " + std::to_string(a) + "," +
                       std::to_string(b));
    return false;
}

// Mirrors the own corner through the centre: (0, 2) becomes (2, 0). The target is not checked for
// being empty. The caller uses this on turn 2 with the opponent's one mark in the centre, so it is
// free.
bool TicTacToeItem::GetOppositeCornerOfSelf(SymbolId symbolId, int& i, int& j) {
    int a = 0, b = 0;
    GetSymbolPosition(symbolId, a, b);
    i = a == 0 ? 2 : 0;
    j = b == 0 ? 2 : 0;
    return true;
}

// Finds the cell that completes a line already holding two of the symbol and one empty cell. Lines
// are tried as three rows, three columns and two diagonals. The skip argument passes over that
// many matches, so a caller can list all of them by raising it until the result is false.
bool TicTacToeItem::GetWinInOneMove(SymbolId symbolId, int skip, int& i, int& j) {
    LineData line;
    int passed = 0;
    for (int n = 0; n < 8; ++n) {
        if (n < 3)
            GetRowLineData(n, &line);
        else if (n < 6)
            GetColumnLineData(n - 3, &line);
        else
            GetDiagonalLineData(n - 6, &line);
        if (line.CountForSymbol(symbolId) != 2 || !line.HasEmptyCell()) continue;
        // With skip 1 the first match is passed over (0 < 1) and the second accepted (1 < 1
        // fails).
        if (passed++ < skip) continue;
        const int p = line.GetFirstEmptyPosition();
        // Turns the position within the line back into a cell, with i running along a row and j
        // counting rows. Position 0 of row 2 is (0, 2), and position 0 of column 2 is (2, 0).
        if (n < 3)
            i = p, j = n;
        else if (n < 6)
            i = n - 3, j = p;
        else if (n == 6)
            i = p, j = p;
        else
            i = p, j = 2 - p;
        return true;
    }
    return false;
}

// The own win comes before the block, since completing a line makes blocking pointless.
bool TicTacToeItem::GetOneMoveWinOrBlockOrRandomEmptyPosition(SymbolId symbolId, int& i, int& j) {
    if (GetWinInOneMove(symbolId, 0, i, j)) return true;
    if (GetWinInOneMove(Opponent(symbolId), 0, i, j)) return true;
    return GetRandomEmptyPosition(symbolId, i, j);
}

// Sorts the empty cells by how many winning cells a mark there would create: two or more is a
// fork, which one reply cannot block. Callers first deal with any line where this symbol already
// has two, because such a line would count for unrelated cells as well.
void TicTacToeItem::CalculateSingleAndDoubleWinPositions(SymbolId symbolId) {
    doublePositions.clear();
    singlePositions.clear();
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            Mark& mark = GetMark(a, b);
            if (mark.HasSymbol()) continue;
            mark.symbolId = symbolId;  // a trial mark: uncounted, no sprite
            tempPositions.clear();
            int i = 0, j = 0;
            for (int skip = 0; GetWinInOneMove(symbolId, skip, i, j); ++skip) {
                const int hash = PositionToHash(i, j);
                // Two lines can meet in the same empty cell. One reply blocks both, so that cell
                // counts once.
                if (std::find(tempPositions.begin(), tempPositions.end(), hash) == tempPositions.end())
                    tempPositions.push_back(hash);
            }
            if (tempPositions.size() >= 2)
                doublePositions.push_back(PositionToHash(a, b));
            else if (tempPositions.size() == 1)
                singlePositions.push_back(PositionToHash(a, b));
            // The trial mark must be gone before the next cell is tried, or later counts would
            // include it.
            mark.ClearSymbol();
        }
}

// Tries in turn a win, a block, a fork, a move that threatens one win, and any empty cell. It
// returns true in every case, so it needs a board with at least one empty cell.
bool TicTacToeItem::GetGeneralAlgPosition(SymbolId symbolId, int& i, int& j) {
    if (GetWinInOneMove(symbolId, 0, i, j)) return true;
    if (GetWinInOneMove(Opponent(symbolId), 0, i, j)) return true;
    CalculateSingleAndDoubleWinPositions(symbolId);
    if (!doublePositions.empty()) {
        HashToPosition(doublePositions.front(), i, j);
        return true;
    }
    if (!singlePositions.empty()) {
        HashToPosition(singlePositions.front(), i, j);
        return true;
    }
    GetRandomEmptyPosition(symbolId, i, j);
    return true;
}

// Runs the search from the opponent's side and takes the cell the opponent would want, such as its
// fork cell.
bool TicTacToeItem::BlockGeneralAlgPosition(SymbolId symbolId, int& i, int& j) {
    return GetGeneralAlgPosition(Opponent(symbolId), i, j);
}

// The references make the strategies write their cell straight into the board's fields for the
// current turn. Turns 0 and 1 are the two opening marks, 2 and 3 the second marks, and from 4 on
// the general search is used at levels 0 and 1.
bool TicTacToeItem::GetMovePosition(SymbolId symbolId) {
    int& i = iPositionForCurrentTurn;
    int& j = jPositionForCurrentTurn;
    const int t = turnNumber();
    if (t <= 1) return GetMoveFirstPosition(symbolId, i, j);
    if (t <= 3) return GetMoveSecondPosition(symbolId, i, j);
    return SelectMove(
        symbolId, i, j, &TicTacToeItem::GetGeneralAlgPosition, &TicTacToeItem::GetGeneralAlgPosition,
        &TicTacToeItem::GetOneMoveWinOrBlockOrRandomEmptyPosition, &TicTacToeItem::GetRandomEmptyPosition);
}

bool TicTacToeItem::GetMoveFirstPosition(SymbolId symbolId, int& i, int& j) {
    const int t = turnNumber();
    if (t >= 2) {
        engine::Log::Error("Do not call GetMoveFirstPosition if turnNumber is 2 or more");
        return GetRandomEmptyPosition(symbolId, i, j);
    }
    using T = TicTacToeItem;
    // The board is empty, so there is no opponent mark to look at. Level 3 has no strategy of its
    // own here and plays an edge, like level 2.
    if (t == 0)
        return SelectMove(symbolId, i, j, &T::GetRandomEmptyCorner, &T::GetCenter, &T::GetRandomEmptyEdge,
                          nullptr);
    switch (GetSymbolPositionType(Opponent(symbolId))) {
        case PositionType::Edge:
            return SelectMove(symbolId, i, j, &T::GetCornerNextToEdgeOpponent, &T::GetRandomEmptyCorner,
                              &T::GetRandomEmptyEdge, nullptr);
        // The centre is the one reply that holds a draw against perfect play after a corner
        // opening.
        case PositionType::Corner:
            return SelectMove(symbolId, i, j, &T::GetCenter, &T::GetRandomEmptyCorner, &T::GetRandomEmptyEdge,
                              nullptr);
        case PositionType::Center:
            return SelectMove(symbolId, i, j, &T::GetRandomEmptyCorner, &T::GetRandomEmptyCorner,
                              &T::GetRandomEmptyPosition, nullptr);
        default:
            return false;
    }
}

// The level drawn here governs the block and the two-edge case on turn 3. SelectMove draws its own
// level again for the strategy it picks.
bool TicTacToeItem::GetMoveSecondPosition(SymbolId symbolId, int& i, int& j) {
    using T = TicTacToeItem;
    const int level = PerformanceLevel();
    const SymbolId opponent = Opponent(symbolId);
    const PositionType own = GetSymbolPositionType(symbolId);
    const PositionType opp = GetSymbolPositionType(opponent);
    const GetPositionFunc general = &T::GetGeneralAlgPosition;
    const GetPositionFunc careless = &T::GetOneMoveWinOrBlockOrRandomEmptyPosition;
    const GetPositionFunc random = &T::GetRandomEmptyPosition;
    if (turnNumber() == 2) {
        if (own == PositionType::Edge) return SelectMove(symbolId, i, j, general, general, random, random);
        // With the other three null, each level ends up with a random empty cell.
        if (own == PositionType::Center && opp == PositionType::Corner)
            return SelectMove(symbolId, i, j, random, nullptr, nullptr, nullptr);
        if (own == PositionType::Center && opp == PositionType::Edge)
            return SelectMove(symbolId, i, j, &T::GetRandomEmptyCorner, &T::GetRandomEmptyCorner,
                              &T::GetRandomEmptyCorner, random);
        // With marks at (0, 0) and (2, 2) around the opponent's centre, an opponent reply at (2,
        // 0) forces a block at (0, 2), and that block threatens both (0, 1) and (1, 2).
        if (own == PositionType::Corner && opp == PositionType::Center)
            return SelectMove(symbolId, i, j, &T::GetOppositeCornerOfSelf, &T::GetOppositeCornerOfSelf,
                              careless, random);
        if (own == PositionType::Corner && opp == PositionType::Corner)
            return SelectMove(symbolId, i, j, &T::GetRandomEmptyCorner, &T::GetRandomEmptyCorner, careless,
                              random);
        if (own == PositionType::Corner && opp == PositionType::Edge)
            return SelectMove(symbolId, i, j, &T::GetCenter, &T::GetCenter, careless, random);
        // Reached when one side has no mark on the board, as the pairs above cover the rest.
        return false;
    }
    // On turn 3 the opponent has two marks and this side one, so there may be a line to block but
    // no win to take. Level 3 overlooks the threat.
    if (level <= 2 && GetWinInOneMove(opponent, 0, i, j)) return true;
    const int kc = GetCountAtPositionType(opponent, PositionType::Corner);
    const int ke = GetCountAtPositionType(opponent, PositionType::Edge);
    const int kz = GetCountAtPositionType(opponent, PositionType::Center);
    if (own == PositionType::Edge)
        return kz == 0 ? SelectMove(symbolId, i, j, &T::GetCenter, general, careless, random)
                       : SelectMove(symbolId, i, j, general, general, careless, random);
    // Once the block above has been ruled out, an opponent in the centre also holds the corner
    // opposite the own one. Another corner then stops the fork that an edge move would allow.
    if (own == PositionType::Corner)
        return kz == 0 ? SelectMove(symbolId, i, j, &T::GetCenter, general, careless, random)
                       : SelectMove(symbolId, i, j, &T::GetRandomEmptyCorner, general, careless, random);
    if (own == PositionType::Center) {
        if (kc == 1 && ke == 1)
            return SelectMove(symbolId, i, j, &T::BlockGeneralAlgPosition, general, careless, random);
        // Two corners left unblocked are opposite ones. An edge next to the own centre threatens a
        // line and forces a reply, before the opponent can fork from a third corner.
        if (kc == 2)
            return SelectMove(symbolId, i, j, &T::GetRandomEmptyEdge, &T::GetRandomEmptyEdge, careless,
                              random);
        if (ke == 2 && level != 0) return SelectMove(symbolId, i, j, general, general, careless, random);
        // Level 0 occupies the opponent's fork cell. Edges at (1, 0) and (0, 1) make (0, 0) a
        // fork, so that cell is taken. Opposite edges such as (1, 0) and (1, 2) give no fork, and
        // the general search decides.
        if (ke == 2) {
            CalculateSingleAndDoubleWinPositions(opponent);
            if (!doublePositions.empty()) {
                HashToPosition(doublePositions.front(), i, j);
                return true;
            }
            return GetGeneralAlgPosition(symbolId, i, j);
        }
    }
    return false;
}
