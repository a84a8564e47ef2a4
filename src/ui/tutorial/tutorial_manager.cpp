/*
 * Reports loading progress for the singleton: Awake marks it unloaded at 0 percent, and Start
 * marks it loaded at 100.
 */
#include "ui/tutorial/tutorial_manager.h"

void TutorialManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 10.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
}

void TutorialManager::Start() {
    SingletonBehaviour::Start();
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}
