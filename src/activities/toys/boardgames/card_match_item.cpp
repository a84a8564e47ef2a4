/*
 * Runs a memory game on a square grid: it deals pairs of faces, seats amoebas or the user, and
 * keeps turns and scores. CardFlipped gathers two turned cards, scores a match and starts a timed
 * state. Update counts that state down, then hides the pair or turns it back and opens the next
 * turn. For a seat not held by the user, CalculateTurn plans the cards in currentTurnCards before
 * selection opens; the user plays by touch. A game starts once the last seat is filled, and a
 * change of level empties the seats and resets the board.
 */
#include "activities/toys/boardgames/card_match_item.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "activities/toys/boardgames/board_seat_geometry.h"
#include "activities/toys/boardgames/board_seats.h"
#include "activities/toys/boardgames/card_match_behavior.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/helpers/random_number.h"
#include "engine/core/engine.h"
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
#include "world/playground/amoeba_playground.h"

using engine::Vector2;
using engine::Vector3;
using State = CardMatchItem::GameState;

namespace {

// An amoeba without traits yields an empty name, so the log message can still be built.
std::string AmoebaName(const AmoebaMaker& amoeba) {
    return amoeba.traits ? amoeba.traits->traitsRawValues.name : std::string();
}

}  // namespace

CardMatchItem::CardMatchItem() {
    // CalculateTurn draws through this member instead of calling RandomNumber itself, so the
    // source of randomness can be swapped without touching the strategy code.
    randomGaussian = [](float mean, float deviation) {
        return RandomNumber::RandomGaussian(mean, deviation);
    };
}

// The size is the side of the grid: Easy has 9 cells, Medium 16 and Hard 25. The odd grids leave
// one card without a partner. Level 1 and unknown levels both give Medium.
CardMatchItem::Difficulty CardMatchItem::DifficultyFor(int level) {
    switch (level) {
        case 0:
            return {3, "Easy", -0.15f};
        case 2:
            return {5, "Hard", 0.1f};
        default:
            return {4, "Medium", 0.0f};
    }
}

// ---- Steps

void CardMatchItem::Awake() {
    PlaygroundItem::Awake();
    playArea = contentsCollider;
    // The list must exist before Start deals cards, because CalculateTurn returns without a plan
    // while it is empty.
    BuildSelectionFunctions();
    SetDraggable(false, false, false, true);
}

void CardMatchItem::Start() {
    PlaygroundItem::Start();
    LoadState();
    // The loaded level is handed back unchanged, so nothing is saved here. The call is made for
    // its other work: at this point there are no cards, and it creates the grid.
    UpdateDifficultyLevelWithNewGame(cardMatchInfo.difficultyLevel);
}

void CardMatchItem::LoadState() {
    // Defaults come first, so a board without an owned instance, without a saved record or with a
    // record of another type still starts with valid settings. The pointer form of any_cast gives
    // null on a type mismatch instead of throwing.
    cardMatchInfo = CardMatchInfo{};
    if (!ownedInstance) return;
    AmoebaFile::ItemStateRecords().Register<CardMatchInfo>();
    if (std::optional<std::any> loaded = AmoebaFile::LoadPlaygroundItemState(ownedInstance->guid))
        if (const CardMatchInfo* info = std::any_cast<CardMatchInfo>(&*loaded)) cardMatchInfo = *info;
}

void CardMatchItem::Update() {
    PlaygroundItem::Update();
    // Counts down the pause after a finished game, during which BoardTap ignores taps.
    if (refractoryRemain > 0) refractoryRemain -= engine::Time::deltaTime();
    UpdateCurrentState();
}

// ---- Levels and games

void CardMatchItem::UpdateDifficultyLevelWithNewGame(int difficultyLevel) {
    // A negative level means keep the current one. RemoveInUse uses this to reset the board
    // without changing the difficulty.
    if (difficultyLevel < 0) difficultyLevel = cardMatchInfo.difficultyLevel;
    // The level is written to storage just when it changes, so plain resets cause no save.
    if (difficultyLevel != cardMatchInfo.difficultyLevel) {
        cardMatchInfo.difficultyLevel = difficultyLevel;
        if (ownedInstance) {
            AmoebaFile::ItemStateRecords().Register<CardMatchInfo>();
            AmoebaFile::SavePlaygroundItemState(cardMatchInfo, ownedInstance->guid, UploadPriority::Low);
        }
    }
    const Difficulty difficulty = DifficultyFor(cardMatchInfo.difficultyLevel);
    const int n = difficulty.size;
    // Cards are reused when the grid already fits. The count is compared as well as the sides, so
    // a grid that CreateCards left incomplete is built again on the next call.
    if (int(cards.size()) != n * n || cellsI != n || cellsJ != n) {
        // The new sides must be set before CreateCards, which takes its loop bounds and cell size
        // from them.
        cellsI = cellsJ = n;
        DestroyCards();
        CreateCards();
    }
    if (auto* text = difficultyText.get()) text->setText(difficulty.label);
    // Collected first: ending a behaviour frees its seat, which may reset the board.
    std::vector<engine::Ref<CardMatchPlayer>> seats = players;
    for (auto& seat : seats)
        if (auto* p = seat.get()) p->EndBehavior();
    ClearAllPlayers();
    RestartGame();
    // Leaves the board idle whichever way RestartGame returned; a new game then waits for the
    // seats to fill.
    StartState(State::None);
}

void CardMatchItem::RestartGame() {
    // A game can't run with an empty seat, so the remaining seats are cleared as well and the
    // board goes idle.
    if (HasMissingPlayer()) {
        ClearAllPlayers();
        StartState(State::None);
        return;
    }
    ShowScoreBoard();
    // The previous winner opens the next game; after a tie the turn stays with the current index.
    // This has to be read before winningPlayer is emptied two lines on.
    const int winner = PlayerIndex(winningPlayer.get());
    SetCurrentPlayerIndex(winner >= 0 ? winner : _currentPlayerIndex);
    winningPlayer = {};
    gameTied = false;
    // These lists still point at cards of the last game. If they were kept, a later
    // HideFlippedCards would hide freshly dealt cards, and the strategies would build on old
    // turns.
    previousTurnCards.clear();
    currentTurnCards.clear();
    flippedCards.clear();
    NumberOfFlips = 0;
    for (auto& seat : players)
        if (auto* p = seat.get()) p->ResetScore();
    AssignFaces();
    if (pairsDealt == 0) {
        // Nothing can be found on such a deal: no game is started on it.
        engine::Log::Error("Card match dealt no pair, no game started");
        StartState(State::None);
        return;
    }
    // The plan is made before selection opens, so IsBeginningOfCurrentTurn can already hold when
    // the state changes. The user's seat gets no plan.
    if (CurrentPlayer() && !CurrentPlayer()->IsUser()) CalculateTurn();
    StartState(State::WaitingForSelection);
}

// Every change of state goes through here, so that its entry work is done: loading the timer for
// the two waits, or hiding open cards when the board goes idle or the game ends.
void CardMatchItem::StartState(GameState state) {
    currentState = state;
    switch (state) {
        case State::None:
            HideFlippedCards();
            break;
        case State::WaitingToHideSuccess:
            currentRemain = successDuration;
            break;
        case State::WaitingToHideFailed:
            currentRemain = failDuration;
            break;
        case State::GameFinished:
            HideFlippedCards();
            break;
        default:
            break;
    }
}

void CardMatchItem::UpdateCurrentState() {
    // Shared by both outcomes of a turn. The caller must settle the open cards and the current
    // seat first, since CalculateTurn reads both.
    const auto nextSelection = [this] {
        if (CurrentPlayer() && !CurrentPlayer()->IsUser()) CalculateTurn();
        StartState(State::WaitingForSelection);
    };
    if (currentState == State::WaitingToHideSuccess) {
        currentRemain -= engine::Time::deltaTime();
        if (currentRemain > 0) return;
        // On the last pair CheckGameFinished changes the state itself, and that change hides the
        // open cards, so nothing else may run afterwards.
        if (CheckGameFinished()) return;
        // Hidden before the next turn is planned, or the strategies could choose the matched cards
        // again. The seat index isn't moved: a match earns another turn.
        HideFlippedCards();
        nextSelection();
    } else if (currentState == State::WaitingToHideFailed) {
        currentRemain -= engine::Time::deltaTime();
        if (currentRemain > 0) return;
        ResetFlippedCards();
        // After a miss the turn passes on and wraps round: with 2 seats, index 1 goes to (1 + 1) %
        // 2 = 0. The check for no seats avoids a remainder by zero.
        SetCurrentPlayerIndex(players.empty() ? 0 : (_currentPlayerIndex + 1) % int(players.size()));
        nextSelection();
    }
}

bool CardMatchItem::CanFlipCard(CardMatchCard&) const {
    // The state check keeps cards from being turned during the waits, so a third card can't join a
    // pair that is still being shown.
    return flippedCards.size() < 2 && currentState == State::WaitingForSelection;
}

void CardMatchItem::CardFlipped(CardMatchCard& card) {
    ++NumberOfFlips;
    // The upper bound of Range is exclusive, so the draw is a valid index as long as the list
    // isn't empty.
    if (!flipClips.empty())
        PlayAudioClip(flipClips[size_t(engine::Random::Range(0, int(flipClips.size())))], -1.0f);
    flippedCards.emplace_back(&card);
    // Drops the turned card from the plan, which brings the next planned card to the front, where
    // PositionForCurrentTurn and AddMarkAtCurrentTurnPosition look.
    std::erase_if(currentTurnCards, [&](const auto& r) { return r.get() == &card; });
    if (flippedCards.size() < 2) return;
    // A copy is kept because flippedCards is emptied when the wait ends, while
    // TryNearPreviousFlipMatch and IsFlippedLastTurn need the pair afterwards.
    previousTurnCards = flippedCards;
    CardMatchCard* first = flippedCards[0].get();
    CardMatchCard* second = flippedCards[1].get();
    // The link made at the deal decides a match, not the picture. A leftover card has no link and
    // so matches nothing.
    if (first && second && first->matchingCard.get() == second) {
        // The point is given at once, not after the wait, so CheckGameFinished finds it in the sum
        // when the wait ends.
        if (CardMatchPlayer* seat = CurrentPlayer()) seat->SetScore(seat->Score() + 1);
        StartState(State::WaitingToHideSuccess);
    } else {
        StartState(State::WaitingToHideFailed);
    }
}

bool CardMatchItem::CheckGameFinished() {
    // Each pair found is one point, so the scores add up to the pairs found. On a 3 by 3 board
    // with 4 pairs dealt, 2 and 1 play on, while 3 and 1 end the game.
    int sum = 0;
    for (auto& seat : players)
        if (auto* p = seat.get()) sum += p->Score();
    // All pairs actually dealt: a deal short of faces has fewer than floor(cells / 2).
    if (sum < pairsDealt) return false;
    StartState(State::GameFinished);
    // The result is decided between seats 0 and 1; an absent seat counts as 0 points.
    CardMatchPlayer* seat0 = PlayerAt(0);
    CardMatchPlayer* seat1 = PlayerAt(1);
    const int score0 = seat0 ? seat0->Score() : 0, score1 = seat1 ? seat1->Score() : 0;
    if (score0 == score1) {
        winningPlayer = {};
        gameTied = true;
    } else {
        winningPlayer = score0 > score1 ? seat0 : seat1;
    }
    ShowResults();
    // Holds off BoardTap for a while, so a tap made as the game ends doesn't start a new one
    // before the result can be read.
    refractoryRemain = refractoryDuration;
    // Comes last because DidWin and DidTie answer from the state, winner and tie flag set above.
    NotifyAmoebasOfGameFinished();
    return true;
}

// ---- The grid

Vector2 CardMatchItem::ContentsLocalBottomLeft() const {
    const auto* box = contentsCollider.get();
    return box ? box->offset() - box->size() * 0.5f : Vector2(0.0f);
}

Vector2 CardMatchItem::ContentsLocalTopRight() const {
    const auto* box = contentsCollider.get();
    return box ? box->offset() + box->size() * 0.5f : Vector2(0.0f);
}

Vector2 CardMatchItem::CellLocalSize() const {
    const auto* box = contentsCollider.get();
    const Vector2 size = box ? box->size() : Vector2(0.0f);
    // The lower limit of 1 avoids a division by zero while the grid has no size yet.
    return {size.x / float(std::max(cellsI, 1)), size.y / float(std::max(cellsJ, 1))};
}

Vector2 CardMatchItem::CardLocalCentre(int i, int j) const {
    const Vector2 cell = CellLocalSize();
    // Row 0 is at the top although local y grows upwards, hence the reversed j. On a 3 by 3 box
    // centred at the origin with 3 cells a side, card (0, 0) lies at (-1, 1).
    return ContentsLocalBottomLeft() + cell * 0.5f +
           Vector2(float(i) * cell.x, float(cellsJ - 1 - j) * cell.y);
}

CardMatchCard* CardMatchItem::CardAt(int i, int j) const {
    // The grid limits are checked separately because an i that is too large could otherwise land
    // on a card of another row. The later size check covers a grid that was only partly created.
    if (i < 0 || j < 0 || i >= cellsI || j >= cellsJ) return nullptr;
    const size_t index = size_t(CardIndex(i, j));
    return index < cards.size() ? cards[index].get() : nullptr;
}

void CardMatchItem::DestroyCards() {
    for (auto& card : cards)
        if (auto* c = card.get()) engine::DestroyImmediate(c->gameObject());
    cards.clear();
    // These lists and touchedCard refer to the cards just destroyed, so they are emptied together
    // with the main list.
    flippedCards.clear();
    currentTurnCards.clear();
    previousTurnCards.clear();
    touchedCard = {};
}

void CardMatchItem::CreateCards() {
    auto* box = contentsCollider.get();
    if (cellsJ < 1 || !box || cardPrefab.empty()) return;
    // Cards are appended row by row, with i running fastest. CardIndex has to follow the same
    // order, or CardAt returns the wrong card.
    for (int j = 0; j < cellsJ; ++j)
        for (int i = 0; i < cellsI; ++i) {
            const Vector2 local = CardLocalCentre(i, j);
            const Vector3 world = box->transform().TransformPoint(Vector3(local, 0.0f));
            engine::GameObject* object = engine::Templates::Instantiate(cardPrefab, &box->transform());
            // A failed instantiation ends the whole creation and leaves the list short, which the
            // count check in UpdateDifficultyLevelWithNewGame notices next time.
            if (!object) return;
            // The cell centre gives x and y, while the depth comes from cardDepth rather than from
            // the board's own plane.
            object->transform().setPosition(Vector3(world.x, world.y, cardDepth));
            CardMatchCard* card = object->GetComponent<CardMatchCard>();
            if (!card) return;
            card->fitSize = CellLocalSize();
            card->i = i;
            card->j = j;
            card->cardBackSprite = cardBackSprite;
            card->matchItem = this;
            // The object is activated after its fields are filled, so nothing that runs on
            // activation meets an unset size or board.
            object->SetActive(true);
            cards.emplace_back(card);
        }
}

// A card counts as unused while it has no front sprite. The search starts at a random index and
// wraps: from 7 of 9 it looks at 7, 8, 0, 1 and so on. It returns -1 when there are no cards or
// all have faces.
int CardMatchItem::GetUnusedCardIndex() const {
    const int count = int(cards.size());
    if (count == 0) return -1;
    const int start = engine::Random::Range(0, count);
    for (int n = 0; n < count; ++n) {
        const int index = (start + n) % count;
        const CardMatchCard* card = cards[size_t(index)].get();
        if (card && !card->cardFrontSprite) return index;
    }
    return -1;
}

// The deal depends on Restart(true) emptying the front sprites, since a card that kept its face
// would be passed over as used.
void CardMatchItem::AssignFaces() {
    for (auto& card : cards)
        if (auto* c = card.get()) c->Restart(true);
    // Faces are drawn from a copy and removed once used, so a face serves one pair per deal and
    // cardFrontSprites stays whole for the next.
    unusedSprites = cardFrontSprites;
    pairsDealt = 0;
    // Integer division drops the odd cell: 9 cells make 4 pairs, 25 make 12.
    const int pairs = cellsI * cellsJ / 2;
    for (int n = 0; n < pairs && cellsI * cellsJ >= 2; ++n) {
        if (unusedSprites.empty()) {
            engine::Log::Error("Ran out of sprites for card faces");
            break;
        }
        const int pick = engine::Random::Range(0, int(unusedSprites.size()));
        const std::shared_ptr<engine::Sprite> face = unusedSprites[size_t(pick)];
        unusedSprites.erase(unusedSprites.begin() + pick);
        const int firstIndex = GetUnusedCardIndex();
        if (firstIndex < 0) {
            engine::Log::Error("Could not find unused card index in AssignFaces");
            break;
        }
        CardMatchCard* first = cards[size_t(firstIndex)].get();
        // The face must be set before the second search, or GetUnusedCardIndex could return the
        // same card again.
        first->cardFrontSprite = face;
        const int secondIndex = GetUnusedCardIndex();
        if (secondIndex < 0) {
            engine::Log::Error("Could not find second unused card index in AssignFaces");
            break;
        }
        CardMatchCard* second = cards[size_t(secondIndex)].get();
        second->cardFrontSprite = face;
        // Linked both ways, because either card of the pair may be turned first.
        first->matchingCard = second;
        second->matchingCard = first;
        // Counted after both cards are linked, so the total that ends the game is made up of pairs
        // that can really be found.
        ++pairsDealt;
    }
    // Cards left over, such as the ninth of a 3 by 3 grid, get the odd face and no partner. They
    // can be turned but don't score.
    for (auto& card : cards)
        if (auto* c = card.get(); c && !c->cardFrontSprite) {
            c->cardFrontSprite = noMatchingFrontSprite;
            c->matchingCard = {};
        }
}

void CardMatchItem::HideFlippedCards() {
    for (auto& card : flippedCards)
        if (auto* c = card.get()) c->StartState(CardMatchCard::CardState::Hidden);
    flippedCards.clear();
}

void CardMatchItem::ResetFlippedCards() {
    for (auto& card : flippedCards)
        if (auto* c = card.get()) {
            c->targetScale = c->restingScale;
            c->targetAngle = 0;
            c->StartState(CardMatchCard::CardState::Rest);
        }
    // Emptying the list is what lets CanFlipCard accept two new cards.
    flippedCards.clear();
}

void CardMatchItem::ShowScoreBoard() {
    if (auto* text = resultText.get()) text->gameObject().SetActive(false);
    if (auto* board = scoreBoard.get()) board->SetActive(true);
}

// Reads gameTied and winningPlayer, so both must be settled before the call. The result text and
// the score board take turns: one is shown while the other is hidden.
void CardMatchItem::ShowResults() {
    if (auto* text = resultText.get()) {
        text->gameObject().SetActive(true);
        if (gameTied) {
            text->setText("Tie!");
        } else {
            const CardMatchPlayer* winner = winningPlayer.get();
            text->setText(engine::StringFormat("{0} wins!", winner ? winner->PlayerName() : std::string()));
        }
    }
    if (auto* board = scoreBoard.get()) board->SetActive(false);
}

void CardMatchItem::NotifyAmoebasOfGameFinished() {
    // The amoebas are collected first, since a behaviour that reacts to the end of the game may
    // change the seats during the loop. The references are tested again for the same reason.
    std::vector<engine::Ref<AmoebaMaker>> seated;
    for (auto& seat : players)
        if (auto* p = seat.get(); p && p->amoeba()) seated.emplace_back(p->amoeba());
    for (auto& ref : seated) {
        AmoebaMaker* amoeba = ref.get();
        if (!amoeba || !amoeba->behaviorManager()) continue;
        // An amoeba that sits here but is busy with another behaviour isn't told.
        if (auto* behavior = amoeba->behaviorManager()->GetActiveBehavior<CardMatchBehavior>())
            behavior->GameFinished(*this);
    }
}

// ---- Seats

CardMatchPlayer* CardMatchItem::PlayerAt(int index) const {
    return board_seats::At(players, index);
}

// RestartGame relies on a negative result when there is no winner.
int CardMatchItem::PlayerIndex(const CardMatchPlayer* player) const {
    return board_seats::IndexOf(players, player);
}

CardMatchPlayer* CardMatchItem::GetPlayerInfo(const AmoebaMaker& amoeba) const {
    return board_seats::Of(players, amoeba);
}

void CardMatchItem::SetCurrentPlayerIndex(int index) {
    _currentPlayerIndex = index;
    // Every seat is told, not just the new one, so the previous player loses its mark. An index
    // outside the list leaves no seat marked.
    for (size_t n = 0; n < players.size(); ++n)
        if (auto* p = players[n].get()) p->SetAsCurrentPlayer(int(n) == index);
}

void CardMatchItem::ClearAllPlayers() {
    for (auto& seat : players)
        if (auto* p = seat.get()) p->ClearPlayer();
}

int CardMatchItem::NumMissingPlayers() const {
    // An empty seat reference counts as a missing player too, so no game starts while a seat
    // object is gone.
    int missing = 0;
    for (auto& seat : players)
        if (!seat.get() || !seat.get()->HasPlayer()) ++missing;
    return missing;
}

bool CardMatchItem::HasUserPlayer() const {
    for (auto& seat : players)
        if (auto* p = seat.get(); p && p->IsUser()) return true;
    return false;
}

bool CardMatchItem::IsFirstAmoeba(const AmoebaMaker& amoeba) const {
    const CardMatchPlayer* first = PlayerAt(0);
    return first && first->amoeba() == &amoeba;
}

void CardMatchItem::AddInUse(AmoebaMaker& amoeba) {
    if (GetPlayerInfo(amoeba)) {
        // A repeated call is logged but still passed on to the base class; the seat stays as it
        // is.
        engine::Log::Error("Amoeba already added to card match:  " + AmoebaName(amoeba));
    } else {
        const int count = int(players.size());
        // The search for a free seat starts at random, so the first amoeba to arrive isn't bound
        // to seat 0, which opens the game.
        const int start = count > 0 ? engine::Random::Range(0, count) : 0;
        int seat = -1;
        for (int n = 0; n < count && seat < 0; ++n) {
            const int index = (start + n) % count;
            if (auto* p = PlayerAt(index); p && !p->HasPlayer()) seat = index;
        }
        // With all seats taken the amoeba is turned away before the base class registers it as
        // using the board.
        if (seat < 0) return;
        SetPlayer(seat, amoeba);
    }
    PlaygroundItem::AddInUse(amoeba);
    if (!HasMissingPlayer()) {
        // Emptied so that seat 0 opens the game; otherwise RestartGame would give the first turn
        // to the previous winner.
        winningPlayer = {};
        SetCurrentPlayerIndex(0);
        RestartGame();
    }
}

void CardMatchItem::SetPlayer(int index, AmoebaMaker& amoeba) {
    CardMatchPlayer* seat = PlayerAt(index);
    if (!seat) return;
    // A seat belongs either to the user or to an amoeba. SetUserPlayer does the reverse, letting
    // go of the amoeba before it marks the user.
    seat->SetIsUser(false);
    seat->SetAmoeba(&amoeba);
    // Sides recorded on the other seats are taken, whether or not someone sits there.
    seat->boardPosition = board_seats::NearestFreeSide(*this, amoeba, [&](BoardPosition side) {
        for (auto& other : players)
            if (other.get() && other.get() != seat && other.get()->boardPosition == side) return true;
        return false;
    });
}

void CardMatchItem::SetUserPlayer(int index) {
    if (CardMatchPlayer* seat = PlayerAt(index)) {
        seat->SetAmoeba(nullptr);
        seat->SetIsUser(true);
    }
}

bool CardMatchItem::SetOtherPlayerAsHuman(AmoebaMaker& amoeba) {
    return board_seats::SeatUserOpposite(*this, amoeba, "card match");
}

void CardMatchItem::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    CardMatchPlayer* seat = GetPlayerInfo(amoeba);
    if (!seat) return;
    // While others still use the board, just this seat is freed. When the last one leaves, the
    // whole board is reset at its current level.
    if (NumberInUse() > 0)
        seat->ClearPlayer();
    else
        UpdateDifficultyLevelWithNewGame(-1);
}

void CardMatchItem::PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& amoebas) {
    PlaygroundItem::PopulateIgnoreAmoebaCollisions(amoebas);
    board_seats::AddSeatedAmoebas(players, amoebas);
}

// ---- For the behaviour

Vector2 CardMatchItem::GetBoardPosition(BoardPosition pos, float padding) const {
    return board_seat_geometry::BesidePlayArea(playArea.get(), pos, padding);
}

// The approach, play and backup positions share one calculation and differ in the stand passed, so
// a change in board_seats moves them all.
Vector2 CardMatchItem::GetApproachPosition(AmoebaMaker& amoeba) const {
    return board_seats::Position(*this, amoeba, board_seats::Stand::Approach, "card match");
}

Vector2 CardMatchItem::GetPlayPosition(AmoebaMaker& amoeba) const {
    return board_seats::Position(*this, amoeba, board_seats::Stand::Play, "card match");
}

Vector2 CardMatchItem::GetBackupPosition(AmoebaMaker& amoeba) const {
    return board_seats::Position(*this, amoeba, board_seats::Stand::Backup, "card match");
}

bool CardMatchItem::HeadOutsideBoard(AmoebaMaker& amoeba) const {
    return board_seats::HeadOutside(*this, amoeba, "card match");
}

bool CardMatchItem::IsCurrentTurn(const AmoebaMaker& amoeba) const {
    const CardMatchPlayer* seat = CurrentPlayer();
    // The wait after a match still belongs to the same seat, since that seat plays on. The wait
    // after a miss doesn't, because the turn is about to pass.
    return seat && seat->amoeba() == &amoeba &&
           (currentState == State::WaitingForSelection || currentState == State::WaitingToHideSuccess);
}

bool CardMatchItem::IsBeginningOfCurrentTurn(const AmoebaMaker& amoeba) const {
    // Two planned cards mean that none has been turned yet; CardFlipped removes the first and this
    // becomes false.
    return IsCurrentTurn(amoeba) && currentTurnCards.size() > 1;
}

bool CardMatchItem::IsUsersTurn() const {
    const CardMatchPlayer* seat = CurrentPlayer();
    return seat && seat->IsUser();
}

Vector2 CardMatchItem::PositionForCurrentTurn() const {
    const CardMatchCard* card = currentTurnCards.empty() ? nullptr : currentTurnCards.front().get();
    // Without a planned card the result is (0, 0), which could also be a real place, so it says
    // something just while a plan exists.
    if (!card) return Vector2(0.0f);
    const Vector3 p = card->transform().position();
    return {p.x, p.y};
}

void CardMatchItem::AddMarkAtCurrentTurnPosition() {
    CardMatchCard* card = currentTurnCards.empty() ? nullptr : currentTurnCards.front().get();
    // The plan isn't shortened here but in CardFlipped, after which a second call reaches the
    // other card.
    if (card && !card->IsHidden()) card->FlipCard();
}

bool CardMatchItem::DidWin(const AmoebaMaker& amoeba) const {
    const CardMatchPlayer* winner = winningPlayer.get();
    return currentState == State::GameFinished && winner && winner->amoeba() == &amoeba;
}

bool CardMatchItem::DidTie(const AmoebaMaker&) const {
    // A tie holds for both sides, so the amoeba passed in makes no difference.
    return currentState == State::GameFinished && gameTied;
}

// ---- Player input

bool CardMatchItem::GetLocalTouchCell(Vector2 local, int& i, int& j) const {
    // Both indices are -1 whenever the result is false.
    i = j = -1;
    const Vector2 bottomLeft = ContentsLocalBottomLeft(), topRight = ContentsLocalTopRight();
    if (local.x < bottomLeft.x || local.y < bottomLeft.y || local.x > topRight.x || local.y > topRight.y)
        return false;
    const Vector2 cell = CellLocalSize();
    if (cell.x <= 0 || cell.y <= 0) return false;
    // The border counts as inside, so the far edge needs the limit: on a box 3 wide with 3 cells,
    // a touch at the right edge gives floor(3 / 1) = 3, cut to 2.
    i = std::min(int(std::floor((local.x - bottomLeft.x) / cell.x)), cellsI - 1);
    // Measured downwards from the top edge to agree with CardLocalCentre, where row 0 is the top
    // row.
    j = std::min(int(std::floor((topRight.y - local.y) / cell.y)), cellsJ - 1);
    return true;
}

bool CardMatchItem::GetScreenTouchCell(Vector2 screenPos, int& i, int& j) const {
    i = j = -1;
    engine::Camera* camera = CameraManager::main();
    const auto* box = contentsCollider.get();
    if (!camera || !box) return false;
    const Vector3 world = camera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0.0f});
    const Vector3 local = box->transform().InverseTransformPoint(world);
    return GetLocalTouchCell({local.x, local.y}, i, j);
}

bool CardMatchItem::PressAtLocalPoint(Vector2 local) {
    if (currentState == State::None || currentState == State::GameFinished) return false;
    // A press that ended outside the board is still recorded. Its card is brought back to normal
    // size before a new one is taken.
    if (CardMatchCard* pressed = touchedCard.get(); pressed && !pressed->IsHidden())
        pressed->SetTargetScale(1.0f);
    touchedCard = {};
    int i = -1, j = -1;
    if (!GetLocalTouchCell(local, i, j)) return false;
    CardMatchCard* card = CardAt(i, j);
    if (!card || card->IsHidden()) return false;
    if (!touchClips.empty())
        PlayAudioClip(touchClips[size_t(engine::Random::Range(0, int(touchClips.size())))], -1.0f);
    touchedCard = card;
    card->SetTargetScale(CardMatchCard::pressedRelativeScale);
    return true;
}

void CardMatchItem::MoveToLocalPoint(Vector2 local) {
    CardMatchCard* pressed = touchedCard.get();
    if (currentState == State::None || currentState == State::GameFinished || !pressed) return;
    if (pressed->IsHidden()) return;
    int i = -1, j = -1;
    // Sliding off the pressed card shrinks it and sliding back enlarges it again. The press stays
    // with its first card, whichever card is under the finger.
    const bool over = GetLocalTouchCell(local, i, j) && CardAt(i, j) == pressed;
    pressed->SetTargetScale(over ? CardMatchCard::pressedRelativeScale : 1.0f);
}

void CardMatchItem::ReleaseAtLocalPoint(std::optional<Vector2> local) {
    CardMatchCard* pressed = touchedCard.get();
    if (currentState == State::None || currentState == State::GameFinished || !pressed) return;
    int i = -1, j = -1;
    if (!local || !GetLocalTouchCell(*local, i, j)) return;  // released outside: the press stays
    // It counts as a tap if the finger lifts over the card it pressed; over another card the press
    // is just undone.
    if (CardAt(i, j) == pressed)
        pressed->HandleSingleTap();
    else if (!pressed->IsHidden())
        pressed->SetTargetScale(1.0f);
    touchedCard = {};
}

namespace {

// Converts a screen point to the box's local space, in which the grid functions work. No camera or
// no box gives no point, which ReleaseAtLocalPoint treats like a release outside.
std::optional<Vector2> ContentsPoint(const engine::BoxCollider2D* box, Vector2 screen) {
    engine::Camera* camera = CameraManager::main();
    if (!camera || !box) return std::nullopt;
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    const Vector3 local = box->transform().InverseTransformPoint(world);
    return Vector2(local.x, local.y);
}

}  // namespace

bool CardMatchItem::HandleTouchDown(TouchInfo& info) {
    const bool base = PlaygroundItem::HandleTouchDown(info);
    LastUserInteraction = engine::DateTime::Now();
    if (currentState == State::None || currentState == State::GameFinished) return base;
    const std::optional<Vector2> local = ContentsPoint(contentsCollider.get(), info.touchDownPosition);
    if (!local) return base;
    // A pressed card claims the touch; otherwise the answer of the base class stands.
    return PressAtLocalPoint(*local) ? true : base;
}

void CardMatchItem::HandleTouchMove(TouchInfo& info) {
    if (const std::optional<Vector2> local = ContentsPoint(contentsCollider.get(), info.touchPosition))
        MoveToLocalPoint(*local);
    PlaygroundItem::HandleTouchMove(info);
}

void CardMatchItem::HandleTouchUp(TouchInfo& info) {
    ReleaseAtLocalPoint(ContentsPoint(contentsCollider.get(), info.touchPosition));
    PlaygroundItem::HandleTouchUp(info);
}

void CardMatchItem::HandleTouchCancel(TouchInfo& info) {
    if (CardMatchCard* pressed = touchedCard.get(); pressed && !pressed->IsHidden())
        pressed->SetTargetScale(1.0f);
    touchedCard = {};
    PlaygroundItem::HandleTouchCancel(info);
}

void CardMatchItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    BoardTap();
}

void CardMatchItem::BoardTap() {
    // Taps are ignored during the pause that follows a finished game.
    if (refractoryRemain > 0) return;
    if (!HasMissingPlayer()) {
        // With all seats filled, a tap starts a new game from idle or after the end, and does
        // nothing in the middle of one.
        if (currentState == State::None || currentState == State::GameFinished) RestartGame();
        return;
    }
    // The user takes one free seat at most, found from a random start.
    if (!HasUserPlayer()) {
        const int count = int(players.size());
        const int start = count > 0 ? engine::Random::Range(0, count) : 0;
        for (int n = 0; n < count; ++n) {
            CardMatchPlayer* seat = PlayerAt((start + n) % count);
            if (seat && !seat->HasPlayer()) {
                seat->SetIsUser(true);
                break;
            }
        }
    }
    // With the user seated and one place open, the closest amoeba is invited. The game itself
    // starts later, when AddInUse fills that seat.
    if (HasUserPlayer() && NumMissingPlayers() == 1)
        if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false))
            ActivateBehavior(*closest, true);
}

void CardMatchItem::OnDifficultyButtonPressed() {
    AmoebaPlayground* playground = amoebaPlayground();
    if (!playground || !playground->IsTopmostScreen()) return;
    LastUserInteraction = engine::DateTime::Now();
    DialogBox* dialog = playground->CreateDialogBox(nullptr, dialogMessage, "", "", false);
    if (!dialog) return;
    dialog->alwaysAllowEscape = true;
    // The dialog can outlive the board, so the listener holds a reference it can test instead of a
    // bare pointer.
    engine::Ref<CardMatchItem> self(this);
    for (int level = 0; level < 3; ++level) {
        engine::ui::Button* button = dialog->AddButton(DifficultyFor(level).label);
        // The button of the current level gets no listener, so choosing it leaves the running game
        // alone.
        if (!button || level == cardMatchInfo.difficultyLevel) continue;
        button->onClick.AddListener([self, level] {
            if (CardMatchItem* board = self.get()) board->UpdateDifficultyLevelWithNewGame(level);
        });
    }
}

bool CardMatchItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    if (!manager) return false;
    return manager->ReplaceActiveBehaviors<CardMatchBehavior>(userInitiated, this, true);
}

void CardMatchItem::ActivateWithClosestAmoeba(bool userInitiated, AmoebaMaker* excludeAmoeba) {
    // If no amoeba is found, nothing happens and the board stays as it was.
    if (AmoebaMaker* closest = GetClosestAmoeba(excludeAmoeba, nullptr, false))
        ActivateBehavior(*closest, userInitiated);
}

// ---- Placement

void CardMatchItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    // The level can't be changed while the board is being placed; SetupForPlayground enables the
    // button again.
    if (auto* button = difficultyButton.get()) button->setInteractable(false);
    // A press from before the change of mode would leave its card enlarged, so it is undone here.
    if (CardMatchCard* pressed = touchedCard.get(); pressed && !pressed->IsHidden())
        pressed->SetTargetScale(1.0f);
    touchedCard = {};
}

void CardMatchItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    if (auto* button = difficultyButton.get()) button->setInteractable(true);
    if (CardMatchCard* pressed = touchedCard.get(); pressed && !pressed->IsHidden())
        pressed->SetTargetScale(1.0f);
    touchedCard = {};
}

void CardMatchItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    // In playground mode the given depth is replaced by zPosition, so moving the board there
    // doesn't change its depth. Elsewhere the caller's z is kept.
    PlaygroundItem::SetPlaygroundPosition(
        Vector3(position.x, position.y, inPlaygroundMode ? zPosition : position.z), inPlaygroundMode);
}
