#pragma once
// How every start of the game begins, whether the program starts it in a window or headless, or a
// whole-game test does: the engine's modules the game runs on, then the first scene.

#include <string>

namespace engine {
class Engine;
}

class GameProgram {
public:
    // Input, drawing, sound, the outside services and the background picture writer. The system's
    // sound device is opened only for a window; headless runs mix into nothing.
    static void SetUpModules(engine::Engine& engine, bool openSoundDevice);
    // The game backend's server ("http://127.0.0.1:8080"), which the device also counts as its
    // internet: reachable while a connection to it can be made. Empty: the in-process backend.
    static void UseBackend(const std::string& address);
    // The physics layers named, the scene templates registered and the intro ("OpeningSequence")
    // loaded, which loads "Main" behind it.
    static void Start();
};
