/*
 * Runs one round on a board that is first fitted to the screen and then filled by timed schedules.
 * SetupCamera measures the board, the lower line and the start boxes; SetupGameItems copies those
 * boxes into the per-type collections, so it has to come after the fitting. A PopulateLevel method
 * then fills creationSequences, and CreateNewItems feeds them the round's time. Items are made
 * through CreateItem, either singly or as formations that call back into it. Items and explosions
 * are reused: finished ones wait in inactive lists and are taken from there before a template is
 * instantiated.
 */
#pragma once
// The Doduvavere round: items drift down the board towards its lower edge, the player drags balls
// up from below the board to destroy them for points, and every item that crosses the lower edge
// costs a life until the level's lives are gone. The controller runs the states of a round, the
// item schedules and bookkeeping, the board's fitting to the screen, the touches and balls, the
// explosions and lasers, the labels and the sounds. Its settings record is the game's
// server-tunable coin pacing.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/mini_game_coin_levels.h"
#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/mini_game_settings.h"
#include "base/geometry/float_range.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/input/touch.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/render/bounds.h"
#include "engine/render/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace MiniGame {
class MiniGameCountdown;
class MiniGameMenu;
class MiniGameTutorialScreen;
}  // namespace MiniGame

namespace DoduvavereGame {

class DoduvavereBall;
class DoduvavereCreationSequence;
class DoduvavereExplosion;
class DoduvavereGameItem;
class DoduvavereGameManager;
class DoduvavereLaser;
class DoduvavereLevelInfo;

class DoduvavereController : public MiniGame::MiniGameController {
public:
    // ---- The server-tunable coin pacing of the three levels.
    class DoduvavereSettings : public MiniGame::CoinLevelSettingsOf<DoduvavereSettings> {
    public:
        // The name carries the outer class and a plus sign before the nested one, so it does not
        // follow from the C++ name and has to be kept in step by hand.
        static constexpr std::string_view RecordClassName =
            "DoduvavereGame.DoduvavereController+DoduvavereSettings";
        static constexpr MiniGame::CoinEndTime endTimeRule = MiniGame::CoinEndTime::AnyNumber;
        static constexpr int64_t internalSettingsVersion = 0;

        // One row per level, in level order: PopulateLevel0 reads CoinLevels()[0], PopulateLevel1
        // reads [1] and PopulateLevel2 reads [2]. Swapping rows would swap the coin pacing of the
        // levels.
        DoduvavereSettings()
            : CoinLevelSettingsOf({{{{5.5f, 6.5f}, {6, 7}, {5, 6}, 120},
                                    {{3, 4}, {2.5f, 3.5f}, {1.5f, 2.5f}, 120},
                                    {{2.5f, 3.5f}, {2, 3}, {1, 1.75f}, 120}}}) {
            settingsVersion = internalSettingsVersion;
        }
    };

    // Paused doubles as the tutorial state, since IsTutorial tests for it, and it is also the
    // state a new controller starts in.
    enum class GameState : int { CountingDown = 0, Playing = 1, Paused = 2, GameEnded = 3 };
    // Values 1 to 8 are formations: CreateItem expands them into several items and returns null.
    // Values 9 to 17 are single items, and each of those has its own collection in gameItems.
    enum class ItemType : int {
        None = 0,
        Grid1_6 = 1,
        Grid2_6 = 2,
        Grid3_6 = 3,
        LeftRightEdgeLaunch = 4,
        TopEdgeLaunch = 5,
        TopEdgeSnails = 6,
        TopEdgeFish = 7,
        TopEdgeSnailsAndFish = 8,
        Snail = 9,
        MegaSnail = 10,
        Fish = 11,
        Apple = 12,
        Cookie = 13,
        PointyBall = 14,
        Coin = 15,
        LaserSource = 16,
        Laser = 17,
    };
    // Turned into a rotation about z by GetRandomStartPosition: Up is 0 degrees, Right -90, Left
    // 90 and Down 180, before the type's additional rotation is added.
    enum class FacingDirection : int { Right = 0, Left = 1, Down = 2, Up = 3 };

    // Where a single item may appear: along a line through a start box's centre.
    struct InitialPosition {
        engine::Bounds bounds;
        FacingDirection facingDirection = FacingDirection::Up;
        // Relative to the sum of the weights in the same collection: three positions of weight 1
        // are chosen about a third of the time each.
        float selectionWeight = 1;
        // True varies x along the box's middle height, false varies y along its middle width.
        bool isHorizontal = true;

        void GetRandomStartPosition(engine::Vector3& startPosition, engine::Quaternion& startRotation,
                                    float additionalStartRotation) const;
    };

    // The items of one single-item type: alive, shrinking away and hidden (reused from the end).
    struct GameItemsCollection {
        // CreateItem appends here after placing and regenerating the item, so an entry has a
        // position from the moment it is listed.
        std::vector<engine::Ref<DoduvavereGameItem>> activeItems;
        std::vector<engine::Ref<DoduvavereGameItem>> dyingItems;
        // May hold references whose object is gone; CreateItem discards those while it looks for
        // one to reuse.
        std::vector<engine::Ref<DoduvavereGameItem>> inactiveItems;
        // Holds copies of the start boxes. When SetupCamera measures them again, these keep the
        // old values until SetupGameItems runs again.
        std::vector<InitialPosition> initialPositions;
        std::string prefab;
        // In degrees, added to the facing angle to suit how the type's picture is drawn. A Fish
        // has 90, so facing Right gives -90 + 90 = 0.
        float additionalStartRotation = 0;

        // Gives the zero position and no rotation when the type has no initial positions.
        void GetRandomStartPosition(engine::Vector3& startPosition, engine::Quaternion& startRotation) const;
        void ClearGravityScales();
        void RestoreGravityScales();
    };

    // One finger's slot: the ball it holds and the launches waiting for the next physics step.
    class UserTouchInfo {
    public:
        struct BallToLaunch {
            engine::Ref<DoduvavereBall> ballToLaunch;
            engine::Vector3 launchForce{0.0f};
        };

        engine::Ref<DoduvavereBall> ball;
        // Starts at -1, before a pointer has been assigned to the slot.
        int pointerId = -1;
        bool isDragging = false;
        engine::Vector3 beginDragPosition{0.0f};
        engine::Vector3 lastDragPosition{0.0f};
        engine::Ref<DoduvavereController> gameController;
        // Launches are queued here because forces on bodies belong in the physics step, while
        // touches arrive with the frames.
        std::vector<BallToLaunch> ballsToLaunch;

        bool HandleTouch(engine::Vector3 worldPos, engine::TouchPhase touchPhase, int touchPointerId);
        void Launch(engine::Vector3 worldPos);
        void Cancel();
        void FixedUpdate();
    };

    // The board's height in world units on every screen. SetupCamera scales the board to it and
    // adjusts the zoom to match, so launch forces and item speeds keep their meaning vertically;
    // only the width follows the screen's shape.
    static constexpr float groundHeight = 50;
    // Wall thickness in world units. Walls are set off by half of it so that their inner face lies
    // on the board's edge.
    static constexpr float wallSize = 20;
    // Kept free at both ends of a start line for single items, so a start box has to be longer
    // than 20 along its line.
    static constexpr float startEdgePadding = 10;

    // ---- Scene values
    int numberOfTouches = 2;
    engine::Ref<MiniGame::MiniGameCountdown> countdown;
    engine::Ref<engine::ui::Canvas> worldCanvas;
    float maxLaunchForce = 1000;
    std::shared_ptr<engine::AudioClip> newRecordAudio, endGameAudio, gameWarningAudio;
    std::vector<std::shared_ptr<engine::AudioClip>> deathSounds;
    std::vector<std::string> ballPrefabs;
    engine::Ref<MiniGame::MiniGameTutorialScreen> tutorialScreen;
    engine::Ref<MiniGame::MiniGameMenu> menu;
    engine::Ref<engine::ui::Text> timeRemainingText, recordText, scoreText, coinsText, playgroundOverlayText;
    std::string snailPrefab, megaSnailPrefab, fishPrefab, applePrefab, cookiePrefab, pointyBallPrefab,
        coinPrefab, laserSourcePrefab, laserPrefab;
    std::string explosionPrefab;
    // May be a box, a circle or another shape for the nearest-point search, but SetupCamera fits
    // the board only when it is a box.
    engine::Ref<engine::Collider2D> groundCollider;
    engine::Ref<engine::BoxCollider2D> leftWall, rightWall, topWall;
    // Screen rectangles that CalculateStartBounds turns into world boxes; it also switches off the
    // image on each.
    engine::Ref<engine::ui::RectTransform> leftStartArea, rightStartArea, topStartArea, centerStartArea,
        tutorialMovingStart, tutorialStationaryStart;
    // Parent of new items and explosions; without it they go under the controller's own transform.
    engine::Ref<engine::Transform> itemsContainer;
    float secondsPerLevel = 2;
    // The screen rectangle that the board has to fill. Without it SetupCamera leaves the board,
    // the camera and the start boxes as they are.
    engine::Ref<engine::ui::RectTransform> groundTargetPosition;
    engine::Color newHighScoreColor{1, 0, 0, 1};
    std::string missedMessageString = "You missed a new personal record by {0:N0} point{1}!";
    std::string recordString = "Record:";
    std::string scoreString = "Score:";
    int initialInactiveExplosions = 4;

    // ---- Run time
    DoduvavereLevelInfo* CurrentLevelInfo = nullptr;
    DoduvavereSettings settings;
    // A finished explosion moves from the first list to the second in TransferInactiveExplosions,
    // and CreateExplosion moves it back.
    std::vector<engine::Ref<DoduvavereExplosion>> explosions, inactiveExplosions;
    std::vector<engine::Ref<DoduvavereBall>> balls, inactiveBalls;
    // The creation orders are cycled by index along a row, so these two types alternate. They must
    // name single types, because a formation in them would start another formation for each place.
    std::vector<ItemType> gridCreationOrder{ItemType::Cookie, ItemType::Apple};
    std::vector<ItemType> alternateAnimalCreationOrder{ItemType::Snail, ItemType::Fish};
    std::vector<ItemType> snailsCreationOrder{ItemType::Snail};
    std::vector<ItemType> fishCreationOrder{ItemType::Fish};
    engine::Color initialHighScoreColor, initialTimeRemainingTextColor, initialRecordTextColor,
        initialScoreTextColor, initialCoinsTextColor, initialPlaygroundOverlayTextColor;
    int numberOfDeadItems = 0;
    GameState currentState = GameState::Paused;
    // Kept in the order of the types' table; a vector of pairs keeps that order.
    std::vector<std::pair<ItemType, GameItemsCollection>> gameItems;
    engine::TimeSpan elapsed;
    // The round's time in seconds, summed from the frame times as they are.
    double elapsedSeconds = 0;
    int startedRecord = 0;
    bool playedNewRecord = false, playedGameWarning = false;
    // Written by SetupCamera and empty before it. Grids and edge launches read them directly,
    // while single items use the copies in their collections.
    engine::Bounds leftStartBounds, rightStartBounds, topStartBounds, centerStartBounds;
    // World height of the target rectangle's lower side, which is also the fitted board's lower
    // edge.
    float deathLine = 0;
    // Lies 10 units under the bottom of the screen, so a ball that reaches it is out of sight.
    float ballInactivateLine = 0;
    // Shared pointers let CreateNewItems keep a schedule alive through its own Update even if that
    // call replaces this list.
    std::vector<std::shared_ptr<DoduvavereCreationSequence>> creationSequences;
    std::vector<std::shared_ptr<UserTouchInfo>> userTouchInfo;
    int _currentScore = 0;
    int coins = 0;

    DoduvavereController() = default;
    // A memberwise copy shares the schedules and touch slots with its source through their shared
    // pointers.
    DoduvavereController(const DoduvavereController&) = default;

    // ---- Properties
    int levelNumber() const;
    void setLevelNumber(int value);
    int CurrentScore() const { return _currentScore; }
    void setCurrentScore(int value) { _currentScore = value; }
    int LivesRemaining() const;
    // Reaching the limit exactly already counts.
    bool HasReachedMaxCoins() const { return coins >= settings.maxCoins; }
    bool IsPlaying() const { return currentState == GameState::Playing; }
    bool IsTutorial() const { return currentState == GameState::Paused; }
    bool IsInPlayMode() const {
        return currentState == GameState::CountingDown || currentState == GameState::Playing;
    }
    double DeltaToNextLevel() const;
    // Null when the ground is not a box, which callers use to tell the shapes apart.
    engine::BoxCollider2D* groundBoxCollider() const;
    engine::CircleCollider2D* groundCircleCollider() const;
    DoduvavereGameManager* Manager() const;

    // ---- Round flow
    void CountdownFinished(MiniGame::MiniGameCountdown* finished) override;
    void RestartGame(int levelNumber) override;
    void GameCameraChanged(engine::Camera* gameCamera) override;
    void StartState(GameState state);
    void ResetGame();
    void InitItems();
    void RestartGameImmediate();
    void ItemStartedDying(DoduvavereGameItem* item);
    void CheckEndOfGame();
    void EndGame();
    void TogglePause();
    void UpdateUI();
    void UpdateLifeMarkers();
    void SetLevelText(engine::ui::Text* text, bool onlyIfChanged);
    void SetTimeText(engine::ui::Text* text, engine::TimeSpan span);
    void PlayNewRecord();
    void PlayRandomDeathSound();
    void LoadSettings();
    void Preload();
    void HandleItems();
    // The end-of-round message for a score against the level's record: empty for a new record.
    static std::string MissedMessage(const std::string& format, int score, int record);

    // ---- Items and schedules
    void SetupGameItems();
    // Points into the gameItems vector, so the result must not be kept across SetupGameItems,
    // which rebuilds it. Formation types and None give null.
    GameItemsCollection* GameItems(ItemType itemType);
    // A null result is not always a failure, since formations return it after creating their
    // items. The count createdSoFar matters only for TopEdgeLaunch, which alternates its force
    // slope with it.
    DoduvavereGameItem* CreateItem(ItemType itemType, int createdSoFar,
                                   std::optional<engine::Vector3> startPos = std::nullopt,
                                   std::optional<engine::Quaternion> startRotation = std::nullopt);
    void CreateGrid(int rows, int columns, std::optional<engine::Bounds> overrideBounds = std::nullopt);
    void CreateRow(const std::vector<ItemType>& rowCreationOrder, int startCreationIndex,
                   const engine::Bounds& bounds, int row, int totalRows, int totalColumns);
    void CreateEdgeLaunch(const std::vector<ItemType>& rowCreationOrder, int startCreationIndex, int numItems,
                          const engine::Bounds& bounds, bool horizontalLayout, engine::Vector3 forceDir,
                          float startForceMag, float endForceMag);
    void CreateLeftRightEdgeLaunch(int createdSoFar);
    void CreateTopEdgeLaunch(int createdSoFar);
    void CreateTopEdgeArray(const std::vector<ItemType>& creationOrder, int createdSoFar);
    void PopulateLevel0();
    void PopulateLevel1();
    void PopulateLevel2();
    void CreateNewItems();
    void TutorialStep(MiniGame::MiniGameTutorialScreen* screen, int order);

    // ---- Board layout
    void SetupCamera();
    engine::Bounds CalculateStartBounds(engine::ui::RectTransform* rect);
    static void PositionWall(engine::BoxCollider2D& wall, engine::Vector3 pos, float width, float height);
    engine::Vector2 FindClosestGroundPosition(engine::Vector3 worldPos) const;
    static engine::Vector2 FindClosestPositionToCollider(const engine::BoxCollider2D& collider,
                                                         engine::Vector3 worldPos);
    static engine::Vector2 FindClosestPositionToCollider(const engine::CircleCollider2D& collider,
                                                         engine::Vector3 worldPos);
    static engine::Vector2 FindClosestPositionToCollider(const engine::Collider2D& collider,
                                                         engine::Vector3 worldPos);
    // The board's lower edge in the world.
    float GroundLowerEdge() const;

    // ---- Touches and balls
    void ProcessTouches();
    void HandleTouch(engine::Vector2 touchPos, engine::TouchPhase touchPhase, int pointerId);
    DoduvavereBall* CreateBall();
    void HandleBalls();
    void CancelTouches();

    // ---- Explosions and lasers
    DoduvavereExplosion* CreateExplosion(DoduvavereGameItem* item, int score,
                                         std::optional<engine::Vector3> overridePos = std::nullopt);
    DoduvavereLaser* CreateLaser(engine::Vector3 pos);
    void TransferInactiveExplosions();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnRectTransformDimensionsChange() override;

private:
    bool started_ = false;
    bool mouseWasHeld_ = false;
};

}  // namespace DoduvavereGame
