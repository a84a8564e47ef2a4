#pragma once
// Veri vad Uveduz's round: a bobble-head figure that each touch boosts upward and spins, a view
// that creeps up by itself and follows the figure, pickups above the view (coins, boost refills,
// nitro pushes, points) and a record line. The score is the height the view has aimed for, a
// point per 300 world units, plus the pickups' points; the round ends when the figure falls out
// below the view. Two game cameras one view width apart share the screen, so the play area wraps
// sideways; a third, still camera shows the scenery, which scrolls with a depth parallax.

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/minigames/flipbobble/flip_bobble_level_info.h"
#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_settings.h"
#include "base/geometry/float_range.h"
#include "base/geometry/int_range.h"
#include "engine/input/touch.h"
#include "engine/render/color.h"
#include "engine/ui/text.h"

namespace MiniGame {
class MiniGameCountdown;
class MiniGameMenu;
class MiniGameTutorialScreen;
}  // namespace MiniGame

namespace FlipBobbleGame {

class FlipBobbleBackgroundItem;
class FlipBobbleForegroundItem;
class FlipBobbleGameManager;
class FlipBobbleItem;

class FlipBobbleController : public MiniGame::MiniGameController {
public:
    enum class GameState { CountingDown = 0, Playing = 1, Paused = 2, GameEnded = 3 };

    class FlipBobbleSettings : public MiniGame::MiniGameSettingsOf<FlipBobbleSettings> {
    public:
        static constexpr std::string_view RecordClassName =
            "FlipBobbleGame.FlipBobbleController+FlipBobbleSettings";
        // The oldest cached record this build accepts, and the version of a new one.
        static constexpr int64_t internalSettingsVersion = 3;

        FlipBobbleSettings() { settingsVersion = internalSettingsVersion; }

        int32_t versionCode = 1;
        Range::FloatRange refillStartDistance{150, 250};
        Range::FloatRange refillEndDistance{450, 550};
        float refillEndDistanceTime = 120;
        Range::FloatRange coinsStartDistance{160, 260};
        Range::FloatRange coinsEndDistance{140, 200};
        float coinsEndDistanceTime = 90;
        Range::FloatRange nitroStartDistance{150, 250};
        Range::FloatRange nitroEndDistance{200, 300};
        float nitroEndDistanceTime = 120;
        Range::IntRange multiCoinStartNumber{2, 3};
        Range::IntRange multiCoinEndNumber{2, 3};
        float multiCoinStartProb = 0.1f;
        float multiCoinEndProb = 0.3f;
        float multiCoinEndTime = 120;
        float firstPointsDistance = -1;
        float subsequentPointsDistance = -1;
        float saskorTorqueMultiplier = 1;
        float saskorForceMultiplier = 1.35f;
        int32_t saskorBoosts = 10;
        float tovakTorqueMultiplier = 1;
        float tovakForceMultiplier = 1;
        int32_t tovakBoosts = 8;
        float brennTorqueMultiplier = 1;
        float brennForceMultiplier = 1.5f;
        int32_t brennBoosts = 9;
        float dorvilTorqueMultiplier = 1;
        float dorvilForceMultiplier = 1.35f;
        int32_t dorvilBoosts = 8;
        float felmaroTorqueMultiplier = 1;
        float felmaroForceMultiplier = 1;
        int32_t felmaroBoosts = 8;
        int32_t coinValue = 1;
        int32_t maxCoins = 100;

        // Reads the server's member key by key; false at the first key missing, malformed or out
        // of the range a round can play with (the values read before it stay).
        bool ProcessData(const nlohmann::json& data) override;

        template <class Visitor>
        void VisitFields(Visitor& v) {
            VisitBaseFields(v);
            v.Field("versionCode", versionCode);
            v.Field("refillStartDistance", refillStartDistance);
            v.Field("refillEndDistance", refillEndDistance);
            v.Field("refillEndDistanceTime", refillEndDistanceTime);
            v.Field("coinsStartDistance", coinsStartDistance);
            v.Field("coinsEndDistance", coinsEndDistance);
            v.Field("coinsEndDistanceTime", coinsEndDistanceTime);
            v.Field("nitroStartDistance", nitroStartDistance);
            v.Field("nitroEndDistance", nitroEndDistance);
            v.Field("nitroEndDistanceTime", nitroEndDistanceTime);
            v.Field("multiCoinStartNumber", multiCoinStartNumber);
            v.Field("multiCoinEndNumber", multiCoinEndNumber);
            v.Field("multiCoinStartProb", multiCoinStartProb);
            v.Field("multiCoinEndProb", multiCoinEndProb);
            v.Field("multiCoinEndTime", multiCoinEndTime);
            v.Field("firstPointsDistance", firstPointsDistance);
            v.Field("subsequentPointsDistance", subsequentPointsDistance);
            v.Field("saskorTorqueMultiplier", saskorTorqueMultiplier);
            v.Field("saskorForceMultiplier", saskorForceMultiplier);
            v.Field("saskorBoosts", saskorBoosts);
            v.Field("tovakTorqueMultiplier", tovakTorqueMultiplier);
            v.Field("tovakForceMultiplier", tovakForceMultiplier);
            v.Field("tovakBoosts", tovakBoosts);
            v.Field("brennTorqueMultiplier", brennTorqueMultiplier);
            v.Field("brennForceMultiplier", brennForceMultiplier);
            v.Field("brennBoosts", brennBoosts);
            v.Field("dorvilTorqueMultiplier", dorvilTorqueMultiplier);
            v.Field("dorvilForceMultiplier", dorvilForceMultiplier);
            v.Field("dorvilBoosts", dorvilBoosts);
            v.Field("felmaroTorqueMultiplier", felmaroTorqueMultiplier);
            v.Field("felmaroForceMultiplier", felmaroForceMultiplier);
            v.Field("felmaroBoosts", felmaroBoosts);
            v.Field("coinValue", coinValue);
            v.Field("maxCoins", maxCoins);
        }
    };

    // The distance schedule of one kind of pickup, with the kind's pool of items.
    class GameItemInfo {
    public:
        bool enabled = true;
        std::optional<Range::FloatRange> startDistance;
        std::optional<Range::FloatRange> endDistance;
        float endDistanceTime = 0;
        std::optional<Range::IntRange> multiStartNumber;
        std::optional<Range::IntRange> multiEndNumber;
        float startMultiProb = 0;
        float endMultiProb = 0;
        float endMultiTime = 0;
        std::string itemPrefab;
        int initialPoolSize = 0;
        std::vector<engine::Ref<FlipBobbleForegroundItem>> inactivePool;
        std::vector<engine::Ref<FlipBobbleForegroundItem>> activePool;
        Range::FloatRange currentDistance{0, 0};
        Range::IntRange currentMultiNumber{0, 0};
        float nextForegroundItemY = 0;

        GameItemInfo(std::string itemPrefab, int initialPoolSize,
                     std::optional<Range::FloatRange> startDistance,
                     std::optional<Range::FloatRange> endDistance, float endDistanceTime,
                     std::optional<Range::IntRange> multiStartNumber,
                     std::optional<Range::IntRange> multiEndNumber, float startMultiProb, float endMultiProb,
                     float endMultiTime);

        void Reset();
        bool ShouldCreateForegroundItem(float bobbleY) const {
            return enabled && bobbleY >= nextForegroundItemY;
        }
        int GetNumberToCreate(float elapsed);
        void ActivatingItem(float elapsed, float additionalNextDeltaY);
        FlipBobbleForegroundItem* CreateItem(engine::Transform* container);
        bool InactivateIfActive(FlipBobbleForegroundItem* item);
        void InactivateAllItems();
        void InactivateItemsBelow(float y);
        void DoPositionActiveItems();
        void UpdateAllCamDimensions();
        // Whether the kind's template is a coin.
        bool TemplateIsCoin() const;
    };

    // ---- Scene values
    engine::Ref<MiniGame::MiniGameCountdown> countdown;
    engine::Ref<MiniGame::MiniGameMenu> menu;
    std::shared_ptr<engine::AudioClip> newRecordAudio, endGameAudio, gameWarningAudio, coinAudio;
    engine::Ref<MiniGame::MiniGameTutorialScreen> tutorialScreen;
    engine::Ref<engine::ui::Text> timeRemainingText, recordText, mainText, coinsText;
    engine::Ref<engine::ui::Text> playgroundOverlayText;
    engine::Color newHighScoreColor{1, 0, 0, 1};
    std::string missedMessageString = "You missed a new personal record by {0:N0} point{1}!";
    std::string recordString = "Record:";
    std::string scoreString = "Score:";
    engine::Ref<engine::Camera> bobbleCameraA, bobbleCameraB, stillCamera;
    engine::Ref<engine::Transform> itemsContainer;
    std::vector<std::string> backgroundItemPrefabs;
    Range::FloatRange newBackgroundItemYDiff{10, 100};
    float cameraMinSpeed = 500;
    std::string coinPrefab, refillPrefab, nitroPrefab, pointPrefab, gameLinePrefab;

    // ---- Round state
    FlipBobbleLevelInfo* CurrentLevelInfo = nullptr;
    engine::Ref<FlipBobbleItem> bobbleItem;
    std::vector<engine::Ref<FlipBobbleItem>> allBobbleHeads;
    int coins = 0;
    FlipBobbleSettings settings;
    int maxLifeMarkers = 0;
    engine::Color initialHighScoreColor{1, 1, 1, 1};
    GameState currentState = GameState::Paused;
    // Round time in seconds, summed unrounded frame by frame.
    double elapsed = 0;
    int startedRecord = 0;
    bool playedNewRecord = false, playedGameWarning = false;
    float coinsUI = 0;
    int prevCoinsUI = 0;
    float maxDistanceReached = 0;
    int additionalScore = 0;
    int trackPointerId = emptyPointerId;
    std::vector<engine::Ref<FlipBobbleBackgroundItem>> backgroundItems, inactiveBackgroundItems;
    float bobbleCamWidth = 0, bobbleCamHeight = 0;
    float camMinY = 0;
    float nextBackgroundItemY = 0;
    std::vector<GameItemInfo> foregroundItemsInfo;
    // Index of the record line's kind in foregroundItemsInfo.
    int recordLineInfo = -1;

    static constexpr float coinsUISpeed = 10;
    static constexpr float distanceForScore = 300;
    static constexpr int mousePointerId = -1;
    static constexpr int emptyPointerId = -100;
    static constexpr float multiItemSeparation = 20;
    static constexpr float maxDownwardMovementFrac = 0.75f;
    // The frame rate the creep's speed is stated at: the view creeps 3 x cameraMinSpeed / 60
    // units a second, whatever the frame rate.
    static constexpr float creepReferenceFrameRate = 60;

    // ---- Round flow and score
    int levelNumber() const;
    void setLevelNumber(int number);
    int CurrentScore() const;
    bool IsInPlayMode() const {
        return currentState == GameState::CountingDown || currentState == GameState::Playing;
    }
    bool IsPlaying() const { return currentState == GameState::Playing; }
    bool IsTutorial() const { return currentState == GameState::Paused; }
    int LivesRemaining() const;
    int DeltaToNextLevel() const { return 1; }

    void RestartGame(int levelNumber) override;
    void RestartGameImmediate();
    void CountdownFinished(MiniGame::MiniGameCountdown* finished) override;
    MiniGame::MiniGameLifeMarker* CreateLifeMarker() override;
    void GameCameraChanged(engine::Camera* camera) override;
    void StartState(GameState state);
    void EndGame() { StartState(GameState::GameEnded); }
    void ResetGame();
    void UpdateUI();
    void UpdateCoinsUI(bool onlyIfChanged);
    void SetLevelText(const std::string& text, bool onlyIfChanged);
    void SetTimeText(engine::ui::Text* text, double seconds);
    void UpdateLifeMarkers();
    void PlayNewRecord();
    void TogglePause();
    void Preload() {}
    void TutorialStep(int) {}
    FlipBobbleGameManager* flipBobbleManager() const;

    // ---- Figure and touches
    void ProcessTouches();
    void HandleTouch(engine::Vector2 touchPos, engine::TouchPhase touchPhase, int pointerId);

    // ---- Cameras, wrap-around and scenery
    void UpdateCamDimensions();
    void ResetView();
    void CameraFollow();
    void WrapCameras(float figureX);
    void CheckEndOfGame();
    FlipBobbleBackgroundItem* NewBackgroundItem(std::optional<float> overrideY);
    bool InactivateBackgroundItem(FlipBobbleBackgroundItem* item);
    void InactivateAllBackgroundItems();
    void CreateInitialBackgroundItems();
    void CreateBackgroundItems();

    // ---- Pickups and the record line
    void SetupItemsInfo();
    void CreateObjectPools();
    void CreateForegroundItems();
    void CreateObjects();
    FlipBobbleForegroundItem* NewForegroundItem(GameItemInfo& info, std::optional<float> overrideX,
                                                std::optional<float> overrideY);
    bool InactivateForegroundItem(FlipBobbleForegroundItem* item);
    void InactivateAllForegroundItems();
    bool ForegroundItemCollision(FlipBobbleForegroundItem* item);
    void DisableAllCoins();
    void SetupRecordLine();
    // The record line's item while one is shown, else null.
    FlipBobbleForegroundItem* RecordLine() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void LoadSettings();
    void ApplyFigureSettings();
    void EndRound();
    engine::Vector2 FigurePosition() const;
    bool started_ = false;
};

}  // namespace FlipBobbleGame
