#pragma once
// The sounds the main scene's managers and screens load in one frame as the start builds them,
// read ahead on worker threads from the program's start, beside the start's pictures. The
// reading belongs to the engine that runs the start; it is stopped and its workers joined when
// the start is over, at a reset of the start's manager, and when the engine goes away (a quit, a
// test tearing the game down).

#include <string>
#include <vector>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/engine.h"

class StartSounds : public engine::EngineModule {
public:
    ~StartSounds() override { prefetch_.Reset(); }

    // The names, as AssetFolder::LoadClip takes them, in the order they are loaded.
    static std::vector<std::string> OfTheMainScene();
    // One worker: the files are small and are wanted only after the first frames.
    static size_t Workers() { return 1; }

    // Starts reading them for the running engine (none running: nothing is read ahead).
    static void Begin();
    // The sounds not taken are forgotten and the workers joined.
    static void End();
    // Whether the running engine's start still holds its sounds.
    static bool Held();

private:
    ClipPrefetch prefetch_;
};
