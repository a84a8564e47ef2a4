#pragma once
// A small mini game for the tests, registered by the harness in place of a catalogue game's scene
// that this build does not have yet: three coins lie on a field for a round of a few seconds, a
// tap takes the coins under it, and the round ends on the end screen with the score (10 a coin)
// sent to the backend. It stands on the framework's own pieces: the manager with two levels, the
// controller's round, the countdown, the coin pool, the life markers (the coins still on the field)
// and the home and end screens.

#include <memory>
#include <string>
#include <vector>

#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_list.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/stupidfish/stupid_fish_scene.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"

namespace test_mini_game {

inline constexpr const char* coinTag = "MiniGameCoin";
inline constexpr const char* coinTemplate = "TestMiniGame.Coin";
inline constexpr const char* endScreenTemplate = "TestMiniGame.EndScreen";
inline constexpr const char* waitPanelTemplate = "TestMiniGame.WaitPanel";
inline constexpr const char* lifeMarkerTemplate = "TestMiniGame.LifeMarker";
inline constexpr const char* gameTitle = "Coin Field";

class TestGameManager : public MiniGame::MiniGameManager {
public:
    void Awake() override;
};

class TestGameController : public MiniGame::MiniGameController {
public:
    engine::Ref<MiniGame::MiniGameCountdown> countdown;
    engine::Ref<engine::ui::Text> scoreText;
    std::shared_ptr<engine::AudioClip> collectCoinAudio;
    float roundSeconds = 6.0f;
    // Where the coins lie, from the game camera's centre, in world units.
    std::vector<engine::Vector3> coinSpots{{-3, 1, 0}, {0, -1.5f, 0}, {3, 1, 0}};

    bool playing = false;
    bool roundRunning = false;
    float secondsPlayed = 0;
    int score = 0;
    int coins = 0;

    void RestartGame(int levelNumber) override;
    void CountdownFinished(MiniGame::MiniGameCountdown* finished) override;
    void Update() override;
    // The coins' world positions, for a test's taps.
    std::vector<engine::Vector3> CoinPositions() const;

private:
    void EnterCountingDown();
    void EndRound();
    void ShowScore();
};

// Builds the game's scene (its templates too) under the name of a catalogue game's scene.
// The game's scene under `sceneName`, scoring on the leaderboards of `leaderboardGameID`, its
// manager under the number `gameId`.
void Register(const std::string& sceneName, const std::string& leaderboardGameID = "StupidFish",
              MiniGame::MiniGameId gameId = StupidFishGame::gameId);

// The test game as a game of its own, after the five: its number and its line of the mini games'
// list, whose scene name Register then takes.
inline constexpr MiniGame::MiniGameId listedGameId{6};
MiniGame::MiniGameEntry ListEntry();
// Its one entry as that game: its line of the list and its scene, before the program starts.
void RegisterListed();
void BuildScene(engine::Scene& scene);

}  // namespace test_mini_game
