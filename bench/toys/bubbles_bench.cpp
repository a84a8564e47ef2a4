// Cost of the bubble blower's per-frame bubble pass against the emitter's bulk access it is built
// on, measured in the same run: a playground of three amoebas, all three playing with one blower
// whose emitter holds 1000 live bubbles, fixed seed.
//
// BM_PlainReadWrite, the reference: the 1000 particles read out and written back once.
// BM_HandleBubbles: one pass with the three users and ten touches that began this frame; the
// touches land beside the bubbles, so every pass tests them all and pops none (the count stays).

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "activities/toys/aquarium/bubbleblower/bubble_blower_item.h"
#include "activities/toys/aquarium/bubbleblower/bubble_blower_templates.h"
#include "amoeba_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/render/particle_system.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"

namespace {

constexpr int kBubbles = 1000;

struct Scene : amoeba_scene::AmoebaScene {
    engine::GameObject* playground = nullptr;
    BubbleBlowerItem* blower = nullptr;
    std::vector<engine::Particle> bubbles;
    std::array<engine::Vector3, 10> touches{};
    std::array<int, 10> touchIds{};

    Scene() {
        BubbleBlowerTemplates::Register();
        playground = &engine::GameObject::Create("Playground");
        playground->AddComponent<AmoebaMaster>();
        playground->AddComponent<Enclosure>();
        const GeneticsValues genes = amoeba_scene::BaseGenes();
        std::vector<AmoebaMaker*> made;
        for (int i = 0; i < 3; ++i)
            made.push_back(&AddAmoeba(playground->transform(), {-40.0f + 40.0f * float(i), -50, 0}, genes));
        engine::GameObject* root = engine::Templates::Instantiate(BubbleBlowerTemplates::BubbleBlowerTemplate,
                                                                  &playground->transform());
        root->transform().setPosition({0, 20, 0});
        blower = root->GetComponentInChildren<BubbleBlowerItem>(true);
        Frames(2);
        for (AmoebaMaker* amoeba : made) blower->AddInUse(*amoeba);
        blower->SetOn(false, false);
        engine::ParticleSystem& emitter = *blower->particleSystem.get();
        emitter.maxParticles = kBubbles;
        // The bubbles spread over the playground's upper half, the touches in its lower half.
        engine::RandomStream random(55);
        bubbles.resize(kBubbles);
        for (engine::Particle& p : bubbles) {
            p.position = {random.Range(-60.0f, 60.0f), random.Range(0.0f, 60.0f), 0};
            p.size = p.startSize = random.Range(3.0f, 6.0f);
            p.remainingLifetime = p.startLifetime = 1000;
        }
        emitter.SetParticles(bubbles);
        for (int t = 0; t < 10; ++t) {
            touches[size_t(t)] = {-50.0f + 10.0f * float(t), -40, 0};
            touchIds[size_t(t)] = t;
        }
        blower->previousCount = kBubbles;
    }
};

void BM_PlainReadWrite(benchmark::State& state) {
    Scene scene;
    engine::ParticleSystem& emitter = *scene.blower->particleSystem.get();
    std::vector<engine::Particle> buffer;
    buffer.reserve(kBubbles);
    for (auto _ : state) {
        emitter.GetParticles(buffer);
        emitter.SetParticles(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel("1000 particles read out and written back, the reference");
}
BENCHMARK(BM_PlainReadWrite)->Unit(benchmark::kMicrosecond);

void BM_HandleBubbles(benchmark::State& state) {
    Scene scene;
    BubbleBlowerItem& blower = *scene.blower;
    for (auto _ : state) {
        blower.HandleBubbles(scene.touches, scene.touchIds);
        benchmark::DoNotOptimize(blower.amoebaUsers.data());
    }
    if (blower.particleSystem.get()->particleCount() != kBubbles) state.SkipWithError("bubbles were popped");
    state.SetLabel("1000 bubbles, three users, ten touches");
}
BENCHMARK(BM_HandleBubbles)->Unit(benchmark::kMicrosecond);

}  // namespace
