// Cost of one frame of a full microscope colony against the engine's physics step of the same
// bodies and joints, measured in turns within each iteration of one run: a colony of sixteen
// grown microbes of all the kinds in turn, with their flagella at full length, ten foods and three
// suckers, fixed seed. Each frame is one physics step long (0.02 s), so the frame holds exactly
// one physics step plus the colony's own work (swimming, flagella, growth, markers, outlines and
// lines, food, suckers).
//
// The counters: `frame_us` the frame, `physics_us` the physics step alone, `frame/physics` their
// ratio. The foods that were eaten are topped up between iterations, outside the timing.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "activities/microscope/flagellum.h"
#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_food.h"
#include "activities/microscope/microbe_sucker.h"
#include "activities/microscope/microscope_screen.h"
#include "activities/online/account_manager.h"
#include "amoeba_scene.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/microscope_files.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/physics_module.h"

namespace {

constexpr int kMicrobes = 16;
constexpr int kFoods = 10;
constexpr float kStep = 0.02f;

struct Colony : amoeba_scene::AmoebaScene {
    MicroscopeScreen* screen = nullptr;
    std::string folder;

    Colony() : amoeba_scene::AmoebaScene(11) {
        folder = (std::filesystem::temp_directory_path() / ("microscope_bench_" + std::to_string(::getpid())))
                     .string();
        std::filesystem::create_directories(folder);
        engine::Files::SetDataFolder(folder);
        engine::GameObject::Create("Account").AddComponent<AccountManager>();
        MicroscopeScreen::RegisterTemplate();
        const engine::Guid guid = engine::Guid::NewGuid();
        static const char* kinds[] = {
            "StandardMicrobe", "TriangleMicrobe", "LongMicrobe",       "TwoTailedMicrobe", "GoofyMicrobe",
            "SpiralMicrobe",   "BearMicrobe",     "PudgyMicrobe",      "BallMicrobe",      "LeechMicrobe",
            "MiniMicrobe",     "NoseMicrobe",     "HammerHeadMicrobe", "AntennaMicrobe"};
        for (int i = 0; i < kMicrobes; ++i) {
            MicrobeData data = MicrobeData::New();
            data.microbeType = kinds[i % 14];
            data.hasHatched = true;
            data.health = 1;
            data.growthSpeed = 1;
            data.growthProgress = 1.8f;  // enough growth cycles for every flagellum's full length
            data.lifeSpan = 100;         // grown, but not leaving
            MicroscopeFiles::SaveMicroscopeMicrobe(guid, data);
        }
        AmoebaFile::FlushPendingSaves();
        engine::GameObject* root = engine::Templates::Instantiate(MicroscopeScreen::TemplateName);
        screen = root->GetComponent<MicroscopeScreen>();
        screen->microscopeGUID = guid;
        Frames(2);
        screen->nextEggCreationTime = engine::DateTime::MaxValue();
        screen->nextMicrobeSuckerRemain = 1e9f;
        for (const auto& ref : screen->microbes)
            if (Microbe* microbe = ref.get()) microbe->BeginBirth();
        Frames(300);
        for (int i = 0; i < MicroscopeScreen::maxMicrobeSuckers; ++i) screen->CreateMicrobeSucker();
        TopUpFood();
        Frames(60);
    }

    ~Colony() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void TopUpFood() {
        int n = 0;
        while (int(screen->activeMicrobeFood.size()) < kFoods && n < kFoods) {
            const float a = float(n) * 0.628f;
            screen->FeedAt({100 * std::cos(a), 100 * std::sin(a)});
            ++n;
        }
    }

    void Frame() {
        clock->Advance(engine::TimeSpan::FromSeconds(kStep));
        engine->Step(kStep);
    }

    int FlagellumSegments() const {
        int count = 0;
        for (const auto& ref : screen->microbes)
            if (Microbe* microbe = ref.get())
                for (Flagellum* f : microbe->gameObject().GetComponentsInChildren<Flagellum>(true))
                    count += int(f->segments.size());
        return count;
    }
};

void BM_ColonyFrameAgainstPhysicsStep(benchmark::State& state) {
    Colony colony;
    engine::PhysicsModule& physics = engine::Engine::Instance().RequireModule<engine::PhysicsModule>();
    using Clock = std::chrono::steady_clock;
    double frameSeconds = 0, physicsSeconds = 0;
    int64_t turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        colony.TopUpFood();
        state.ResumeTiming();
        const auto a = Clock::now();
        physics.FixedStep(kStep);
        const auto b = Clock::now();
        colony.Frame();
        const auto c = Clock::now();
        physicsSeconds += std::chrono::duration<double>(b - a).count();
        frameSeconds += std::chrono::duration<double>(c - b).count();
        ++turns;
    }
    if (int(colony.screen->microbes.size()) != kMicrobes) state.SkipWithError("the colony changed size");
    if (colony.screen->activeMicrobeSuckers.size() != 3u) state.SkipWithError("a sucker went");
    const double n = double(std::max<int64_t>(turns, 1));
    state.counters["frame_us"] = frameSeconds / n * 1e6;
    state.counters["physics_us"] = physicsSeconds / n * 1e6;
    state.counters["frame/physics"] = physicsSeconds > 0 ? frameSeconds / physicsSeconds : 0;
    state.counters["flagellum_segments"] = colony.FlagellumSegments();
    state.SetLabel("16 grown microbes, 10 foods, 3 suckers");
}
BENCHMARK(BM_ColonyFrameAgainstPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
