#pragma once
// The engine: owns every scene object, runs the frame loop and the modules (physics, drawing,
// input, sound) that hook into it. One instance at a time; game code reaches it through the
// static helpers (GameObject::Create, Time, SceneManager) rather than directly.
//
// One frame (Step):
//   modules' FrameBegin (input) -> Start of newly enabled components -> physics steps
//   (FixedUpdate, then modules' FixedStep) -> Update -> routines -> LateUpdate ->
//   modules' LateFrame (layout, drawing) -> end-of-frame routines -> modules' FrameEnd ->
//   destruction of what was destroyed -> scene loads.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class RoutineScheduler;

// A module hooks into the frame loop. Modules run in ascending Order() (then in the order added):
// input -100, physics 0, audio 50, video 60, ui 100, render 200, services 300.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual int Order() const { return 0; }
    virtual void FrameBegin() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void LateFrame() {}
    virtual void FrameEnd() {}
    // Once everything of the frame is done, its scene loads and saves included: for work that
    // belongs to no frame and is done only when the frame left time for it.
    virtual void AfterFrame() {}
    virtual void ObjectDestroyed(GameObject&) {}
};

class Engine {
public:
    Engine();
    // Destroys every object, the newest first and those kept across scene loads last, then the
    // routines and the modules; every pending write is on the disk when it returns.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();
    static bool HasInstance();

    // Runs one frame of `unscaledDeltaSeconds` (clamped to >= 0).
    void Step(float unscaledDeltaSeconds);
    bool inFrame() const { return inFrame_; }

    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationPause(bool paused);

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Each module type once; a module's Order() places it in the frame.
    template <class T>
    T& AddModule(std::unique_ptr<T> module) {
        T& ref = *module;
        moduleIndex_[std::type_index(typeid(T))] = module.get();
        InsertModule(std::move(module));
        return ref;
    }
    // The module of type T, made with its default constructor when missing.
    template <class T>
    T& RequireModule() {
        if (T* m = GetModule<T>()) return *m;
        return AddModule(std::make_unique<T>());
    }
    template <class T>
    T* GetModule() const {
        auto it = moduleIndex_.find(std::type_index(typeid(T)));
        return it == moduleIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    size_t objectCount() const;

    struct State;  // defined in engine_state.h, for the core's own files
    RoutineScheduler& routines() { return *routines_; }

private:
    friend class SceneGraph;
    friend class SceneManager;
    friend class GameObject;
    friend class Time;
    friend struct EngineAccess;

    void InsertModule(std::unique_ptr<EngineModule> module);
    void RunStarts();
    void RunFixedSteps(float scaledFrameTime);
    // Steps the pass's components that were started, in their order.
    void RunPass(std::vector<Ref<Component>>& list, void (Component::*step)());
    void FlushDestroyed();
    void RunSceneOperations();

    std::unique_ptr<State> state_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    // The modules in frame order, remade only when one is added: hooks walk the list they took,
    // so a module added while another runs does not disturb the walk.
    std::shared_ptr<const std::vector<EngineModule*>> moduleOrder_ =
        std::make_shared<const std::vector<EngineModule*>>();
    std::unordered_map<std::type_index, EngineModule*> moduleIndex_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
};

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);

}  // namespace engine
