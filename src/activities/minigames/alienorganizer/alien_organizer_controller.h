#pragma once
// Zorev Oderudidu's round: the player flies Zuze's saucer over a field of loose coloured items and
// pushes each into the collector of its colour. A capture scores a point (and the item's coin,
// when it carries one); the round lasts the field's duration, beeps over its last seconds and
// ends however many items are left. The controller runs the states, the tutorial and countdown
// hand-over, the timer, the score, the coins, the labels and the end of the round.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_level_info.h"
#include "activities/minigames/mini_game_settings.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class AlienShipItem;

namespace MiniGame {
class MiniGameCountdown;
class MiniGameMenu;
class MiniGameTutorialScreen;
}  // namespace MiniGame

namespace AlienOrganizerGame {

class AlienOrganizerControls;
class AlienOrganizerField;
class AlienOrganizerGameManager;

class AlienOrganizerLevelInfo : public MiniGame::MiniGameLevelInfo {
public:
    engine::Ref<AlienOrganizerField> field;
};

class AlienOrganizerController : public MiniGame::MiniGameController {
public:
    class AlienOrganizerSettings : public MiniGame::MiniGameSettingsOf<AlienOrganizerSettings> {
    public:
        static constexpr std::string_view RecordClassName =
            "AlienOrganizerGame.AlienOrganizerController+AlienOrganizerSettings";
        static constexpr int64_t internalSettingsVersion = 0;

        int32_t versionCode = 1;
        int32_t level0Coins = 60;
        int32_t level1Coins = 70;
        int32_t level2Coins = 30;
        // The tutorial's coins; no key of the reply sets them.
        int32_t tutorialCoins = 30;
        int32_t coinValue = 1;

        AlienOrganizerSettings() { settingsVersion = internalSettingsVersion; }

        // Reads the version, then the level coins and the coin value, and stops with false at the
        // first key that is missing or not a whole number. A negative count is refused too.
        bool ProcessData(const nlohmann::json& data) override;

        template <class Visitor>
        void VisitFields(Visitor& v) {
            VisitBaseFields(v);
            v.Field("versionCode", versionCode);
            v.Field("level0Coins", level0Coins);
            v.Field("level1Coins", level1Coins);
            v.Field("level2Coins", level2Coins);
            v.Field("tutorialCoins", tutorialCoins);
            v.Field("coinValue", coinValue);
        }
    };

    enum class GameState { Paused = 0, CountDown = 1, Playing = 2, Tutorial = 3, GameEnded = 4 };

    // ---- From the scene template
    AlienOrganizerLevelInfo* CurrentLevelInfo = nullptr;
    std::shared_ptr<AlienOrganizerLevelInfo> tutorialLevelInfo;
    engine::Ref<MiniGame::MiniGameCountdown> countdown;
    std::shared_ptr<engine::AudioClip> gameEndAudio, newRecordAudio, endOfGameCountdownAudio,
        endOfGameCountdownFinalAudio;
    std::vector<std::shared_ptr<engine::AudioClip>> captureClips;
    std::shared_ptr<engine::AudioClip> coinClip;
    engine::Ref<AlienOrganizerControls> controls;
    engine::Ref<AlienShipItem> alienShip;
    engine::Ref<MiniGame::MiniGameMenu> menu;
    std::string scoreString = "Score: {0:N0}";
    std::string recordString = "{1} Record: {0:N0}";
    std::string missedRecordString = "You missed a new record by {0:N0} point{1}!";
    int initialField = 0;
    engine::Color newHighScoreColor{1, 0, 0, 1};
    engine::Ref<engine::ui::Text> scoreText, coinsText, recordText, remainText;
    engine::Ref<engine::ui::Slider> timeSlider;
    engine::Ref<MiniGame::MiniGameTutorialScreen> tutorialScreen;
    int endOfGameCountDownDuration = 4;

    // ---- Round state
    engine::Color initialRecordColor{1, 1, 1, 1};
    AlienOrganizerSettings settings;
    // Seconds left, summed unrounded frame by frame.
    double remain = 0;
    GameState gameState = GameState::Paused;
    bool playedNewRecord = false;
    int startingRecord = 0;
    int lastEndOfGameCountdownValue = -1;

    // ---- Properties
    int CurrentScore() const { return _score; }
    void SetCurrentScore(int score);
    int coins() const { return _coins; }
    void setCoins(int coins);
    bool IsPlaying() const { return gameState == GameState::Playing; }
    bool IsCountdingDown() const { return gameState == GameState::CountDown; }
    bool IsPlayingOrTutorial() const {
        return gameState == GameState::Playing || gameState == GameState::Tutorial;
    }
    AlienOrganizerField* CurrentField() const;
    AlienOrganizerGameManager* Manager() const;
    float GameDuration() const;

    // ---- The round
    void RestartGame(int levelNumber) override;
    void CountdownFinished(MiniGame::MiniGameCountdown* countdown) override;
    void StartState(GameState state);
    void EndGame() { StartState(GameState::GameEnded); }
    void ShowField(int levelNumber);
    void AddScore();
    void AddCoins();
    void PlayRandomCaptureClip();
    void LoadSettings();
    void RestartGameImmediate();
    // The end-of-round message for a score against the record it had to beat.
    static std::string MissedRecordMessage(const std::string& format, int record, int score);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void PlaceShipAtStart(AlienOrganizerField* field);
    void EndOfRound();
    int _score = 0;
    int _coins = 0;
    engine::Ref<AlienOrganizerField> currentField_;
};

}  // namespace AlienOrganizerGame
