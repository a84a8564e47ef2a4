#pragma once
// The loader of scene "Main": it puts the loading screen over everything, creates the manager
// templates in list order and gives each manager its loading turn, at most one per frame, while
// the bar shows their weighted progress. Once every manager is loaded it waits 0.5 s, removes the
// loading screen, releases assets nothing references and then sets hasFullyLoaded, the gate that
// network, ad and first-screen work waits for. LoadScene is the only way the game reloads a scene.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine::ui {
class Canvas;
}

class LoadingScreen;

class SingletonManager : public Singleton<SingletonManager> {
public:
    SingletonManager() = default;
    SingletonManager(const SingletonManager& other);

    // Template fields.
    engine::Ref<engine::ui::Canvas> overlayCanvas;  // the loading screen is created under it
    std::string loadingScreenPrefab;                // template name of the loading screen
    std::vector<std::string> singletonPrefabs;      // manager template names, in creation and loading order

    // Every manager found on the created templates, in creation order.
    std::vector<engine::Ref<SingletonBehaviour>> singletons;

    LoadingScreen* loadingScreen() const;
    bool hasFullyLoaded() const { return hasFullyLoaded_; }

    // Resets every manager (last created first) when a loader exists, then loads `sceneName` alone.
    // False (and a logged error, nothing reset) when no scene of that name is registered.
    static bool LoadScene(std::string_view sceneName);
    void ResetAllSingletons();
    // Sums the weights and the weighted completion of the live managers; true when all are loaded.
    bool CalculatePercentComplete(float& totalComplete, float& totalWeight) const;

    // The start-up manager switches its notification handling on and off with the loader.
    static void SetNotificationSwitch(std::function<void()> enableNotifications,
                                      std::function<void()> disableNotifications);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CreateLoadingScreen();
    void CreateSingletons();
    void UpdateLoadingBar();
    engine::Routine LoadSingletons();

    engine::Ref<LoadingScreen> loadingScreen_;
    bool hasFullyLoaded_ = false;
    bool loadingStarted_ = false;
    bool awake_ = false;  // false for a duplicate, which must not start anything
};
