#pragma once
// The pictures the main scene's managers and screens load in one frame as the start builds them,
// decoded ahead on worker threads from the program's start: the first frames (the window, the
// intro) leave those threads idle. The GIF capture's overlay, which the GIF service loads as it
// starts, is decoded beside them, and the main scene's sounds (StartSounds) are read on a worker
// of their own. The decoding belongs to the engine that runs the start; it is
// stopped and its workers joined when the start is over, at a reset of the start's manager, and
// when the engine goes away (a quit, a test tearing the game down).

#include <string>
#include <vector>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/engine.h"
#include "engine/services/image_file.h"

class StartPictures : public engine::EngineModule {
public:
    ~StartPictures() override {
        prefetch_.Reset();
        overlay_.Reset();
        sounds_.Reset();
    }

    // The names, as AssetFolder::LoadSprite takes them, in the order they are loaded.
    static std::vector<std::string> OfTheMainScene();
    // The GIF overlay's file, as the GIF service names it to the capture.
    static std::string OverlayFile();
    // As many workers as the machine has cores for, from 1 to 4: the whole lot is wanted at once.
    static size_t Workers();
    // One worker for the sounds: the files are small and are wanted only after the first frames.
    static size_t SoundWorkers() { return 1; }

    // Starts decoding them for the running engine (none running: nothing is decoded ahead).
    static void Begin();
    // The pictures and sounds not taken are forgotten and the workers joined.
    static void End();
    // Whether the running engine's start still holds its pictures; its sounds.
    static bool Held();
    static bool SoundsHeld();

private:
    SpritePrefetch prefetch_;
    engine::ReadAhead<engine::RgbaImage> overlay_;
    ClipPrefetch sounds_;
};
