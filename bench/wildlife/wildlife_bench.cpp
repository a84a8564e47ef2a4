// Cost of the insects and of the amoebas' insect-avoid behaviour against the amoebas' own frame,
// measured in the same run: a playground of three amoebas and eight insects (five and three of the
// two kinds, each with its path finder) within reach of them, fixed seed.
//
// BM_AmoebaFrame, the reference: one whole frame of the scene with the insects switched off, so
// the frame is the three amoebas' (bodies, behaviours, physics).
// BM_InsectsAndAvoid: the eight insects' own per-frame and physics steps and the three amoebas'
// avoid behaviour's step, all running, as one frame calls them.

#include <benchmark/benchmark.h>

#include <vector>

#include "activities/toys/wildlife/insect_avoid_behavior.h"
#include "activities/toys/wildlife/insect_item.h"
#include "activities/toys/wildlife/insect_templates.h"
#include "amoeba_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"

namespace {

struct Scene : amoeba_scene::AmoebaScene {
    engine::GameObject* playground = nullptr;
    Enclosure* enclosure = nullptr;
    std::vector<AmoebaMaker*> amoebas;
    std::vector<InsectItem*> insects;
    std::vector<InsectAvoidBehavior*> avoiders;

    Scene() {
        InsectTemplates::Register();
        playground = &engine::GameObject::Create("Playground");
        playground->AddComponent<AmoebaMaster>();
        enclosure = &playground->AddComponent<Enclosure>();
        const GeneticsValues genes = amoeba_scene::BaseGenes();
        for (int i = 0; i < 3; ++i)
            amoebas.push_back(&AddAmoeba(playground->transform(), {-40.0f + 40.0f * float(i), 0, 0}, genes));
        Frames(2);
        for (int i = 0; i < 8; ++i) {
            const std::string sku(i < 5 ? InsectTemplates::MpomopoplSKU : InsectTemplates::ImpapopoplSKU);
            engine::GameObject* root = engine::Templates::Instantiate(sku, &enclosure->transform());
            const engine::Vector3 at(-50.0f + 14.0f * float(i), i % 2 == 0 ? 25.0f : -25.0f, 0);
            root->transform().setPosition(at);
            InsectItem* insect = root->GetComponentInChildren<InsectItem>(true);
            root->SetActive(true);
            Frames(1);
            enclosure->AddTransientPlaygroundItem(*insect, sku, at, false);
            insect->SetupForPlayground();
            insects.push_back(insect);
        }
        Frames(2);
        for (AmoebaMaker* amoeba : amoebas) {
            BehaviorManager& manager = *amoeba->behaviorManager();
            manager.ReplaceActiveBehaviors<InsectAvoidBehavior>(
                false, static_cast<PlaygroundItem*>(insects[0]), true);
            avoiders.push_back(manager.GetBehavior<InsectAvoidBehavior>());
        }
        Frames(2);
    }
};

void BM_AmoebaFrame(benchmark::State& state) {
    Scene scene;
    for (InsectItem* insect : scene.insects) insect->gameObject().SetActive(false);
    for (auto _ : state) scene.Frames(1);
    state.SetLabel("three amoebas, one whole frame, the reference");
}
BENCHMARK(BM_AmoebaFrame)->Unit(benchmark::kMicrosecond);

void BM_InsectsAndAvoid(benchmark::State& state) {
    Scene scene;
    int running = 0;
    for (auto _ : state) {
        for (InsectItem* insect : scene.insects) {
            insect->Update();
            insect->FixedUpdate();
        }
        for (InsectAvoidBehavior* avoid : scene.avoiders)
            if (avoid && avoid->IsRunning()) avoid->Update();
    }
    for (InsectAvoidBehavior* avoid : scene.avoiders)
        if (avoid && avoid->IsRunning()) ++running;
    state.counters["avoiding"] = running;
    state.SetLabel("eight insects and three avoid behaviours, one frame's steps");
}
BENCHMARK(BM_InsectsAndAvoid)->Unit(benchmark::kMicrosecond);

}  // namespace
