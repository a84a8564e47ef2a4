/*
 * Runs a two-seat tic-tac-toe board from seating to result. AddInUse and SetUserPlayer fill the
 * slots, Restart empties the cells and picks who begins, and a move by an amoeba or by touch goes
 * through AddMark and then CheckWinnerAndAdvance. That step passes the turn, looks for a finished
 * line and chooses a cell ahead of time when the next player isn't the user. The rules read the
 * symbols in marks; the sprites only show them and return to a pool per symbol when a cell is
 * cleared. Cells are (i, j), with i counting columns from the left and j rows from the top.
 */
#include "activities/toys/boardgames/tic_tac_toe_item.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "activities/toys/boardgames/board_seat_geometry.h"
#include "activities/toys/boardgames/board_seats.h"
#include "activities/toys/boardgames/tic_tac_toe_behavior.h"
#include "base/shell/input/camera_manager.h"
#include "base/ui/helpers/random_number.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_traits.h"

using engine::Vector2;
using engine::Vector3;

namespace {

std::string AmoebaName(const AmoebaMaker& amoeba) {
    // An amoeba without traits gives an empty name, so the log messages built from it still work.
    return amoeba.traits ? amoeba.traits->traitsRawValues.name : std::string();
}

}  // namespace

// ---- LineData

void TicTacToeItem::LineData::Reset() {
    xCount = oCount = noneCount = 0;
    symbols = {SymbolId::None, SymbolId::None, SymbolId::None};
    symbolsAdded = 0;
}

void TicTacToeItem::LineData::AddSymbolLineData(SymbolId id) {
    if (id == SymbolId::X)
        ++xCount;
    else if (id == SymbolId::O)
        ++oCount;
    else
        ++noneCount;
    // Symbols past the third still raise the counts but aren't stored, which keeps the write
    // inside the array. symbolsAdded goes on counting, so GetFirstSymbolPosition can report a
    // wrong total.
    if (symbolsAdded < 3) symbols[size_t(symbolsAdded)] = id;
    ++symbolsAdded;
}

TicTacToeItem::SymbolId TicTacToeItem::LineData::Winner() const {
    // A win needs all three cells: X, X, None gives None, and so does a line of three empty cells.
    if (xCount > 2) return SymbolId::X;
    if (oCount > 2) return SymbolId::O;
    return SymbolId::None;
}

int TicTacToeItem::LineData::CountForSymbol(SymbolId id) const {
    return id == SymbolId::X ? xCount : id == SymbolId::O ? oCount : noneCount;
}

// Returns the position along the line, 0 to 2, of the first match, or -1 if there is none. For X,
// None, O a search for None gives 1. A wrong number of symbols is logged, but the search still
// runs.
int TicTacToeItem::LineData::GetFirstSymbolPosition(SymbolId id) const {
    if (symbolsAdded != 3)
        engine::Log::Error("GetFirstSymbolPosition called without having 3 symbols (has " +
                           std::to_string(symbolsAdded) + " instead)");
    // Entries that were never added also hold None, so the search stops at the number added;
    // otherwise a half-filled line would report empty cells that nobody read.
    const int n = std::min(symbolsAdded, 3);
    for (int p = 0; p < n; ++p)
        if (symbols[size_t(p)] == id) return p;
    return -1;
}

// ---- Construction and steps

TicTacToeItem::TicTacToeItem() {
    // GetMark indexes marks without a range check, so all nine cells must exist before anything
    // reads the board.
    marks.resize(9);
    randomGaussian = [](float mean, float deviation) {
        return RandomNumber::RandomGaussian(mean, deviation);
    };
}

void TicTacToeItem::Awake() {
    PlaygroundItem::Awake();
    SetDraggable(false, false, false, true);
    Restart();
}

void TicTacToeItem::Start() {
    PlaygroundItem::Start();
    for (SymbolId id : {SymbolId::X, SymbolId::O}) {
        const std::string* prefab = GetSymbolPrefab(id);
        auto* pool = GetInactivePool(id);
        auto* grid = gridArea.get();
        if (!prefab || prefab->empty() || !grid) continue;
        // Fills each symbol's pool ahead of play. Whoever begins places at most 5 of the 9 marks
        // and the other 4, so five sprites per symbol cover a full game whichever symbol starts.
        for (int n = 0; n < initialPoolSize; ++n) {
            engine::GameObject* sprite = engine::Templates::Instantiate(*prefab, &grid->transform());
            if (!sprite) break;
            sprite->SetActive(false);
            if (auto* renderer = sprite->GetComponent<engine::SpriteRenderer>()) pool->push_back(renderer);
        }
    }
    Restart();
}

void TicTacToeItem::Update() {
    PlaygroundItem::Update();
    // May end slightly below zero, so readers test for greater than zero rather than for equality.
    if (refractoryRemain > 0) refractoryRemain -= engine::Time::deltaTime();
    FlashWinningLine();
}

// Fades the winning marks up and down between winnerMinTargetAlpha and 1. winnerMarks is filled by
// CheckWinnerAndUpdate and emptied by ClearMarks, so the fading stops with the next game.
void TicTacToeItem::FlashWinningLine() {
    if (winnerMarks.empty()) return;
    engine::SpriteRenderer* first = marks[size_t(winnerMarks.front())].symbolUI.get();
    if (!first) return;
    // The first mark's colour is copied to the whole line, which keeps the three sprites in step.
    engine::Color color = first->color;
    const float step = winnerTargetAlphaSpeed * engine::Time::deltaTime();
    float alpha = color.a;
    if (alpha < winnerTargetAlpha)
        alpha = std::min(alpha + step, winnerTargetAlpha);
    else
        alpha = std::max(alpha - step, winnerTargetAlpha);
    // Close to the target, the alpha snaps to it and the target flips. 0.625 lies midway between
    // 0.25 and 1, so it tells which end was reached: 0.25 is below it and the next target is 1,
    // while 1 is above it and the next is 0.25.
    if (std::abs(alpha - winnerTargetAlpha) < 0.05f) {
        alpha = winnerTargetAlpha;
        winnerTargetAlpha = winnerTargetAlpha < 0.625f ? 1.0f : winnerMinTargetAlpha;
    }
    color.a = alpha;
    for (int index : winnerMarks)
        if (auto* sprite = marks[size_t(index)].symbolUI.get()) sprite->color = color;
}

// ---- Slots

TicTacToePlayerInfo* TicTacToeItem::PlayerAt(int index) const {
    return board_seats::At(players, index);
}

int TicTacToeItem::PlayerIndex(const TicTacToePlayerInfo* player) const {
    return board_seats::IndexOf(players, player);
}

void TicTacToeItem::SetCurrentPlayer(TicTacToePlayerInfo* player) {
    _currentPlayer = player;
    // The turn flag in every slot is rewritten, so at most the new player's slot has it set. With
    // a null player all flags are cleared.
    for (auto& slot : players)
        if (auto* p = slot.get()) p->IsCurrentTurn = p == player;
}

// True only when there are at least two slots and each is held by an amoeba or the user. It says
// nothing about whether the game has ended; IsFinished answers that.
bool TicTacToeItem::IsPlaying() const {
    if (players.size() < 2) return false;
    for (auto& slot : players)
        if (!slot.get() || !slot.get()->HasPlayer()) return false;
    return true;
}

TicTacToeItem::SymbolId TicTacToeItem::CurrentSymbolId() const {
    return currentPlayer() ? currentPlayer()->symbolId() : SymbolId::None;
}

TicTacToePlayerInfo* TicTacToeItem::GetPlayerInfo(SymbolId symbolId) const {
    for (auto& slot : players)
        if (auto* p = slot.get(); p && p->symbolId() == symbolId) return p;
    return nullptr;
}

TicTacToePlayerInfo* TicTacToeItem::GetPlayerInfo(const AmoebaMaker& amoeba) const {
    return board_seats::Of(players, amoeba);
}

// ---- Seating

void TicTacToeItem::AddInUse(AmoebaMaker& amoeba) {
    if (GetPlayerInfo(amoeba)) {
        engine::Log::Error("Amoeba already added to tic-tac-toe:  " + AmoebaName(amoeba));
    } else {
        const int count = int(players.size());
        // The search starts at a random slot and wraps round, so a free slot is found wherever it
        // is. With 2 slots and a start of 1, the order is 1, then 0.
        const int start = count > 0 ? engine::Random::Range(0, count) : 0;
        int seated = -1;
        for (int n = 0; n < count; ++n) {
            const int index = (start + n) % count;
            if (auto* p = PlayerAt(index); p && !p->HasPlayer()) {
                seated = index;
                break;
            }
        }
        if (seated < 0) {
            engine::Log::Error("Could not add amoeba to tic-tac-toe:  " + AmoebaName(amoeba));
            // Leaves before the base call, so an amoeba without a slot isn't registered as using
            // the board.
            return;
        }
        SetPlayer(seated, amoeba);
    }
    UpdateBannerUI();
    // CheckWinnerAndAdvance chooses a cell only after a move, so a newcomer whose slot already has
    // the turn needs its choice made here.
    if (currentPlayer() && currentPlayer() == GetPlayerInfo(amoeba)) SelectMarkPositionForCurrentTurn();
    // Asked before the base call registers this amoeba, so zero means it is the first one and
    // starts on a cleared board.
    if (NumberInUse() == 0) Restart();
    PlaygroundItem::AddInUse(amoeba);
}

void TicTacToeItem::SetPlayer(int index, AmoebaMaker& amoeba) {
    TicTacToePlayerInfo* slot = PlayerAt(index);
    if (!slot) return;
    slot->SetIsUser(false);
    slot->SetAmoeba(&amoeba);
    SelectSymbol(index, SymbolId::O);
    // The opposite slot is found as 1 - index, which holds only for slots 0 and 1.
    const TicTacToePlayerInfo* other = PlayerAt(1 - index);
    // Only a side that the other slot's player holds is taken.
    const BoardPosition otherSide = other && other->HasPlayer() ? other->boardPosition : BoardPosition::None;
    slot->boardPosition = board_seats::NearestFreeSide(
        *this, amoeba, [otherSide](BoardPosition side) { return side == otherSide; });
    SetLayerToIgnoreAmoebaCollisions();
}

// Gives the slot the preferred symbol unless the other seated player already has it. If that
// player holds O, a request for O ends as X. With no preference and no opponent, the symbol is
// drawn at random.
void TicTacToeItem::SelectSymbol(int index, SymbolId preferred) {
    TicTacToePlayerInfo* slot = PlayerAt(index);
    if (!slot) return;
    const TicTacToePlayerInfo* other = PlayerAt(1 - index);
    // The symbol of an empty slot is ignored, so one left from an earlier player doesn't limit the
    // choice.
    const SymbolId otherSymbol = other && other->HasPlayer() ? other->symbolId() : SymbolId::None;
    SymbolId chosen = preferred;
    if (preferred == SymbolId::None || preferred == otherSymbol) {
        if (otherSymbol == SymbolId::O)
            chosen = SymbolId::X;
        else if (otherSymbol == SymbolId::X)
            chosen = SymbolId::O;
        else
            chosen = engine::Random::Range(0, 2) == 0 ? SymbolId::X : SymbolId::O;
    }
    slot->SetSymbolId(chosen);
    slot->UpdatePlayerUI();
}

void TicTacToeItem::SetUserPlayer(int index) {
    TicTacToePlayerInfo* slot = PlayerAt(index);
    if (!slot) return;
    // The amoeba and its behaviour are both dropped, so the slot belongs to the user alone. The
    // user prefers X and amoebas prefer O, so the two normally don't clash.
    slot->SetAmoeba(nullptr);
    slot->SetIsUser(true);
    slot->SetBehavior(nullptr);
    slot->UpdatePlayerUI();
    SelectSymbol(index, SymbolId::X);
}

bool TicTacToeItem::SetOtherPlayerAsHuman(AmoebaMaker& amoeba) {
    return board_seats::SeatUserOpposite(*this, amoeba, "tic-tac-toe");
}

void TicTacToeItem::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    // Done before the slot lookup, so the lock is released even when the amoeba has no slot. A
    // lock left behind would make IsCurrentTurn refuse the other amoeba.
    if (amoebaLocked.get() == &amoeba) amoebaLocked = {};
    TicTacToePlayerInfo* slot = GetPlayerInfo(amoeba);
    if (!slot) {
        engine::Log::Error("Could not find empty tic-tac-toe slot for amoeba " + AmoebaName(amoeba));
        return;
    }
    if (NumberInUse() > 0) {
        slot->ClearPlayer(true);
    } else {
        // Once no amoeba is left, all slots are emptied, including one held by the user, so the
        // user doesn't stay seated alone.
        for (auto& s : players)
            if (auto* p = s.get()) p->ClearPlayer(true);
    }
    UpdateBannerUI();
}

void TicTacToeItem::PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& amoebas) {
    PlaygroundItem::PopulateIgnoreAmoebaCollisions(amoebas);
    board_seats::AddSeatedAmoebas(players, amoebas);
}

// ---- Turns for the behaviour

bool TicTacToeItem::IsCurrentTurn(const AmoebaMaker& amoeba) const {
    if (IsFinished()) return false;
    const TicTacToePlayerInfo* slot = GetPlayerInfo(amoeba);
    if (!slot || slot != currentPlayer()) return false;
    // The turn passes as soon as a mark is drawn, but the amoeba that drew it keeps the lock until
    // FinishedTurn. Until then the next amoeba is told to wait, although its slot is already
    // current.
    const AmoebaMaker* locked = amoebaLocked.get();
    return !locked || locked == &amoeba;
}

// Takes cell indices and returns the centre in world space. Without a grid area there is no
// transform to apply, and the local point is returned as it is.
Vector2 TicTacToeItem::GridLocalToCellCentre(int i, int j) const {
    const Vector3 local = MarkPosAtCell(i, j);
    const auto* grid = gridArea.get();
    if (!grid) return Vector2(local.x, local.y);
    const Vector3 world = grid->transform().TransformPoint(local);
    return Vector2(world.x, world.y);
}

Vector2 TicTacToeItem::PositionForCurrentTurn() const {
    return GridLocalToCellCentre(iPositionForCurrentTurn, jPositionForCurrentTurn);
}

// The chosen cell may be stale: the user may have filled it since the choice, or it was never
// set. The mark then goes where the move choice answers on the board as it stands now; the lock
// is taken and the turn passes only once a mark was really drawn.
void TicTacToeItem::AddMarkAtCurrentTurnPosition() {
    TicTacToePlayerInfo* slot = currentPlayer();
    if (IsFinished() || !slot || !slot->amoeba()) return;
    const SymbolId symbol = slot->symbolId();
    const bool inside = iPositionForCurrentTurn >= 0 && iPositionForCurrentTurn <= 2 &&
                        jPositionForCurrentTurn >= 0 && jPositionForCurrentTurn <= 2;
    // The range test must come first: with the starting value of -1, GetMark would index outside
    // marks.
    if (!inside || GetMark(iPositionForCurrentTurn, jPositionForCurrentTurn).HasSymbol()) {
        if (NumberOfEmptyCells() == 0 || !GetMovePosition(symbol)) return;
    }
    if (!AddMark(symbol, iPositionForCurrentTurn, jPositionForCurrentTurn, true)) return;
    // Uses the slot read at the top, because CheckWinnerAndAdvance changes the current player.
    amoebaLocked = slot->amoeba();
    CheckWinnerAndAdvance();
}

Vector2 TicTacToeItem::GetBoardPosition(BoardPosition side, float padding) const {
    return board_seat_geometry::BesidePlayArea(playArea.get(), side, padding);
}

Vector2 TicTacToeItem::GetApproachPosition(AmoebaMaker& amoeba) const {
    return board_seats::Position(*this, amoeba, board_seats::Stand::Approach, "tic-tac-toe");
}

Vector2 TicTacToeItem::GetPlayPosition(AmoebaMaker& amoeba) const {
    return board_seats::Position(*this, amoeba, board_seats::Stand::Play, "tic-tac-toe");
}

Vector2 TicTacToeItem::GetBackupPosition(AmoebaMaker& amoeba) const {
    return board_seats::Position(*this, amoeba, board_seats::Stand::Backup, "tic-tac-toe");
}

bool TicTacToeItem::HeadOutsideBoard(AmoebaMaker& amoeba) const {
    return board_seats::HeadOutside(*this, amoeba, "tic-tac-toe");
}

void TicTacToeItem::FinishedTurn(AmoebaMaker& amoeba) {
    if (amoebaLocked.get() == &amoeba) amoebaLocked = {};
}

bool TicTacToeItem::IsFirstAmoeba(const AmoebaMaker& amoeba) const {
    const TicTacToePlayerInfo* first = PlayerAt(0);
    return first && first->amoeba() == &amoeba;
}

bool TicTacToeItem::DidWin(const AmoebaMaker& amoeba) const {
    if (!IsFinished() || !HasWinner()) return false;
    const TicTacToePlayerInfo* slot = GetPlayerInfo(amoeba);
    return slot && slot->symbolId() == _winner;
}

// Any amoeba that isn't the winner counts as having lost, including one without a slot. A tie is
// neither a win nor a loss.
bool TicTacToeItem::DidLose(const AmoebaMaker& amoeba) const {
    return IsFinished() && HasWinner() && !DidWin(amoeba);
}

bool TicTacToeItem::DidTie(const AmoebaMaker&) const {
    return IsFinished() && !HasWinner();
}

Vector2 TicTacToeItem::GetFaceDirection(AmoebaMaker& amoeba) const {
    const TicTacToePlayerInfo* slot = GetPlayerInfo(amoeba);
    if (!slot) {
        engine::Log::Error(
            "GetFaceDirection called with amoeba that is not using tic-tac-toe, call AddInUse");
        return {0, 1};
    }
    // A player on the left looks right and one on the right looks left, so both face the board.
    // Every other side, and the error case, gives straight up.
    if (slot->boardPosition == BoardPosition::Left) return {1, 0};
    if (slot->boardPosition == BoardPosition::Right) return {-1, 0};
    return {0, 1};
}

// ---- Player and framework

bool TicTacToeItem::UserMoveAtLocalPoint(Vector2 local) {
    const auto* grid = gridArea.get();
    const auto* area = playArea.get();
    if (!grid) return false;
    if (area) {
        // The play area limits which touches count. Without one no point is refused, and a distant
        // touch is clamped to the nearest cell.
        const Vector2 half = area->size() * 0.5f, offset = area->offset();
        if (std::abs(local.x - offset.x) > half.x || std::abs(local.y - offset.y) > half.y) return false;
    }
    const float w = grid->size().x, h = grid->size().y, ox = grid->offset().x, oy = grid->offset().y;
    // With a grid of width 3 centred on 0, x = -1.2 gives floor(0.3) = 0, the left column. The
    // right edge, x = 1.5, gives 3 and is clamped to 2, as are points beyond the grid but inside
    // the play area.
    const int i = std::clamp(int(std::floor((local.x - (ox - w / 2)) / (w / 3))), 0, 2);
    // Local y grows upwards while rows count down from the top, hence the 2 minus. At height 3, y
    // = 1.2 gives floor(2.7) = 2 and so row 0.
    const int j = std::clamp(2 - int(std::floor((local.y - (oy - h / 2)) / (h / 3))), 0, 2);
    if (!AddMark(CurrentSymbolId(), i, j, true)) return false;
    CheckWinnerAndAdvance();
    return true;
}

bool TicTacToeItem::HandleTouchDown(TouchInfo& info) {
    TicTacToePlayerInfo* slot = currentPlayer();
    if (IsPlaying() && !IsFinished() && slot && slot->IsUser()) {
        engine::Camera* camera = CameraManager::main();
        if (camera && gridArea.get()) {
            const Vector3 world =
                camera->ScreenToWorldPoint({info.touchPosition.x, info.touchPosition.y, 0.0f});
            const Vector3 local = gridArea.get()->transform().InverseTransformPoint(world);
            UserMoveAtLocalPoint(Vector2(local.x, local.y));
        }
    }
    // The base class gets the touch whether or not a mark was drawn, and its answer is the one
    // returned.
    return PlaygroundItem::HandleTouchDown(info);
}

void TicTacToeItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    // Taps are ignored for refractoryDuration after a game ends, so the touch that makes the last
    // move doesn't also restart the board and hide the result.
    if (refractoryRemain > 0) return;
    // With a seat still empty, a tap invites the closest amoeba. During a running game it does
    // nothing here, since moves are made on touch down.
    if (!IsPlaying()) {
        if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false))
            ActivateBehavior(*closest, true);
    } else if (IsFinished()) {
        Restart();
    }
}

bool TicTacToeItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    // The board is emptied before the behaviour begins, so marks and result of an earlier game
    // don't carry over.
    ClearMarks();
    BehaviorManager* manager = amoeba.behaviorManager();
    if (!manager) return false;
    return manager->ReplaceActiveBehaviors<TicTacToeBehavior>(userInitiated, this, true);
}

void TicTacToeItem::ActivateWithClosestAmoeba(bool userInitiated) {
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false))
        ActivateBehavior(*closest, userInitiated);
}

void TicTacToeItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    // In playground mode the given depth is replaced by zPosition; otherwise the caller's z is
    // kept.
    PlaygroundItem::SetPlaygroundPosition(
        Vector3(position.x, position.y, inPlaygroundMode ? zPosition : position.z), inPlaygroundMode);
}

void TicTacToeItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    amoebaLocked = {};
}

void TicTacToeItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    amoebaLocked = {};
}

// ---- Cells

Vector3 TicTacToeItem::MarkPosAtCell(int i, int j) const {
    const auto* grid = gridArea.get();
    const Vector2 size = grid ? grid->size() : Vector2(3.0f);
    const Vector2 offset = grid ? grid->offset() : Vector2(0.0f);
    // The middle cell (1, 1) falls on the offset, and row 0 lies above it because of 1 - j. With
    // size 3 and no offset, cell (0, 0) is at (-1, 1). Without a grid area that same size of 3 is
    // assumed.
    return {size.x / 3 * float(i - 1) + offset.x, size.y / 3 * float(1 - j) + offset.y, -0.001f};
}

std::vector<engine::Ref<engine::SpriteRenderer>>* TicTacToeItem::GetInactivePool(SymbolId symbolId) {
    if (symbolId == SymbolId::X) return &inactiveSymbolXPool;
    if (symbolId == SymbolId::O) return &inactiveSymbolOPool;
    return nullptr;
}

const std::string* TicTacToeItem::GetSymbolPrefab(SymbolId symbolId) const {
    if (symbolId == SymbolId::X) return &symbolXPrefab;
    if (symbolId == SymbolId::O) return &symbolOPrefab;
    return nullptr;
}

// Returns null for a cell off the board or already filled, and changes nothing then. Otherwise the
// symbol is set, even if no sprite can be had for it.
TicTacToeItem::Mark* TicTacToeItem::AddMark(SymbolId symbolId, int i, int j, bool countAsTurn) {
    if (i < 0 || i > 2 || j < 0 || j > 2) {
        engine::Log::Error("Attempt to add mark at bad position " + std::to_string(i) + "," +
                           std::to_string(j));
        return nullptr;
    }
    Mark& mark = GetMark(i, j);
    if (mark.HasSymbol()) return nullptr;
    mark.symbolId = symbolId;
    // An uncounted mark sets only the symbol, with no sprite or sound. NumberOfEmptyCells then
    // treats the cell as filled, while turnNumber leaves it out.
    if (!countAsTurn) return &mark;
    auto* pool = GetInactivePool(symbolId);
    engine::SpriteRenderer* sprite = nullptr;
    // A pooled reference may have gone null, so entries are popped until one still gives a sprite.
    // If none does, a new sprite is made from the prefab.
    while (pool && !pool->empty() && !sprite) {
        sprite = pool->back().get();
        pool->pop_back();
    }
    auto* grid = gridArea.get();
    if (!sprite && grid) {
        const std::string* prefab = GetSymbolPrefab(symbolId);
        if (prefab && !prefab->empty())
            if (engine::GameObject* made = engine::Templates::Instantiate(*prefab, &grid->transform()))
                sprite = made->GetComponent<engine::SpriteRenderer>();
    }
    if (sprite) {
        sprite->gameObject().SetActive(true);
        mark.symbolUI = sprite;
        engine::Transform& t = sprite->transform();
        t.setLocalPosition(MarkPosAtCell(i, j));
        if (grid) {
            const Vector2 cell = grid->size() / 3.0f;
            Vector2 box(1.0f);
            if (auto* collider = sprite->GetComponent<engine::BoxCollider2D>()) box = collider->size();
            const Vector3 scale = t.localScale();
            // Fits the sprite to symbolFracSize of the cell along its tighter axis. With cell 1,
            // box 2 and scale 1 the factor is 0.5 * 0.7 = 0.35. When that sprite is reused at
            // scale 0.35, the factor is 1 / 0.7 * 0.7 = 1, so it doesn't shrink again.
            const float s = std::min(cell.x / (box.x * scale.x), cell.y / (box.y * scale.y)) * symbolFracSize;
            t.setLocalScale(Vector3(scale.x * s, scale.y * s, scale.z));
        }
    }
    const Clip& clip = symbolId == SymbolId::X ? symbolXSound : symbolYSound;
    if (clip) PlayAudioClip(clip, -1.0f);
    return &mark;
}

void TicTacToeItem::InactivateMark(Mark& mark) {
    if (auto* sprite = mark.symbolUI.get()) {
        // Flashing may have left the sprite half transparent, so its colour is restored before it
        // is reused.
        sprite->color = engine::Color::white();
        sprite->gameObject().SetActive(false);
        if (auto* pool = GetInactivePool(mark.symbolId)) {
            // A sprite listed twice in a pool would later be handed to two cells at once.
            const bool there =
                std::any_of(pool->begin(), pool->end(), [&](auto& r) { return r.get() == sprite; });
            if (!there) pool->emplace_back(sprite);
        }
    }
    // Comes last, because the pool is chosen by the symbol that this erases.
    mark.ClearSymbol();
}

int TicTacToeItem::NumberOfEmptyCells() const {
    return int(std::count_if(marks.begin(), marks.end(), [](const Mark& m) { return !m.HasSymbol(); }));
}

// Counts marks that have a sprite, not just a symbol, so uncounted marks don't change the turn
// number.
int TicTacToeItem::turnNumber() const {
    return int(std::count_if(marks.begin(), marks.end(), [](const Mark& m) { return m.HasUISymbol(); }));
}

TicTacToeItem::SymbolId TicTacToeItem::GetRowLineData(int row, LineData* lineData) {
    // Without a caller's LineData the shared gameLineData is used, and its contents last only
    // until the next such call.
    LineData& line = lineData ? *lineData : gameLineData;
    line.Reset();
    for (int c = 0; c < 3; ++c) line.AddSymbolLineData(SymbolInCell(c, row));
    return line.Winner();
}

TicTacToeItem::SymbolId TicTacToeItem::GetColumnLineData(int column, LineData* lineData) {
    LineData& line = lineData ? *lineData : gameLineData;
    line.Reset();
    for (int r = 0; r < 3; ++r) line.AddSymbolLineData(SymbolInCell(column, r));
    return line.Winner();
}

TicTacToeItem::SymbolId TicTacToeItem::GetDiagonalLineData(int diagonal, LineData* lineData) {
    LineData& line = lineData ? *lineData : gameLineData;
    line.Reset();
    // Diagonal 0 runs from the top left through (0,0), (1,1), (2,2); any other value runs from the
    // bottom left through (0,2), (1,1), (2,0).
    for (int p = 0; p < 3; ++p) line.AddSymbolLineData(SymbolInCell(p, diagonal == 0 ? p : 2 - p));
    return line.Winner();
}

void TicTacToeItem::ResetWinner() {
    IsTied = false;
    _winner = SymbolId::None;
    winnerRow = winnerColumn = winnerDiagonal = -1;
}

void TicTacToeItem::ClearMarks() {
    if (marks.size() != 9) marks.resize(9);
    for (Mark& mark : marks) InactivateMark(mark);
    // winnerMarks is what keeps the flashing going, so it must be emptied along with the cells it
    // points to.
    winnerMarks.clear();
    ResetWinner();
}

// ---- Rules

void TicTacToeItem::NextPlayer() {
    // From slot 0 the turn goes to slot 1; from anything else, including no current player, it
    // goes to slot 0.
    SetCurrentPlayer(currentPlayer() == PlayerAt(0) ? PlayerAt(1) : PlayerAt(0));
}

// Works the result out afresh from the cells and stops at the first full line: rows, then columns,
// then diagonals. A move that completes a row and a column together is recorded as the row only.
void TicTacToeItem::CheckWinner() {
    ResetWinner();
    for (int r = 0; r < 3; ++r)
        if (SymbolId w = GetRowLineData(r); w != SymbolId::None) {
            _winner = w;
            winnerRow = r;
            return;
        }
    for (int c = 0; c < 3; ++c)
        if (SymbolId w = GetColumnLineData(c); w != SymbolId::None) {
            _winner = w;
            winnerColumn = c;
            return;
        }
    for (int d = 0; d < 2; ++d)
        if (SymbolId w = GetDiagonalLineData(d); w != SymbolId::None) {
            _winner = w;
            winnerDiagonal = d;
            return;
        }
    // Reached only when no line is complete, so a full board with a winning line is a win and not
    // a tie.
    if (NumberOfEmptyCells() == 0) IsTied = true;
}

void TicTacToeItem::CheckWinnerAndUpdate() {
    // Both flags are saved first because CheckWinner resets them. Comparing old with new makes the
    // sound, the notice and the delay happen once per result, however often this runs.
    const bool hadLine = HasWinner();
    const bool wasTied = IsTied;
    CheckWinner();
    if (HasWinner() && !hadLine) {
        winnerTargetAlpha = winnerMinTargetAlpha;
        winnerMarks.clear();
        for (int p = 0; p < 3; ++p) {
            // Lists the three cells of the line. Row 1 gives indices 1, 4, 7, column 2 gives 6, 7,
            // 8, and diagonal 1 gives 2, 4, 6. Diagonal 0 needs no branch: i = j = p gives 0, 4,
            // 8.
            int i = p, j = p;
            if (winnerRow >= 0)
                j = winnerRow;
            else if (winnerColumn >= 0)
                i = winnerColumn, j = p;
            else if (winnerDiagonal == 1)
                j = 2 - p;
            winnerMarks.push_back(CellToMarkIndex(i, j));
        }
        const TicTacToePlayerInfo* winning = GetPlayerInfo(_winner);
        // The name is copied, so the banner can still show it after the winner has left the slot.
        winnerPlayerName = winning ? winning->PlayerName() : std::string();
        if (winSound) PlayAudioClip(winSound, -1.0f);
        NotifyAmoebasOfGameFinished();
        refractoryRemain = refractoryDuration;
    } else if (!HasWinner() && IsTied && !wasTied) {
        NotifyAmoebasOfGameFinished();
        refractoryRemain = refractoryDuration;
        winnerPlayerName.clear();
    }
    UpdateBannerUI();
}

void TicTacToeItem::CheckWinnerAndAdvance() {
    // The turn passes before the result is known. The winner is read from the cells, so this
    // doesn't affect it, but currentPlayer is already the next player when the amoebas are told
    // that the game ended.
    NextPlayer();
    CheckWinnerAndUpdate();
    if (currentPlayer() && !currentPlayer()->IsUser()) SelectMarkPositionForCurrentTurn();
}

void TicTacToeItem::SelectMarkPositionForCurrentTurn() {
    if (NumberOfEmptyCells() > 0) GetMovePosition(CurrentSymbolId());
}

void TicTacToeItem::NotifyAmoebasOfGameFinished() {
    // Collected first: a behaviour's answer may change the slots.
    std::vector<engine::Ref<AmoebaMaker>> seated;
    // The user's slot has no amoeba and is passed over.
    for (auto& s : players)
        if (auto* p = s.get(); p && p->amoeba()) seated.emplace_back(p->amoeba());
    for (auto& ref : seated) {
        AmoebaMaker* amoeba = ref.get();
        if (!amoeba || !amoeba->behaviorManager()) continue;
        if (auto* behavior = amoeba->behaviorManager()->GetActiveBehavior<TicTacToeBehavior>())
            behavior->GameFinished(*this);
    }
}

void TicTacToeItem::UpdateBannerUI() {
    for (auto& s : players)
        if (auto* p = s.get()) p->UpdatePlayerUI();
    const bool finished = IsFinished();
    if (auto* text = resultsText.get()) {
        // The result text and the playing panel are shown in turn: one is active exactly when the
        // other isn't.
        text->gameObject().SetActive(finished);
        if (finished) {
            text->setText(IsTied && !HasWinner() ? std::string(tieString)
                                                 : engine::StringFormat(winString, winnerPlayerName));
        }
    }
    if (auto* panel = playingPanel.get()) panel->SetActive(!finished);
}

void TicTacToeItem::Restart() {
    // Clearing comes first, because the cell choice at the end works on the board as it stands.
    ClearMarks();
    SetCurrentPlayer(PlayerAt(firstMoveIndex));
    // The starting slot alternates from game to game. Awake and Start each restart once, taking
    // the index from 0 to 1 and back to 0, so if nothing else restarts in between, the next game
    // begins with slot 0.
    firstMoveIndex = (firstMoveIndex + 1) % 2;
    UpdateBannerUI();
    if (currentPlayer() && !currentPlayer()->IsUser()) SelectMarkPositionForCurrentTurn();
}
