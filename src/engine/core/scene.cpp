/*
 * Keeps a table of named scene builders and turns load and unload requests into queued operations,
 * which Engine::RunSceneOperations carries out. A plain request made outside a frame runs the
 * queue before it returns; one made inside a frame, or an async load, only joins it. Builders,
 * callbacks and lookups all work on the engine's one state object, so a scene pointer holds only
 * until an operation removes that scene. The asset unload hooks form a separate table keyed by
 * token.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <map>

#include "engine/core/engine_state.h"
#include "engine/core/log.h"
#include "engine/core/scene_graph.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// The local static is built on first use, so registration from another file's static initializer
// still finds a ready table. std::less<> lets find take a string_view without making a string.
std::map<std::string, SceneManager::Builder, std::less<>>& Builders() {
    static std::map<std::string, SceneManager::Builder, std::less<>> builders;
    return builders;
}

struct UnloadHooks {
    int next = 1;
    std::map<int, std::function<void()>> hooks;
};
UnloadHooks& Hooks() {
    static UnloadHooks hooks;
    return hooks;
}

}  // namespace

// Roots queued for destruction stay in roots_ until they are freed, so the result can be shorter
// than rootCount(): three roots with one queued give two.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_)
        if (!t->gameObject().isDestroyQueued()) out.push_back(&t->gameObject());
    return out;
}

GameObject& Scene::CreateObject(std::string name) {
    return SceneGraph::CreateObject(std::move(name), nullptr, this);
}

// Registering a name again replaces its earlier builder.
void SceneManager::Register(std::string name, Builder builder) {
    Builders()[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return Builders().find(name) != Builders().end();
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    Engine& engine = Engine::Instance();
    engine.state_->sceneOperations.push_back(
        {Engine::State::SceneOperation::Kind::Load, std::string(name), mode, {}});
    // Runs the whole queue, including earlier async loads whose activation is allowed. Inside a
    // frame, a true result means only that the load is queued.
    if (!engine.inFrame()) engine.RunSceneOperations();
    return true;
}

// The queue and the caller share the returned operation, so the caller can hold activation back or
// watch progress. An unregistered name gives null.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    Engine::Instance().state_->sceneOperations.push_back(
        {Engine::State::SceneOperation::Kind::Load, std::string(name), mode, operation});
    return operation;
}

bool SceneManager::UnloadScene(std::string_view name) {
    if (!GetSceneByName(name)) return false;
    Engine& engine = Engine::Instance();
    engine.state_->sceneOperations.push_back(
        {Engine::State::SceneOperation::Kind::Unload, std::string(name), LoadSceneMode::Additive, {}});
    if (!engine.inFrame()) engine.RunSceneOperations();
    return true;
}

Scene& SceneManager::GetActiveScene() {
    return *Engine::Instance().state_->active;
}

// Only scenes in the loaded list qualify; the persistent scene is refused.
bool SceneManager::SetActiveScene(Scene& scene) {
    auto& s = *Engine::Instance().state_;
    for (auto& sc : s.scenes)
        if (sc.get() == &scene) {
            s.active = &scene;
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& sc : Engine::Instance().state_->scenes)
        if (sc->name_ == name) return sc.get();
    return nullptr;
}

// The surviving objects' scene is counted last, after the loaded scenes.
int SceneManager::sceneCount() {
    return int(Engine::Instance().state_->scenes.size()) + 1;
}

// With two loaded scenes, indexes 0 and 1 give those, 2 gives the persistent scene and anything
// else gives null.
Scene* SceneManager::GetSceneAt(int index) {
    auto& s = *Engine::Instance().state_;
    if (index >= 0 && index < int(s.scenes.size())) return s.scenes[size_t(index)].get();
    if (index == int(s.scenes.size())) return s.persistent.get();
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    SceneGraph::MoveToScene(object, *Engine::Instance().state_->persistent);
}

void Engine::RunSceneOperations() {
    auto& s = *state_;
    std::vector<State::SceneOperation> pending;
    // Swapping the queue out keeps requests made by builders or destroy callbacks from changing
    // the vector being looped over.
    pending.swap(s.sceneOperations);
    std::vector<State::SceneOperation> keep;
    for (auto& op : pending) {
        if (op.operation) {
            // Code-built scenes are ready at once; activation may still be held back.
            op.operation->progress_ = std::max(op.operation->progress_, 0.9f);
            if (!op.operation->allowSceneActivation) {
                // A held-back operation returns to the queue at 0.9 and is tested again on the
                // next run.
                keep.push_back(op);
                continue;
            }
        }
        if (op.kind == State::SceneOperation::Kind::Unload) {
            auto it = std::find_if(s.scenes.begin(), s.scenes.end(),
                                   [&](auto& sc) { return sc->name_ == op.name; });
            if (it == s.scenes.end()) continue;
            // Works on a copy, since destroying a root erases it from the scene's own list.
            auto roots = (*it)->roots_;
            for (Transform* t : roots) SceneGraph::DestroyObjectNow(t->gameObject());
            bool wasActive = s.active == it->get();
            s.scenes.erase(it);
            // An empty scene takes the place of the last one, so there is always a scene for
            // s.active to point at.
            if (s.scenes.empty()) {
                auto empty = std::make_unique<Scene>();
                empty->name_ = "Untitled";
                empty->handle_ = s.nextSceneHandle++;
                s.scenes.push_back(std::move(empty));
            }
            if (wasActive) s.active = s.scenes.front().get();
            continue;
        }
        if (op.mode == LoadSceneMode::Single) {
            // The persistent scene is not in this list, which is how its objects survive.
            for (auto& sc : s.scenes) {
                auto roots = sc->roots_;
                for (Transform* t : roots) SceneGraph::DestroyObjectNow(t->gameObject());
            }
            s.scenes.clear();
        }
        auto scene = std::make_unique<Scene>();
        scene->name_ = op.name;
        scene->handle_ = s.nextSceneHandle++;
        Scene& ref = *scene;
        s.scenes.push_back(std::move(scene));
        // A single load leaves no old scene to return to, so the new one stays active. An additive
        // load gives the active role back once its builder is done.
        Scene* previousActive = op.mode == LoadSceneMode::Single ? nullptr : s.active;
        s.active = &ref;  // objects the builder creates land in the new scene
        auto it = Builders().find(op.name);
        if (it != Builders().end()) it->second(ref);
        if (previousActive) s.active = previousActive;
        if (op.operation) {
            op.operation->progress_ = 1.0f;
            op.operation->done_ = true;
        }
    }
    for (auto& op : keep) s.sceneOperations.push_back(op);
}

void Resources::UnloadUnusedAssets() {
    // Looping over a copy lets a hook add or remove hooks while it runs.
    auto hooks = Hooks().hooks;
    for (auto& [token, hook] : hooks) hook();
}

int Resources::AddUnloadHook(std::function<void()> hook) {
    int token = Hooks().next++;
    Hooks().hooks[token] = std::move(hook);
    return token;
}

void Resources::RemoveUnloadHook(int token) {
    Hooks().hooks.erase(token);
}

}  // namespace engine
