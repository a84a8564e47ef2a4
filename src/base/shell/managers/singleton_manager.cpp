/*
 * Awake claims the slot, shows the loading screen and creates the managers; the first OnEnable
 * after that starts the LoadSingletons routine, which walks the `singletons` list by index. The
 * managers report back through their public loading fields, which CalculatePercentComplete sums
 * for the bar. LoadScene uses the same list in reverse to reset the managers before a scene
 * change. Entries are weak in effect: a destroyed manager reads as null, so each walk over the
 * list after creation checks for it.
 */
#include "base/shell/managers/singleton_manager.h"

#include <exception>

#include "base/shell/screens/loading_screen.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"

namespace {

// The hooks live in function-local statics, so they exist from their first use and can be set
// before any loader is created. An unset hook is empty and is skipped by OnEnable and OnDisable.
std::function<void()>& EnableNotificationsHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& DisableNotificationsHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

// A copy is a new loader: it owns none of the original's managers or loading screen.
SingletonManager::SingletonManager(const SingletonManager& other)
    : Singleton<SingletonManager>(other),
      overlayCanvas(other.overlayCanvas),
      loadingScreenPrefab(other.loadingScreenPrefab),
      singletonPrefabs(other.singletonPrefabs) {}

LoadingScreen* SingletonManager::loadingScreen() const {
    return loadingScreen_.get();
}

void SingletonManager::SetNotificationSwitch(std::function<void()> enableNotifications,
                                             std::function<void()> disableNotifications) {
    EnableNotificationsHook() = std::move(enableNotifications);
    DisableNotificationsHook() = std::move(disableNotifications);
}

void SingletonManager::Awake() {
    if (!AwakeSingleton()) return;
    // Set only after the slot is claimed: a duplicate leaves here with awake_ false, which turns
    // its OnEnable and OnDisable into no-ops.
    awake_ = true;
    CreateLoadingScreen();
    // A list that is already filled is kept, and no templates are created.
    if (!singletons.empty()) return;
    CreateSingletons();
}

void SingletonManager::OnEnable() {
    if (!awake_) return;
    if (auto& hook = EnableNotificationsHook()) hook();
    // Notifications follow every enable and disable, but the loading routine starts only once per
    // loader; enabling it again must not walk the list a second time.
    if (!loadingStarted_) {
        loadingStarted_ = true;
        StartRoutine(LoadSingletons());
    }
}

void SingletonManager::OnDisable() {
    if (!awake_) return;
    if (auto& hook = DisableNotificationsHook()) hook();
}

void SingletonManager::CreateLoadingScreen() {
    // Running without a loading screen is allowed: loadingScreen_ stays null, and both the bar
    // update and the final removal check for that.
    if (loadingScreenPrefab.empty()) return;
    engine::ui::Canvas* canvas = overlayCanvas.get();
    engine::GameObject* made =
        engine::Templates::Instantiate(loadingScreenPrefab, canvas ? &canvas->transform() : nullptr);
    LoadingScreen* screen = made ? made->GetComponent<LoadingScreen>() : nullptr;
    if (!screen) {
        engine::Log::Error("SingletonManager: the loading screen template '" + loadingScreenPrefab +
                           "' made no LoadingScreen");
        return;
    }
    loadingScreen_ = engine::Ref<LoadingScreen>(screen);
    // The bar is emptied before the screen is activated, so it does not first appear with the
    // template's own value.
    screen->SetProgressPercent(0.0f);
    made->SetActive(true);
}

void SingletonManager::CreateSingletons() {
    for (const std::string& templateName : singletonPrefabs) {
        engine::GameObject* instance = engine::Templates::Instantiate(templateName);
        if (!instance) continue;
        std::vector<SingletonBehaviour*> found = instance->GetComponentsInChildren<SingletonBehaviour>(true);
        if (found.empty()) {
            engine::Log::Error("SingletonManager: the template '" + templateName + "' carries no manager");
            continue;
        }
        // The first manager found sets the expected value for the whole template. A mismatch is
        // only logged; every manager found is still added to the list and loaded.
        bool persistent = found.front()->isPersistent;
        for (SingletonBehaviour* manager : found) {
            if (manager->isPersistent == persistent) continue;
            engine::Log::Error("SingletonManager: all managers of the template '" + templateName +
                               "' must have the same isPersistent value; " + ClassName(typeid(*manager)) +
                               " should be " + (persistent ? "True" : "False"));
        }
        // The managers are listed before their object is activated, so code that runs on
        // activation already finds them in `singletons`.
        for (SingletonBehaviour* manager : found) singletons.emplace_back(manager);
        instance->SetActive(true);
    }
}

void SingletonManager::ResetAllSingletons() {
    for (auto it = singletons.rbegin(); it != singletons.rend(); ++it) {
        SingletonBehaviour* manager = it->get();
        if (!manager) continue;
        // The reset runs while the manager is still enabled; only then is a non-persistent one
        // switched off. Persistent managers stay enabled because they live on into the next scene.
        manager->ResetSingleton();
        if (!manager->isPersistent) manager->setEnabled(false);
    }
}

bool SingletonManager::LoadScene(std::string_view sceneName) {
    // Resetting the managers for a scene that cannot load would leave the game switched off.
    if (!engine::SceneManager::IsRegistered(sceneName)) {
        engine::Log::Error("Cannot load the scene \"" + std::string(sceneName) +
                           "\": no scene of that name is registered; nothing was changed");
        return false;
    }
    if (SingletonManager* loader = Manager()) loader->ResetAllSingletons();
    return engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
}

// Both outputs are overwritten, not added to. Weight 5 at 50 percent and weight 1 at 100 percent
// give totalComplete 3.5 and totalWeight 6, which the bar shows as about 58 percent. A list
// without live managers gives zeros and true.
bool SingletonManager::CalculatePercentComplete(float& totalComplete, float& totalWeight) const {
    totalComplete = 0.0f;
    totalWeight = 0.0f;
    bool allLoaded = true;
    for (const auto& entry : singletons) {
        SingletonBehaviour* manager = entry.get();
        if (!manager) continue;
        totalWeight += manager->singletonLoadingWeight;
        totalComplete +=
            manager->singletonLoadingWeight * (manager->singletonLoadingPercentComplete / 100.0f);
        allLoaded = allLoaded && manager->isSingletonLoaded;
    }
    return allLoaded;
}

void SingletonManager::UpdateLoadingBar() {
    LoadingScreen* screen = loadingScreen_.get();
    if (!screen) return;
    float totalComplete = 0.0f;
    float totalWeight = 0.0f;
    CalculatePercentComplete(totalComplete, totalWeight);
    // Weights are positive in practice; a list of weightless managers shows an empty bar.
    screen->SetProgressPercent(totalWeight > 0.0f ? totalComplete * 100.0f / totalWeight : 0.0f);
}

engine::Routine SingletonManager::LoadSingletons() {
    size_t preloadIndex = 0;
    while (preloadIndex < singletons.size()) {
        SingletonBehaviour* manager = singletons[preloadIndex].get();
        // A destroyed entry (such as a duplicate of a persistent manager) costs no frame.
        if (!manager || manager->gameObject().isDestroyQueued()) {
            ++preloadIndex;
            continue;
        }
        // The same manager is visited every frame until it reports isSingletonLoaded, so one that
        // never sets it holds up all those after it. One that is already loaded still takes a
        // frame, because the index moves on before the wait.
        manager->CanPreload = true;
        if (manager->isSingletonLoaded) ++preloadIndex;
        UpdateLoadingBar();
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{0.5f};
    if (LoadingScreen* screen = loadingScreen_.get()) engine::Destroy(screen->gameObject());
    co_await engine::NextFrame{};
    // A failed release is logged and swallowed, since an exception leaving the routine here would
    // keep hasFullyLoaded_ from ever being set. The frame waited before it lets the removal of the
    // loading screen take effect first.
    try {
        engine::Resources::UnloadUnusedAssets();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Releasing unreferenced assets failed in SingletonManager: ") +
                           e.what());
    }
    co_await engine::NextFrame{};
    hasFullyLoaded_ = true;
}
