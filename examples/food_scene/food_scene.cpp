// An amoeba eating an apple, in one headless picture:
//
//   food_scene [--seed N] [output-folder]
//
// food_eating.png: the apple with the bite-shaped gaps of the amoeba's bites in its front strip,
// its pieces and the rest of the food, while the hungry amoeba below pushes in for the next bite.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "amoeba_scene.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/care/care_items.h"
#include "world/care/eat_food_behavior.h"
#include "world/care/food_item.h"
#include "world/care/food_templates.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

namespace {

using engine::Vector3;
// Used both to advance the clock and to step the engine, which keeps the two in pace.
constexpr float kFrameTime = 1.0f / 60.0f;

const char* const kUsage =
    "Usage: food_scene [--seed N] [output-folder]\n"
    "  Draws an amoeba eating an apple headless into the folder (default: the current one):\n"
    "  food_eating.png.\n"
    "  --seed N   seed of the random generators (default 3)\n"
    "  --help     print this text\n";

}  // namespace

int main(int argc, char** argv) {
    // A set exit status means that the run ends here with that value, before the scene is built.
    const amoeba_scene::PictureOptions options = amoeba_scene::ParsePictureOptions(argc, argv, kUsage);
    if (options.exitStatus) return *options.exitStatus;
    const std::string& folder = options.folder;
    amoeba_scene::AmoebaScene base(options.seed);
    engine::Engine& engine = *base.engine;
    auto clock = base.clock;
    if (!engine::RenderDevice::OpenHeadless(480, 360)) {
        std::fprintf(stderr, "food_scene: drawing is not available\n");
        return 1;
    }
    auto& render = engine.RequireModule<engine::RenderModule>();
    CareItems::Register();
    // A saver that does nothing: changes to the apple's record are not written anywhere. It is in
    // place before the record is created.
    SingleOwnedItemInstance::SetSaver([](const SingleOwnedItemInstance&, UploadPriority) {});
    // Moves the clock forward first and then steps by the same time, so code that reads dates and
    // code that counts frame time see the same moment. run(60) is one second of both.
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            clock->Advance(engine::TimeSpan::FromSeconds(kFrameTime));
            engine.Step(kFrameTime);
        }
    };

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    // With a half height of 14 around y -4 the view reaches from -18 to 10, which takes in both
    // the apple at 0 and the amoeba's start at -16.
    cameraObject.transform().setPosition({0, -4, -100});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 14;
    camera.backgroundColor = {0.80f, 0.88f, 0.93f, 1};

    amoeba_scene::AddScreenManager();
    auto& root = engine::GameObject::Create("Playground");
    root.AddComponent<AmoebaMaster>();
    root.AddComponent<AmoebaPlayground>();
    root.AddComponent<TransientPlaygroundItems>();
    auto& enclosureObject = engine::GameObject::Create("Enclosure", &root.transform());
    auto& enclosure = enclosureObject.AddComponent<Enclosure>();
    engine.Step(kFrameTime);

    // The apple, owned and in the enclosure.
    engine::GameObject* appleRoot =
        engine::Templates::Instantiate(FoodTemplates::AppleTemplate, &enclosure.transform());
    appleRoot->transform().setPosition({0, 0, 0});
    auto* apple = appleRoot->GetComponentInChildren<FoodItem>(true);
    auto instance = std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), 0, engine::Guid(),
                                                              std::string(FoodTemplates::AppleTemplate));
    // The container and the food share this one record, and both get it before the enclosure takes
    // the item in.
    appleRoot->GetComponent<PlaygroundItemContainer>()->setOwnedInstance(instance);
    apple->SetOwnedInstance(instance);
    enclosure.InitializeNewPlaygroundItem(*appleRoot->GetComponent<PlaygroundItemContainer>(), {0, 0, 0},
                                          std::string(FoodTemplates::AppleTemplate), false);
    run(1);
    apple->SetupForPlayground();

    // A hungry amoeba below it, sent to eat it.
    engine::GameObject* amoebaRoot =
        engine::Templates::Instantiate(AmoebaTemplates::Root, &enclosure.transform());
    amoebaRoot->transform().setPosition({0, -16, 0});
    AmoebaMaker& amoeba = *amoebaRoot->GetComponent<AmoebaMaker>();
    GeneticsValues genes = amoeba_scene::BaseGenes();
    genes.bodyColor = Float4(0.43f, 0.51f, 1.0f, 1.0f);
    amoeba.Inherit(&genes, nullptr);
    // Set before activation, so that the amoeba is already marked when it becomes active.
    amoeba.doNotSerialize = true;
    amoebaRoot->SetActive(true);
    run(2);
    // Grows the amoeba to five spheres without waiting for real dates. If the next sphere is due
    // in ten minutes, the clock jumps ten minutes and one second, and 30 frames let it appear. If
    // it is already due, only the frames run. After 20 rounds the scene goes on with the spheres
    // it has.
    for (int guard = 0; amoeba.numberOfSpheres() < 5 && guard < 20; ++guard) {
        const int n = amoeba.numberOfSpheres();
        const engine::DateTime due = amoeba.GetCreationDate(n, n + 1, amoeba.lastCreationDate);
        if (due > engine::DateTime::Now())
            clock->Advance(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
        run(30);
    }
    // Set after the growth loop, so that its clock jumps don't fall between this value and the
    // meal.
    if (amoeba.stateDynamics) amoeba.stateDynamics->SetStateValue("hun", 1);
    amoeba.behaviorManager()->ReplaceActiveBehaviors<EatFoodBehavior>(true, apple, true);

    // Eat until a few bites show, keeping the amoeba at the food.
    FoodSlicer* slicer = apple->slicer.get();
    int bites = 0;
    // Stops at five bites or after 2400 frames, 40 seconds of play, so a meal that stalls still
    // ends in a picture.
    for (int frame = 0; frame < 60 * 40 && slicer && bites < 5; ++frame) {
        run(1);
        // Counted afresh each frame from the slicer's current state, not added up. A primary group
        // number counts as three bites: number 1 with two group bites gives 2 + 3 = 5 and ends the
        // loop.
        bites = 0;
        for (const auto& group : slicer->sliceGroups) bites += group.groupBites;
        bites += slicer->PrimaryGroupNumber() * 3;
        // Starts the eating again if it has ended early, unless the apple is gone and there is
        // nothing left to send the amoeba to.
        if (!amoeba.behaviorManager()->IsActiveBehaviorOfType<EatFoodBehavior>() && !apple->IsRemoved())
            amoeba.behaviorManager()->ReplaceActiveBehaviors<EatFoodBehavior>(true, apple, true);
    }
    // A tenth of a second more, so the picture is taken slightly after the last counted bite.
    run(6);
    const std::string path = folder + "/food_eating.png";
    if (!render.SaveScreenshot(path)) return 1;
    std::printf("food_scene: wrote %s\n", path.c_str());
    std::printf("food_scene: eaten amount %s\n", slicer ? slicer->EatenAmountString().c_str() : "none");
    engine::RenderDevice::Close();
    return 0;
}
