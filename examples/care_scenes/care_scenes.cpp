// The eggs, nests and sleep in four headless pictures, each of one corner of a scene:
//
//   care_scenes [--seed N] [output-folder]
//
// care_egg.png: a dirty egg in its egg nest with the lamp lit; care_sleep.png: an amoeba asleep,
// eyes closed, on an amoeba nest of four units; care_beds.png: an amoeba on its bed in edit mode,
// the ring shown; care_hatch.png: the two shell halves, the bird nest with its bird and the
// newborn amoeba after a hatch.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "activities/toys/insect_maker.h"
#include "activities/toys/wildlife/wildlife_templates.h"
#include "amoeba_scene.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "stand_in_inventory/stand_in_inventory.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/care/amoeba_nest_item.h"
#include "world/care/bed_item.h"
#include "world/care/care_items.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/care/sleep_on_nest_behavior.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_item_templates.h"
#include "world/playground/transient_playground_items.h"

namespace {

using engine::Vector3;
constexpr float kFrameTime = 1.0f / 60.0f;

const char* const kUsage =
    "Usage: care_scenes [--seed N] [output-folder]\n"
    "  Draws the eggs, nests and sleep headless into the folder (default: the current one):\n"
    "  care_egg.png, care_sleep.png, care_beds.png and care_hatch.png.\n"
    "  --seed N   seed of the random generators (default 3)\n"
    "  --help     print this text\n";

struct Scene {
    engine::Engine* engine = nullptr;
    std::shared_ptr<engine::ManualDeviceClock> clock;
    Enclosure* enclosure = nullptr;
    AmoebaPlayground* playground = nullptr;

    void Run(int frames) {
        for (int f = 0; f < frames; ++f) {
            clock->Advance(engine::TimeSpan::FromSeconds(kFrameTime));
            engine->Step(kFrameTime);
        }
    }
    PlaygroundItem* Item(std::string_view sku, Vector3 at, const std::string& config = "") {
        engine::GameObject* root = engine::Templates::Instantiate(sku, &enclosure->transform());
        if (!root) return nullptr;
        root->transform().setPosition(at);
        PlaygroundItem* item = root->GetComponentInChildren<PlaygroundItem>(true);
        auto instance = std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), 0, engine::Guid(),
                                                                  std::string(sku));
        instance->configString = config;
        item->SetOwnedInstance(instance);
        return item;
    }
    AmoebaMaker& Amoeba(Vector3 at, float r, float g, float b, int spheres) {
        engine::GameObject* root =
            engine::Templates::Instantiate(AmoebaTemplates::Root, &enclosure->transform());
        root->transform().setPosition(at);
        AmoebaMaker& maker = *root->GetComponent<AmoebaMaker>();
        GeneticsValues genes = amoeba_scene::BaseGenes();
        genes.bodyColor = Float4(r, g, b, 1.0f);
        maker.Inherit(&genes, nullptr);
        maker.doNotSerialize = true;
        root->SetActive(true);
        Run(2);
        for (int guard = 0; maker.numberOfSpheres() < spheres && guard < 20; ++guard) {
            const int n = maker.numberOfSpheres();
            const engine::DateTime due = maker.GetCreationDate(n, n + 1, maker.lastCreationDate);
            if (due > engine::DateTime::Now())
                clock->Advance(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
            Run(30);
        }
        if (maker.stateDynamics) {
            maker.stateDynamics->SetStateValue("hun", 0);
            maker.stateDynamics->SetStateValue("str", 0);
        }
        return maker;
    }
};

// The owned items of the scene, as the enclosure's inventory while it lives.
struct LinkedInventory {
    StandInInventory items;
    LinkedInventory() { EnclosureLinks::SetInventory(&items); }
    ~LinkedInventory() { EnclosureLinks::ClearInventory(&items); }
    LinkedInventory(const LinkedInventory&) = delete;
    LinkedInventory& operator=(const LinkedInventory&) = delete;
};

std::string EggConfig(double progress, double dirt) {
    PlaygroundItem::ConfigDictionary pairs;
    pairs.Set("lay", PlaygroundItem::ConfigStringDate(engine::DateTime::Now()));
    pairs.Set("last", PlaygroundItem::ConfigStringDate(engine::DateTime::Now()));
    pairs.Set("prog", PlaygroundItem::ConfigStringNumber(progress));
    pairs.Set("dirt", PlaygroundItem::ConfigStringNumber(dirt));
    return PlaygroundItem::CreateConfigString(pairs);
}

}  // namespace

int main(int argc, char** argv) {
    const amoeba_scene::PictureOptions options = amoeba_scene::ParsePictureOptions(argc, argv, kUsage);
    if (options.exitStatus) return *options.exitStatus;
    const std::string& folder = options.folder;
    // The hatched amoeba joins the enclosure's group, and both are saved.
    amoeba_scene::LocalPlayer player(amoeba_scene::TemporaryDataFolder("care-scenes"), false);
    // The playground's pools make their items, the eggs' shell halves among them, through the
    // inventory, which outlives the scene.
    LinkedInventory inventory;
    amoeba_scene::AmoebaScene base(options.seed);
    engine::Engine& engine = *base.engine;
    Scene scene;
    scene.clock = base.clock;
    scene.engine = &engine;
    if (!engine::RenderDevice::OpenHeadless(480, 360)) {
        std::fprintf(stderr, "care_scenes: drawing is not available\n");
        return 1;
    }
    auto& render = engine.RequireModule<engine::RenderModule>();
    CareItems::Register();
    WildlifeTemplates::Register();
    // The items the playground's pools keep ready, as the game registers them.
    PlaygroundItemTemplates::Register();
    InsectMaker::RegisterInsectItems();
    SingleOwnedItemInstance::SetSaver([](const SingleOwnedItemInstance&, UploadPriority) {});

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -100});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 18;
    camera.backgroundColor = {0.80f, 0.88f, 0.93f, 1};

    amoeba_scene::AddScreenManager();
    auto& root = engine::GameObject::Create("Playground");
    root.AddComponent<AmoebaMaster>();
    scene.playground = &root.AddComponent<AmoebaPlayground>();
    root.AddComponent<TransientPlaygroundItems>();
    auto& enclosureObject = engine::GameObject::Create("Enclosure", &root.transform());
    scene.enclosure = &enclosureObject.AddComponent<Enclosure>();
    scene.playground->addAndPlaceNewPlaygroundItem = [&scene](std::string_view sku, Vector3 at) {
        PlaygroundItem* item = scene.Item(sku, at);
        if (item) item->SetupForPlayground();
        return item ? item->container.get() : nullptr;
    };
    engine.Step(kFrameTime);

    const Vector3 eggCorner(-100, 0, 0), sleepCorner(-40, 0, 0), bedCorner(20, 0, 0), hatchCorner(80, 0, 0);

    // A dirty egg in a lit nest.
    // No newborn waits while the nests are set up: it is made below, once the other amoebas are.
    scene.playground->makeHiddenAmoeba = [](Vector3) -> AmoebaMaker* { return nullptr; };
    auto* nest = static_cast<EggNestItem*>(scene.Item(CareItems::EggNestTemplate, eggCorner));
    auto* egg = static_cast<EggItem*>(scene.Item(CareItems::EggTemplate, eggCorner, EggConfig(0.4, 0.9)));
    // An amoeba nest of four units, and an amoeba sent to sleep on it.
    std::string units;
    const char* kinds[] = {"twig", "leaf", "pebble", "twig"};
    for (int k = 0; k < 4; ++k)
        units += (k ? ";" : "") + std::string("1,") + kinds[k] + "," + std::to_string(k * 3 - 4) + "," +
                 std::to_string((k % 2) * 3 - 1) + ",1,1," + std::to_string(k * 40);
    auto* amoebaNest =
        static_cast<AmoebaNestItem*>(scene.Item(CareItems::AmoebaNestTemplate, sleepCorner, units));
    // The egg that hatches, in its own nest.
    auto* hatchNest = static_cast<EggNestItem*>(scene.Item(CareItems::EggNestTemplate, hatchCorner));
    scene.Run(2);
    auto* hatchEgg = static_cast<EggItem*>(scene.Item(CareItems::EggTemplate, hatchCorner, EggConfig(1, 0)));
    hatchNest->setEggItem(hatchEgg);
    nest->setEggItem(egg);
    for (PlaygroundItem* item :
         {static_cast<PlaygroundItem*>(nest), static_cast<PlaygroundItem*>(egg),
          static_cast<PlaygroundItem*>(amoebaNest), static_cast<PlaygroundItem*>(hatchNest),
          static_cast<PlaygroundItem*>(hatchEgg)})
        item->SetupForPlayground();

    // The nests at their play depth, behind the amoebas and the eggs.
    for (PlaygroundItem* item : {static_cast<PlaygroundItem*>(nest), static_cast<PlaygroundItem*>(amoebaNest),
                                 static_cast<PlaygroundItem*>(hatchNest)})
        item->SetPlaygroundPosition(item->transform().position(), true);

    AmoebaMaker& sleeper = scene.Amoeba(sleepCorner + Vector3(0, -3, 0), 0.43f, 0.51f, 1.0f, 5);
    scene.playground->amoebas.emplace_back(&sleeper);
    sleeper.behaviorManager()->ReplaceActiveBehaviors<SleepOnNestBehavior>(true, amoebaNest, true);

    // Three amoebas at most: one on its bed, the sleeper and the newborn.
    AmoebaMaker& onBed = scene.Amoeba(bedCorner, 1.0f, 0.55f, 0.35f, 4);
    for (AmoebaMaker* a : {&onBed}) {
        auto* bed = static_cast<BedItem*>(scene.Item(CareItems::BedTemplate, a->GetSphereAveragePosition()));
        bed->amoeba = a;
        a->amoebaController()->paused = true;
        bed->SetupForPlacement();
    }

    // The newborn waits hidden until the egg hatches.
    AmoebaMaker* newborn = nullptr;
    scene.playground->makeHiddenAmoeba = [&scene, &newborn, hatchCorner](Vector3) -> AmoebaMaker* {
        newborn = &scene.Amoeba(hatchCorner + Vector3(0, 0, 0), 0.95f, 0.6f, 0.85f, 1);
        newborn->gameObject().SetActive(false);
        return newborn;
    };
    hatchNest->SetupForPlayground();
    scene.Run(120);
    if (!hatchEgg->HatchEgg()) std::fprintf(stderr, "care_scenes: the egg did not hatch\n");
    // The newborn stays beside its nest for the picture instead of setting off to explore.
    if (newborn) newborn->amoebaController()->paused = true;
    scene.Run(480);

    struct Shot {
        Vector3 at;
        const char* file;
    };
    for (const Shot& shot : {Shot{eggCorner, "care_egg.png"}, Shot{sleepCorner, "care_sleep.png"},
                             Shot{bedCorner, "care_beds.png"}, Shot{hatchCorner, "care_hatch.png"}}) {
        cameraObject.transform().setPosition(Vector3(shot.at.x, shot.at.y + 3, -100));
        engine.Step(kFrameTime);
        const std::string path = folder + "/" + shot.file;
        if (!render.SaveScreenshot(path)) return 1;
        std::printf("care_scenes: wrote %s\n", path.c_str());
    }
    auto* sleep = sleeper.behaviorManager()->GetBehavior<SleepOnNestBehavior>();
    std::printf("care_scenes: sleep state %d (4 is asleep), egg progress %.2f\n",
                sleep && sleep->IsRunning() ? int(sleep->currentState) : -1, egg->progress);
    engine::RenderDevice::Close();
    return 0;
}
