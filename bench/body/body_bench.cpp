// Cost of one second of three ten-sphere amoebas: 60 frames holding 50 physics steps. The same
// scene is run with the game's own per-frame and per-step work (spheres, anchors, eyes,
// controllers, makers, behaviour managers) switched off, which leaves the physics engine's steps
// of the same bodies and joints as the reference.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "amoeba/behaviour/amoeba_sphere_movement.h"
#include "amoeba/behaviour/behavior_manager.h"
#include "amoeba/body/amoeba_anchor.h"
#include "amoeba/body/amoeba_controller.h"
#include "amoeba/body/amoeba_maker.h"
#include "amoeba/body/amoeba_sphere.h"
#include "amoeba/body/amoeba_templates.h"
#include "amoeba/body/eye_script.h"
#include "amoeba/life/scene/amoeba_master.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/rigidbody2d.h"
#include "shell/constants/global_layers.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

GeneticsValues BenchGenes() {
    GeneticsValues genes;
    genes.bodyAspectRatio = 1.8f;
    genes.anchorSpacing = 0.5f;
    genes.speedMultiplier = 0.5f;
    genes.relativeSphereScale = 1.0f;
    genes.eyeScale = 0.3f;
    genes.eyePupilRadius = 0.5f;
    genes.relativeEyeSeparation = 0.5f;
    genes.numberOfEyes = 2;
    genes.bodyStiffness = 0.6f;
    genes.defaultAppendageDepth = 3;
    genes.defaultAppendageStretch = 0.4f;
    genes.defaultAppendageScaleFactor = 0.55f;
    return genes;
}

struct Scene {
    std::shared_ptr<engine::ManualDeviceClock> clock;
    std::unique_ptr<engine::Engine> engine;
    std::vector<AmoebaMaker*> amoebas;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(engine::TimeSpan::FromSeconds(kFrameTime));
            engine->Step(kFrameTime);
        }
    }

    // Three amoebas side by side, grown to ten spheres on the device clock and settled.
    Scene() {
        clock = std::make_shared<engine::ManualDeviceClock>(
            engine::DateTime(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc));
        engine::DateTime::SetDeviceClock(clock);
        engine::Random::InitState(7);
        engine = std::make_unique<engine::Engine>();
        GlobalLayers::SetUpProjectLayers();
        AmoebaTemplates::Register();
        auto& playground = engine::GameObject::Create("Playground");
        playground.AddComponent<AmoebaMaster>();
        const GeneticsValues genes = BenchGenes();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* root =
                engine::Templates::Instantiate(AmoebaTemplates::Root, &playground.transform());
            root->transform().setPosition({-25.0f + 25.0f * float(i), 0, 0});
            AmoebaMaker& maker = *root->GetComponent<AmoebaMaker>();
            maker.Inherit(&genes, nullptr);
            maker.doNotSerialize = true;
            root->SetActive(true);
            amoebas.push_back(&maker);
        }
        Frames(2);
        for (int guard = 0; guard < 20 && amoebas.front()->numberOfSpheres() < 10; ++guard) {
            AmoebaMaker& first = *amoebas.front();
            const engine::DateTime due = first.GetCreationDate(
                first.numberOfSpheres(), first.numberOfSpheres() + 1, first.lastCreationDate);
            clock->Advance(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
            Frames(60);
        }
        Frames(120);
    }
    ~Scene() {
        engine.reset();
        engine::DateTime::ResetDeviceClock();
    }

    // Switches the game's own steps on the amoebas' objects on or off; the bodies and joints stay.
    void GameSteps(bool on) {
        for (AmoebaMaker* maker : amoebas) {
            auto set = [on](engine::Component* c) { c->setEnabled(on); };
            for (auto* c : maker->gameObject().GetComponentsInChildren<AmoebaObject>(true)) set(c);
            // Both runs step every body: a resting body would otherwise fall asleep and cost the
            // reference nothing.
            for (auto* body : maker->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true))
                body->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
        }
    }
};

void BM_ThreeAmoebasOneSecond(benchmark::State& state) {
    Scene scene;
    const bool gameSteps = state.range(0) != 0;
    scene.GameSteps(gameSteps);
    for (auto _ : state) scene.Frames(60);
    state.SetLabel(gameSteps ? "game and physics" : "physics only");
    if (scene.amoebas.front()->numberOfSpheres() != 10)
        state.SkipWithError("the amoebas did not grow to ten");
}
BENCHMARK(BM_ThreeAmoebasOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
