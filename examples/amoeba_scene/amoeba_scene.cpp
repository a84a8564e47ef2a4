#include "amoeba_scene.h"

#include <cstdlib>

#include "base/shell/constants/global_layers.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/playground/item_behaviors.h"

namespace amoeba_scene {

GeneticsValues BaseGenes() {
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
    return genes;
}

PictureOptions ParsePictureOptions(int argc, char** argv) {
    PictureOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        else
            options.folder = arg;
    }
    return options;
}

AmoebaScene::AmoebaScene(uint64_t seed) {
    clock = std::make_shared<engine::ManualDeviceClock>(
        engine::DateTime(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::DateTime::SetDeviceClock(clock);
    engine::Random::InitState(seed);
    engine = std::make_unique<engine::Engine>();
    GlobalLayers::SetUpProjectLayers();
    AmoebaTemplates::Register();
    ItemBehaviors::Register();
}

AmoebaScene::~AmoebaScene() {
    engine.reset();
    engine::DateTime::ResetDeviceClock();
}

void AmoebaScene::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        clock->Advance(engine::TimeSpan::FromSeconds(kFrameTime));
        engine->Step(kFrameTime);
    }
}

AmoebaMaker& AmoebaScene::AddAmoeba(engine::Transform& parent, const engine::Vector3& position,
                                    const GeneticsValues& genes) {
    engine::GameObject* root = engine::Templates::Instantiate(AmoebaTemplates::Root, &parent);
    root->transform().setPosition(position);
    AmoebaMaker& maker = *root->GetComponent<AmoebaMaker>();
    maker.Inherit(&genes, nullptr);
    maker.doNotSerialize = true;
    root->SetActive(true);
    amoebas.push_back(&maker);
    return maker;
}

void AmoebaScene::GrowTo(int spheres, int framesPerSphere) {
    Frames(2);
    for (int guard = 0; guard < 20 && amoebas.front()->numberOfSpheres() < spheres; ++guard) {
        AmoebaMaker& first = *amoebas.front();
        const engine::DateTime due = first.GetCreationDate(
            first.numberOfSpheres(), first.numberOfSpheres() + 1, first.lastCreationDate);
        clock->Advance(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
        Frames(framesPerSphere);
    }
}

}  // namespace amoeba_scene
