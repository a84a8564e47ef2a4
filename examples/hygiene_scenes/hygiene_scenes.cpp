// Poo and the toilet in two headless pictures, each of one corner of a scene:
//
//   hygiene_scenes [--seed N] [output-folder]
//
// hygiene_poo.png: poo lying in the enclosure beside the amoeba that made it and a poo robot;
// hygiene_toilet.png: a toilet with poo floating in its bowl and an amoeba seated on it.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "activities/toys/insect_maker.h"
#include "amoeba_scene.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/sprite_renderer.h"
#include "stand_in_inventory/stand_in_inventory.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/care/care_items.h"
#include "world/care/poo_behavior.h"
#include "world/care/poo_item.h"
#include "world/care/poo_robot_item.h"
#include "world/care/poo_templates.h"
#include "world/care/toilet_item.h"
#include "world/care/toilet_main_bowl.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_item_templates.h"
#include "world/playground/transient_playground_items.h"

namespace {

using engine::Vector3;
// Run moves the clock and the engine by this same step, so 60 frames are one second for both.
constexpr float kFrameTime = 1.0f / 60.0f;

const char* const kUsage =
    "Usage: hygiene_scenes [--seed N] [output-folder]\n"
    "  Draws poo and the toilet headless into the folder (default: the current one):\n"
    "  hygiene_poo.png and hygiene_toilet.png.\n"
    "  --seed N   seed of the random generators (default 3)\n"
    "  --help     print this text\n";

// The few moves both corners share: run frames, place an item, drop a poo, raise an amoeba. The
// pointers are borrowed and start out null. main fills them in before the first call, since Item
// and Amoeba parent their objects to the enclosure and Poo draws from the pool.
struct Scene {
    engine::Engine* engine = nullptr;
    std::shared_ptr<engine::ManualDeviceClock> clock;
    Enclosure* enclosure = nullptr;
    TransientPlaygroundItems* pool = nullptr;

    // The clock goes first, so whatever reads the time during a step already sees that frame's
    // time.
    void Run(int frames) {
        for (int f = 0; f < frames; ++f) {
            clock->Advance(engine::TimeSpan::FromSeconds(kFrameTime));
            engine->Step(kFrameTime);
        }
    }
    // Makes the item from its template under the enclosure, or gives null when the template yields
    // no object. The callers static_cast the result, so the sku has to name a template whose item
    // really is of that type.
    PlaygroundItem* Item(std::string_view sku, Vector3 at) {
        engine::GameObject* root = engine::Templates::Instantiate(sku, &enclosure->transform());
        if (!root) return nullptr;
        root->transform().setPosition(at);
        PlaygroundItem* item = root->GetComponentInChildren<PlaygroundItem>(true);
        auto instance = std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), 0, engine::Guid(),
                                                                  std::string(sku));
        // Owned, as a bought item is: the item and its container hold the same instance.
        if (auto* container = root->GetComponent<PlaygroundItemContainer>())
            container->setOwnedInstance(instance);
        item->SetOwnedInstance(instance);
        return item;
    }
    // Takes a poo from the pool instead of making one from a template, and gives null when the
    // pool hands out no container or its item is not a PooItem. The place goes to the pool and
    // then to the item's own transform, which also gets the angle.
    PooItem* Poo(Vector3 at, float angle, AmoebaMaker& forAmoeba) {
        PlaygroundItemContainer* container = pool->NewItem<PooItem>(at, false, true);
        auto* poo = container ? dynamic_cast<PooItem*>(container->playgroundItem.get()) : nullptr;
        if (!poo) return nullptr;
        poo->transform().setPosition(at);
        poo->transform().setEulerAngles(Vector3(0, 0, angle));
        poo->SetupForPlayground();
        poo->ScaleForAmoeba(forAmoeba);
        return poo;
    }
    // Raises an amoeba of the given colour until it has the wanted number of spheres, by jumping
    // the clock from one sphere's due date to the next. The clock is shared, so raising a second
    // amoeba also moves time on for everything already in the scene.
    AmoebaMaker& Amoeba(Vector3 at, float r, float g, float b, int spheres) {
        engine::GameObject* root =
            engine::Templates::Instantiate(AmoebaTemplates::Root, &enclosure->transform());
        root->transform().setPosition(at);
        AmoebaMaker& maker = *root->GetComponent<AmoebaMaker>();
        GeneticsValues genes = amoeba_scene::BaseGenes();
        genes.bodyColor = Float4(r, g, b, 1.0f);
        // Genes are handed over before SetActive, so the amoeba has its colour from its first
        // active frame.
        maker.Inherit(&genes, nullptr);
        maker.doNotSerialize = true;
        root->SetActive(true);
        Run(2);
        // At most 20 rounds, so an amoeba that stops growing cannot hang the program; it is then
        // returned with fewer spheres than asked for.
        for (int guard = 0; maker.numberOfSpheres() < spheres && guard < 20; ++guard) {
            const int n = maker.numberOfSpheres();
            // The date the step from n to n + 1 spheres falls due, counted from the last one made.
            // If that is 40 minutes ahead, the clock jumps 40 minutes and one second, just past
            // it; if it has already passed, only the frames below run.
            const engine::DateTime due = maker.GetCreationDate(n, n + 1, maker.lastCreationDate);
            if (due > engine::DateTime::Now())
                clock->Advance(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
            // Half a second of frames, in which the sphere now due can appear before the count is
            // read again.
            Run(30);
        }
        if (maker.stateDynamics) {
            // Set after the growing, so whatever the clock jumps did to these two states is
            // overwritten.
            maker.stateDynamics->SetStateValue("hun", 0);
            maker.stateDynamics->SetStateValue("str", 0);
        }
        return maker;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const amoeba_scene::PictureOptions options = amoeba_scene::ParsePictureOptions(argc, argv, kUsage);
    if (options.exitStatus) return *options.exitStatus;
    const std::string& folder = options.folder;
    // The enclosure saves itself as its items come and go.
    amoeba_scene::LocalPlayer player(amoeba_scene::TemporaryDataFolder("hygiene-scenes"), false);
    amoeba_scene::AmoebaScene base(options.seed);
    engine::Engine& engine = *base.engine;
    Scene scene;
    // Shared with the base scene, not a second clock: Amoeba compares due dates with
    // DateTime::Now() and then advances this one, so both have to tell the same time.
    scene.clock = base.clock;
    scene.engine = &engine;
    if (!engine::RenderDevice::OpenHeadless(480, 360)) {
        std::fprintf(stderr, "hygiene_scenes: drawing is not available\n");
        return 1;
    }
    auto& render = engine.RequireModule<engine::RenderModule>();
    CareItems::Register();
    PlaygroundItemTemplates::Register();
    // The insects the playground's pool keeps ready, as the game registers them.
    InsectMaker::RegisterInsectItems();
    // A saver that does nothing, so the owned instances made in Item are not written anywhere.
    SingleOwnedItemInstance::SetSaver([](const SingleOwnedItemInstance&, UploadPriority) {});
    StandInInventory inventory;
    // The links get the address of a local of main, which is why they are cleared at the end while
    // it still exists.
    EnclosureLinks::SetInventory(&inventory);

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -100});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 18;
    camera.backgroundColor = {0.86f, 0.91f, 0.84f, 1};

    amoeba_scene::AddScreenManager();
    auto& root = engine::GameObject::Create("Playground");
    root.AddComponent<AmoebaMaster>();
    auto& playground = root.AddComponent<AmoebaPlayground>();
    auto& enclosureObject = engine::GameObject::Create("Enclosure", &root.transform());
    scene.enclosure = &enclosureObject.AddComponent<Enclosure>();
    scene.enclosure->enclosureObject = &engine::GameObject::Create("Model", &enclosureObject.transform());
    scene.pool = &root.AddComponent<TransientPlaygroundItems>();
    // Set before the first step, and before Poo asks the pool for anything.
    scene.pool->createFullPool = false;
    engine.Step(kFrameTime);

    // The corners lie 120 units apart. At orthographic size 18 and 480 by 360 pixels the camera
    // sees 36 units by 48, so the first shot spans x from -84 to -36 and the second from 36 to 84,
    // and neither shows the other's corner.
    const Vector3 pooCorner(-60, 0, 0), toiletCorner(60, 0, 0);
    // The toilet stands behind the amoebas, so one seated on it shows over the seat.
    const Vector3 toiletDepth(0, 0, 3);

    // Poo lying about: an amoeba, the poo it left and a robot on its way.
    AmoebaMaker& pooer = scene.Amoeba(pooCorner + Vector3(-6, 2, 0), 0.55f, 0.7f, 1.0f, 5);
    playground.amoebas.emplace_back(&pooer);
    // It stays beside its poo.
    pooer.amoebaController()->paused = true;
    // Offsets from the corner, all within the 24 by 18 units visible to each side of it: {12, 7}
    // lands at (-48, 7).
    const Vector3 spots[] = {{4, -6, 0}, {9, -2, 0}, {-3, -9, 0}, {12, 7, 0}, {1, 8, 0}};
    // Each poo is turned 67 degrees further than the last, from 0 to 268, so no two lie alike.
    for (int k = 0; k < 5; ++k) scene.Poo(pooCorner + spots[k], float(k * 67), pooer);
    auto* robot = static_cast<PooRobotItem*>(
        scene.Item(PooTemplates::PooRobotTemplate, pooCorner + Vector3(-13, -7, 0)));

    // The toilet, an amoeba seated on it and poo in the water.
    auto* toilet =
        static_cast<ToiletItem*>(scene.Item(PooTemplates::ToiletTemplate, toiletCorner + toiletDepth));
    // Item only parents the toilet to the enclosure's transform; this call adds its container to
    // the enclosure, and two frames pass before it is set up.
    scene.enclosure->AddPlaygroundItem(*toilet->container.get());
    scene.Run(2);
    toilet->SetupForPlayground();
    robot->SetupForPlacement();
    ToiletMainBowl& bowl = *toilet->mainBowl;
    AmoebaMaker& sitter = scene.Amoeba(toiletCorner + Vector3(0, -16, 0), 1.0f, 0.6f, 0.4f, 5);
    playground.amoebas.emplace_back(&sitter);
    // May be null, so each later use checks it first.
    auto* behaviour = sitter.behaviorManager()->GetBehavior<PooBehavior>();
    sitter.behaviorManager()->ReplaceActiveBehaviors<PooBehavior>(false, static_cast<PlaygroundItem*>(toilet),
                                                                  true);
    // An expert, already on the seat, in the middle of pooing.
    if (behaviour) {
        behaviour->SetSkillLevel(PooBehavior::pooSkillID, 1);
        behaviour->SetSkillLevel(PooBehavior::flushSkillID, 1);
    }
    scene.Run(2);
    // The order matters: seating is tried only once the behaviour runs, and the state is entered
    // only if seating worked. Otherwise the pictures are still drawn and the summary at the end
    // tells what is missing.
    if (behaviour && behaviour->IsRunning() && toilet->SitAmoeba(sitter)) {
        behaviour->EnterState(PooBehavior::PooState::Poo);
        // Written after EnterState, so it replaces whatever duration that left there.
        behaviour->nextPooDuration = Range::FloatRange(0.8f, 1.0f);
    }
    scene.Run(150);
    // The offset is taken from where the bowl is now, and its x also gives the angle: -2.5 turns
    // the poo by -100 degrees, 2 by 80.
    for (const Vector3 at : {Vector3(-2.5f, -1, 0), Vector3(2, 1.5f, 0)}) {
        if (PooItem* poo = scene.Poo(bowl.transform().position() + at, at.x * 40, sitter)) bowl.AddPoo(*poo);
    }
    scene.Run(30);
    struct Shot {
        Vector3 at;
        const char* file;
    };
    for (const Shot& shot : {Shot{pooCorner, "hygiene_poo.png"}, Shot{toiletCorner, "hygiene_toilet.png"}}) {
        cameraObject.transform().setPosition(Vector3(shot.at.x, shot.at.y, -100));
        // A bare step, not Run: the frame is made with the camera in its new place while the clock
        // stands still.
        engine.Step(kFrameTime);
        const std::string path = folder + "/" + shot.file;
        if (!render.SaveScreenshot(path)) return 1;
        std::printf("hygiene_scenes: wrote %s\n", path.c_str());
    }
    // A poo state of -1 means the behaviour is absent or no longer running.
    std::printf("hygiene_scenes: poo lying %d, in the bowl %d, seated %s, poo state %d\n",
                scene.pool->NumberOfActiveItems<PooItem>(false), toilet->NumberOfPoos(),
                toilet->IsSittingAmoeba(sitter) ? "yes" : "no",
                behaviour && behaviour->IsRunning() ? int(behaviour->currentState) : -1);
    engine::RenderDevice::Close();
    EnclosureLinks::Clear();
    return 0;
}
