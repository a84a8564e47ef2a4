/*
 * Reports itself loaded within Awake, unless AwakeSingleton turns the instance down.
 */
#include "online/events/brick_client_manager.h"

void BrickClientManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 0.0f;
}
