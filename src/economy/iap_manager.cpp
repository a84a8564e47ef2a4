/*
 * Reports itself loaded at once in Awake, and replaces the coin balance only when a backend reply
 * carries an integer value for it.
 */
#include "economy/iap_manager.h"

void IAPManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

void IAPManager::UpdateNumberOfCoinsFromBackendResponse(const BackendEventResponse& response) {
    auto found = response.ScriptData.find("NewNumberOfCoins");
    if (found != response.ScriptData.end() && found->is_number_integer())
        numberOfCoins = found->get<int64_t>();
}
