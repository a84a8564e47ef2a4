/*
 * Holds one board's deal, its seats and the state of the current turn, and answers the questions a
 * seated amoeba's behaviour asks about them. A planned turn sits in currentTurnCards:
 * HasCurrentTurn looks at its front entry, and IsReadyForMark also wants the state to be
 * WaitingForSelection. A cell's place in the flat card order comes from CardIndex, so that order
 * depends on cellsI. The saved difficulty level also shapes play, because a seat's skill adds
 * SkillAdjustForDifficulty to its own value. Scores and names live in the CardMatchPlayer seats,
 * which are addressed here by index.
 */
#pragma once
// The card match toy: a square grid of face-down cards on a playground item, played in turns by
// two seats (the user by touch, amoebas through CardMatchBehavior). A turn flips two cards; a
// pair scores and keeps the turn, two different faces turn back and pass it. The difficulty
// (3 x 3, 4 x 4 or 5 x 5) is chosen with a button and saved with the owned item. The amoebas'
// card choice lives in card_match_card_selection.cpp.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/toys/boardgames/card_match_card.h"
#include "activities/toys/boardgames/card_match_player.h"
#include "base/geometry/float_range.h"
#include "base/records/card_match_info.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "world/playground/playground_item.h"

class CardMatchItem : public PlaygroundItem {
public:
    using BoardPosition = CardMatchBoardPosition;
    using CardMatchInfo = ::CardMatchInfo;
    using FloatRange = Range::FloatRange;
    using TryCardSelectionFunction = std::function<bool()>;
    // None and GameFinished both count as not playing, while the two hiding states still belong to
    // a running game. Code that needs a finished game must ask IsFinished, since a false IsPlaying
    // also covers a board that has no game yet.
    enum class GameState : int {
        None = 0,
        WaitingForSelection = 1,
        WaitingToHideSuccess = 2,
        WaitingToHideFailed = 3,
        GameFinished = 4
    };
    // Returned by value from DifficultyFor, but label is a bare pointer that the struct does not
    // own, so it has to point at text that outlives each copy, such as a string literal.
    struct Difficulty {
        int size;
        const char* label;
        float skillAdjust;
    };

    static constexpr float successDuration = 1.0f;
    static constexpr float failDuration = 1.5f;
    static constexpr float refractoryDuration = 1.5f;
    static constexpr float zPosition = 30.0f;
    // Kept 0.001 below zPosition so that the two depths are never equal; a change to one needs the
    // same change to the other.
    static constexpr float cardDepth = 29.999f;
    static constexpr float approachPositionPadding = 10.0f;
    static constexpr float backupPositionPadding = 100.0f;
    // Deviations for the normal draw at the two ends of the skill scale. A wider draw scatters
    // more: one deviation is 0.7 at the low end against 0.2 at the high end, so a weak player's
    // strategy choice varies more from turn to turn.
    static constexpr float skill0StdDev = 0.7f;
    static constexpr float skill1StdDev = 0.2f;
    static constexpr const char* dialogMessage = "Select Your Card Match Difficulty Level";

    // Template settings.
    engine::Ref<engine::BoxCollider2D> contentsCollider;
    engine::Ref<engine::ui::Text> resultText;
    engine::Ref<engine::GameObject> scoreBoard;
    engine::Ref<engine::ui::Button> difficultyButton;
    engine::Ref<engine::ui::Text> difficultyText;
    std::vector<std::shared_ptr<engine::Sprite>> cardFrontSprites;
    std::shared_ptr<engine::Sprite> cardBackSprite;
    std::shared_ptr<engine::Sprite> noMatchingFrontSprite;
    std::string cardPrefab;  // template name
    // A seat is known by its position in this list, and _currentPlayerIndex refers to that
    // position, so reordering or shrinking the list during a game would hand the turn to another
    // seat.
    std::vector<engine::Ref<CardMatchPlayer>> players;
    std::vector<Clip> flipClips, touchClips;

    // Run-time state.
    int cellsI = 4, cellsJ = 4;
    CardMatchInfo cardMatchInfo;
    // Starts at the earliest time there is, so until it is first set, the time passed since the
    // last interaction comes out huge rather than near zero.
    engine::DateTime LastUserInteraction = engine::DateTime::MinValue();
    engine::Ref<engine::BoxCollider2D> playArea;
    std::vector<engine::Ref<CardMatchCard>> cards;
    std::vector<engine::Ref<CardMatchCard>> flippedCards, currentTurnCards, previousTurnCards;
    GameState currentState = GameState::None;
    float currentRemain = 0;
    int NumberOfFlips = 0;
    engine::Ref<CardMatchPlayer> winningPlayer;
    // An empty winningPlayer alone cannot tell a tie from a game that is still running, so the tie
    // has a flag of its own.
    bool gameTied = false;
    engine::Ref<CardMatchCard> touchedCard;
    float refractoryRemain = 0;
    std::vector<std::shared_ptr<engine::Sprite>> unusedSprites;
    // Read by the behaviour through SecondFlipWaitDuration; it belongs to the turn being planned,
    // not to the board as a whole.
    float waitForSecondFlip = 0;
    // The pairs dealt in the current game: the game ends when all of them are found.
    int pairsDealt = 0;

    // The order of the entries matters: the random draw is turned into a start index into this
    // list, so inserting or moving a strategy changes how often the others are picked at a given
    // skill.
    std::vector<TryCardSelectionFunction> tryCardSelectionFunctions;
    // One range for each kind of card choice. Their widths differ as well as their starts: a
    // remembered exact pair waits 0 to 0.25, while two cards flipped before may wait anywhere from
    // 0.2 to 0.8.
    FloatRange exactFlipWait{0.0f, 0.25f}, randomAndMatchingFlippedWait{0.4f, 0.6f},
        nearPreviousWait{0.3f, 0.6f}, randomNeverFlippedWait{0.0f, 0.5f}, randomFlippedCardsWait{0.2f, 0.8f},
        completelyRandomWait{0.1f, 0.5f};
    // The ranges do not overlap: the low end stops at 4 and the high end starts at 7, so any
    // length from the second is longer than any from the first.
    FloatRange historySkill0Len{2.0f, 4.0f}, historySkill1Len{7.0f, 15.0f};
    // The normal draw the strategy's start index is taken from (mean, deviation).
    std::function<float(float, float)> randomGaussian;

    CardMatchItem();

    static Difficulty DifficultyFor(int level);
    // Looked up from the saved level on each call instead of being cached, so a change of
    // difficulty reaches the seats' Skill at once.
    float SkillAdjustForDifficulty() const {
        return DifficultyFor(cardMatchInfo.difficultyLevel).skillAdjust;
    }

    // ---- Game
    void UpdateDifficultyLevelWithNewGame(int difficultyLevel);
    void RestartGame();
    void StartState(GameState state);
    void UpdateCurrentState();
    bool CanFlipCard(CardMatchCard& card) const;
    void CardFlipped(CardMatchCard& card);
    bool CheckGameFinished();
    void CreateCards();
    void DestroyCards();
    void AssignFaces();
    int GetUnusedCardIndex() const;
    // The index runs along i first, then steps by cellsI for each j. On a 4 x 4 board cell (1, 2)
    // is 1 + 2 * 4 = 9; on a 3 x 3 board the same cell is 7, so an index must not be kept across a
    // change of size. There is no range check: i = 4, j = 0 on the 4 x 4 board gives 4, which is
    // really cell (0, 1).
    int CardIndex(int i, int j) const { return i + j * cellsI; }
    int CardIndex(const CardMatchCard& card) const { return CardIndex(card.i, card.j); }
    CardMatchCard* CardAt(int i, int j) const;
    void HideFlippedCards();
    void ResetFlippedCards();
    void ShowScoreBoard();
    void ShowResults();
    void NotifyAmoebasOfGameFinished();
    void ShowResultText() {}
    void UpdateBannerUI() {}
    void FinishedTurn(AmoebaMaker&) {}

    // ---- Seats
    void AddInUse(AmoebaMaker& amoeba) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;
    void SetPlayer(int index, AmoebaMaker& amoeba);
    void SetUserPlayer(int index);
    bool SetOtherPlayerAsHuman(AmoebaMaker& amoeba);
    CardMatchPlayer* GetPlayerInfo(const AmoebaMaker& amoeba) const;
    CardMatchPlayer* PlayerAt(int index) const;
    int PlayerIndex(const CardMatchPlayer* player) const;
    void ClearAllPlayers();
    int NumMissingPlayers() const;
    bool HasMissingPlayer() const { return NumMissingPlayers() > 0; }
    bool HasUserPlayer() const;
    // Looked up by index on each call, so the pointer should not be held across a change of turn
    // or seats.
    CardMatchPlayer* CurrentPlayer() const { return PlayerAt(_currentPlayerIndex); }
    int currentPlayerIndex() const { return _currentPlayerIndex; }
    void SetCurrentPlayerIndex(int index);
    bool IsFirstAmoeba(const AmoebaMaker& amoeba) const;

    // ---- For the behaviour
    engine::Vector2 GetApproachPosition(AmoebaMaker& amoeba) const;
    engine::Vector2 GetPlayPosition(AmoebaMaker& amoeba) const;
    engine::Vector2 GetBackupPosition(AmoebaMaker& amoeba) const;
    engine::Vector2 GetBoardPosition(BoardPosition pos, float padding) const;
    bool HeadOutsideBoard(AmoebaMaker& amoeba) const;
    bool IsCurrentTurn(const AmoebaMaker& amoeba) const;
    bool IsBeginningOfCurrentTurn(const AmoebaMaker& amoeba) const;
    // The emptiness test has to come first, because front on an empty vector is undefined. A front
    // reference whose card is gone also counts as no turn.
    bool HasCurrentTurn() const { return !currentTurnCards.empty() && currentTurnCards.front().get(); }
    // A planned turn alone is not enough: while flipped cards are still waiting to be hidden the
    // state is not WaitingForSelection, and this stays false.
    bool IsReadyForMark() const { return HasCurrentTurn() && currentState == GameState::WaitingForSelection; }
    bool IsUsersTurn() const;
    engine::Vector2 PositionForCurrentTurn() const;
    void AddMarkAtCurrentTurnPosition();
    float SecondFlipWaitDuration() const { return waitForSecondFlip; }
    // True through the hiding waits too, so it does not mean that a card can be flipped now.
    bool IsPlaying() const {
        return currentState != GameState::None && currentState != GameState::GameFinished;
    }
    bool IsFinished() const { return currentState == GameState::GameFinished; }
    bool DidWin(const AmoebaMaker& amoeba) const;
    bool DidTie(const AmoebaMaker& amoeba) const;

    // ---- Player input
    bool HandleTouchDown(TouchInfo& info) override;
    void HandleTouchMove(TouchInfo& info) override;
    void HandleTouchUp(TouchInfo& info) override;
    void HandleTouchCancel(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo& info) override;
    bool GetScreenTouchCell(engine::Vector2 screenPos, int& i, int& j) const;
    // The cell under a point of the contents box's own frame.
    bool GetLocalTouchCell(engine::Vector2 local, int& i, int& j) const;
    // The press, move and release of the user's touch at points of the contents box's frame.
    bool PressAtLocalPoint(engine::Vector2 local);
    void MoveToLocalPoint(engine::Vector2 local);
    void ReleaseAtLocalPoint(std::optional<engine::Vector2> local);
    void BoardTap();
    void OnDifficultyButtonPressed();
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void ActivateWithClosestAmoeba(bool userInitiated, AmoebaMaker* excludeAmoeba);

    // ---- Placement
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;

    // ---- Grid geometry (the contents box's local space)
    engine::Vector2 ContentsLocalBottomLeft() const;
    engine::Vector2 ContentsLocalTopRight() const;
    engine::Vector2 CellLocalSize() const;
    engine::Vector2 CardLocalCentre(int i, int j) const;

    // ---- Card selection
    void CalculateTurn();
    float CurrentPlayerSkill() const;
    int CurrentPlayerHistoryLength() const;
    static int HistoryLengthFor(float skill, float draw01);
    // A normal draw has no upper or lower limit, so g may lie far outside the list; the result is
    // only usable as an index while it is within 0 to strategies - 1.
    static int StartIndexForGaussian(float g, int strategies);
    bool HasFlippedRecently(const CardMatchCard& card, int maxDistanceInHistory) const;
    CardMatchCard* GetCurrentTurnFirstCard() const;
    bool SetAsCurrentTurnCards(CardMatchCard* card1, CardMatchCard* card2, float waitDuration);
    // Follows the link stored on the card instead of searching the board, so it costs the same on
    // every grid size. The result is null when the link is empty, as a card without a pair needs:
    // 9 or 25 cards cannot all be paired.
    CardMatchCard* FindMatchingCard(const CardMatchCard& card) const { return card.matchingCard.get(); }
    CardMatchCard* FindMatchingCardAfter(const CardMatchCard& card) const;
    bool IsFlippedLastTurn(const CardMatchCard* card1, const CardMatchCard* card2) const;
    bool TryExactFlippedMatch();
    bool TryRandomAndMatchingFlipped();
    bool TryNearPreviousFlipMatch();
    bool TryRandomNeverFlippedCards();
    bool TryRandomFlippedCards();
    bool TryCompletelyRandomCards();
    // The remainder that keeps the sign of the dividend, and the offsets it gives around a card.
    static int SignedRemainder(int dividend, int divisor) { return dividend % divisor; }
    // For a shift of 0 or more, steps 0, 1 and 2 visit each of -1, 0 and 1 once, and the shift
    // only changes which comes first: shift 2 gives 1, -1, 0. A negative sum keeps its sign in the
    // remainder, so step 0 with shift -1 gives -1 - 1 = -2, which is two cells away.
    static int NearOffset(int shift, int step) { return SignedRemainder(step + shift, 3) - 1; }

    // ---- Steps
    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    void PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& amoebas) override;

private:
    void BuildSelectionFunctions();
    void LoadState();
    bool TryRandomUnseen(bool replaceFirst, const FloatRange& wait);
    engine::Ref<engine::GameObject> difficultyDialog;
    // Private, so code outside the class has to change the turn through SetCurrentPlayerIndex.
    int _currentPlayerIndex = 0;
};
