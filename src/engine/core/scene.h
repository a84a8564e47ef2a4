#pragma once
// Scenes are built by code: a registered builder creates the scene's objects. Loading is single
// (everything not marked to survive is destroyed) or additive, at once or in the background with
// activation held back (progress stops at 0.9 until activation is allowed).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    int handle() const { return handle_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return int(roots_.size()); }
    GameObject& CreateObject(std::string name);

private:
    friend class Engine;
    friend class SceneGraph;
    friend class SceneManager;
    friend struct EngineAccess;
    int handle_ = 0;
    std::string name_;
    bool loaded_ = true;
    std::vector<Transform*> roots_;  // kept by the engine as objects come and go
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class Engine;
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    // Inside a frame the load happens at the end of the frame; outside one, at once.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static bool UnloadScene(std::string_view name);

    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    // The object (a root, or the root of its hierarchy) survives later scene loads.
    static void DontDestroyOnLoad(GameObject& object);
};

// Assets that nothing references are released by the modules that own them.
class Resources {
public:
    static void UnloadUnusedAssets();
    static int AddUnloadHook(std::function<void()> hook);
    static void RemoveUnloadHook(int token);
};

}  // namespace engine
