// zindelo: the program. Parses the options, sets up the engine and runs frames, in a window or
// headless.

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/shell/managers/asset_folder.h"
#include "base/shell/managers/save_failures.h"
#include "base/shell/screens/save_failure_notice.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/log_file.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/runner/frame_loop.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/services/services.h"
#include "options.h"
#include "startup/game_program.h"
#include "startup/input_script.h"
#include "startup/reminder_notifications.h"

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;
// Frames of a headless run that names no count.
constexpr int headlessFrames = 1200;
// The real-time clock of a replay (--start-time), in seconds since the start.
double replaySeconds = 0;

// Why nothing can be saved in the data folder, or nothing when it can be used. The file layer's
// own complaints stay off the terminal: the caller says it in one line.
std::optional<std::string> DataFolderProblem() {
    engine::Log::SetStderr(false);
    const std::string& folder = engine::Files::DataFolder();
    std::optional<std::string> problem;
    if (!engine::Files::DirectoryExists(folder)) {
        problem = "it is not a folder and cannot be made one";
    } else {
        const std::string probe = engine::Files::Combine(folder, ".write-check");
        if (auto written = engine::Files::WriteAllText(probe, ""); !written)
            problem = written.error;
        else
            engine::Files::DeleteFile(probe);
    }
    engine::Log::SetStderr(true);
    if (problem)
        problem = "the data folder " + folder + " cannot be used, so nothing can be saved: " + *problem;
    return problem;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(OptionsHelp(), stdout);
        return 0;
    }
    if (!options.dataDir.empty()) engine::Files::SetDataFolder(options.dataDir);
    if (options.seed) engine::Random::InitState(*options.seed);
    // A replay's clocks: the device's from the start time, the real-time one from 0, both moved
    // by each frame's time before the frame, so every run of the same script meets the same times.
    std::shared_ptr<engine::ManualDeviceClock> replayClock;
    const auto moveReplayClocks = [&] {
        if (!replayClock) return;
        replaySeconds += double(options.frameTime);
        replayClock->Advance(engine::TimeSpan::FromTicks(
            std::llround(double(options.frameTime) * double(engine::TimeSpan::TicksPerSecond))));
    };
    if (!options.assetsDir.empty()) AssetFolder::SetPath(options.assetsDir);

    InputScript script;
    if (!options.inputScript.empty()) {
        if (!InputScript::Load(options.inputScript, script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        if (options.drawFinalOnly && script.HasShots()) {
            std::fprintf(stderr, "--draw final draws no frame for the input script's shots\n");
            return 2;
        }
    }

    bool headless = options.headless;
    if (!headless && !engine::FrameLoop::DisplayAvailable()) {
        engine::Log::Warning("No display found: running headless");
        headless = true;
    }
    // A headless run that names neither a frame count nor a script is a look at the game: its
    // clocks follow its frames from now on, so the intro has played into the first screen by its
    // last frame, which is kept as a picture in the data folder unless one is named.
    const bool lookAtTheGame = headless && options.frames < 0 && options.inputScript.empty();
    if (lookAtTheGame && !options.startTime) options.startTime = engine::DateTime::UtcNow();
    if (lookAtTheGame && options.screenshot.empty())
        options.screenshot = engine::Files::Combine(engine::Files::DataFolder(), "headless.png");
    if (options.startTime) {
        replayClock = std::make_shared<engine::ManualDeviceClock>(*options.startTime);
        engine::DateTime::SetDeviceClock(replayClock);
        engine::Time::SetRealClock([] { return replaySeconds; });
    }
    const std::optional<std::string> folderProblem = DataFolderProblem();
    if (folderProblem && headless) {
        SaveFailureNotice::PrintLine(*folderProblem);
        return 1;
    }
    if (folderProblem) {
        SaveFailures::Report("", *folderProblem);
    } else {
        if (auto opened = engine::LogFile::Open(); !opened) engine::Log::Warning(opened.error);
        // Saves cut short by a crash or a kill leave their temporary files; the saved files
        // themselves are whole.
        engine::Files::RemoveLeftoverTemporaries(engine::Files::DataFolder());
    }

    int result = 0;
    // A script without a frame count runs one frame past its last action, so its last shot is drawn.
    int frames = headless && options.frames < 0 ? headlessFrames : options.frames;
    if (!options.inputScript.empty() && options.frames < 0) frames = script.LastFrame() + 2;
    {
        engine::FrameLoop loop(
            {.surface = headless ? engine::FrameLoop::Surface::Headless : engine::FrameLoop::Surface::Window,
             .title = "Zindelo",
             .width = screenWidth,
             .height = screenHeight,
             .frames = frames,
             .frameTime = options.frameTime,
             .screenshot = options.screenshot,
             .drawFinalOnly = options.drawFinalOnly});
        if (!loop.Open()) {
            std::fprintf(stderr, "Could not open the %s\n", headless ? "headless renderer" : "window");
            return 1;
        }
        engine::Engine engine;
        GameProgram::SetUpModules(engine, !headless);
        GameProgram::UseBackend(options.backend);
        if (!options.launchNotification.empty() &&
            !engine::DesktopNotifications::SetLaunchOption(std::string(ReminderNotifications::userDataKey) +
                                                           "=" + options.launchNotification))
            result = 2;
        GameProgram::Start();
        // The script's actions go in before their frame; its pictures are written once their
        // frame is drawn, that is before the next one.
        std::vector<std::string> shots;
        const auto writeShots = [&] {
            for (const std::string& shot : shots)
                if (!loop.SaveScreenshot(shot)) {
                    std::fprintf(stderr, "Could not write the input script's shot %s\n", shot.c_str());
                    result = 1;
                }
            shots.clear();
        };
        engine::FrameLoop::FrameHook playScript;
        if (!options.inputScript.empty())
            playScript = [&](int frame) {
                writeShots();
                moveReplayClocks();
                std::string missed;
                shots = script.Apply(frame, engine.RequireModule<engine::InputModule>().scripted(),
                                     engine::Screen::width(), engine::Screen::height(), &missed);
                if (!missed.empty()) {
                    std::fprintf(stderr, "%s\n", missed.c_str());
                    result = 1;
                }
            };
        else if (replayClock)
            playScript = [&](int) { moveReplayClocks(); };
        if (result == 0 && !loop.Run(engine, playScript)) {
            std::fprintf(stderr, "Could not write the screenshot %s\n", options.screenshot.c_str());
            result = 1;
        }
        writeShots();
    }
    if (lookAtTheGame && result == 0) std::printf("The last frame is in %s\n", options.screenshot.c_str());
    engine::Preferences::Save();
    // A save that failed is an error of the run, told once if the game has not told it yet.
    for (std::string message; SaveFailures::TakeMessageToTell(message);)
        SaveFailureNotice::PrintLine(message);
    if (SaveFailures::count() > 0 && result == 0) result = 1;
    return result;
}
