// Cost of one frame's drawing of three ten-sphere amoebas (the outline with its fill, collider,
// side-growth outlines and skin check, two eyes, a nucleus and three mitochondria each), against
// one physics step of the same bodies in the same run; and the heap allocations a drawing frame
// makes once the first frames are done, next to the collider paths it hands over.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "allocation_count.h"
#include "amoeba_crowd.h"
#include "amoeba_scene.h"
#include "base/shell/constants/global_layers.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_drawing_templates.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/body/mitochondrion_script.h"
#include "world/amoeba/body/nucleus_script.h"
#include "world/amoeba/life/scene/amoeba_master.h"

namespace {

using amoeba_scene::kFrameTime;

struct Scene : amoeba_scene::AmoebaScene {
    std::vector<AmoebaMeshWrapper*> wrappers;
    std::vector<EyeScript*> eyes;
    std::vector<NucleusScript*> nuclei;
    std::vector<MitochondrionScript*> mitochondria;
    std::vector<OrganelleAnchor*> anchors;
    int growthSpheres = 0;

    Scene() {
        auto& playground = engine::GameObject::Create("Playground");
        playground.AddComponent<AmoebaMaster>();
        const GeneticsValues genes = amoeba_crowd::CrowdGenes();
        for (int i = 0; i < 3; ++i)
            AddAmoeba(playground.transform(), {-25.0f + 25.0f * float(i), 0, 0}, genes);
        GrowTo(10, 60);
        Frames(120);
        for (AmoebaMaker* maker : amoebas) {
            engine::GameObject& go = maker->gameObject();
            for (auto* w : go.GetComponentsInChildren<AmoebaMeshWrapper>(true))
                if (!w->isSubWrapper) wrappers.push_back(w);
            for (auto* e : go.GetComponentsInChildren<EyeScript>(true)) eyes.push_back(e);
            for (auto* n : go.GetComponentsInChildren<NucleusScript>(true)) nuclei.push_back(n);
            for (auto* m : go.GetComponentsInChildren<MitochondrionScript>(true)) mitochondria.push_back(m);
            for (auto* a : go.GetComponentsInChildren<OrganelleAnchor>(true)) anchors.push_back(a);
            for (auto* s : go.GetComponentsInChildren<AmoebaSphere>(true))
                if (s->growthDepth > 0) ++growthSpheres;
        }
    }

    // The drawing work of one frame, as the components' frame steps run it: the outlines (1),
    // the eyes (2) and the organelles with their anchors (4).
    void DrawingFrame(int parts = 7) {
        if (parts & 1)
            for (AmoebaMeshWrapper* w : wrappers) w->Update();
        if (parts & 2)
            for (EyeScript* e : eyes) e->Update();
        if (parts & 4) {
            for (NucleusScript* n : nuclei) n->Update();
            for (MitochondrionScript* m : mitochondria) m->Update();
            for (OrganelleAnchor* a : anchors) a->Follow();
        }
    }
    // Both runs step every body: a resting body would otherwise fall asleep and cost nothing.
    void KeepAwake() {
        for (AmoebaMaker* maker : amoebas)
            for (auto* body : maker->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true))
                body->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
    }
    int ColliderPathsPerFrame() const { return int(wrappers.size() + nuclei.size() + mitochondria.size()); }
};

void BM_DrawingOneFrame(benchmark::State& state) {
    Scene scene;
    const int parts = int(state.range(0));
    for (int i = 0; i < 3; ++i) scene.DrawingFrame(parts);
    long long frames = 0;
    const long long before = bench_support::Allocations();
    for (auto _ : state) {
        scene.DrawingFrame(parts);
        ++frames;
    }
    const double perFrame = double(bench_support::Allocations() - before) / double(frames);
    state.counters["allocations_per_frame"] = perFrame;
    state.counters["collider_paths_per_frame"] = scene.ColliderPathsPerFrame();
    state.counters["growth_spheres"] = scene.growthSpheres;
    state.counters["eyes"] = double(scene.eyes.size());
    if (scene.amoebas.front()->numberOfSpheres() != 10)
        state.SkipWithError("the amoebas did not grow to ten");
}
BENCHMARK(BM_DrawingOneFrame)->Arg(7)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_OnePhysicsStep(benchmark::State& state) {
    Scene scene;
    scene.KeepAwake();
    auto& physics = scene.engine->RequireModule<engine::PhysicsModule>();
    for (auto _ : state) physics.FixedStep(0.02f);
}
BENCHMARK(BM_OnePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
