#pragma once
// The mini games as a player meets them, for the games' tests: the program's own start (headless,
// on a temporary data folder, with the in-process backend and the device's login), the home
// screen's Games panel, a launch of a catalogue game, taps on the game's buttons and field, the
// frame saved as a picture, and the player's stored score read back from the device and from the
// backend client.
//
//   GameRun run;
//   ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
//   MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, StupidFishGame::gameId);
//   run.Play(minigame_run::TapOn(*button));

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "activities/minigames/alienorganizer/alien_organizer_scene.h"
#include "activities/minigames/doduvavere/doduvavere_scene.h"
#include "activities/minigames/flipbobble/flip_bobble_scene.h"
#include "activities/minigames/insectsquasher/insect_squasher_scene.h"
#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/stupidfish/stupid_fish_scene.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game_run/game_run.h"

namespace minigame_run {

using MiniGameId = MiniGame::MiniGameInfoManager::MiniGameId;

// A new player's first pond, then a start again on that folder, until the home screen is in
// front and the device has logged in to the backend.
bool StartAtHomeScreen(game_run::GameRun& run);
// The running game's manager (loaded and registered), or null.
MiniGame::MiniGameManager* RunningGame(MiniGameId id);
// Opens the home screen's Games panel and taps the game's button; the game's manager once its
// scene has come up (null when it did not within `maxFrames`).
MiniGame::MiniGameManager* LaunchFromGamesPanel(game_run::GameRun& run, MiniGameId id, int maxFrames = 900);
// Frames until the game has gone again and the home screen is back.
bool WaitForExit(game_run::GameRun& run, MiniGameId id, int maxFrames = 300);

// Script lines for a tap on the middle of a UI object, on a pixel of the view (origin at the
// lower left), or on a world point as a camera shows it.
std::string TapOn(engine::GameObject& object);
// The button of the menu's row that reads `caption` (null when none does).
engine::ui::Button* MenuButton(MiniGame::MiniGameMenu& menu, const std::string& caption);
std::string TapAtPixel(float x, float y);
std::string TapOnWorld(const engine::Camera& camera, const engine::Vector3& world);
// The frame as a PNG in the run's shots folder; its path (empty on failure).
std::string SaveFrame(game_run::GameRun& run, const std::string& name);
// The first object below `root` named `name` that is shown (active in the hierarchy), or null.
engine::GameObject* FindShown(engine::GameObject& root, const std::string& name);
// A text is shown (active) somewhere.
bool Shown(const std::string& words);

// Frames of the round until one of its coins has grown in fully; that coin (null when none did
// within `maxFrames`).
MiniGame::MiniGameCoin* WaitForCoin(game_run::GameRun& run, MiniGame::MiniGameController& controller,
                                    int maxFrames = 1800);
// The end screen's title and message are both legible and their drawn boxes do not meet (a hidden
// message counts as clear).
::testing::AssertionResult EndScreenClear(const MiniGame::MiniGameEndScreen& end);

// The player's best on the device for a leaderboard id, as the record file holds it.
std::optional<int64_t> StoredRecord(const std::string& leaderboardGameID, const std::string& leaderboardID);
// A score event ("Submit" + game + "Score") for the level waits in the backend client's durable queue.
bool ScoreEventQueued(const std::string& leaderboardGameID, const std::string& levelKey, int64_t score);
// The player's score on a leaderboard as the backend keeps it, once the durable queue has been
// delivered; none when the backend lists no entry (or does not answer).
std::optional<int64_t> ServerScore(game_run::GameRun& run, const std::string& leaderboardID);

}  // namespace minigame_run
