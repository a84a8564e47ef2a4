// zindelo: the program. Parses the options, sets up the engine and runs frames, in a window or
// headless.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/log_file.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "options.h"

namespace {

// Until the game's own start-up scenes exist, the program opens a small placeholder scene.
void BuildPlaceholderScene(engine::Scene& scene) { scene.CreateObject("Placeholder"); }

int RunHeadless(engine::Engine& engine, const Options& options) {
    int frames = options.frames < 0 ? 600 : options.frames;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step(options.frameTime);
    return 0;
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

    if (auto opened = engine::LogFile::Open(); !opened) engine::Log::Warning(opened.error);

    int result = 0;
    {
        engine::Engine engine;
        engine::SceneManager::Register("Placeholder", BuildPlaceholderScene);
        engine::SceneManager::LoadScene("Placeholder");
        result = RunHeadless(engine, options);
    }
    engine::Preferences::Save();
    return result;
}
