#include "activities/media/media_manager.h"

void MediaManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 5.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
}

void MediaManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(Preload());
}

// Nothing to pre-load in this form; the turn is still taken so that the loading order holds.
engine::Routine MediaManager::Preload() {
    co_await engine::WaitUntil{[this] { return CanPreload; }};
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
}
