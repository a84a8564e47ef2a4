#pragma once
// Dovora Rarezava's round: insects crawl over a small field furnished with playground items and the
// player taps them to squash them, a point each. They come in waves that arrive ever faster, and
// the round ends when a wave leaves as many insects alive as the level allows. Coins appear at free
// spots on a timed schedule and are won by tapping them. The controller runs the states, the
// tutorial and countdown hand-over, the waves, the taps, score, lives, coins, labels and the end of
// the round, and lays the field out on the screen (insect_squasher_controller_layout.cpp).

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/mini_game_coin_levels.h"
#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_level_info.h"
#include "activities/minigames/mini_game_settings.h"
#include "base/geometry/float_range.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/bounds.h"
#include "engine/render/color.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class InsectItem;

namespace MiniGame {
class MiniGameCountdown;
class MiniGameMenu;
class MiniGameTutorialScreen;
}  // namespace MiniGame

namespace InsectSquasherGame {

class InsectSquasherField;
class InsectSquasherGameManager;

class InsectSquasherLevelInfo : public MiniGame::MiniGameLevelInfo {
public:
    float initialGenerationTime = 1;
    float deltaGenerationTime = 0.05f;
    float minGenerationTime = 0.5f;
    int insectsPerGeneration = 1;
    int maxInsects = 5;
    engine::Ref<InsectSquasherField> field;
};

class InsectSquasherController : public MiniGame::MiniGameController {
public:
    class InsectSquasherSettings : public MiniGame::CoinLevelSettingsOf<InsectSquasherSettings> {
    public:
        static constexpr std::string_view RecordClassName =
            "InsectSquasherGame.InsectSquasherController+InsectSquasherSettings";
        static constexpr MiniGame::CoinEndTime endTimeRule = MiniGame::CoinEndTime::NotNegative;
        static constexpr int64_t internalSettingsVersion = 0;

        InsectSquasherSettings()
            : CoinLevelSettingsOf({{{{3, 4}, {1.5f, 2.25f}, {1, 2}, 45},
                                    {{2.25f, 3.25f}, {0.9f, 1.1f}, {0.8f, 0.9f}, 35},
                                    {{1, 1.3f}, {0.7f, 0.8f}, {0.3f, 0.4f}, 20}}}) {
            settingsVersion = internalSettingsVersion;
        }
    };

    enum class GameState {
        Paused = 0,
        ScaleBeforeCountDown = 1,
        CountDown = 2,
        Playing = 3,
        Tutorial = 4,
        GameEnded = 5
    };

    static constexpr int initialCoinsPoolSize = 5;
    static constexpr float expandBoundsForInsectMovement = 2;

    // ---- From the scene template
    engine::Ref<MiniGame::MiniGameCountdown> countdown;
    float fieldZPosition = -5;
    std::shared_ptr<engine::AudioClip> gameEndAudio, newRecordAudio, coinAudio;
    std::string coinPrefab;
    std::string coinTag = "MiniGameCoin";
    std::vector<std::shared_ptr<engine::AudioClip>> insectGenerateClips;
    std::vector<std::string> insectPrefabs;
    unsigned insectLayerMask = 0;
    unsigned ignoreLayersForInsectPlacement = 0;
    engine::Ref<engine::ui::RectTransform> innerFieldTargetPosition;
    engine::Ref<engine::BoxCollider2D> ground, leftWallCollider, rightWallCollider, topWallCollider,
        bottomWallCollider;
    float innerFieldWallSize = 50;
    float delayToScaleOutInsect = 0.5f;
    std::string scoreString = "Score: {0:N0}";
    std::string recordString = "{1} Record: {0:N0}";
    std::string missedRecordString = "You missed a new record by {0:N0} point{1}!";
    int initialField = 0;
    engine::Color newHighScoreColor{1, 0, 0, 1};
    engine::Ref<engine::ui::Text> scoreText, coinsText, recordText;
    engine::Ref<MiniGame::MiniGameTutorialScreen> tutorialScreen;
    engine::Ref<MiniGame::MiniGameMenu> menu;

    // ---- Round state
    // Seconds of play this round, summed unrounded frame by frame; it stands while not playing.
    double elapsed = 0;
    engine::Bounds innerFieldBounds;
    engine::Color initialRecordColor{1, 1, 1, 1};
    GameState gameState = GameState::Paused;
    int startingRecord = 0;
    bool playedNewRecord = false;
    std::vector<engine::Ref<InsectItem>> aliveInsects, deadInsects, insectPool;
    double nextCoinTime = 0;
    Range::FloatRange levelFirstCoin, levelStartCoin, levelEndCoin;
    Range::FloatRange levelCurrentCoin{0, 0};
    float levelEndCoinTime = 0;
    unsigned coinLayerMask = 0;
    InsectSquasherSettings settings;

    // ---- Properties
    InsectSquasherLevelInfo* CurrentLevelInfo() const { return currentLevel_; }
    void SetCurrentLevelInfo(InsectSquasherLevelInfo* level);
    int CurrentScore() const { return _score; }
    void SetCurrentScore(int score);
    int coins() const { return _coins; }
    void setCoins(int coins);
    bool IsPlaying() const { return gameState == GameState::Playing; }
    bool IsPlayingOrTutorial() const {
        return gameState == GameState::Playing || gameState == GameState::Tutorial;
    }
    bool IsCountingDown() const { return gameState == GameState::CountDown; }
    int LivesRemaining() const;
    void UpdateLifeMarkers();
    InsectSquasherGameManager* Manager() const;

    // ---- The round
    void RestartGame(int levelNumber) override;
    void RestartGameImmediate();
    void CountdownFinished(MiniGame::MiniGameCountdown* countdown) override;
    void GameCameraChanged(engine::Camera* gameCamera) override;
    void StartState(GameState state);
    void EndGame() { StartState(GameState::GameEnded); }
    void StartGenerateInsects();
    void StopGenerateInsects();
    // A tap at a screen point: every live insect under it is squashed, and while playing the coins
    // there are collected. A tap that begins over the UI above the game touches nothing.
    void HandleTouch(engine::Vector2 screenPos);
    void SquashInsect(InsectItem* insect, bool addToScore);
    void AddCoinsIfRequired();
    MiniGame::MiniGameCoin* AddCoin();
    void PlayRandomInsectGenerateClip();
    void LoadSettings();
    // The end-of-round message for a score against the record it had to beat.
    static std::string MissedRecordMessage(const std::string& format, int record, int score);

    // ---- The field on the screen
    void PerformLayout();
    static void ScaleColliderToSize(engine::BoxCollider2D& collider, engine::Vector2 size);
    void ShowCurrentField();
    void ScaleInCurrentFieldAndStart();
    void StopScaleInCurrentField();
    engine::Vector3 GetRandomPositionForGameItem();
    // The world corners (lower left, upper right) of a UI rectangle read as a viewport area of the
    // game camera.
    static bool RectCorners(const engine::ui::RectTransform& rect, const engine::Camera& camera,
                            engine::Vector3& lowerLeft, engine::Vector3& upperRight);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void CopyLevelCoinSchedule();
    void EndOfRound();
    void ReadTouches();
    InsectItem* NextInsect(engine::Vector3 at, float angle);
    engine::Routine GenerateInsects();
    engine::Routine ScaleOutSquashed(engine::Ref<InsectItem> insect);
    engine::Routine SwapFields();
    InsectSquasherLevelInfo* currentLevel_ = nullptr;
    int _score = 0;
    int _coins = 0;
    engine::RoutineHandle generateRoutine_;
    engine::RoutineHandle swapRoutine_;
};

}  // namespace InsectSquasherGame
