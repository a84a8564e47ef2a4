#include "activities/economy/shopify_manager.h"

void ShopifyManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 5.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}
