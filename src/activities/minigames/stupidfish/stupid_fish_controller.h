#pragma once
// Vevidi Zaru's round: fish swim over a platform seen from above, the player's taps raise
// short-lived barriers that turn them back, and a fish that swims off the edge falls and costs a
// life. The round lasts until as many fish have fallen as the level has lives; the score is the
// number of whole two-second steps survived, and coins that pop up on the platform are won by
// tapping them. The controller runs the states, the round time, the coin schedule, the labels,
// the touches, the barrier lists and the fish pool, and fits the platform into its screen area.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/mini_game_coin_levels.h"
#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_settings.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/render/color.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace MiniGame {
class MiniGameCountdown;
class MiniGameMenu;
class MiniGameTutorialScreen;
}  // namespace MiniGame

namespace StupidFishGame {

class GroundBarrier;
class StupidFish;
class StupidFishLevelInfo;

class StupidFishController : public MiniGame::MiniGameController {
public:
    class StupidFishSettings : public MiniGame::CoinLevelSettingsOf<StupidFishSettings> {
    public:
        static constexpr std::string_view RecordClassName =
            "StupidFishGame.StupidFishController+StupidFishSettings";
        static constexpr MiniGame::CoinEndTime endTimeRule = MiniGame::CoinEndTime::AnyNumber;

        // The fourth level, after the three of every coin-paced game.
        Range::FloatRange level3FirstCoin{0.7f, 1};
        Range::FloatRange level3StartCoin{0.25f, 0.4f};
        Range::FloatRange level3EndCoin{0.1f, 0.2f};
        float level3EndCoinTime = 15;

        StupidFishSettings()
            : CoinLevelSettingsOf({{{{3, 4}, {1.5f, 2.25f}, {1, 2}, 30},
                                    {{2.25f, 3.25f}, {0.9f, 1.1f}, {0.8f, 0.9f}, 25},
                                    {{1, 1.3f}, {0.7f, 0.8f}, {0.3f, 0.4f}, 20}}}) {}

        // All four levels' coin pacing, level 0 first.
        std::array<MiniGame::CoinLevel, 4> CoinLevels() {
            const auto first = CoinLevelSettingsOf::CoinLevels();
            return {first[0], first[1], first[2],
                    MiniGame::CoinLevel{level3FirstCoin, level3StartCoin, level3EndCoin, level3EndCoinTime}};
        }
    };

    enum class GameState { CountingDown = 0, Playing = 1, Paused = 2, GameEnded = 3 };

    // ---- Tuning from the scene template
    bool constrainBarriersToPlatform = true;
    engine::Ref<MiniGame::MiniGameCountdown> countdown;
    std::shared_ptr<engine::AudioClip> newRecordAudio, endGameAudio, gameWarningAudio, scoreIncreaseAudio,
        coinAudio;
    engine::Ref<MiniGame::MiniGameTutorialScreen> tutorialScreen;
    engine::Ref<MiniGame::MiniGameMenu> menu;
    engine::Ref<engine::ui::Text> timeRemainingText, recordText, scoreText, coinsText, playgroundOverlayText;
    engine::Ref<engine::ui::Slider> timeSlider;
    std::string fishPrefab;
    std::string coinPrefab;
    // The coin template's layer and tag.
    int coinLayer = 0;
    std::string coinTag;
    std::vector<std::string> groundBarrierPrefabs;
    // Each barrier template's depth, in the order of groundBarrierPrefabs.
    std::vector<float> groundBarrierDepths;
    engine::Ref<engine::Collider2D> groundCollider;
    int maxBarriers = 5;
    engine::Ref<engine::Transform> itemsContainer;
    float startingRadiusFrac = 0.15f;
    float secondsPerLevel = 2;
    engine::Ref<engine::ui::RectTransform> groundTargetPosition;
    engine::Color newHighScoreColor{1, 0, 0, 1};
    std::string missedMessageString = "You missed a new personal record by {0} second{1}!";
    std::string recordString = "Record:";
    std::string scoreString = "Score:";

    // ---- Round state
    double nextCoinTime = 0;
    int coins = 0;
    engine::Color initialHighScoreColor, initialTimeRemainingTextColor, initialRecordTextColor,
        initialScoreTextColor, initialPlaygroundOverlayTextColor;
    int numberOfDeadFish = 0;
    GameState currentState = GameState::Paused;
    int newFishCreated = 0;
    std::vector<engine::Ref<GroundBarrier>> activeBarriers, inactiveBarriers, scalingOutBarriers;
    engine::Ref<engine::CircleCollider2D> groundCircleCollider;
    engine::Ref<engine::BoxCollider2D> groundBoxCollider;
    std::vector<engine::Ref<StupidFish>> activeFish, dyingFish, inactiveFish;
    int startingNumberOfFish = 0;
    // Round time in seconds, summed unrounded frame by frame; advances only while playing.
    double elapsed = 0;
    int startedRecord = 0;
    int lastScoreSoundPlayed = 0;
    bool playedNewRecord = false;
    bool playedGameWarning = false;
    bool canPlaceBarriersWhilePaused = false;
    StupidFishSettings settings;
    Range::FloatRange levelFirstCoin, levelStartCoin, levelEndCoin;
    Range::FloatRange levelCurrentCoin{0, 0};
    float levelEndCoinTime = 0;
    unsigned coinLayerMask = 0;
    StupidFishLevelInfo* CurrentLevelInfo = nullptr;

    static constexpr int initialCoinsPoolSize = 10;
    static constexpr float coinZPosition = -20;
    static constexpr float coinPositionHorzFrac = 0.5f;
    static constexpr float coinPositionVertFrac = 0.5f;
    // Seconds of play after which the countdown's last word is hidden.
    static constexpr float countdownHideSeconds = 0.5f;
    // The most fish a frame adds, however far behind their schedule the round is.
    static constexpr int maxNewFishPerFrame = 20;

    // ---- Properties
    int levelNumber() const;
    void setLevelNumber(int number);
    bool IsInPlayMode() const {
        return currentState == GameState::CountingDown || currentState == GameState::Playing;
    }
    int CurrentScore() const;
    double DeltaToNextLevel() const;
    int LivesRemaining() const;

    // ---- The round
    void RestartGame(int levelNumber) override;
    void CountdownFinished(MiniGame::MiniGameCountdown* countdown) override;
    void GameCameraChanged(engine::Camera* camera) override;
    void StartState(GameState state);
    void EndGame() { StartState(GameState::GameEnded); }
    void TogglePause();
    void RestartGameImmediate();
    void UpdateLevelSettings(int number);
    void SetScoreText(engine::ui::Text* text, bool onlyIfChanged);
    void SetCoinsText(engine::ui::Text* text, bool onlyIfChanged);
    void SetTimeText(engine::ui::Text* text, double seconds);
    void PlayNewRecord();
    void UpdateLifeMarkers();
    void AddCoin();
    void UpdateCoins();
    void UpdateTexts();

    // ---- Touches, platform and barriers
    void ProcessTouches();
    void HandleTouch(engine::Vector2 touchPos, int pointerId);
    engine::Vector2 FindClosestGroundPosition(engine::Vector2 worldPos) const;
    static engine::Vector2 FindClosestPositionToCollider(const engine::BoxCollider2D& box,
                                                         engine::Vector2 worldPos);
    static engine::Vector2 FindClosestPositionToCollider(const engine::CircleCollider2D& circle,
                                                         engine::Vector2 worldPos);
    static engine::Vector2 FindClosestPositionToCollider(const engine::Collider2D& collider,
                                                         engine::Vector2 worldPos);
    GroundBarrier* NewBarrier(engine::Vector2 worldPos);
    void InactivateBarrierCallback(GroundBarrier* barrier);
    void ScalingOutBarrierCallback(GroundBarrier* barrier);
    void SetupCamera();

    // ---- Fish
    void InitFish();
    StupidFish* CreateFish(engine::Vector3 position, float rotation, bool scaleIn);
    void CreateNewFishIfRequired();
    void PauseAllFish(bool pause);
    void FishDying(StupidFish* fish);
    void FishFinishedDying(StupidFish* fish);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnRectTransformDimensionsChange() override;

private:
    void ResetRound();
    engine::Bounds2D GroundBounds() const;
};

}  // namespace StupidFishGame
