#pragma once
// How every start of the game begins, whether the program starts it in a window or headless, or a
// whole-game test does: the engine's modules the game runs on, then the first scene.

namespace engine {
class Engine;
}

class GameProgram {
public:
    // Input, drawing, sound, the outside services and the background picture writer. The system's
    // sound device is opened only for a window; headless runs mix into nothing.
    static void SetUpModules(engine::Engine& engine, bool openSoundDevice);
    // The physics layers named, the scene templates registered and the intro ("OpeningSequence")
    // loaded, which loads "Main" behind it.
    static void Start();
};
