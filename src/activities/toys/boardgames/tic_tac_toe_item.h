/*
 * Holds the whole state of one board and declares the operations on it. The nine entries of marks
 * are the source for the rules; winner lines, tie flag and banner name are derived from them after
 * a move and cleared together by ClearMarks or the next check. Turn state is split in two: the
 * current player says whose move it is, while amoebaLocked holds back the next amoeba until the
 * last one has finished. The cell chosen for the coming move is kept apart from the marks and may
 * be out of date when it is used.
 */
#pragma once
// The tic-tac-toe toy: a 3 x 3 grid on a playground item, two player slots, X and O marks drawn
// as pooled sprites, a banner with the players or the result, and the rules. Amoebas play through
// TicTacToeBehavior, which pokes the cell the board chose for them (the move choice lives in
// tic_tac_toe_move_choice.cpp); the user plays by touching a cell. Nothing of a game is saved.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "activities/toys/boardgames/tic_tac_toe_player_info.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "world/playground/playground_item.h"

class TicTacToeItem : public PlaygroundItem {
public:
    using SymbolId = TicTacToeSymbolId;
    using BoardPosition = TicTacToeBoardPosition;
    enum class PositionType : int { None = 0, Edge = 1, Corner = 2, Center = 3 };

    struct Mark {
        SymbolId symbolId = SymbolId::None;
        engine::Ref<engine::SpriteRenderer> symbolUI;
        bool HasSymbol() const { return symbolId != SymbolId::None; }
        // True only for a mark that is drawn; a symbol can be set while its sprite is missing or
        // gone.
        bool HasUISymbol() const { return HasSymbol() && symbolUI.get() != nullptr; }
        // Only forgets the sprite; it neither hides it nor returns it to its pool. A drawn mark
        // has to go through InactivateMark, or the sprite stays on the board.
        void ClearSymbol() {
            symbolId = SymbolId::None;
            symbolUI = {};
        }
    };

    // A reusable counter for one line of three cells.
    struct LineData {
        int xCount = 0, oCount = 0, noneCount = 0;
        // Kept in the order added, so a position here is the place along the row, column or
        // diagonal.
        std::array<SymbolId, 3> symbols{SymbolId::None, SymbolId::None, SymbolId::None};
        int symbolsAdded = 0;
        void Reset();
        void AddSymbolLineData(SymbolId id);
        SymbolId Winner() const;
        bool HasWinner() const { return Winner() != SymbolId::None; }
        bool HasEmptyCell() const { return noneCount > 0; }
        int CountForSymbol(SymbolId id) const;
        int GetFirstSymbolPosition(SymbolId id) const;
        int GetFirstEmptyPosition() const { return GetFirstSymbolPosition(SymbolId::None); }
    };

    using GetPositionFunc = bool (TicTacToeItem::*)(SymbolId, int&, int&);

    // Depth that SetPlaygroundPosition forces while in playground mode.
    static constexpr float zPosition = 30.0f;
    static constexpr float approachPositionPadding = 12.0f;
    // Seconds after a result during which single taps are ignored.
    static constexpr float refractoryDuration = 1.5f;
    static constexpr const char* tieString = "Tie!";
    static constexpr const char* winString = "{0} wins!";
    // Share of a cell that a mark fills along its tighter axis; the rest stays as a margin.
    static constexpr float symbolFracSize = 0.7f;
    // Alpha change per second: fading from 1 to within 0.05 of 0.25 covers 0.7 and takes about
    // 0.35 seconds.
    static constexpr float winnerTargetAlphaSpeed = 2.0f;
    static constexpr float winnerMinTargetAlpha = 0.25f;
    static constexpr int initialPoolSize = 5;
    static constexpr float backupPositionPadding = 100.0f;

    // Template settings.
    std::vector<engine::Ref<TicTacToePlayerInfo>> players;
    // Its size and offset define the nine cells, and the mark sprites are children of its
    // transform.
    engine::Ref<engine::BoxCollider2D> gridArea;
    // Touches outside this box are refused, and the standing places beside the board are measured
    // from it.
    engine::Ref<engine::BoxCollider2D> playArea;
    std::string symbolXPrefab, symbolOPrefab;  // template names
    // symbolYSound is the one played for O marks.
    Clip symbolXSound, symbolYSound, winSound;
    engine::Ref<engine::ui::Text> resultsText;
    engine::Ref<engine::GameObject> playingPanel;

    // Run-time state.
    std::vector<engine::Ref<engine::SpriteRenderer>> inactiveSymbolXPool, inactiveSymbolOPool;
    // Always nine entries after construction, stored column by column; see CellToMarkIndex.
    std::vector<Mark> marks;
    // Slot that begins the next game, not the current one; Restart uses it and then flips it
    // between 0 and 1.
    int firstMoveIndex = 0;
    // At most one of these is 0 or more, since CheckWinner resets all three and stops at the first
    // line it finds.
    int winnerRow = -1, winnerColumn = -1, winnerDiagonal = -1;
    bool IsTied = false;
    std::string winnerPlayerName;
    std::vector<int> winnerMarks;  // indices into marks
    // The alpha that the flashing line is moving towards; it switches between winnerMinTargetAlpha
    // and 1.
    float winnerTargetAlpha = winnerMinTargetAlpha;
    float refractoryRemain = 0.0f;
    // Column and row chosen for the coming move, -1 until a choice is made. The cell may have been
    // filled since, so it is checked again before a mark is drawn.
    int iPositionForCurrentTurn = -1, jPositionForCurrentTurn = -1;
    // Scratch space for the line readers, overwritten on each call that brings no LineData of its
    // own.
    LineData gameLineData;
    std::vector<int> tempPositions, doublePositions, singlePositions;
    // The amoeba that drew the last mark and is still finishing its turn; null when nobody has to
    // be waited for.
    engine::Ref<AmoebaMaker> amoebaLocked;
    // The normal draw the performance level is taken from (mean, deviation).
    std::function<float(float, float)> randomGaussian;

    TicTacToeItem();

    // ---- Slots and turns
    TicTacToePlayerInfo* currentPlayer() const { return _currentPlayer.get(); }
    void SetCurrentPlayer(TicTacToePlayerInfo* player);
    SymbolId winner() const { return _winner; }
    // Judged by the line indices and not by _winner, so setting the symbol alone doesn't finish a
    // game.
    bool HasWinner() const { return winnerRow >= 0 || winnerColumn >= 0 || winnerDiagonal >= 0; }
    bool IsFinished() const { return HasWinner() || IsTied; }
    bool IsPlaying() const;
    SymbolId CurrentSymbolId() const;
    TicTacToePlayerInfo* PlayerAt(int index) const;
    int PlayerIndex(const TicTacToePlayerInfo* player) const;
    TicTacToePlayerInfo* GetPlayerInfo(SymbolId symbolId) const;
    TicTacToePlayerInfo* GetPlayerInfo(const AmoebaMaker& amoeba) const;

    // ---- For the behaviour
    void AddInUse(AmoebaMaker& amoeba) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;
    // Seats the user in the slot opposite this amoeba, which is how a game between an amoeba and
    // the user is set up.
    bool SetOtherPlayerAsHuman(AmoebaMaker& amoeba);
    bool IsCurrentTurn(const AmoebaMaker& amoeba) const;
    engine::Vector2 PositionForCurrentTurn() const;
    void AddMarkAtCurrentTurnPosition();
    engine::Vector2 GetApproachPosition(AmoebaMaker& amoeba) const;
    engine::Vector2 GetPlayPosition(AmoebaMaker& amoeba) const;
    engine::Vector2 GetBackupPosition(AmoebaMaker& amoeba) const;
    engine::Vector2 GetBoardPosition(BoardPosition side, float padding) const;
    bool HeadOutsideBoard(AmoebaMaker& amoeba) const;
    void FinishedTurn(AmoebaMaker& amoeba);
    void Restart();
    bool IsFirstAmoeba(const AmoebaMaker& amoeba) const;
    bool DidWin(const AmoebaMaker& amoeba) const;
    bool DidLose(const AmoebaMaker& amoeba) const;
    bool DidTie(const AmoebaMaker& amoeba) const;
    engine::Vector2 GetFaceDirection(AmoebaMaker& amoeba) const;

    // ---- Player and framework
    bool HandleTouchDown(TouchInfo& info) override;
    void HandleTouchMove(TouchInfo& info) override { PlaygroundItem::HandleTouchMove(info); }
    void HandleTouchUp(TouchInfo& info) override { PlaygroundItem::HandleTouchUp(info); }
    void HandleTouchCancel(TouchInfo& info) override { PlaygroundItem::HandleTouchCancel(info); }
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void ActivateWithClosestAmoeba(bool userInitiated);
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    // The user's move at a point of the grid area's local frame; false when nothing was drawn.
    bool UserMoveAtLocalPoint(engine::Vector2 local);

    // ---- Seating
    void SetPlayer(int index, AmoebaMaker& amoeba);
    void SelectSymbol(int index, SymbolId preferred);
    void SetUserPlayer(int index);

    // ---- Cells
    static void MarkIndexToCell(int idx, int& i, int& j) {
        i = idx / 3;
        j = idx % 3;
    }
    // Column-major: cell (2, 1) has index 2 * 3 + 1 = 7, and MarkIndexToCell gives back 7 / 3 = 2
    // and 7 % 3 = 1.
    static int CellToMarkIndex(int i, int j) { return i * 3 + j; }
    // Does no range check; i and j must both be 0 to 2. AddMark tests them before it calls this.
    Mark& GetMark(int i, int j) { return marks[size_t(CellToMarkIndex(i, j))]; }
    const Mark& GetMark(int i, int j) const { return marks[size_t(CellToMarkIndex(i, j))]; }
    SymbolId SymbolInCell(int i, int j) const { return GetMark(i, j).symbolId; }
    SymbolId GetSymbolId(int i, int j) const { return SymbolInCell(i, j); }
    engine::Vector3 MarkPosAtCell(int i, int j) const;
    // The result points into marks, so it is valid only while that vector isn't resized.
    Mark* AddMark(SymbolId symbolId, int i, int j, bool countAsTurn);
    void InactivateMark(Mark& mark);
    int NumberOfEmptyCells() const;
    int turnNumber() const;
    SymbolId GetRowLineData(int row, LineData* lineData = nullptr);
    SymbolId GetColumnLineData(int column, LineData* lineData = nullptr);
    SymbolId GetDiagonalLineData(int diagonal, LineData* lineData = nullptr);
    std::vector<engine::Ref<engine::SpriteRenderer>>* GetInactivePool(SymbolId symbolId);
    const std::string* GetSymbolPrefab(SymbolId symbolId) const;
    void ClearMarks();
    void ResetWinner();

    // ---- Rules
    void NextPlayer();
    void CheckWinnerAndAdvance();
    void CheckWinnerAndUpdate();
    void CheckWinner();
    void NotifyAmoebasOfGameFinished();
    void UpdateBannerUI();
    void SelectMarkPositionForCurrentTurn();

    // ---- Move choice
    static PositionType GetPositionType(int i, int j);
    // A packing separate from CellToMarkIndex, with two bits for each coordinate: (2, 1) becomes 2
    // + 4 * 1 = 6, and 6 & 3 = 2 and 6 >> 2 = 1 restore it. The two kinds of number must not be
    // mixed, since 6 as a mark index is cell (2, 0).
    static int PositionToHash(int i, int j) { return i + 4 * j; }
    static void HashToPosition(int hash, int& i, int& j) {
        i = hash & 3;
        j = (hash >> 2) & 3;
    }
    // The level for one normal draw g: clamp(floor(|g|), 0, 3).
    static int LevelForGaussian(float g);
    // A higher skill narrows the draw: skill 1 gives 0.5, skill 0.5 gives 2 and skill 0 gives 3.5.
    static float DeviationForSkill(float skill) { return (1.0f - skill) * 3.0f + 0.5f; }
    float CurrentPlayerSkill() const;
    int PerformanceLevel();
    // All four choosers must match GetPositionFunc, so a method with an extra argument, such as
    // GetWinInOneMove with its skip, can't be passed directly.
    bool SelectMove(SymbolId symbolId, int& i, int& j, GetPositionFunc best, GetPositionFunc average,
                    GetPositionFunc poor, GetPositionFunc worst);
    bool GetSymbolPosition(SymbolId symbolId, int& i, int& j) const;
    PositionType GetSymbolPositionType(SymbolId symbolId) const;
    int GetCountAtPositionType(SymbolId symbolId, PositionType type) const;
    bool GetCenter(SymbolId symbolId, int& i, int& j);
    bool GetRandomEmptyCorner(SymbolId symbolId, int& i, int& j);
    bool GetRandomEmptyEdge(SymbolId symbolId, int& i, int& j);
    bool GetRandomEmptyPosition(SymbolId symbolId, int& i, int& j);
    bool GetCornerNextToEdgeOpponent(SymbolId symbolId, int& i, int& j);
    bool GetOppositeCornerOfSelf(SymbolId symbolId, int& i, int& j);
    bool GetWinInOneMove(SymbolId symbolId, int skip, int& i, int& j);
    bool GetOneMoveWinOrBlockOrRandomEmptyPosition(SymbolId symbolId, int& i, int& j);
    bool GetGeneralAlgPosition(SymbolId symbolId, int& i, int& j);
    bool BlockGeneralAlgPosition(SymbolId symbolId, int& i, int& j);
    void CalculateSingleAndDoubleWinPositions(SymbolId symbolId);
    bool GetMovePosition(SymbolId symbolId);
    bool GetMoveFirstPosition(SymbolId symbolId, int& i, int& j);
    bool GetMoveSecondPosition(SymbolId symbolId, int& i, int& j);

    // ---- Steps
    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    void PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& amoebas) override;

private:
    void SetWinner(SymbolId id) { _winner = id; }
    // Relies on X and O having opposite integer values, with None as 0 so that it maps to itself.
    // Renumbering the symbol enum would break this.
    static SymbolId Opponent(SymbolId id) { return SymbolId(-int(id)); }
    bool ScanFrom(const std::array<std::pair<int, int>, 4>& cells, int& i, int& j) const;
    void FlashWinningLine();
    engine::Vector2 GridLocalToCellCentre(int i, int j) const;

    engine::Ref<TicTacToePlayerInfo> _currentPlayer;
    SymbolId _winner = SymbolId::None;
};
