#pragma once
// An engine on a manual device clock with the game's layers and amoeba templates, and amoebas
// grown in it from fixed genes: what the amoeba benchmarks start from (the examples share the genes).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/records/genetics_values.h"
#include "base/storage/storage_links.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace amoeba_scene {

constexpr float kFrameTime = 1.0f / 60.0f;

// A grown-up body of two eyes; each user adds the genes it looks at.
GeneticsValues BaseGenes();

// The command line of the picture examples: [--seed N] [output-folder]. --help prints usage to
// stdout and stops the program with status 0; an unknown option or a --seed without a whole
// number is refused on stderr with status 2.
struct PictureOptions {
    uint64_t seed = 3;
    std::string folder = ".";
    std::optional<int> exitStatus;  // set when the program is to stop at once
};
PictureOptions ParsePictureOptions(int argc, char** argv, const char* usage);

// The player of an example whose scene saves records (a hatched amoeba, an enclosure, bought
// items): an account of this device only over a data folder of its own, made afresh. The example
// has no online layer, so the saves stay on the device. Declare it before the engine: the scene's
// last saves, when its objects go, still find the account; then the folder is removed unless kept.
class LocalPlayer final : public AccountLink {
public:
    LocalPlayer(std::string folder, bool keepFolder);
    ~LocalPlayer() override;
    LocalPlayer(const LocalPlayer&) = delete;
    LocalPlayer& operator=(const LocalPlayer&) = delete;

    std::string CurrentUserId() const override { return "example"; }
    LoginType CurrentLoginType() const override { return LoginType::Device; }

    const std::string folder;

private:
    bool keepFolder_;
};

// The screen manager that the game's managers start with (its templates only, no screens of its
// own), so that a playground made by an example is taken in as one of the game's screens.
void AddScreenManager();

// A folder for an example's saved records under the system's temporary folder.
std::string TemporaryDataFolder(const std::string& example);

class AmoebaScene {
public:
    // The clock starts at 2 March 2026, 10:00 UTC, and the random state at seed.
    explicit AmoebaScene(uint64_t seed = 7);
    ~AmoebaScene();
    AmoebaScene(const AmoebaScene&) = delete;
    AmoebaScene& operator=(const AmoebaScene&) = delete;

    // Frames of kFrameTime, the device clock moving with them.
    void Frames(int count);
    // An amoeba from the root template at position under parent, made from genes, not saved.
    AmoebaMaker& AddAmoeba(engine::Transform& parent, const engine::Vector3& position,
                           const GeneticsValues& genes);
    // Two frames, then the device clock jumps to each next sphere of the first amoeba, with
    // framesPerSphere frames after each, until it has spheres (at most twenty jumps).
    void GrowTo(int spheres, int framesPerSphere);

    std::shared_ptr<engine::ManualDeviceClock> clock;
    std::unique_ptr<engine::Engine> engine;
    std::vector<AmoebaMaker*> amoebas;
};

}  // namespace amoeba_scene
