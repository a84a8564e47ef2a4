// zindelo: the program. Parses the options, sets up the engine and runs frames, in a window or
// headless.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/log_file.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/services/services.h"
#include "options.h"
#include "shell/constants/global_layers.h"
#include "shell/constants/scenes.h"
#include "shell/managers/asset_folder.h"
#include "startup/game_scenes.h"
#include "storage/background_image_write_module.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Headless: fixed frame time, as fast as the machine goes.
void RunHeadless(engine::Engine& engine, const Options& options) {
    int frames = options.frames < 0 ? 600 : options.frames;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step(options.frameTime);
}

// Window: real frame times, paced to the target frame rate.
void RunWindow(engine::Engine& engine, const Options& options) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int i = 0; options.frames < 0 || i < options.frames; ++i) {
        if (engine.quitRequested()) break;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.Step(dt);
        int fps = engine::Time::targetFrameRate();
        if (fps > 0) {
            auto frameEnd =
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(frameEnd);
        }
    }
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
    if (!options.assetsDir.empty()) AssetFolder::SetPath(options.assetsDir);

    if (auto opened = engine::LogFile::Open(); !opened) engine::Log::Warning(opened.error);
    // Saves cut short by a crash or a kill leave their temporary files; the saved files themselves
    // are whole.
    engine::Files::RemoveLeftoverTemporaries(engine::Files::DataFolder());

    bool headless = options.headless;
    if (!headless && !HasDisplay()) {
        engine::Log::Warning("No display found: running headless");
        headless = true;
    }
    bool opened = headless ? engine::RenderDevice::OpenHeadless(screenWidth, screenHeight)
                           : engine::RenderDevice::OpenWindow("Zindelo", screenWidth, screenHeight);
    if (!opened) {
        std::fprintf(stderr, "Could not open the %s\n", headless ? "headless renderer" : "window");
        return 1;
    }

    int result = 0;
    {
        engine::Engine engine;
        engine.RequireModule<engine::InputModule>();
        engine.RequireModule<engine::RenderModule>();
        auto& audio = engine.RequireModule<engine::AudioModule>();
        if (!headless) audio.OpenSystemDevice();
        engine::Services::Get();
        engine.RequireModule<BackgroundImageWriteModule>();
        if (!options.launchNotification.empty() &&
            !engine::DesktopNotifications::SetLaunchOption(options.launchNotification))
            result = 2;
        engine::Time::setTargetFrameRate(60);
        GlobalLayers::SetUpProjectLayers();
        GameScenes::Register();
        engine::SceneManager::LoadScene(Scenes::MainScene);
        if (result == 0) {
            if (headless)
                RunHeadless(engine, options);
            else
                RunWindow(engine, options);
            if (!options.screenshot.empty() &&
                !engine::RenderModule::Get().SaveScreenshot(options.screenshot)) {
                std::fprintf(stderr, "Could not write the screenshot %s\n", options.screenshot.c_str());
                result = 1;
            }
        }
    }
    engine::RenderDevice::Close();
    engine::Preferences::Save();
    return result;
}
