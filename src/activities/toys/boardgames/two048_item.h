#pragma once
// The 2048 toy: a square board of numbered tiles that the player and up to three amoebas share.
// A slide pushes every tile as far as it goes towards one wall; two equal tiles that meet merge
// into one of twice the value, which is added to the score once the merge has played out. After
// every slide that moved something a 2 (or now and then a 4) appears on a free cell; the game is
// over when the board is full and no two neighbours are equal.
//
// The player slides by swiping across the board; an amoeba (Two048Behavior) swipes its head
// across it in the direction the one-slide move search picks. The board does not know who slid.
// The chosen size is saved with the owned item, the best score of each size with the account.
//
// Board operations take a board (`Board*`): null means the live board of visible tiles; the move
// search passes its scratch board, on which nothing animates.

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/records/two048_records.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "world/playground/playground_item.h"

class AmoebaMaker;
class Two048Tile;

class Two048Item : public PlaygroundItem {
public:
    using Two048ItemState = ::Two048ItemState;
    using HighScores = ::Two048HighScores;
    using HighScoreEntry = ::Two048HighScoreEntry;

    enum class SlideDirection { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
    enum class PlaySide { Left = 0, Right = 1, Bottom = 2 };

    // One board size. Its best score lives in the account's high scores (none without the
    // account manager).
    struct DifficultyInfo {
        int dim = 0;
        std::string title;
        std::shared_ptr<HighScores> highScores;
        HighScoreEntry* highScoreEntry() const;
    };

    // A tile of a board: the visible Two048Tile or the move search's ScratchEntry.
    class ScratchEntry;
    class TileEntry {
    public:
        virtual int i() const = 0;
        virtual void setI(int value) = 0;
        virtual int j() const = 0;
        virtual void setJ(int value) = 0;
        virtual int value() const = 0;
        virtual void setValue(int value) = 0;
        // 0 none; -1 absorbed by a merge; above 0 the value it takes when it reaches its cell.
        virtual int valueWhenTargetReached() const = 0;
        virtual void setValueWhenTargetReached(int value) = 0;
        virtual void AnimateTo(const engine::Vector3& position) = 0;
        // The search's own tile, or null: cheaper than a cast on the search's path.
        virtual ScratchEntry* AsScratch() { return nullptr; }

    protected:
        ~TileEntry() = default;
    };

    // The move search's tile: a plain record that never animates.
    class ScratchEntry final : public TileEntry {
    public:
        int i() const override { return i_; }
        void setI(int value) override { i_ = value; }
        int j() const override { return j_; }
        void setJ(int value) override { j_ = value; }
        int value() const override { return value_; }
        void setValue(int value) override { value_ = value; }
        int valueWhenTargetReached() const override { return valueWhenTargetReached_; }
        void setValueWhenTargetReached(int value) override { valueWhenTargetReached_ = value; }
        void AnimateTo(const engine::Vector3&) override {}
        ScratchEntry* AsScratch() override { return this; }

    private:
        int i_ = 0, j_ = 0, value_ = 0, valueWhenTargetReached_ = 0;
    };

    using Board = std::vector<TileEntry*>;

    struct GameUser {
        engine::Ref<AmoebaMaker> amoeba;
        PlaySide side = PlaySide::Left;
    };

    Two048Item();
    Two048Item(const Two048Item&) = default;

    // ---- Template settings
    std::string gameTilePrefab;        // the Two048Tile template
    std::string backgroundTilePrefab;  // a sprite template for an empty cell
    engine::Ref<engine::BoxCollider2D> playArea;
    engine::Ref<engine::ui::Button> difficultyButton;
    engine::Ref<engine::ui::Text> difficultyText;
    engine::Ref<engine::ui::Button> restartButton;
    engine::Ref<engine::ui::Text> currentScoreText;
    engine::Ref<engine::ui::Text> bestScoreText;
    engine::Ref<engine::GameObject> gameEndedOverlay;
    engine::Ref<engine::ui::Text> gameEndedText;
    engine::Ref<engine::GameObject> startOverlay;
    std::vector<Clip> scoreAudio;
    bool showDialogForDifficultySelection = true;
    engine::Ref<engine::AudioSource> audioSource;

    // ---- Constants
    static constexpr int defaultDifficulty = 1;
    static constexpr double userInteractionFreezeDuration = 10;
    static constexpr float gameEndedLockDuration = 1;
    static constexpr float new2TileProb = 0.9f;
    static constexpr float zPosition = 30;
    static constexpr float tileSpacingFrac = 0.05f;
    static constexpr float slideThresholdFrac = 0.065f;

    // ---- Game fields
    engine::DateTime userInteractionFreezeTime = engine::DateTime::MinValue();
    std::vector<int> mergesForSlide;
    std::vector<SlideDirection> allDirections{SlideDirection::Left, SlideDirection::Right, SlideDirection::Up,
                                              SlideDirection::Down};
    float gameEndedLockRemain = -1;
    SlideDirection bestMove = SlideDirection::None;
    bool hadScoreThisTurn = false;
    engine::Vector2 currentTileSize{0.0f};
    engine::Vector2 currentSpacing{0.0f};
    int highScoreInUI = -1;
    int slideTouchId;
    std::vector<DifficultyInfo> difficultyInfo;
    int currentDifficultyIndex = -1;  // none until the first size is chosen
    Board gameTileEntries;
    std::vector<Two048Tile*> inactiveGameTiles;
    std::vector<engine::Ref<engine::SpriteRenderer>> backgroundTiles;
    Board animatingEntries;
    bool gameEnded = true;
    Two048ItemState itemState;
    std::vector<GameUser> users;

    // ---- Move search weights
    float mergeCoeff = 1898.104f;
    float monotoneCoeff = 80.3042f;
    float monotonePenalty = 133.5782f;
    float edgeCoeff = 14.84121f;
    float innerCoeff = 14.9744f;
    Board scratchEntries;
    std::vector<ScratchEntry*> unusedScratchEntries;
    // The largest tile the search takes as it is is 2^30; past it (or for a value that is no power
    // of two) it scores on the scratch board.
    static constexpr int maxSearchExponent = 30;
    // The inner and border terms of each tile exponent, for the size and weights they were made
    // for.
    struct SearchTerms {
        int dim = 0;
        float innerCoeff = 0, edgeCoeff = 0;
        std::array<float, maxSearchExponent + 1> inner{}, edge{};
    };
    SearchTerms searchTerms;

    // The account's high scores, shared by every 2048 board, and the storage root they were
    // loaded for.
    static inline std::shared_ptr<HighScores> highScores;
    static inline std::string highScoresRoot;

    // ---- Score
    int currentScore() const { return currentScore_; }
    void setCurrentScore(int score);
    bool GameEnded() const { return gameEnded; }
    const DifficultyInfo* currentDifficulty() const;
    int Dim() const;
    static std::string DimensionsString(int dim);

    // ---- Board operations
    void RestartGame();
    bool BeginSlide(SlideDirection direction, Board* entries = nullptr);
    bool MoveEntry(TileEntry& entry, int i, int j, Board* entries = nullptr);
    void EntryReachedTarget(TileEntry& entry, int score);
    TileEntry* AddRandomGameTile();
    TileEntry* AddGameTile(int i, int j, int value);
    bool CheckGameEnded() const;
    TileEntry* EntryAtIndex(int i, int j, const Board* entries = nullptr) const;
    int TileIndex(int i, int j) const;
    bool TileIndexToCoords(int index, int& i, int& j) const;
    engine::SpriteRenderer* BackgroundTileAtIndex(int i, int j) const;
    engine::Vector3 TileLocalPosition(int i, int j, bool foregroundTile) const;
    bool WorldToGridIndex(const engine::Vector3& position, int& i, int& j) const;
    bool CanAmoebaSlide() const;
    void StartUserInteractionFreezeTime();
    void AddMergeForSlide(int value);
    std::string MergesForSlideText() const;

    // ---- Sizes and high scores
    bool SelectDifficulty(int index);
    void UpdateHighScoreUI();
    void UpdateAndSaveHighScoresIfRequired();
    void ShowGameEndedOverlay(bool show, const std::string& text);
    void OnRestartButtonPressed();
    void OnDifficultyPressed();

    // ---- Move search
    SlideDirection CalculateBestMove();
    float ScoreForSlide(SlideDirection direction, const Board& entries, Board& scratch);
    void CopyToScratchEntries(const Board& source, Board& target);
    void AddScratchTile(int i, int j, int value, int valueWhenTargetReached, Board& entries);
    // A tile of the search's pool (a new one when the pool is empty).
    ScratchEntry* TakeScratchEntry();
    void RemoveScratchTile(int i, int j, Board& entries);

    // ---- The amoebas' side
    GameUser* GetUser(const AmoebaMaker& amoeba);
    static engine::Vector3 GetSideDirection(PlaySide side);
    engine::Vector3 GetPositionWithPadding(PlaySide side, float padding) const;
    engine::Vector3 GetApproachPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetPlayPosition(AmoebaMaker& amoeba);
    engine::Vector3 AxisDirection(AmoebaMaker& amoeba);
    engine::Vector3 PlayAreaCenterPosition() const;
    bool IsWithinPlayArea(AmoebaMaker& amoeba);
    bool IsWithinSmallPlayArea(AmoebaMaker& amoeba);
    bool IsWithinDistance(AmoebaMaker& amoeba, float extentsFrac);
    bool MustBackup(AmoebaMaker& amoeba) { return IsWithinDistance(amoeba, 0.2f); }
    bool MustStopBackingUp(AmoebaMaker& amoeba) { return !IsWithinDistance(amoeba, 0.75f); }
    bool MustReapproach(AmoebaMaker& amoeba);

    // ---- Overrides of the item base
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    bool HandleTouchDown(TouchInfo& info) override;
    void HandleTouchMove(TouchInfo& info) override;
    void HandleTouchUp(TouchInfo& info) override;
    void HandleTouchCancel(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void AddInUse(AmoebaMaker& amoeba) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;
    bool CanUse(AmoebaMaker& amoeba) override;

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    void PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& list) override;

private:
    void LoadHighScores();
    void LoadItemState();
    // Tiles caught in a move are set on their cells without telling the board, pending merges
    // dropped and absorbed tiles hidden; then every tile of the board goes back to the pool.
    void ReturnAllTilesToPool();
    void LayOutBackgroundTiles();
    // The play area's rectangle in the world: centre and half-size.
    bool PlayAreaWorldRect(engine::Vector3& center, engine::Vector3& extents) const;
    bool ScreenPointInPlayArea(engine::Vector2 screen) const;
    bool HeadPosition(AmoebaMaker& amoeba, engine::Vector3& head, GameUser*& user);
    float ScoreSlidBoard(SlideDirection direction, const Board& board) const;

    int currentScore_ = 0;
    // Owns every scratch tile; shared, so that a copy of the item keeps its scratch pointers valid.
    std::shared_ptr<std::vector<std::unique_ptr<ScratchEntry>>> scratchStore =
        std::make_shared<std::vector<std::unique_ptr<ScratchEntry>>>();
};
