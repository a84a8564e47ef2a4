#include "clothes/clothes_manager.h"

void ClothesManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
}

void ClothesManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(Preload());
}

// Nothing to pre-load in this form; the turn is still taken so that the loading order holds.
engine::Routine ClothesManager::Preload() {
    co_await engine::WaitUntil{[this] { return CanPreload; }};
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
}
