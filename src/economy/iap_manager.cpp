#include "economy/iap_manager.h"

void IAPManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}
