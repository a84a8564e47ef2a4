// Cost of the playground's visitors against the frame of three amoebas, measured in the same run,
// and the heap allocations of the visitors' frames after their first second: one playground with
// walls, three amoebas and, from the game's own templates, two bird nests with their birds, a
// stray bird, three hummingbird feeders with their two hummingbirds each, a butterfly and the
// alien ship on its visit with its rim lights and tentacles; fixed seed.
//
// BM_AmoebaFrame, the reference: one whole frame of the scene with every visitor switched off, so
// the frame is the three amoebas' (bodies, behaviours, physics).
// BM_Visitors: one frame's physics and per-frame steps of every visitor's own components (birds
// and their heads, hummingbirds, feeders, butterfly, ship, lights and tentacles) as a frame calls
// them, with all of them visiting; counter "allocs" is the heap allocations per frame of those
// steps after the first second of them. The ship's 30-second visit is started again, untimed and
// uncounted, whenever it ends.
// BM_VisitorsFrame: the whole frame with the visitors on, for the difference against the
// reference.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "activities/toys/wildlife/alien_ship_item.h"
#include "activities/toys/wildlife/alien_ship_templates.h"
#include "activities/toys/wildlife/butterfly_item.h"
#include "activities/toys/wildlife/general_bird_head.h"
#include "activities/toys/wildlife/general_bird_item.h"
#include "activities/toys/wildlife/hummingbird_feeder_item.h"
#include "activities/toys/wildlife/hummingbird_item.h"
#include "activities/toys/wildlife/insect_templates.h"
#include "activities/toys/wildlife/wildlife_templates.h"
#include "allocation_count.h"
#include "amoeba_scene.h"
#include "base/records/single_owned_item_instance.h"
#include "base/storage/amoeba_file.h"
#include "bench_saves.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "stand_in_inventory/stand_in_inventory.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/care/bird_nest_item.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/flying_playground_item.h"
#include "world/playground/playground_item_templates.h"
#include "world/playground/transient_playground_items.h"

namespace {

using engine::Vector3;

struct VisitorScene : amoeba_scene::AmoebaScene {
    VisitorScene() {
        engine::Log::SetEnabled(false);
        AmoebaFile::SetSavesStayOnDevice(true);
        engine::Physics2D::setGravity({0, 0});
        EnclosureLinks::SetInventory(&inventory);
        PlaygroundItemTemplates::Register();
        WildlifeTemplates::Register();
        InsectTemplates::Register();
        AlienShipTemplates::Register();
        if (!engine::Templates::Has("VisitorsBenchWall"))
            engine::Templates::Register("VisitorsBenchWall", [](engine::GameObject&) {});

        auto& playgroundObject = engine::GameObject::Create("Playground");
        playgroundObject.AddComponent<AmoebaMaster>();
        auto& enclosureObject = engine::GameObject::Create("Enclosure", &playgroundObject.transform());
        enclosure = &enclosureObject.AddComponent<Enclosure>();
        playgroundObject.AddComponent<TransientPlaygroundItems>();
        auto& wallsObject = engine::GameObject::Create("Walls", &enclosureObject.transform());
        auto& walls = wallsObject.AddComponent<EnclosureMaker>();
        walls.wallPrefab = "VisitorsBenchWall";
        walls.wallPhysicsMaterial = engine::PhysicsMaterial2D{};
        walls.CreateNewEnclosure(engine::Guid::NewGuid(), false);
        playgroundObject.AddComponent<AmoebaPlayground>();
        playgroundObject.AddComponent<FlyingPlaygroundItemManager>();
        Frames(1);
        const GeneticsValues genes = amoeba_scene::BaseGenes();
        for (float x : {-40.0f, 0.0f, 40.0f}) AddAmoeba(enclosure->transform(), {x, -30, 0}, genes);
        Frames(2);

        for (Vector3 at : {Vector3(-50, 40, 0), Vector3(50, 40, 0)}) {
            BirdNestItem& nest = Nest(at);
            Make<GeneralBirdItem>(GeneralBirdItem::TemplateName)->SetBirdNest(&nest);
        }
        Make<GeneralBirdItem>(GeneralBirdItem::StrayTemplateName);
        for (Vector3 at : {Vector3(-60, -50, 0), Vector3(0, 10, 0), Vector3(60, -50, 0)}) Feeder(at);
        Make<ButterflyItem>(ButterflyItem::TemplateName);
        ship = Make<AlienShipItem>(VisitingAlienShip::TemplateName);
        ship->RestartAlien();
        Frames(60);
        // The feeders' own birds, made when their feeders started.
        for (HummingBirdItem* bird : engine::GameObject::FindObjectsOfType<HummingBirdItem>(true))
            visitors.push_back(&bird->gameObject());
        // Every hummingbird comes in and the stray bird flies at once.
        Frames(12 * 60);
        Collect();
    }

    // A visitor from its template under the enclosure, as the scheduler makes it.
    template <class T>
    T* Make(const char* templateName) {
        engine::GameObject* root = engine::Templates::Instantiate(templateName, &enclosure->transform());
        T* made = root ? root->GetComponentInChildren<T>(true) : nullptr;
        if (!made) {
            std::fprintf(stderr, "visitors_bench: no %s\n", templateName);
            std::exit(1);
        }
        visitors.push_back(root);
        return made;
    }
    BirdNestItem& Nest(Vector3 at) {
        auto& object = engine::GameObject::Create("Nest", &enclosure->transform());
        object.transform().setPosition(at);
        auto& circle = object.AddComponent<engine::CircleCollider2D>();
        circle.setRadius(6);
        circle.setIsTrigger(true);
        auto& nest = object.AddComponent<BirdNestItem>();
        nest.mainCollider = &circle;
        return nest;
    }
    void Feeder(Vector3 at) {
        auto* feeder = Make<HummingBirdFeederItem>(HummingBirdFeederItem::SKU);
        visitors.back()->transform().setPosition(at);
        feeder->SetOwnedInstance(std::make_shared<SingleOwnedItemInstance>(
            engine::DateTime::Now(), 0, engine::Guid::NewGuid(), HummingBirdFeederItem::SKU));
        enclosure->SetIsInEnclosure(true, *feeder);
        enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemAdded, feeder);
    }
    // The visitors' own components that a frame steps.
    void Collect() {
        steps.clear();
        for (engine::GameObject* root : visitors)
            for (AmoebaObject* part : root->GetComponentsInChildren<AmoebaObject>(false))
                if (part->isActiveAndEnabled()) steps.push_back(part);
    }
    void Step() {
        for (AmoebaObject* part : steps) part->FixedUpdate();
        for (AmoebaObject* part : steps) part->Update();
    }
    void SetVisitorsActive(bool active) {
        for (engine::GameObject* root : visitors) root->SetActive(active);
    }

    StandInInventory inventory;
    Enclosure* enclosure = nullptr;
    AlienShipItem* ship = nullptr;
    std::vector<engine::GameObject*> visitors;
    std::vector<AmoebaObject*> steps;
    // Last, so that the folder is made after the other members and goes before them.
    bench_support::BenchSaves saves{"zindelo_visitors_bench_"};
};

VisitorScene& Scene() {
    static VisitorScene scene;
    return scene;
}

void BM_AmoebaFrame(benchmark::State& state) {
    VisitorScene& scene = Scene();
    scene.SetVisitorsActive(false);
    for (auto _ : state) scene.Frames(1);
    scene.SetVisitorsActive(true);
    scene.Frames(1);
    state.SetLabel("three amoebas, one whole frame, the reference");
}
BENCHMARK(BM_AmoebaFrame)->Unit(benchmark::kMicrosecond);

void BM_Visitors(benchmark::State& state) {
    VisitorScene& scene = Scene();
    scene.Collect();
    long frames = 0, counted = 0, allocs = 0;
    for (auto _ : state) {
        if (!scene.ship->IsRunning()) {
            state.PauseTiming();
            scene.ship->RestartAlien();
            scene.Collect();
            state.ResumeTiming();
        }
        const long before = bench_support::Allocations();
        scene.Step();
        // The first second of steps may still fill the visitors' lists.
        if (++frames > 60) {
            allocs += bench_support::Allocations() - before;
            ++counted;
        }
    }
    state.counters["parts"] = double(scene.steps.size());
    state.counters["allocs"] = counted ? double(allocs) / double(counted) : 0.0;
    state.SetLabel("2 nest birds, a stray bird, 6 hummingbirds at 3 feeders, a butterfly, the ship");
}
BENCHMARK(BM_Visitors)->Unit(benchmark::kMicrosecond);

void BM_VisitorsFrame(benchmark::State& state) {
    VisitorScene& scene = Scene();
    for (auto _ : state) {
        if (!scene.ship->IsRunning()) {
            state.PauseTiming();
            scene.ship->RestartAlien();
            state.ResumeTiming();
        }
        scene.Frames(1);
    }
    state.SetLabel("the same frame with every visitor on");
}
BENCHMARK(BM_VisitorsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
