#pragma once
// Engine-internal state shared by the core's implementation files.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

struct Engine::State {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Ref<Component>> components;  // creation order: the update order
    // The same order, each only with the components that take part in the pass.
    std::vector<Ref<Component>> fixedUpdaters, updaters, lateUpdaters;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    bool componentsDirty = false;

    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;  // objects that survive scene loads
    Scene* active = nullptr;
    int nextSceneHandle = 1;
    GameObject* staging = nullptr;  // hidden, switched-off parent of templates being built

    struct SceneOperation {
        enum class Kind { Load, Unload } kind = Kind::Load;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> operation;  // empty for a plain load
    };
    std::vector<SceneOperation> sceneOperations;
};

// The core's implementation files reach the engine's state through this one door.
struct EngineAccess {
    static Engine::State& State() { return *Engine::Instance().state_; }
    static std::shared_ptr<const std::vector<EngineModule*>> Modules() {
        return Engine::Instance().moduleOrder_;
    }
};

namespace detail {
// Time values the frame loop writes (time.cpp).
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double accumulator = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;
    double realStart = 0;
};
TimeState& TimeData();
void ResetTime();
}  // namespace detail

}  // namespace engine
