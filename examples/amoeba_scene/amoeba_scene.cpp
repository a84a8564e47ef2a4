/*
 * Runs a game engine on a clock moved by hand and grows amoebas in it from fixed genes. The
 * scene's constructor fixes the clock and random state, then makes the engine and registers the
 * templates that AddAmoeba needs; Frames moves clock and engine together, and GrowTo saves the
 * waiting by jumping the clock between sphere dates. LocalPlayer stands apart from the scene: it
 * sets itself and a fresh folder as the storage code's static account link and data folder, so
 * only one should live at a time.
 */
#include "amoeba_scene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/shell/constants/global_layers.h"
#include "base/shell/screens/screen_templates.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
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

// Stops at the first argument that sets exitStatus, so the caller must look at that before using
// the rest.
PictureOptions ParsePictureOptions(int argc, char** argv, const char* usage) {
    PictureOptions options;
    const std::string program = std::filesystem::path(argc > 0 ? argv[0] : "").filename().string();
    for (int i = 1; i < argc && !options.exitStatus; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(usage, stdout);
            options.exitStatus = 0;
        } else if (arg == "--seed") {
            // Takes the next argument whatever it is: "--seed --help" tries to read "--help" as
            // the number and is refused.
            const std::string value = i + 1 < argc ? argv[++i] : "";
            char* end = nullptr;
            options.seed = std::strtoull(value.c_str(), &end, 10);
            // strtoull stops at the first character it can't use, so "12x" leaves end on the x. It
            // also accepts a minus sign and wraps the value round, hence the test for one.
            if (value.empty() || *end != '\0' || value[0] == '-') {
                std::fprintf(stderr, "%s: --seed takes a whole number, not '%s' (see --help)\n",
                             program.c_str(), value.c_str());
                options.exitStatus = 2;
            }
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "%s: unknown option %s (see --help)\n", program.c_str(), arg.c_str());
            options.exitStatus = 2;
        } else {
            options.folder = arg;
        }
    }
    return options;
}

LocalPlayer::LocalPlayer(std::string dataFolder, bool keepFolder)
    : folder(std::move(dataFolder)), keepFolder_(keepFolder) {
    // Deletes whatever stands in the folder, so pass only one that may be lost.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    engine::Files::SetDataFolder(folder);
    AmoebaFile::SetAccountLink(this);
    AmoebaFile::SetSavesStayOnDevice(true);
}

LocalPlayer::~LocalPlayer() {
    // Pending saves are written while the account link and the folder are still there.
    AmoebaFile::FlushPendingSaves();
    AmoebaFile::SetAccountLink(nullptr);
    AmoebaFile::SetSavesStayOnDevice(false);
    std::error_code ignored;
    if (!keepFolder_) std::filesystem::remove_all(folder, ignored);
}

void AddScreenManager() {
    ScreenTemplates::BuildScreenManager(engine::GameObject::Create("ScreenManager"), {});
}

std::string TemporaryDataFolder(const std::string& example) {
    return (std::filesystem::temp_directory_path() / ("zindelo-" + example)).string();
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
    // The engine goes first, so its objects are taken down while the manual clock still runs.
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
    // Needs at least one amoeba, since front() of an empty list is undefined. The clock is shared,
    // so a jump ages the others too. Running out of tries gives no error.
    for (int guard = 0; guard < 20 && amoebas.front()->numberOfSpheres() < spheres; ++guard) {
        AmoebaMaker& first = *amoebas.front();
        const engine::DateTime due = first.GetCreationDate(
            first.numberOfSpheres(), first.numberOfSpheres() + 1, first.lastCreationDate);
        clock->Advance(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
        Frames(framesPerSphere);
    }
}

}  // namespace amoeba_scene
