#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/background_writer.h"
#include "engine/core/engine_state.h"
#include "engine/core/isolation.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_graph.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
Engine* instance = nullptr;
}

Engine::Engine() : state_(std::make_unique<State>()), routines_(std::make_unique<RoutineScheduler>()) {
    assert(!instance && "only one Engine at a time");
    instance = this;
    detail::ResetTime();
    state_->persistent = std::make_unique<Scene>();
    state_->persistent->name_ = "DontDestroyOnLoad";
    state_->persistent->handle_ = state_->nextSceneHandle++;
    auto first = std::make_unique<Scene>();
    first->name_ = "Untitled";
    first->handle_ = state_->nextSceneHandle++;
    state_->active = first.get();
    state_->scenes.push_back(std::move(first));
}

Engine::~Engine() {
    // Objects go first (their OnDestroy may still use modules), then routines, then modules.
    // The newest go first, scene by scene and root by root, and the objects kept across scene
    // loads last: what an object saves on its way out may still use what was there before it.
    const auto destroyNewestFirst = [](const std::vector<Transform*>& list) {
        const std::vector<Transform*> roots = list;
        for (auto t = roots.rbegin(); t != roots.rend(); ++t)
            SceneGraph::DestroyObjectNow((*t)->gameObject());
    };
    for (auto scene = state_->scenes.rbegin(); scene != state_->scenes.rend(); ++scene)
        destroyNewestFirst((*scene)->roots_);
    destroyNewestFirst(state_->persistent->roots_);
    if (state_->staging) SceneGraph::DestroyObjectNow(*state_->staging);
    routines_.reset();
    state_->objects.clear();
    moduleOrder_ = std::make_shared<const std::vector<EngineModule*>>();
    modules_.clear();
    moduleIndex_.clear();
    // Quitting loses no save: what the objects and modules wrote on their way out is on the disk
    // before the engine is gone.
    BackgroundWriter::Shared().Flush();
    instance = nullptr;
}

Engine& Engine::Instance() {
    assert(instance && "no Engine is running");
    return *instance;
}

bool Engine::HasInstance() {
    return instance != nullptr;
}

size_t Engine::objectCount() const {
    return state_->objects.size() - (state_->staging ? 1 : 0);
}

namespace {
// The snapshot is held for the whole walk, so a module added meanwhile does not disturb it.
template <class F>
void EachModule(std::shared_ptr<const std::vector<EngineModule*>> modules, F&& f) {
    for (EngineModule* m : *modules) f(*m);
}
}  // namespace

void Engine::Step(float unscaledDeltaSeconds) {
    auto& t = detail::TimeData();
    float dt = unscaledDeltaSeconds > 0 ? unscaledDeltaSeconds : 0.0f;
    float capped = std::min(dt, t.maximumDeltaTime);
    t.frameCount++;
    t.unscaledDeltaTime = dt;
    t.deltaTime = capped * t.timeScale;
    t.unscaledTime += double(dt);
    t.time += double(t.deltaTime);

    inFrame_ = true;
    EachModule(moduleOrder_, [](EngineModule& m) { m.FrameBegin(); });
    RunStarts();
    RunFixedSteps(t.deltaTime);
    RunPass(state_->updaters, &Component::Update);
    routines_->ResumeAfterUpdate();
    RunPass(state_->lateUpdaters, &Component::LateUpdate);
    EachModule(moduleOrder_, [](EngineModule& m) { m.LateFrame(); });
    routines_->ResumeEndOfFrame();
    EachModule(moduleOrder_, [](EngineModule& m) { m.FrameEnd(); });
    BackgroundWriter::Shared().DeliverCompletions();
    FlushDestroyed();
    RunSceneOperations();
    // The frame's saves, made once each however often a file was saved in it, go to the writer.
    BackgroundWriter::Shared().EncodeWaiting();
    inFrame_ = false;
    EachModule(moduleOrder_, [](EngineModule& m) { m.AfterFrame(); });
}

void Engine::InsertModule(std::unique_ptr<EngineModule> module) {
    int order = module->Order();
    auto at = std::find_if(modules_.begin(), modules_.end(), [&](auto& m) { return m->Order() > order; });
    modules_.insert(at, std::move(module));
    auto inFrameOrder = std::make_shared<std::vector<EngineModule*>>();
    for (auto& m : modules_) inFrameOrder->push_back(m.get());
    moduleOrder_ = std::move(inFrameOrder);
}

void Engine::RunStarts() {
    // Only components enabled before this point start now; later ones wait for the next frame.
    std::vector<Ref<Component>> queue;
    queue.swap(state_->startQueue);
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_) continue;
        if (!c->enabledCalled_) continue;  // queued again when it is next enabled
        c->started_ = true;
        IsolatedRandomScope isolated(*c);
        c->Start();
    }
}

void Engine::RunFixedSteps(float scaledFrameTime) {
    auto& t = detail::TimeData();
    t.accumulator += double(scaledFrameTime);
    const double step = double(t.fixedDeltaTime);
    // Frame times arrive as floats: a small tolerance keeps 0.01 + 0.01 counting as one full step.
    while (t.accumulator + 1e-6 >= step && step > 0) {
        t.accumulator -= step;
        if (t.accumulator < 0) t.accumulator = 0;
        t.fixedTime += step;
        t.inFixedStep = true;
        RunPass(state_->fixedUpdaters, &Component::FixedUpdate);
        EachModule(moduleOrder_, [&](EngineModule& m) { m.FixedStep(float(step)); });
        t.inFixedStep = false;
    }
}

void Engine::RunPass(std::vector<Ref<Component>>& list, void (Component::*step)()) {
    size_t count = list.size();  // components added during the pass wait for their Start
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i].get();
        if (!c || !c->started_ || !c->enabledCalled_ || c->destroyed_) continue;
        IsolatedRandomScope isolated(*c);
        (c->*step)();
    }
}

void Engine::FlushDestroyed() {
    while (!state_->destroyObjects.empty() || !state_->destroyComponents.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(state_->destroyComponents);
        for (auto& ref : components)
            if (Component* c = ref.get()) SceneGraph::DestroyComponentNow(*c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(state_->destroyObjects);
        for (auto& ref : objects)
            if (GameObject* go = ref.get()) SceneGraph::DestroyObjectNow(*go);
    }
    if (state_->componentsDirty) {
        for (auto* list :
             {&state_->components, &state_->fixedUpdaters, &state_->updaters, &state_->lateUpdaters})
            std::erase_if(*list, [](const Ref<Component>& r) { return !r; });
        state_->componentsDirty = false;
    }
}

void Engine::NotifyApplicationFocus(bool focused) {
    for (auto* c : GameObject::AllComponents(false))
        if (c->enabledCalled_) c->OnApplicationFocus(focused);
}

void Engine::NotifyApplicationPause(bool paused) {
    for (auto* c : GameObject::AllComponents(false))
        if (c->enabledCalled_) c->OnApplicationPause(paused);
    // The process may be stopped at any time while paused: every save made so far goes to disk now.
    if (paused) BackgroundWriter::Shared().Flush();
}

void Destroy(GameObject& object) {
    SceneGraph::QueueDestroy(object);
}
void Destroy(Component& component) {
    SceneGraph::QueueDestroy(component);
}

void DestroyImmediate(GameObject& object) {
    SceneGraph::DestroyObjectNow(object);
}
void DestroyImmediate(Component& component) {
    SceneGraph::DestroyComponentNow(component);
}

}  // namespace engine
