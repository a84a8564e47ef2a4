#pragma once
// The whole game as a player meets it, for tests: the program's own start (the modules, the
// intro, "Main" and every template of the game's scene tables) on a temporary data folder, headless,
// with a manual clock and a fixed seed. A test plays input scripts (the program's --input-script
// commands), steps frames, lets hours of game time pass by moving the clock forward frame by
// frame, and quits and starts again on the same folder. Nothing is attached or set by hand: what
// the test sees is what the program does.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/transform.h"
#include "engine_test/temp_folder.h"

namespace engine {
class Engine;
class Guid;
}  // namespace engine
class AmoebaMaker;
class EnclosureAmoebasListEntry;
class AmoebaPlayground;
class ScreenBase;

namespace game_run {

class GameRun {
public:
    struct Settings {
        uint64_t seed = 1;
        float frameTime = 1.0f / 60.0f;
        // Draws every frame, as the program's default; otherwise only the frames a shot asks for.
        bool drawEveryFrame = false;
        // The game backend's server, as `--backend URL` names it; empty: the in-process backend
        // over the data folder's own store.
        std::string backend;
        // The window's size in pixels, as the player sizes the window before the start.
        int viewWidth = 1280;
        int viewHeight = 720;
    };

    explicit GameRun(Settings settings);
    GameRun() : GameRun(Settings{}) {}
    // Quits first when still running.
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // A start of the program on this run's data folder, as `zindelo --headless` starts; with a
    // payload, as `--launch-notification PAYLOAD` starts (opened from a reminder). The start's
    // identifiers follow the run's seed and the folder's count of starts, which the harness keeps
    // in the folder's game_run_starts.txt: each start makes new ones, a replayed run the same.
    void Start(const std::string& launchNotification = "");
    // As the program ends: the engine goes (objects, routines and modules, every pending write
    // on the disk), then the preferences are saved.
    void Quit();
    bool running() const { return engine_ != nullptr; }
    engine::Engine& engine() { return *engine_; }
    const std::string& dataFolder() const { return folder_.path(); }
    // The enclosure the player's saves hold (the last of its folder when there are more), as a
    // reminder names it; empty when there is none.
    std::string FirstEnclosure() const;

    // Frames of the settings' frame time; the device clock moves on with them.
    void Frames(int count);
    // Frames until `done` holds, at most `maxFrames`; whether it holds.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames);
    // Plays an input script from the next frame on, to one frame past its last command (so its
    // last shot is drawn). A bad script fails the test and plays nothing. Shots are written in the
    // data folder's "shots" folder unless the name has a folder.
    bool Play(std::string_view script);
    bool PlayFile(const std::string& path);
    // Game time passing while the game runs: the clock moves `seconds` forward in steps of
    // `secondsPerFrame`, one step a frame, the way the script's clock command moves it.
    void PassTime(double seconds, double secondsPerFrame = 60);
    // The new player's first pond (tools/input_scripts/first_pond.txt), then frames until the new
    // enclosure is in play; whether it is.
    bool PlayFirstPond();
    // The start of a player who has been through the first pond: a start, the first pond played
    // to its end and 60 frames on, a quit, `whileClosed` done to the closed folder, and a start
    // again on the same folder, on its home screen. False when the first pond did not end.
    bool StartAfterFirstPond(const std::function<void()>& whileClosed = {});
    // What the device clock reads now.
    engine::DateTime Now() const;
    // The device clock reads this UTC time from now on, as the program's --start-time sets it
    // for a run (make_screenshots starts each of its runs so); it moves on with the frames.
    void SetClock(engine::DateTime utc);
    // The backend of the next start, as `--backend URL` names it (empty: the in-process one).
    void UseBackend(std::string backend) { settings_.backend = std::move(backend); }
    // The frame time from the next frame on, as `--frame-time S` sets it for a run.
    void UseFrameTime(float seconds) { settings_.frameTime = seconds; }
    // Pictures written by the scripts' shots, in order.
    const std::vector<std::string>& shots() const { return shots_; }

private:
    void StepFrame(bool draw);
    void AwaitServer();
    void SeedIdentifiers();

    Settings settings_;
    // The run's place among the runs of the process alive with it.
    size_t place_ = 0;
    engine_test::TempFolder folder_;
    double realTime_ = 0;
    // Since when the frames have waited for a server that has not answered (see AwaitServer).
    std::optional<std::chrono::steady_clock::time_point> awaitingServerSince_;
    std::shared_ptr<engine::ManualDeviceClock> deviceClock_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> shots_;
};

// What the player has in front: the top screen of the normal group, or null.
ScreenBase* ScreenInFront();
// The playground in front, or null.
AmoebaPlayground* PlaygroundInFront();
// The home screen's row of the enclosure, once the home screen is in front and lists it; or null.
EnclosureAmoebasListEntry* ListedRow(const engine::Guid& enclosure);
// The live amoebas of the playground in front (none without one).
std::vector<AmoebaMaker*> LiveAmoebas();
// The playground in front with its amoebas made, in play mode on its play canvas.
bool InPlay();
// A script of the project's tools/input_scripts folder, by file name.
std::string InputScriptPath(const std::string& name);
// The lines of that script before the first line that starts with `marker` (all of it without).
std::string InputScriptUpTo(const std::string& name, const std::string& marker);
// A point of the view in pixels (origin at the lower left) as a script's "X Y" view fractions.
std::string ScriptPixel(float x, float y);
// A world point, where the main camera shows it, as a script's "X Y" view fractions.
std::string ScriptPoint(const engine::Vector3& world);

}  // namespace game_run
