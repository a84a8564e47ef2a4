#pragma once
// An engine on a manual device clock with the game's layers and amoeba templates, and amoebas
// grown in it from fixed genes: what the amoeba benchmarks start from (the examples share the genes).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/records/genetics_values.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace amoeba_scene {

constexpr float kFrameTime = 1.0f / 60.0f;

// A grown-up body of two eyes; each user adds the genes it looks at.
GeneticsValues BaseGenes();

// The command line of the picture examples: [--seed N] [output-folder].
struct PictureOptions {
    uint64_t seed = 3;
    std::string folder = ".";
};
PictureOptions ParsePictureOptions(int argc, char** argv);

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
